#pragma once

#include "viewmodels/common/command.h"
#include "viewmodels/common/facetteitemviewmodel.h"
#include "viewmodels/lesson/onenotepreview.h"

#include "models/appointment.h"
#include "models/course.h"

#include "contracts/storereads.h"

#include <QFuture>
#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

namespace vellora {

class IAssetsService;
class ICachingService;
class ICommandService;
class IContentDialogService;
class IDispatcherService;
class IHtmlParserService;
class IHttpClientService;
class ILauncherService;
class ILogger;
class IMessageBoxService;
class INetworkService;
class IOauthLoginService;
class IOneNoteService;
class IVelloraSettingsService;
class IWebAuthenticationService;
class Messenger;
class SelectOneNotePageViewModel;

// What the OneNote side of the lesson plan works with.
struct OneNoteServices
{
    IOneNoteService& oneNote;
    IOauthLoginService& oauth;
    IWebAuthenticationService& web;
    ICachingService& cache;
    IHtmlParserService& html;
    IHttpClientService& http;
    INetworkService& network;
    ILauncherService& launcher;
    IAssetsService& assets;
    IVelloraSettingsService& settings;
    IContentDialogService& dialogs;
    IDispatcherService& dispatcher;
    // A new page chooser for each linking.
    std::function<std::unique_ptr<SelectOneNotePageViewModel>()> chooser;
};

// The OneNote page of a lesson has just been loaded (the lesson's id).
struct UpdateOneNotePreviewMessage
{
    int AppointmentId = 0;
};

// A sign-in redirect of a OneNote sign-in reached the program from outside.
struct ContinueOneNoteLoginMessage
{
    QString ResponseUri;
};

// What the lesson plan tab works with.
struct LessonPlanningServices
{
    StoreReads<AppointmentReads> data;
    ICommandService& commands;
    IMessageBoxService& messageBoxes;
    Messenger& messenger;
    ILogger* logger = nullptr;
    // None where the lesson page runs without its OneNote tab.
    std::shared_ptr<OneNoteServices> oneNote = {};
};

// The lesson plan tab of the lesson page: the lesson's topic and description. The boxes show them
// and hand their text back when they lose focus, before the page moves to another lesson and when
// they go; only a text that differs from the lesson's is stored, topic and description together.
// A new topic is announced to the pages that show the lesson.
//
// It is also the OneNote tab's: the sign-in to OneNote, the page linked to the lesson (chosen,
// opened, refreshed, removed) and its preview, fetched with its pictures inlined and its
// handwriting drawn by a local viewer page, and cached so that it shows offline too.
class CourseAppointmentLessonPlanningViewModel : public vellora::FacetteItemViewModel
{
    Q_OBJECT
    Q_PROPERTY(QString title READ Title CONSTANT)
    Q_PROPERTY(QString topic READ Topic NOTIFY topicChanged)
    Q_PROPERTY(QString description READ Description NOTIFY descriptionChanged)
    Q_PROPERTY(QString displayTitle READ DisplayTitle NOTIFY displayTitleChanged)
    Q_PROPERTY(bool isSignedIn READ IsSignedIn NOTIFY oneNoteStateChanged)
    Q_PROPERTY(bool hasOneNoteLink READ HasOneNoteLink NOTIFY oneNoteStateChanged)
    Q_PROPERTY(bool canEditOneNotePage READ HasOneNoteLink NOTIFY oneNoteStateChanged)
    Q_PROPERTY(bool isSignedOutWithPage READ IsSignedOutWithPage NOTIFY oneNoteStateChanged)
    Q_PROPERTY(bool supportsInk READ SupportsInk CONSTANT)
    Q_PROPERTY(bool isLoadingHtml READ IsLoadingHtml NOTIFY oneNoteStateChanged)
    Q_PROPERTY(bool oneNoteTextPivotItemIsActive READ OneNoteTextPivotItemIsActive WRITE
                   SetOneNoteTextPivotItemIsActive NOTIFY oneNoteStateChanged)
    Q_PROPERTY(int selectedPivotIndex READ SelectedPivotIndex NOTIFY oneNoteStateChanged)
    Q_PROPERTY(bool showWebView READ ShowWebView NOTIFY oneNoteStateChanged)
    Q_PROPERTY(bool hasInk READ HasInk NOTIFY oneNoteStateChanged)
    Q_PROPERTY(bool hasInkButNotLoaded READ HasInkButNotLoaded NOTIFY oneNoteStateChanged)
    Q_PROPERTY(QUrl htmlUrl READ HtmlUrl NOTIFY previewChanged)
    Q_PROPERTY(QUrl inkmlUrl READ InkmlFileUrl NOTIFY previewChanged)
    Q_PROPERTY(QString oneNoteMessage READ OneNoteMessage NOTIFY oneNoteStateChanged)
    Q_PROPERTY(vellora::Command* connectToOneNoteCommand READ ConnectToOneNoteCommand CONSTANT)
    Q_PROPERTY(vellora::Command* linkOneNotePageCommand READ LinkOneNotePageCommand CONSTANT)
    Q_PROPERTY(vellora::Command* removeOneNotePageCommand READ RemoveOneNotePageCommand CONSTANT)
    Q_PROPERTY(vellora::Command* openOneNotePageCommand READ OpenOneNotePageCommand CONSTANT)
    Q_PROPERTY(vellora::Command* refreshOneNotePageCommand READ RefreshOneNotePageCommand CONSTANT)
    Q_PROPERTY(vellora::Command* logoutOneNoteCommand READ LogoutOneNoteCommand CONSTANT)

public:
    explicit CourseAppointmentLessonPlanningViewModel(LessonPlanningServices services,
                                                      QObject* parent = nullptr);
    ~CourseAppointmentLessonPlanningViewModel() override;

    void Init(const vellora::Course& course, const vellora::Appointment& appointment);
    const vellora::Course& Course() const { return m_course; }
    const vellora::Appointment& Appointment() const { return m_appointment; }

    QString Title() const;
    // An absent text reads as empty, so that a box left empty stores nothing.
    QString Topic() const { return m_appointment.descriptionShort.value_or(QString()); }
    QString Description() const { return m_appointment.descriptionLong.value_or(QString()); }

    // Another lesson: its texts are read again. The same lesson again only takes the record.
    void UpdateSelectedItem(const QVariant& item) override;
    void UpdateUI();

    // The box's text: stored when it differs from the lesson's.
    Q_INVOKABLE void saveTopic(const QString& text);
    Q_INVOKABLE void saveDescription(const QString& text);
    // Both boxes, once the tab has loaded; before a move to another lesson and when the tab goes.
    Q_INVOKABLE void saveLessonPlanChanges(const QString& topic, const QString& description);

    QCoro::Task<void> UpdateTopic(QString text);
    QCoro::Task<void> UpdateDescription(QString text);

    // --- OneNote ---
    QString DisplayTitle() const { return m_displayTitle; }
    bool IsSignedIn() const { return m_isSignedIn; }
    void SetIsSignedIn(bool signedIn);
    bool HasOneNoteLink() const { return !m_appointment.oneNotePage.value_or(QString()).isEmpty(); }
    bool IsSignedOutWithPage() const { return !m_isSignedIn && HasOneNoteLink(); }
    bool SupportsInk() const { return true; }
    bool IsLoadingHtml() const { return m_isLoadingHtml; }
    void SetIsLoadingHtml(bool loading);
    bool OneNoteTextPivotItemIsActive() const;
    void SetOneNoteTextPivotItemIsActive(bool active);
    int SelectedPivotIndex() const { return OneNoteTextPivotItemIsActive() ? 0 : 1; }
    bool ShowWebView() const;
    bool HasInk() const { return m_hasInk; }
    bool HasInkButNotLoaded() const { return m_hasInk && m_inkmlHtml.isEmpty(); }
    const QString& Html() const { return m_html; }
    const QString& InkmlHtml() const { return m_inkmlHtml; }
    const QString& InkmlUrl() const { return m_inkmlUrl; }
    const QList<OneNoteFileTag>& OneNoteFiles() const { return m_oneNoteFiles; }
    // The files the web view loads: the page as rewritten and the handwriting's viewer page, each
    // with a query that changes at every load, so that a refreshed page is loaded again.
    QUrl HtmlUrl() const;
    QUrl InkmlFileUrl() const;
    // Why the tab shows no page (a link it cannot read, a failed load); empty otherwise.
    QString OneNoteMessage() const { return m_oneNoteMessage; }

    Command* ConnectToOneNoteCommand();
    Command* ConfirmConnectionToOneNoteCommand();
    Command* LinkOneNotePageCommand();
    Command* RemoveOneNotePageCommand();
    Command* OpenOneNotePageCommand();
    Command* RefreshOneNotePageCommand();
    Command* LogoutOneNoteCommand();

    QCoro::Task<void> LoadTitle();
    // The tab shows: the cached title of the linked page.
    Q_INVOKABLE void loadTitle();
    QCoro::Task<void> ConfirmConnectionToOneNote();
    QCoro::Task<void> ContinueBrowserLogin(QString redirectUri);
    // Brings the linked page into the tab from the cache or, when forced or not cached, from
    // OneNote; one run at a time. Never fails: a failure is shown when `showErrors` says so.
    QCoro::Task<void> LoadHtml(bool force, QString pageLink, int appointmentId, bool showErrors);
    QCoro::Task<void> LoadPreview();
    // The web view could not load the preview: it is loaded again twice, 250 ms apart.
    Q_INVOKABLE void previewNavigationFailed();
    // A link of the page that asks for a window of its own opens in the browser.
    Q_INVOKABLE void openExternalLink(const QUrl& url);

Q_SIGNALS:
    void topicChanged();
    void descriptionChanged();
    void displayTitleChanged();
    void oneNoteStateChanged();
    void previewChanged();

private:
    static void Detach(QCoro::Task<void> task);
    // Stores both texts of the lesson as it is now; true when stored. A failure is shown, and the
    // lesson's text goes back to the stored one so that the box, which keeps the typed text,
    // differs from it and is stored at the next chance.
    QCoro::Task<bool> SaveChanges(vellora::Appointment lesson, bool topicChanged);

    void ListenForOneNoteSignIn();
    QCoro::Task<void> LinkOneNotePage();
    QCoro::Task<void> RemoveOneNotePage();
    QCoro::Task<void> OpenOneNotePage();
    QCoro::Task<void> LogoutOneNote();
    // Runs a OneNote command with the tab busy until it ends; what it throws is told under the
    // title. A body that returns early ends the command without a word.
    QCoro::Task<void> RunOneNoteCommand(QString title, std::function<QCoro::Task<void>()> body);
    // LoadHtml then LoadPreview for the lesson shown.
    QCoro::Task<void> Preview(bool force, bool showErrors);
    QCoro::Task<void> LoadHtmlRun(bool force, QString pageLink, int appointmentId, bool showErrors);
    QCoro::Task<void> FetchContent(OneNotePageAddress address);
    QCoro::Task<void> WriteToInkmlCacheFolder(QString fileName);
    QCoro::Task<void> ShowNoInternet();
    enum class OneNoteReach
    {
        Offline,
        NotSignedIn,
        Ready,
    };
    // Whether the page can be read from the service now: offline, a read the teacher asked for
    // (`force`) tells him so; online, the sign-in is refreshed first.
    QCoro::Task<OneNoteReach> ReachOneNote(bool force);
    // Forgets what belongs to OneNote in the cache before a sign-in: the notebook lists, the course
    // notebooks, the handwriting pages and the entries of the page shown.
    QCoro::Task<void> ForgetOneNoteCache();
    void SetDisplayTitle(const QString& title);
    void SetOneNoteMessage(const QString& message);
    void RaiseOneNoteCommands();
    Command* Cached(Command*& slot, std::function<QCoro::Task<void>()> action, std::function<bool()> can);
    // The link of the lesson read for the tab: a link it cannot read is told, not raised.
    std::optional<OneNotePageAddress> Address(const QString& link);

    LessonPlanningServices m_services;
    vellora::Course m_course;
    vellora::Appointment m_appointment;

    QString m_displayTitle;
    bool m_isSignedIn = false;
    bool m_isLoadingHtml = false;
    bool m_hasInk = false;
    QString m_html;
    QString m_htmlPath;
    QString m_inkmlHtml;
    QString m_inkmlUrl;
    QList<OneNoteFileTag> m_oneNoteFiles;
    QString m_oneNoteMessage;
    int m_revision = 0;
    int m_navigationRetries = 0;
    // The end of the last run of LoadHtml: each run waits for the one before.
    QFuture<void> m_lastRun;
    Command* m_connect = nullptr;
    Command* m_confirmConnection = nullptr;
    Command* m_link = nullptr;
    Command* m_remove = nullptr;
    Command* m_open = nullptr;
    Command* m_refresh = nullptr;
    Command* m_logout = nullptr;
};

} // namespace vellora

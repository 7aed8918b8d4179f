/*
 * Signs the user in to OneNote and loads the page linked to a lesson for the preview on its
 * planning tab. Preview calls LoadHtml, which queues the runs, and LoadHtmlRun takes title and
 * content from the cache or has FetchContent download, rewrite and store them; a raised m_revision
 * then makes the preview read its file again. Loads and commands share m_isLoadingHtml as busy
 * flag, which ShowWebView and the command conditions read. Entry points such as LoadHtml and
 * LoadTitle return at once when no OneNote services are set. Coroutines commonly test a QPointer
 * after a wait, since the view model can be deleted meanwhile.
 */
#include "viewmodels/lesson/courseappointmentlessonplanningviewmodel.h"

#include "viewmodels/common/messenger.h"
#include "viewmodels/schedule/schedulemessages.h"

#include "common/error.h"
#include "common/messageof.h"
#include "common/runonworker.h"
#include "viewmodels/common/icontentdialogservice.h"
#include "viewmodels/lesson/selectonenotepageviewmodel.h"

#include "contracts/iassetsservice.h"
#include "contracts/icachingservice.h"
#include "contracts/icommandservice.h"
#include "contracts/idispatcherservice.h"
#include "contracts/ihtmlparserservice.h"
#include "contracts/ihttpclientservice.h"
#include "contracts/ilauncherservice.h"
#include "contracts/ilogger.h"
#include "contracts/imessageboxservice.h"
#include "contracts/inetworkservice.h"
#include "contracts/ioauthloginservice.h"
#include "contracts/ioauthservice.h"
#include "contracts/ionenoteservice.h"
#include "contracts/istoragefilewrapper.h"
#include "contracts/isyncstate.h"
#include "contracts/ivellorasettingsservice.h"
#include "contracts/iwebauthenticationservice.h"
#include "localization/resources.h"
#include "viewmodels/common/assignandnotify.h"
#include "viewmodels/common/dialogtemplates.h"
#include "viewmodels/common/lazycommand.h"

#include <QFileInfo>
#include <QPointer>
#include <QPromise>
#include <QScopeGuard>
#include <QTimer>

#include <qcoro/qcorofuture.h>
#include <qcoro/qcorotimer.h>

using namespace Qt::StringLiterals;

namespace vellora {

namespace {

// The characters a file name keeps of a page id.
QString FilePrefix(const QString& id)
{
    // Letters and numbers of any script pass, as do hyphen and underscore; the rest is dropped,
    // not replaced. The id "1-ab!3c" gives "1-ab3c", so FetchContent asks for the temporary file
    // "1-ab3cimg0" for a picture with index 0.
    QString prefix;
    for (const QChar c : id) {
        if (c.isLetterOrNumber() || c == u'-' || c == u'_') {
            prefix.append(c);
        }
    }
    return prefix;
}

// A local file's address, none for no file. The revision in its query changes the address, so
// that the preview loads the file again after each refresh or failed try.
QUrl RevisionUrl(const QString& path, int revision)
{
    if (path.isEmpty()) {
        return QUrl();
    }
    QUrl url = QUrl::fromLocalFile(path);
    url.setQuery(u"v="_s + QString::number(revision));
    return url;
}

} // namespace

// The starting state is just whether a refresh token is stored; the service is not asked if it
// still accepts it. The flag is set directly, so no signal goes out here, unlike in SetIsSignedIn.
void CourseAppointmentLessonPlanningViewModel::ListenForOneNoteSignIn()
{
    if (!m_services.oneNote) {
        return;
    }
    m_isSignedIn = !m_services.oneNote->settings.OneNoteRefreshToken().isEmpty();
    m_services.messenger.Register<ContinueOneNoteLoginMessage>(
        this, [this](const ContinueOneNoteLoginMessage& message) {
            // The message handler cannot wait, so the sign-in runs on detached.
            // ContinueBrowserLogin takes the address by value because it may still run when the
            // message is gone.
            Detach(ContinueBrowserLogin(message.ResponseUri));
        });
}

// The signal goes out even for an unchanged value. The commands are raised with it because their
// conditions read m_isSignedIn and would otherwise keep their old enabled state.
void CourseAppointmentLessonPlanningViewModel::SetIsSignedIn(bool signedIn)
{
    m_isSignedIn = signedIn;
    Q_EMIT oneNoteStateChanged();
    RaiseOneNoteCommands();
}

// While this is true, the link, remove, open and refresh commands are disabled and ShowWebView
// hides the preview. Code that sets it must clear it again on every way out on which the view
// model still lives, or the tab stays locked.
void CourseAppointmentLessonPlanningViewModel::SetIsLoadingHtml(bool loading)
{
    m_isLoadingHtml = loading;
    Q_EMIT oneNoteStateChanged();
    RaiseOneNoteCommands();
}

void CourseAppointmentLessonPlanningViewModel::SetDisplayTitle(const QString& title)
{
    AssignAndNotify(m_displayTitle, title, this,
                    &CourseAppointmentLessonPlanningViewModel::displayTitleChanged);
}

void CourseAppointmentLessonPlanningViewModel::SetOneNoteMessage(const QString& message)
{
    AssignAndNotify(m_oneNoteMessage, message, this,
                    &CourseAppointmentLessonPlanningViewModel::oneNoteStateChanged);
}

// Without OneNote services the text view counts as chosen. Otherwise the choice is kept in the
// settings and not in this object, so it is not tied to one lesson.
bool CourseAppointmentLessonPlanningViewModel::OneNoteTextPivotItemIsActive() const
{
    return !m_services.oneNote || m_services.oneNote->settings.OneNoteTextPivotItemIsActive();
}

void CourseAppointmentLessonPlanningViewModel::SetOneNoteTextPivotItemIsActive(bool active)
{
    // An unchanged value returns before the signal, so a two-way binding that writes back what it
    // has just read ends here.
    if (!m_services.oneNote || active == OneNoteTextPivotItemIsActive()) {
        return;
    }
    m_services.oneNote->settings.SetOneNoteTextPivotItemIsActive(active);
    // The other view shows another document, which gets its full number of retries.
    m_navigationRetries = 0;
    Q_EMIT oneNoteStateChanged();
}

bool CourseAppointmentLessonPlanningViewModel::ShowWebView() const
{
    // The text view needs a written page file; the ink view needs both the ink marker in the page
    // and a viewer page. Since the conditional operator binds weaker than "&&", the last two tests
    // together form the ink branch.
    return m_isSignedIn && HasOneNoteLink() && !m_isLoadingHtml &&
           (OneNoteTextPivotItemIsActive() ? !m_htmlPath.isEmpty() : m_hasInk && !m_inkmlHtml.isEmpty());
}

QUrl CourseAppointmentLessonPlanningViewModel::HtmlUrl() const
{
    return RevisionUrl(m_htmlPath, m_revision);
}

// The revision is shared with HtmlUrl, so one step changes the address of both views.
QUrl CourseAppointmentLessonPlanningViewModel::InkmlFileUrl() const
{
    return RevisionUrl(m_inkmlUrl, m_revision);
}

void CourseAppointmentLessonPlanningViewModel::previewNavigationFailed()
{
    // Counting from 0, the first and second failure each order another try; the third finds the
    // count at 2, is logged and ends the series. A completed load or a switch of the view sets the
    // count back to 0.
    if (m_navigationRetries >= 2) {
        if (m_services.logger != nullptr) {
            m_services.logger->Warning(u"The OneNote preview of lesson {AppointmentId} could not be shown."_s,
                                       m_appointment.id);
        }
        return;
    }
    ++m_navigationRetries;
    // The view model is the timer's context object, so a pending retry is dropped when it is
    // deleted. The raised revision gives the view a new address to load after the short pause.
    QTimer::singleShot(250, this, [this] {
        ++m_revision;
        Q_EMIT previewChanged();
    });
}

void CourseAppointmentLessonPlanningViewModel::openExternalLink(const QUrl& url)
{
    // Links with other schemes, such as "file", are ignored. QUrl returns the scheme in lower
    // case, so a link written with "HTTPS" passes as well.
    const QString scheme = url.scheme();
    if (!m_services.oneNote || (scheme != u"http"_s && scheme != u"https"_s && scheme != u"mailto"_s)) {
        return;
    }
    // The launcher and the address are parameters and not captures: the lambda object is gone at
    // the end of this statement, while the coroutine keeps its parameters in its own frame. The
    // address is a copy; the launcher is a reference and must outlive the launch.
    Detach([](ILauncherService& launcher, QUrl address) -> QCoro::Task<void> {
        QCoro::Task<bool> launching = launcher.LaunchUriAsync(std::move(address));
        co_await std::move(launching);
    }(m_services.oneNote->launcher, url));
}

void CourseAppointmentLessonPlanningViewModel::RaiseOneNoteCommands()
{
    // A slot is null until its command has been asked for the first time. The connect, confirm and
    // logout commands are not listed because they are made without a condition that could change.
    for (Command* command : {m_link, m_remove, m_open, m_refresh}) {
        if (command != nullptr) {
            command->raiseCanExecuteChanged();
        }
    }
}

// The slot is one of the command members, passed by reference so that the command made for the
// first request is kept and found there again. RaiseOneNoteCommands reads the same slots.
Command* CourseAppointmentLessonPlanningViewModel::Cached(Command*& slot,
                                                          std::function<QCoro::Task<void>()> action,
                                                          std::function<bool()> can)
{
    return LazyCommand(slot, this, std::move(action), std::move(can));
}

Command* CourseAppointmentLessonPlanningViewModel::ConnectToOneNoteCommand()
{
    return Cached(m_connect,
                  [this]() -> QCoro::Task<void> {
                      if (!m_services.oneNote) {
                          co_return;
                      }
                      const QPointer<CourseAppointmentLessonPlanningViewModel> self(this);
                      QCoro::Task<int> asking = m_services.oneNote->dialogs.ShowConfirmationDialog(
                          Resources::ConnectToOneNoteHeader(), Resources::ConnectToOneNoteText(),
                          Resources::Connect(), Resources::Cancel());
                      // The view model may be gone by the time the dialog is answered, so the
                      // pointer is tested along with the answer. An answer other than 1 ends here
                      // without a sign-in.
                      if (co_await std::move(asking) == 1 && self) {
                          QCoro::Task<void> connecting = ConfirmConnectionToOneNote();
                          co_await std::move(connecting);
                      }
                  },
                  {});
}

Command* CourseAppointmentLessonPlanningViewModel::ConfirmConnectionToOneNoteCommand()
{
    return Cached(m_confirmConnection, [this] { return ConfirmConnectionToOneNote(); }, {});
}

Command* CourseAppointmentLessonPlanningViewModel::LinkOneNotePageCommand()
{
    // A link is no condition here, since this command makes one or replaces the one there is.
    return Cached(
        m_link, [this] { return LinkOneNotePage(); }, [this] { return m_isSignedIn && !m_isLoadingHtml; });
}

Command* CourseAppointmentLessonPlanningViewModel::RemoveOneNotePageCommand()
{
    // No sign-in is asked for: removing changes the lesson's link and does not call OneNote.
    return Cached(
        m_remove, [this] { return RemoveOneNotePage(); },
        [this] { return HasOneNoteLink() && !m_isLoadingHtml; });
}

Command* CourseAppointmentLessonPlanningViewModel::OpenOneNotePageCommand()
{
    return Cached(
        m_open, [this] { return OpenOneNotePage(); },
        [this] { return m_isSignedIn && HasOneNoteLink() && !m_isLoadingHtml; });
}

Command* CourseAppointmentLessonPlanningViewModel::RefreshOneNotePageCommand()
{
    // Forced, so the cached title and content are passed over. A failure shows as the message in
    // the tab, without a box.
    return Cached(
        m_refresh, [this] { return Preview(true, false); },
        [this] { return m_isSignedIn && HasOneNoteLink() && !m_isLoadingHtml; });
}

Command* CourseAppointmentLessonPlanningViewModel::LogoutOneNoteCommand()
{
    return Cached(m_logout, [this] { return LogoutOneNote(); }, {});
}

// Parses the link and also reports: one that cannot be parsed leaves a message in the tab and a
// warning in the log, while an empty one quietly gives no address. Code that wants no message
// calls ParsePageId directly, as ForgetOneNoteCache does.
std::optional<OneNotePageAddress> CourseAppointmentLessonPlanningViewModel::Address(const QString& link)
{
    std::optional<OneNotePageAddress> address = ParsePageId(link);
    if (!address && !link.isEmpty()) {
        SetOneNoteMessage(Resources::OneNotePageLinkMalformed());
        if (m_services.logger != nullptr) {
            m_services.logger->Warning(u"Lesson {AppointmentId} links to a OneNote page it cannot name."_s,
                                       m_appointment.id);
        }
    }
    return address;
}

void CourseAppointmentLessonPlanningViewModel::loadTitle()
{
    Detach(LoadTitle());
}

// Reads just the cached title. It needs neither the network nor a sign-in and does not wait in the
// queue of LoadHtml.
QCoro::Task<void> CourseAppointmentLessonPlanningViewModel::LoadTitle()
{
    if (!m_services.oneNote) {
        co_return;
    }
    const QPointer<CourseAppointmentLessonPlanningViewModel> self(this);
    const std::optional<OneNotePageAddress> address = Address(m_appointment.oneNotePage.value_or(QString()));
    if (!address) {
        SetDisplayTitle(QString());
        co_return;
    }
    QCoro::Task<QString> reading = m_services.oneNote->cache.GetText(address->Id + u"title"_s);
    const QString title = co_await std::move(reading);
    if (self) {
        SetDisplayTitle(title);
    }
}

QCoro::Task<void> CourseAppointmentLessonPlanningViewModel::ShowNoInternet()
{
    QCoro::Task<void> telling = m_services.messageBoxes.ShowAsync(
        Resources::NoInternetConnectionDescription(), Resources::NoInternetConnection());
    co_await std::move(telling);
}

// Tells whether requests can be made now, renewing the access token on the way. The OneNote
// services must be set, as they are used unchecked. Being offline is told in a box for a forced
// load; an unforced one ends quietly.
QCoro::Task<CourseAppointmentLessonPlanningViewModel::OneNoteReach>
CourseAppointmentLessonPlanningViewModel::ReachOneNote(bool force)
{
    OneNoteServices& one = *m_services.oneNote;
    if (!one.network.IsNetworkAvailable()) {
        if (force) {
            QCoro::Task<void> telling = ShowNoInternet();
            co_await std::move(telling);
        }
        co_return OneNoteReach::Offline;
    }
    QCoro::Task<bool> refreshing = one.oauth.RefreshAccessToken(one.oneNote.OAuth(), LoginCause::OneNote);
    co_return co_await std::move(refreshing) ? OneNoteReach::Ready : OneNoteReach::NotSignedIn;
}

// The OneNote services must be set. Errors derived from std::exception are logged and not passed
// on, so a sign-in still goes on to its preview when the cache cannot be cleared.
QCoro::Task<void> CourseAppointmentLessonPlanningViewModel::ForgetOneNoteCache()
{
    OneNoteServices& one = *m_services.oneNote;
    ILogger* logger = m_services.logger;
    // Parsed before the first wait, so the entries dropped are those of the page linked at the
    // time of the call, even if the lesson gets another link meanwhile.
    const std::optional<OneNotePageAddress> address =
        ParsePageId(m_appointment.oneNotePage.value_or(QString()));
    // Each part on its own: what cannot be removed now is replaced by the next fresh load.
    try {
        QCoro::Task<void> hierarchies = one.oneNote.ForgetHierarchies();
        co_await std::move(hierarchies);
        QCoro::Task<void> courses = one.cache.InvalidateAllStartingWith(u"onenotenbcourse"_s);
        co_await std::move(courses);
        // The folder is found through the path of a file in it. Emptying it takes the script
        // inkml.js along, which WriteToInkmlCacheFolder copies again for the next page with ink.
        const QString inkFolder = QFileInfo(one.cache.GetFilePath(u"inkml"_s, u"inkml.js"_s)).absolutePath();
        if (QFileInfo::exists(inkFolder)) {
            QCoro::Task<void> ink = one.cache.EmptyFolderRecursive(inkFolder);
            co_await std::move(ink);
        }
        if (address) {
            // These suffixes must match the keys written elsewhere: "title" and "curl", the client
            // link, by LinkOneNotePage and LoadHtmlRun, and "files", the file tags, by
            // FetchContent. An entry stored under a new suffix has to be added here.
            for (const QString& suffix : {u""_s, u"title"_s, u"curl"_s, u"files"_s}) {
                QCoro::Task<void> dropping = one.cache.Invalidate(address->Id + suffix);
                co_await std::move(dropping);
            }
        }
    } catch (const std::exception& error) {
        if (logger != nullptr) {
            logger->Error(error, u"The cached OneNote entries could not all be removed."_s);
        }
    }
}

// Signs in from the tab itself, whereas ContinueBrowserLogin takes up an answer that comes back as
// a message. Both then clear the cache and load the linked page again.
QCoro::Task<void> CourseAppointmentLessonPlanningViewModel::ConfirmConnectionToOneNote()
{
    if (!m_services.oneNote) {
        co_return;
    }
    OneNoteServices& one = *m_services.oneNote;
    if (!one.network.IsNetworkAvailable()) {
        QCoro::Task<void> telling = ShowNoInternet();
        co_await std::move(telling);
        co_return;
    }
    const QPointer<CourseAppointmentLessonPlanningViewModel> self(this);
    try {
        QCoro::Task<void> signingIn = one.oauth.Login(one.oneNote.OAuth(), LoginCause::OneNote);
        co_await std::move(signingIn);
        if (!self) {
            co_return;
        }
        // Login hands back no result, so the refresh token in the settings decides whether the
        // sign-in went through.
        SetIsSignedIn(!one.settings.OneNoteRefreshToken().isEmpty());
        // Another account's notebooks and pages must not show; the schedule's entries stay.
        QCoro::Task<void> forgetting = ForgetOneNoteCache();
        co_await std::move(forgetting);
        // The preview has to come after the clearing. The other way round, the page just fetched
        // and stored would be dropped from the cache again.
        if (self && HasOneNoteLink()) {
            QCoro::Task<void> previewing = Preview(true, false);
            co_await std::move(previewing);
        }
    } catch (const std::exception& error) {
        // A failed sign-in leaves the tab signed out and is logged; no box is shown.
        if (self) {
            SetIsSignedIn(false);
            if (m_services.logger != nullptr) {
                m_services.logger->Error(error, u"The OneNote sign-in failed."_s);
            }
        }
    }
}

QCoro::Task<void> CourseAppointmentLessonPlanningViewModel::ContinueBrowserLogin(QString redirectUri)
{
    if (!m_services.oneNote) {
        co_return;
    }
    OneNoteServices& one = *m_services.oneNote;
    // The answer arrives in a call of its own, apart from the one that began the sign-in, so the
    // state and the code verifier are read back from the settings.
    const WebAuthenticationResponse response = one.web.ParseResponse(
        redirectUri, one.settings.OAuthLoginState(), one.settings.OAuthLoginCodeVerifier());
    if (!response.IsSuccess) {
        // Another sign-in's link or a crafted one: the waiting sign-in goes on waiting.
        co_return;
    }
    const QPointer<CourseAppointmentLessonPlanningViewModel> self(this);
    QCoro::Task<bool> finishing =
        one.oauth.ContinueOAuthLogin(response, one.oneNote.OAuth(), LoginCause::OneNote);
    const bool signedIn = co_await std::move(finishing);
    // An unfinished sign-in leaves m_isSignedIn as it was, unlike a failure in
    // ConfirmConnectionToOneNote, which sets it to false.
    if (!self || !signedIn) {
        co_return;
    }
    SetIsSignedIn(true);
    QCoro::Task<void> forgetting = ForgetOneNoteCache();
    co_await std::move(forgetting);
    if (self && HasOneNoteLink()) {
        QCoro::Task<void> previewing = Preview(true, false);
        co_await std::move(previewing);
    }
}

// Choosing, saving and the first preview run as one command body, so the tab counts as busy while
// the dialog is open and an error in any step ends in the same message box.
QCoro::Task<void> CourseAppointmentLessonPlanningViewModel::LinkOneNotePage()
{
    if (!m_services.oneNote || !m_services.oneNote->chooser) {
        co_return;
    }
    QCoro::Task<void> running =
        RunOneNoteCommand(Resources::OneNoteLoadHtmlErrorTitle(), [this]() -> QCoro::Task<void> {
            OneNoteServices& one = *m_services.oneNote;
            const QPointer<CourseAppointmentLessonPlanningViewModel> self(this);
            // The chooser is owned by this coroutine, while the dialog request gets a bare pointer
            // to it. It has to live until the dialog has closed and SavePage has finished.
            const std::unique_ptr<SelectOneNotePageViewModel> chooser = one.chooser();
            chooser->SetCourseId(m_course.id);
            chooser->SetAppointment(m_appointment);
            Detach(chooser->LoadNotebooks(false));
            DialogRequest request(chooser.get(), Resources::ChooseOneNotePage(),
                                  LessonTemplates::ChooseOneNotePage, Resources::Select(),
                                  chooser->ConfirmOneNoteSelectionCommand(), Resources::Cancel());
            QCoro::Task<int> showing = one.dialogs.ShowAsync(request);
            const int result = co_await std::move(showing);
            if (!self || result != 1 || chooser->SelectedPage() == nullptr) {
                co_return;
            }
            // Copied out of the chooser's selection, because title and links are still needed
            // after the waits that follow.
            const OneNotePage page = chooser->SelectedPage()->Page();
            QCoro::Task<std::optional<vellora::Appointment>> saving = chooser->SavePage();
            const std::optional<vellora::Appointment> stored = co_await std::move(saving);
            if (!self) {
                co_return;
            }
            // When the save gives back no lesson, just the link is set on the one held here; its
            // other fields stay as they were.
            if (stored) {
                m_appointment = *stored;
            } else {
                m_appointment.oneNotePage = chooser->PageLink();
            }
            // Cleared before Address is called: for a malformed link Address sets a message of its
            // own, which clearing afterwards would wipe out.
            SetOneNoteMessage(QString());
            if (const std::optional<OneNotePageAddress> address =
                    Address(m_appointment.oneNotePage.value_or(QString()))) {
                // The chosen page already carries its title and client link, so both are stored at
                // once for LoadTitle and OpenOneNotePage. A page without a client link stores an
                // empty text, which makes OpenOneNotePage take its other way.
                QCoro::Task<void> title =
                    one.cache.InsertText(address->Id + u"title"_s, page.Title.value_or(QString()));
                co_await std::move(title);
                QString client;
                if (page.Links && page.Links->OneNoteClientUrl) {
                    client = page.Links->OneNoteClientUrl->Href.value_or(QString());
                }
                QCoro::Task<void> link = one.cache.InsertText(address->Id + u"curl"_s, client);
                co_await std::move(link);
            }
            if (!self) {
                co_return;
            }
            SetDisplayTitle(page.Title.value_or(QString()));
            Q_EMIT oneNoteStateChanged();
            // The run below must not find the tab busy with this very command.
            m_isLoadingHtml = false;
            QCoro::Task<void> previewing = Preview(true, true);
            co_await std::move(previewing);
        });
    co_await std::move(running);
}

// The question is part of the command body, so the other page commands stay disabled while it
// waits for an answer. An answer other than Yes leaves the link untouched.
QCoro::Task<void> CourseAppointmentLessonPlanningViewModel::RemoveOneNotePage()
{
    QCoro::Task<void> running =
        RunOneNoteCommand(Resources::RemoveOneNotePage(), [this]() -> QCoro::Task<void> {
            const QPointer<CourseAppointmentLessonPlanningViewModel> self(this);
            QCoro::Task<MessagingResult> asking = m_services.messageBoxes.ShowAsync(
                Resources::RemoveOneNotePageText(), Resources::RemoveOneNotePage(), MessageBoxButtons::YesNo);
            const MessagingResult answer = co_await std::move(asking);
            if (!self || answer != MessagingResult::Yes) {
                co_return;
            }
            QCoro::Task<std::optional<vellora::Appointment>> removing =
                m_services.commands.RemoveOneNotePage(m_appointment.id);
            const std::optional<vellora::Appointment> stored = co_await std::move(removing);
            if (!self) {
                co_return;
            }
            // Dropping the link is enough to hide the preview, because ShowWebView asks for one;
            // the paths and texts of the last page stay in their members.
            if (stored) {
                m_appointment = *stored;
            } else {
                m_appointment.oneNotePage.reset();
            }
            SetDisplayTitle(QString());
            SetOneNoteMessage(QString());
        });
    co_await std::move(running);
}

QCoro::Task<void> CourseAppointmentLessonPlanningViewModel::OpenOneNotePage()
{
    if (!m_services.oneNote) {
        co_return;
    }
    // The link is checked before the tab turns busy, so a missing or malformed one ends here with
    // no more than the message Address sets.
    const std::optional<OneNotePageAddress> address = Address(m_appointment.oneNotePage.value_or(QString()));
    if (!address) {
        co_return;
    }
    QCoro::Task<void> running = RunOneNoteCommand(
        Resources::OneNoteNotInstalled(), [this, address = *address]() -> QCoro::Task<void> {
            OneNoteServices& one = *m_services.oneNote;
            // Whatever keeps the page from opening is told as OneNote not being there, also a cached
            // link that nothing opens.
            bool opened = true;
            try {
                QCoro::Task<QString> reading = one.cache.GetText(address.Id + u"curl"_s);
                const QString client = co_await std::move(reading);
                if (!client.isEmpty()) {
                    // Strict mode takes the text as it is instead of repairing it. A text such as
                    // "Sections/Page" parses but has no scheme, so it counts as relative and is
                    // refused too.
                    const QUrl uri(client, QUrl::StrictMode);
                    if (!uri.isValid() || uri.isRelative()) {
                        throw FormatError(u"The OneNote client link is no valid address."_s);
                    }
                    QCoro::Task<bool> launching = one.launcher.LaunchUriAsync(uri);
                    opened = co_await std::move(launching);
                } else {
                    // Without a cached client link the service is asked to open the page by its
                    // ids, for which the access token has to be renewed first.
                    QCoro::Task<bool> refreshing =
                        one.oauth.RefreshAccessToken(one.oneNote.OAuth(), LoginCause::OneNote);
                    if (co_await std::move(refreshing)) {
                        QCoro::Task<void> launching =
                            one.oneNote.LaunchClient(address.Id, address.SiteId, address.TeamId);
                        co_await std::move(launching);
                    }
                }
            } catch (const std::exception&) {
                opened = false;
            }
            // Thrown outside the try block above, which would swallow it. RunOneNoteCommand
            // catches it and shows it under the title passed in.
            if (!opened) {
                throw Error(Resources::OneNoteNotInstalledDescription());
            }
        });
    co_await std::move(running);
}

// The frame for page commands: sets the busy flag, runs the body, clears the flag and shows a
// failure in a box with the given title. The body is taken by value because its coroutine reads
// the captures after each wait, so the closure has to live until it is done.
QCoro::Task<void>
CourseAppointmentLessonPlanningViewModel::RunOneNoteCommand(QString title,
                                                            std::function<QCoro::Task<void>()> body)
{
    const QPointer<CourseAppointmentLessonPlanningViewModel> self(this);
    SetIsLoadingHtml(true);
    // C++ allows no co_await inside a catch handler, so the text is kept here and the box is shown
    // after the handler has ended.
    std::optional<QString> failure;
    try {
        QCoro::Task<void> running = body();
        co_await std::move(running);
    } catch (const std::exception& error) {
        failure = MessageOf(error);
    }
    if (!self) {
        co_return;
    }
    // Cleared before the box is shown, so the page commands can be used again while it is open.
    SetIsLoadingHtml(false);
    if (failure) {
        QCoro::Task<void> telling = m_services.messageBoxes.ShowAsync(*failure, title);
        co_await std::move(telling);
    }
}
QCoro::Task<void> CourseAppointmentLessonPlanningViewModel::LogoutOneNote()
{
    if (!m_services.oneNote) {
        co_return;
    }
    OneNoteServices& one = *m_services.oneNote;
    const QPointer<CourseAppointmentLessonPlanningViewModel> self(this);
    SetIsLoadingHtml(true);
    // Both tokens are dropped and the signed-out state is set before the first wait, so neither a
    // slow nor a failing cache can hold up the logout.
    one.settings.SetOneNoteRefreshToken(QString());
    one.oneNote.OAuth().SetAccessToken(QString());
    SetIsSignedIn(false);
    try {
        QCoro::Task<void> forgetting = one.oneNote.ForgetHierarchies();
        co_await std::move(forgetting);
    } catch (const std::exception& error) {
        // The logout itself stands by now, so an error here is logged and not shown.
        if (self && m_services.logger != nullptr) {
            m_services.logger->Error(error, u"The cached OneNote notebooks could not be removed."_s);
        }
    }
    if (self) {
        SetIsLoadingHtml(false);
    }
}

// Link and lesson id are copied when the load is asked for. A run that has to wait its turn thus
// loads the page linked at that moment, not one linked later.
QCoro::Task<void> CourseAppointmentLessonPlanningViewModel::Preview(bool force, bool showErrors)
{
    QCoro::Task<void> loading =
        LoadHtml(force, m_appointment.oneNotePage.value_or(QString()), m_appointment.id, showErrors);
    co_await std::move(loading);
    QCoro::Task<void> previewing = LoadPreview();
    co_await std::move(previewing);
}

QCoro::Task<void> CourseAppointmentLessonPlanningViewModel::LoadPreview()
{
    co_await QCoro::sleepFor(std::chrono::milliseconds(0));
}

// Waits its turn, guards the busy flag and reports failures; the loading itself is done by
// LoadHtmlRun. With showErrors a failure also opens a box, otherwise it is logged and left as the
// message in the tab.
QCoro::Task<void> CourseAppointmentLessonPlanningViewModel::LoadHtml(bool force, QString pageLink,
                                                                     int appointmentId, bool showErrors)
{
    if (!m_services.oneNote) {
        co_return;
    }
    const QPointer<CourseAppointmentLessonPlanningViewModel> self(this);
    // One run at a time: this one waits for the one before it and the next for this one.
    const QFuture<void> before = m_lastRun;
    // The run puts its own future into m_lastRun before it first waits, so a later call finds it.
    // With calls A, B and C in a row, B waits for A and C for B, not for A.
    auto done = std::make_shared<QPromise<void>>();
    done->start();
    m_lastRun = done->future();
    // Finishes the promise on every way out, also on an early return or an exception. Without it
    // the next run would wait forever.
    const auto finish = qScopeGuard([done] { done->finish(); });
    if (before.isValid() && !before.isFinished()) {
        co_await before;
    }
    if (!self) {
        co_return;
    }
    SetDisplayTitle(QString());
    // An earlier load has cleared the flag before its promise finished, so a flag still set here
    // belongs to a command or a logout in progress. This run then gives way and loads nothing.
    if (m_isLoadingHtml || pageLink.isEmpty()) {
        co_return;
    }
    SetIsLoadingHtml(true);
    // Kept for after the catch handler, in which nothing can be awaited.
    std::optional<QString> failure;
    try {
        QCoro::Task<void> running = LoadHtmlRun(force, pageLink, appointmentId, showErrors);
        co_await std::move(running);
    } catch (const std::exception& error) {
        failure = MessageOf(error);
    }
    if (!self) {
        co_return;
    }
    if (failure) {
        if (m_services.logger != nullptr) {
            m_services.logger->Warning(
                u"The OneNote page of lesson {AppointmentId} could not be loaded: {Reason}"_s, appointmentId,
                *failure);
        }
        SetOneNoteMessage(*failure);
        if (showErrors) {
            // The tab stays busy until this box is closed, and a run queued behind this one waits
            // for that as well.
            QCoro::Task<void> telling =
                m_services.messageBoxes.ShowAsync(*failure, Resources::OneNoteLoadHtmlErrorTitle());
            co_await std::move(telling);
            if (!self) {
                co_return;
            }
        }
    }
    SetIsLoadingHtml(false);
}

// Loads the title first and then the content, each from the cache unless the load is forced or the
// entry is empty. Errors are thrown to LoadHtml, which does the reporting; showErrors is not
// needed here.
QCoro::Task<void> CourseAppointmentLessonPlanningViewModel::LoadHtmlRun(bool force, QString pageLink,
                                                                        int appointmentId, bool showErrors)
{
    Q_UNUSED(showErrors)
    OneNoteServices& one = *m_services.oneNote;
    const QPointer<CourseAppointmentLessonPlanningViewModel> self(this);
    const std::optional<OneNotePageAddress> parsed = Address(pageLink);
    if (!parsed) {
        co_return;
    }
    const OneNotePageAddress address = *parsed;
    const QString& id = address.Id;

    // The title.
    QCoro::Task<QString> readingTitle = one.cache.GetText(id + u"title"_s);
    const QString cachedTitle = co_await std::move(readingTitle);
    if (!self) {
        co_return;
    }
    if (!force && !cachedTitle.isEmpty()) {
        SetDisplayTitle(cachedTitle);
    } else {
        // Even an unforced load comes here when no title is cached. Offline then ends the whole
        // run, before the cached content is looked at.
        QCoro::Task<OneNoteReach> reaching = ReachOneNote(force);
        const OneNoteReach reach = co_await std::move(reaching);
        if (reach == OneNoteReach::Offline) {
            co_return;
        }
        // Without a sign-in the title is left out and the run goes on, so an unforced load can
        // still take its content from the cache.
        if (reach == OneNoteReach::Ready && self) {
            std::optional<OneNotePage> page;
            // A page in a site or a team is read by the id of its owner as well as its own; a page
            // with neither mark is read by its own id alone. The site is tested first, and
            // FetchContent keeps the same order.
            if (address.IsSite) {
                QCoro::Task<std::optional<OneNotePage>> reading =
                    one.oneNote.GetPageBySite(address.SiteId, id);
                page = co_await std::move(reading);
            } else if (address.IsTeam) {
                QCoro::Task<std::optional<OneNotePage>> reading =
                    one.oneNote.GetPageByTeam(address.TeamId, id);
                page = co_await std::move(reading);
            } else {
                QCoro::Task<std::optional<OneNotePage>> reading = one.oneNote.GetPage(id);
                page = co_await std::move(reading);
            }
            if (!self) {
                co_return;
            }
            if (page) {
                const QString title = page->Title.value_or(QString());
                SetDisplayTitle(title);
                QCoro::Task<void> storing = one.cache.InsertText(id + u"title"_s, title);
                co_await std::move(storing);
                // Here the stored link is replaced only when the page brings one, so a client link
                // from an earlier load is not overwritten with an empty text.
                if (page->Links && page->Links->OneNoteClientUrl && page->Links->OneNoteClientUrl->Href) {
                    QCoro::Task<void> linking =
                        one.cache.InsertText(id + u"curl"_s, *page->Links->OneNoteClientUrl->Href);
                    co_await std::move(linking);
                }
            }
        }
        if (!self) {
            co_return;
        }
    }

    // The content.
    QCoro::Task<QString> readingHtml = one.cache.GetText(id);
    const QString cachedHtml = co_await std::move(readingHtml);
    if (!self) {
        co_return;
    }
    const QString viewerKey = id + u"inkmlhtml.html"_s;
    // The cached content is the page as FetchContent rewrote it, so nothing has to be downloaded,
    // parsed or rewritten on this way.
    if (!force && !cachedHtml.isEmpty()) {
        QCoro::Task<QString> readingViewer = one.cache.GetText(u"inkml"_s, viewerKey);
        const QString viewer = co_await std::move(readingViewer);
        QCoro::Task<QString> readingFiles = one.cache.GetText(id + u"files"_s);
        const QString files = co_await std::move(readingFiles);
        if (!self) {
            co_return;
        }
        m_html = cachedHtml;
        m_inkmlHtml = viewer;
        // An empty viewer text means no stored drawings. The address is emptied with it, so the
        // viewer of the page shown before does not stay.
        m_inkmlUrl = viewer.isEmpty() ? QString() : one.cache.GetFilePath(u"inkml"_s, viewerKey);
        m_hasInk = m_html.contains(InkMarker);
        m_oneNoteFiles = files.isEmpty() ? QList<OneNoteFileTag>() : OneNoteJsonContext::Deserialize(files);
        const QString shown = one.cache.GetFilePath(u"html"_s, id + u".html"_s);
        // The preview loads a file, not the cached text, so the file is written again when it is
        // missing.
        if (!QFileInfo::exists(shown)) {
            QCoro::Task<void> writing = one.cache.InsertText(u"html"_s, id + u".html"_s, m_html);
            co_await std::move(writing);
        }
        m_htmlPath = shown;
    } else {
        // For an unforced load with a cached title, this is the first time the network is needed.
        // Anything but Ready ends the run and leaves the content members as they were.
        QCoro::Task<OneNoteReach> reaching = ReachOneNote(force);
        if (co_await std::move(reaching) != OneNoteReach::Ready || !self) {
            co_return;
        }
        QCoro::Task<void> fetching = FetchContent(address);
        co_await std::move(fetching);
    }
    if (!self) {
        co_return;
    }
    SetOneNoteMessage(QString());
    // The file of a reloaded page keeps its path, so the raised revision is what tells the view to
    // load it again. The retry count starts anew for the fresh content.
    ++m_revision;
    m_navigationRetries = 0;
    Q_EMIT previewChanged();
    m_services.messenger.Send(UpdateOneNotePreviewMessage{appointmentId});
    // The signal is handed to the dispatcher with a guarded pointer, because the view model may be
    // gone when it runs. LoadHtml sends the same signal once more when it clears the busy flag,
    // and ShowWebView can turn true only from then on.
    m_services.oneNote->dispatcher.BeginInvoke([self] {
        if (self) {
            Q_EMIT self->oneNoteStateChanged();
        }
    });
}

// Downloads html and ink, builds the ink viewer, embeds the pictures through plan and rewrite, and
// stores the results. The caller must have renewed the access token. The tab is busy meanwhile, so
// members changed one after the other do not show half done.
QCoro::Task<void> CourseAppointmentLessonPlanningViewModel::FetchContent(OneNotePageAddress address)
{
    OneNoteServices& one = *m_services.oneNote;
    const QPointer<CourseAppointmentLessonPlanningViewModel> self(this);
    const QString id = address.Id;
    std::pair<QString, QString> content;
    if (address.IsSite) {
        QCoro::Task<std::pair<QString, QString>> reading =
            one.oneNote.GetPageHtmlContentWithInkmlBySite(address.SiteId, id);
        content = co_await std::move(reading);
    } else if (address.IsTeam) {
        QCoro::Task<std::pair<QString, QString>> reading =
            one.oneNote.GetPageHtmlContentWithInkmlByTeam(address.TeamId, id);
        content = co_await std::move(reading);
    } else {
        QCoro::Task<std::pair<QString, QString>> reading = one.oneNote.GetPageHtmlContentWithInkml(id);
        content = co_await std::move(reading);
    }
    if (!self) {
        co_return;
    }
    // Thrown before a member or a cache entry is changed, so the former content is kept; LoadHtml
    // turns the error into the message.
    if (content.first.isEmpty()) {
        throw IoError(Resources::OneNotePageNotLoaded());
    }
    const QString html = content.first;
    const QString ink = content.second;
    const QString viewerKey = id + u"inkmlhtml.html"_s;
    if (!ink.isEmpty()) {
        // Script, ink and viewer page go into the same cache folder. The members are set after the
        // writes, so the address does not name a viewer that is still to be written.
        QCoro::Task<void> script = WriteToInkmlCacheFolder(u"inkml.js"_s);
        co_await std::move(script);
        const QString viewer = InkViewerPage(id);
        QCoro::Task<void> storingInk = one.cache.InsertText(u"inkml"_s, id + u"inkml"_s, ink);
        co_await std::move(storingInk);
        QCoro::Task<void> storingViewer = one.cache.InsertText(u"inkml"_s, viewerKey, viewer);
        co_await std::move(storingViewer);
        if (!self) {
            co_return;
        }
        m_inkmlUrl = one.cache.GetFilePath(u"inkml"_s, viewerKey);
        m_inkmlHtml = viewer;
    } else {
        // A page without handwriting shows none, not the drawings of the page shown before.
        m_inkmlUrl.clear();
        m_inkmlHtml.clear();
    }

    // Reading and rewriting a page of some megabytes is no work for the GUI thread.
    const IHtmlParserService* parser = &one.html;
    // The worker gets the parser's address and a copy of the html and does not touch the view
    // model, which may be deleted while it runs. The parser service has to outlive the work.
    QCoro::Task<OneNotePagePlan> planning = RunOnWorker([parser, html] { return PlanPage(*parser, html); });
    const OneNotePagePlan plan = co_await std::move(planning);
    if (!self) {
        co_return;
    }
    // Runs parallel to plan.Pictures: each picture adds one entry, an empty one if its download
    // failed. Leaving out the failed ones would shift the later pictures to wrong places.
    QList<std::optional<QByteArray>> pictures;
    const QString prefix = FilePrefix(id);
    for (const OneNotePicture& picture : plan.Pictures) {
        std::optional<QByteArray> bytes;
        try {
            // The service sends the token only to its own host; a picture elsewhere goes without.
            QCoro::Task<std::unique_ptr<IStorageFileWrapper>> downloading = one.http.DownloadFile(
                picture.Address, StorageFolderKind::Temporary,
                prefix + u"img"_s + QString::number(picture.Index), one.oneNote.OAuth().AccessToken());
            std::unique_ptr<IStorageFileWrapper> file = co_await std::move(downloading);
            QCoro::Task<QByteArray> reading = file->ReadAllBytesAsync();
            bytes = co_await std::move(reading);
            // Has a try block of its own, because the bytes are already read: a failed delete
            // would otherwise be logged as a picture that could not be fetched.
            try {
                QCoro::Task<void> deleting = file->DeleteAsync();
                co_await std::move(deleting);
            } catch (const std::exception&) {
                // A left-over picture in the temporary folder harms nothing.
            }
        } catch (const std::exception& error) {
            // The picture keeps its address; the page shows without it.
            if (m_services.logger != nullptr) {
                m_services.logger->Warning(u"A picture of a OneNote page could not be fetched: {Reason}"_s,
                                           MessageOf(error));
            }
        }
        if (!self) {
            co_return;
        }
        pictures.append(std::move(bytes));
    }
    // Html, plan and pictures are captured by value, so the worker thread has its own copies to
    // work on.
    QCoro::Task<QString> rewriting =
        RunOnWorker([html, plan, pictures] { return RewritePage(html, plan, pictures); });
    const QString shown = co_await std::move(rewriting);
    if (!self) {
        co_return;
    }
    m_html = shown;
    m_oneNoteFiles = plan.Files;
    if (!m_oneNoteFiles.isEmpty()) {
        QCoro::Task<void> storingFiles =
            one.cache.InsertText(id + u"files"_s, OneNoteJsonContext::Serialize(m_oneNoteFiles));
        co_await std::move(storingFiles);
    }
    // The rewritten page is stored, not the one fetched. This entry is what an unforced
    // LoadHtmlRun reads back; the copy written next is the file the preview loads.
    QCoro::Task<void> storingHtml = one.cache.InsertText(id, shown);
    co_await std::move(storingHtml);
    QCoro::Task<void> storingView = one.cache.InsertText(u"html"_s, id + u".html"_s, shown);
    co_await std::move(storingView);
    if (!self) {
        co_return;
    }
    // Set after the file has been written, so a page loaded for the first time has no address that
    // leads to a missing file.
    m_htmlPath = one.cache.GetFilePath(u"html"_s, id + u".html"_s);
    m_hasInk = m_html.contains(InkMarker);
}

// Copies a script from the app's assets next to the ink pages, once: an existing file is kept as
// it is. An empty asset text writes nothing, so the next page with ink tries again.
QCoro::Task<void> CourseAppointmentLessonPlanningViewModel::WriteToInkmlCacheFolder(QString fileName)
{
    OneNoteServices& one = *m_services.oneNote;
    if (QFileInfo::exists(one.cache.GetFilePath(u"inkml"_s, fileName))) {
        co_return;
    }
    QCoro::Task<QString> reading = one.assets.ReadTextFromFileAsync(u"Data/"_s + fileName);
    const QString script = co_await std::move(reading);
    if (!script.isEmpty()) {
        QCoro::Task<void> writing = one.cache.InsertText(u"inkml"_s, fileName, script);
        co_await std::move(writing);
    }
}

} // namespace vellora

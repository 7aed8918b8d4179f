#pragma once

#include "viewmodels/common/ipage.h"
#include "viewmodels/settings/aboutsettingsviewmodel.h"
#include "viewmodels/settings/debugsettingsviewmodel.h"
#include "viewmodels/settings/notificationssettingsviewmodel.h"
#include "viewmodels/settings/optionssettingsviewmodel.h"
#include "viewmodels/studentpages/importstudentssettingsviewmodel.h"
#include "viewmodels/students/reusableremarksviewmodel.h"
#include "viewmodels/sync/syncsettingsviewmodel.h"

#include "contracts/navigationeventargs.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

namespace vellora {

// Where the settings page gets the view models of its areas. The shared ones live as long as the
// program; the about page's is made once and kept by the page's view model.
struct SettingsAreas
{
    std::function<OptionsSettingsViewModel*()> options;
    std::function<NotificationsSettingsViewModel*()> notifications;
    std::function<SyncSettingsViewModel*()> sync;
    std::function<DebugSettingsViewModel*()> debug;
    std::function<ImportStudentsSettingsViewModel*()> importStudents;
    std::function<std::unique_ptr<AboutSettingsViewModel>()> about;
    // The remarks tab's list, new for every visit of the page.
    std::function<std::unique_ptr<EditReusableRemarksViewModel>()> reusableRemarks;
};

// The settings page and the one place from which its tabs, and other pages that show a setting,
// get the view model of each area: each is made at its first read and then kept, so a change on
// one page shows at once on every other.
class SettingsViewModel : public QObject, public INavigationViewModel, public IPage
{
    Q_OBJECT
    Q_PROPERTY(vellora::OptionsSettingsViewModel* optionsSettings READ OptionsSettings CONSTANT)
    Q_PROPERTY(
        vellora::NotificationsSettingsViewModel* notificationsSettings READ NotificationsSettings CONSTANT)
    Q_PROPERTY(vellora::SyncSettingsViewModel* syncSettings READ SyncSettings CONSTANT)
    Q_PROPERTY(vellora::DebugSettingsViewModel* debugSettings READ DebugSettings CONSTANT)
    Q_PROPERTY(vellora::AboutSettingsViewModel* aboutSettings READ AboutSettings CONSTANT)
    Q_PROPERTY(
        vellora::ImportStudentsSettingsViewModel* importStudentsSettings READ ImportStudentsSettings CONSTANT)
    // The reusable remarks as this visit of the page lists them.
    Q_PROPERTY(vellora::EditReusableRemarksViewModel* reusableRemarks READ ReusableRemarks NOTIFY
                   reusableRemarksChanged)
    Q_PROPERTY(bool showDebugSettings READ ShowDebugSettings CONSTANT)
    // The tab a new settings page shows first: 0 the options, 1 backup and sync.
    Q_PROPERTY(int initialTabIndex READ InitialTabIndex NOTIFY initialTabIndexChanged)

public:
    // The tabs in their order.
    enum Tab
    {
        OptionsTab = 0,
        SyncTab = 1,
        RemarksTab = 2,
        AboutTab = 3,
        DebugTab = 4,
    };
    Q_ENUM(Tab)

    explicit SettingsViewModel(SettingsAreas areas, QObject* parent = nullptr);
    ~SettingsViewModel() override;

    OptionsSettingsViewModel* OptionsSettings();
    NotificationsSettingsViewModel* NotificationsSettings();
    SyncSettingsViewModel* SyncSettings();
    DebugSettingsViewModel* DebugSettings();
    AboutSettingsViewModel* AboutSettings();
    ImportStudentsSettingsViewModel* ImportStudentsSettings();
    EditReusableRemarksViewModel* ReusableRemarks();
    // The developers' tab is never shown.
    bool ShowDebugSettings() const { return false; }

    // "Views.SyncView" opens the page on the backup and sync tab, anything else on the options. The
    // remarks are read anew.
    QCoro::Task<void> Init(QVariant parameter) override;
    int InitialTabIndex() const { return m_initialTabIndex; }

    QString Title() const override;
    QString Subtitle() const override { return QString(); }
    QString Color() const override { return QStringLiteral("#3B3B3B"); }
    QString Initials() const override { return QString(); }

    // The width of every card on a page of that width (ResponsiveLayout::CardWidth).
    Q_INVOKABLE static double cardWidth(double pageWidth, double current);

Q_SIGNALS:
    void initialTabIndexChanged();
    void reusableRemarksChanged();

private:
    SettingsAreas m_areas;
    OptionsSettingsViewModel* m_options = nullptr;
    NotificationsSettingsViewModel* m_notifications = nullptr;
    SyncSettingsViewModel* m_sync = nullptr;
    DebugSettingsViewModel* m_debug = nullptr;
    ImportStudentsSettingsViewModel* m_importStudents = nullptr;
    std::unique_ptr<AboutSettingsViewModel> m_about;
    EditReusableRemarksViewModel* m_reusableRemarks = nullptr;
    int m_initialTabIndex = OptionsTab;
};

} // namespace vellora

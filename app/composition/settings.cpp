/*
 * Registers the settings view models, pages and dialogs with a Feature and builds the view models
 * that need services. ComposeSettings records factories; the services are looked up when a factory
 * runs. SettingsViewModel sits at the centre: it receives a bundle of functions through which it
 * reaches the separate settings areas on demand. The builders for feedback and update history stay
 * outside the unnamed namespace because the shell's main view model calls them too.
 */
#include "feature.h"
#include "featureservices.h"

#include "contracts/iapplicationinfoservice.h"
#include "contracts/iassetsservice.h"
#include "contracts/iemailservice.h"
#include "contracts/ilauncherservice.h"
#include "contracts/imessageboxservice.h"
#include "contracts/istorageservice.h"
#include "contracts/istoreappservice.h"
#include "contracts/ivellorasettingsservice.h"
#include "core/dataservice.h"
#include "localization/icultureservice.h"
#include "viewmodels/common/dialogtemplates.h"
#include "viewmodels/settings/aboutsettingsviewmodel.h"
#include "viewmodels/settings/debugsettingsviewmodel.h"
#include "viewmodels/settings/notificationssettingsviewmodel.h"
#include "viewmodels/settings/optionssettingsviewmodel.h"
#include "viewmodels/settingspage/settingsviewmodel.h"
#include "viewmodels/shell/feedbackviewmodel.h"
#include "viewmodels/shell/updatehistoryviewmodel.h"
#include "viewmodels/studentpages/importstudentssettingsviewmodel.h"
#include "viewmodels/sync/syncsettingsviewmodel.h"

using namespace Qt::StringLiterals;

namespace vellora::composition {

// A direct call makes a new object that belongs to the caller, apart from the instance behind the
// shared registration in ComposeSettings.
std::unique_ptr<FeedbackViewModel> MakeFeedback(ServiceProvider& s)
{
    return std::make_unique<FeedbackViewModel>(FeedbackViewModel::Services{
        s.GetRequiredService<ILauncherService>(), s.GetRequiredService<IApplicationInfoService>(),
        s.GetRequiredService<IVelloraSettingsService>(), s.GetRequiredService<IEmailService>(),
        s.GetRequiredService<IStoreAppService>(), s.GetRequiredService<ICultureService>(),
        s.GetRequiredService<IStoreVersion>(), s.GetRequiredService<IMessageBoxService>()});
}

std::unique_ptr<UpdateHistoryViewModel> MakeUpdateHistory(ServiceProvider& s)
{
    return std::make_unique<UpdateHistoryViewModel>(s.GetRequiredService<IStoreAppService>(),
                                                    s.GetRequiredService<IAssetsService>(), LoggerOf(s));
}

namespace {

std::unique_ptr<AboutSettingsViewModel> MakeAbout(ServiceProvider& s)
{
    // A pointer is taken so that the function below can copy it. The path is asked for when that
    // function runs, so it gives whatever DBPath() returns at that time, and the data service must
    // still exist then.
    DataService* data = &s.GetRequiredService<DataService>();
    return std::make_unique<AboutSettingsViewModel>(AboutServices{
        s.GetRequiredService<IApplicationInfoService>(), s.GetRequiredService<ILauncherService>(),
        s.GetRequiredService<ICultureService>(), s.GetRequiredService<IAssetsService>(),
        s.GetRequiredService<IMessageBoxService>(), s.GetRequiredService<IStorageService>(),
        [data] { return data->DBPath(); }, LoggerOf(s)});
}

} // namespace

void ComposeSettings(Feature& feature)
{
    // The functions keep a reference to the provider after this factory has returned, so the
    // provider must outlive the settings view model. No area is looked up while the bundle is
    // being filled.
    feature.Shared<SettingsViewModel>([](ServiceProvider& s) {
        SettingsAreas areas;
        areas.options = [&s] { return &s.GetRequiredService<OptionsSettingsViewModel>(); };
        areas.notifications = [&s] { return &s.GetRequiredService<NotificationsSettingsViewModel>(); };
        areas.sync = [&s] { return &s.GetRequiredService<SyncSettingsViewModel>(); };
        areas.debug = [&s] { return &s.GetRequiredService<DebugSettingsViewModel>(); };
        areas.importStudents = [&s] { return &s.GetRequiredService<ImportStudentsSettingsViewModel>(); };
        // The five functions above return the address of an object the provider holds. This one
        // makes a new object at each call and hands its ownership to the caller.
        areas.about = [&s] { return MakeAbout(s); };
        areas.reusableRemarks = [&s] { return MakeReusableRemarks(s); };
        return std::make_unique<SettingsViewModel>(std::move(areas));
    });
    feature.Shared<NotificationsSettingsViewModel>([](ServiceProvider& s) {
        return std::make_unique<NotificationsSettingsViewModel>(
            s.GetRequiredService<IVelloraSettingsService>());
    });
    feature.Shared<DebugSettingsViewModel>(
        [](ServiceProvider&) { return std::make_unique<DebugSettingsViewModel>(); });
    feature.Transient<AboutSettingsViewModel>(&MakeAbout);
    feature.Shared<FeedbackViewModel>(&MakeFeedback);
    feature.Shared<UpdateHistoryViewModel>(&MakeUpdateHistory);

    // Both pages show the program's one settings view model; the options page is the first tab
    // of the settings page standing alone.
    feature.Page({u"Views.SettingsView"_s, u"Views/Settings/SettingsView.qml"_s,
                  [](ServiceProvider& s) -> QObject* { return &s.GetRequiredService<SettingsViewModel>(); },
                  false});
    // Both page factories return the address of an object the provider holds, and both pass false.
    // The student pages that release a new object leave that argument out.
    feature.Page({u"Views.OptionsView"_s, u"Views/Settings/OptionsView.qml"_s,
                  [](ServiceProvider& s) -> QObject* { return &s.GetRequiredService<SettingsViewModel>(); },
                  false});

    feature.Dialog({SettingsTemplates::Feedback, u"Controls/Dialogs/FeedbackControl.qml"_s});
    feature.Dialog(
        {SettingsTemplates::UpdateHistoryDialog, u"Controls/Dialogs/UpdateHistoryDialogControl.qml"_s});
}

} // namespace vellora::composition

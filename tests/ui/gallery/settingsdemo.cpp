/*
 * Builds the property maps for pictures of the settings page and of two dialogs over the shell
 * page. A SettingsDemo holds the demo store, fake outside services and one factory per settings
 * area, which the page's view model receives as a bundle. The dialog functions create the same
 * demo for its services, make their own view model as its child and hand it to WithDialog.
 * Everything hangs on the owner passed in, and the maps carry pointers only.
 */
#include "settingsdemo.h"

#include "demoschool.h"

#include "syncdialogs.h"

#include "fakesettings.h"
#include "mainfakes.h"
#include "nullshellservices.h"
#include "shelloverlays.h"
#include "waitfor.h"

#include "core/attendancesdataservice.h"
#include "core/commandservice.h"
#include "core/dataservice.h"
#include "core/eventcreatorservice.h"
#include "localization/resources.h"
#include "platform/encryptionservice.h"
#include "platform/filestorageservice.h"
#include "platform/resourceassetsservice.h"
#include "viewmodels/common/contentdialogmodel.h"
#include "viewmodels/common/messenger.h"
#include "viewmodels/common/uiscaler.h"
#include "viewmodels/settingspage/settingsviewmodel.h"
#include "viewmodels/shell/feedbackviewmodel.h"
#include "viewmodels/shell/updatehistoryviewmodel.h"

#include <QTemporaryDir>

#include <memory>

using namespace Qt::StringLiterals;

namespace vellora::gallery {

namespace {

// The demo store and the services the settings page reads, kept as long as the owner of the picture.
class SettingsDemo final : public DemoSchool, public QObject
{
public:
    explicit SettingsDemo(QObject& owner)
        : DemoSchool()
        , QObject(&owner)
    {
        attendances = std::make_unique<AttendancesDataService>(*data);
        // The fake's language follows the one the resources are using, so that both agree: "de"
        // sets the flag, any other language clears it.
        outside.german = Resources::Language() == u"de";
        settings.m_Language = Resources::Language();
        settings.m_UiScaling = 0;

        // The factories capture this and run only when called, so they must not be used after the
        // demo is gone. Some return a child of the demo, others a unique_ptr that passes ownership
        // to the caller.
        SettingsAreas areas;
        areas.options = [this] {
            OptionsSettingsServices services{settings, *commands, messenger, [] { return QList<Holiday>(); }};
            services.dialogs = &dialogs;
            services.messageBox = &outside;
            services.encryption = &encryption;
            services.scaler = &scaler;
            services.isEncrypted = [this] { return data->IsEncrypted(); };
            return new OptionsSettingsViewModel(std::move(services), u"de"_s, this);
        };
        areas.notifications = [this] { return new NotificationsSettingsViewModel(settings, this); };
        areas.debug = [this] { return new DebugSettingsViewModel(this); };
        // The cast gives null if the object returned is not a SyncSettingsViewModel.
        areas.sync = [this] { return qobject_cast<SyncSettingsViewModel*>(GallerySyncSettings(*this)); };
        areas.about = [this] {
            return std::make_unique<AboutSettingsViewModel>(
                AboutServices{outside, outside, outside, assets, outside, storage,
                              [this] { return data->DBPath(); }, nullptr});
        };
        areas.reusableRemarks = [this] {
            return std::make_unique<EditReusableRemarksViewModel>(
                ReusableRemarkServices{*data, *commands, dialogs, *attendances, messenger, nullptr});
        };
        page = std::make_unique<SettingsViewModel>(std::move(areas));
    }

    std::unique_ptr<AttendancesDataService> attendances;
    Messenger messenger;
    test::NoDialogs dialogs;
    test::FakeOutside outside;
    EncryptionService encryption;
    ResourceAssetsService assets;
    FileStorageService storage;
    // The settings come from the DemoSchool base, which is constructed before this initializer
    // runs.
    UiScaler scaler{settings};
    // Last member, hence destroyed before the services its factories refer to.
    std::unique_ptr<SettingsViewModel> page;
};

// Inserting under the existing "dialogs" key replaces the shell's own two dialogs and keeps the
// rest of the page. The content is a bare control name: "FeedbackControl" becomes
// qrc:/Vellora/UI/Controls/Dialogs/FeedbackControl.qml. The only button is Close, which has no
// command.
QVariantMap WithDialog(QObject& owner, const QString& content, QObject* viewModel, const QString& title)
{
    QVariantMap properties = ShellOverlaysProperties(owner);
    properties.insert(u"dialogs"_s,
                      QVariantList{QVariant::fromValue<QObject*>(
                          DialogOf(owner, QUrl(u"qrc:/Vellora/UI/Controls/Dialogs/"_s + content + u".qml"_s),
                                   viewModel, title, Resources::Close(), nullptr, false))});
    return properties;
}

} // namespace

// The tab number is passed on unchecked, and the page stays owned by the demo.
QVariantMap SettingsProperties(QObject& owner, int tab)
{
    auto* demo = new SettingsDemo(owner);
    return {{u"viewModel"_s, QVariant::fromValue<QObject*>(demo->page.get())}, {u"tab"_s, tab}};
}

QVariantMap UpdateHistoryDialogProperties(QObject& owner)
{
    auto* demo = new SettingsDemo(owner);
    auto* notes = new UpdateHistoryViewModel(demo->outside, demo->assets, nullptr, demo);
    return WithDialog(owner, u"UpdateHistoryDialogControl"_s, notes, Resources::UpdateHistory());
}

// One fake fills several of the service slots here. The dialog's title is taken from the view
// model, unlike the update history's, which is a resource text.
QVariantMap FeedbackDialogProperties(QObject& owner)
{
    auto* demo = new SettingsDemo(owner);
    auto* feedback = new FeedbackViewModel(
        FeedbackViewModel::Services{demo->outside, demo->outside, demo->settings, demo->outside,
                                    demo->outside, demo->outside, *demo->data, demo->outside},
        FeedbackAddresses{}, QString(), demo);
    return WithDialog(owner, u"FeedbackControl"_s, feedback, feedback->DisplayTitle());
}

} // namespace vellora::gallery

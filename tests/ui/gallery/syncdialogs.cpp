/*
 * Builds the initial properties of gallery scenes that show the sync and backup UI in fixed
 * states. Scenes that need sync data create a SyncSettingsStore, which wires real services and
 * view models over test doubles and lives as a child of the owner passed in. Dialog scenes wrap
 * their content in a ContentDialogModel and hand it to WithDialogs, which lays it over the shell's
 * own properties; page and menu scenes return their view model or entries directly. State that the
 * services should find at construction goes through the store's setUp callback, and later changes
 * are made on the finished store.
 */
#include "syncdialogs.h"

#include "shelloverlays.h"

#include "core/autosyncservice.h"
#include "core/backupservice.h"
#include "core/syncservice.h"
#include "core/syncstate.h"
#include "localization/resources.h"
#include "platform/encryptionservice.h"
#include "platform/filestorageservice.h"
#include "viewmodels/common/contentdialogmodel.h"
#include "viewmodels/common/menuitemviewmodel.h"
#include "viewmodels/common/messenger.h"
#include "viewmodels/sync/changepasswordviewmodel.h"
#include "viewmodels/sync/manageonlinebackupsviewmodel.h"
#include "viewmodels/sync/shellsyncsettingsviewmodel.h"
#include "viewmodels/sync/syncsettingsviewmodel.h"
#include "viewmodels/sync/webdavloginviewmodel.h"

#include "contracts/ifolderpickerservice.h"
#include "contracts/ilauncherservice.h"

#include "dialogservicestub.h"
#include "nullshellservices.h"
#include "syncfakes.h"

#include <QDir>

using namespace Qt::StringLiterals;

namespace vellora::gallery {

namespace {

// The sync settings over faked drives, kept with the page's owner.
struct SyncSettingsStore : QObject, test::SyncWorld
{
    // setUp runs after the default password is set and before any service exists, so it can
    // override settings, state and fake drives, but must not touch sync, autoSync or viewModel,
    // which are still null then.
    explicit SyncSettingsStore(QObject& owner, const std::function<void(SyncSettingsStore&)>& setUp = {})
        : QObject(&owner)
    {
        settings.m_SyncPassword = u"secret"_s;
        if (setUp) {
            setUp(*this);
        }
        // The order matters: autoSync takes a reference to *sync, and the view model takes
        // references to both, so each must exist before the next is built.
        sync = std::make_unique<SyncService>(Services());
        autoSync = std::make_unique<AutoSyncService>(
            AutoSyncServices{settings, *sync, toasts, state, files, dialogs,
                             [] { return std::make_unique<test::ManualTimer>(); }, nullptr});
        // The view model keeps company with members of this same store, so it must not be used
        // after the owner has deleted the store. The password dialog factory makes a new view
        // model on each call.
        viewModel = std::make_unique<SyncSettingsViewModel>(SyncSettingsServices{
            settings, state, *sync, files, *autoSync, encryption, contentDialogs, messages, dispatcher,
            navigation, folderPicker, launcher, storage,
            []() -> QCoro::Task<QString> { co_return QString(); },
            [] { return std::make_unique<ChangePasswordViewModel>(); }, QDir::homePath(), nullptr});
    }

    EncryptionService encryption;
    test::NoDialogs contentDialogs;
    test::InlineDispatcher dispatcher;
    test::NoFolderPicker folderPicker;
    test::NoLauncher launcher;
    FileStorageService storage;
    // Members are destroyed in reverse order, so the view model goes first, then autoSync, then
    // sync, and the helpers declared above them last. Keep this order when adding members.
    std::unique_ptr<SyncService> sync;
    std::unique_ptr<AutoSyncService> autoSync;
    std::unique_ptr<SyncSettingsViewModel> viewModel;
    Messenger messenger;
    // Goes before the messenger it is registered with.
    std::unique_ptr<ManageOnlineBackupsViewModel> onlineBackups;
};

// Takes the shell's properties as the background and sets the "dialogs" entry, replacing one that
// is already there.
QVariantMap WithDialogs(QObject& owner, QVariantList dialogs)
{
    QVariantMap properties = ShellOverlaysProperties(owner);
    properties.insert(u"dialogs"_s, dialogs);
    return properties;
}

// A dialog of the program's built-in kinds: a text, or a list to choose from.
ContentDialogModel* Plain(QObject& owner, const QString& title, const QString& message,
                          const QString& primary, const QString& secondary)
{
    ContentDialogModel::Buttons buttons;
    buttons.PrimaryText = primary;
    buttons.SecondaryText = secondary;
    // The empty URL and the null content mean that no QML view or view model is supplied; the
    // dialog gets by with its title, message and buttons. The owner becomes its parent, so callers
    // don't delete it.
    return new ContentDialogModel(title, message, QUrl(), nullptr, buttons, false, false, QString(), &owner);
}

} // namespace

QVariantMap SyncProgressDialogProperties(QObject& owner)
{
    auto* store = new SyncSettingsStore(owner);
    store->state.SetIsSyncInProgress(true);
    store->state.SetSyncStep(Resources::SyncStepUpload());
    // No transfer runs here; the progress is reported by a direct call. 1,572,864 of 4,194,304
    // bytes is 1.5 of 4 MiB, or 37.5 %, passed as the whole number 37.
    store->viewModel->TransferProgressChanged(TransferProgressChangedEventArgs{1'572'864, 4'194'304, 37});
    // Left without any text, so the progress dialog is given no button captions.
    ContentDialogModel::Buttons none;
    auto* dialog =
        new ContentDialogModel(Resources::SyncInProgressCaption(), QString(),
                               QUrl(u"qrc:/Vellora/UI/Views/Settings/SyncInProgressDialogControl.qml"_s),
                               store->viewModel.get(), none, false, true, QString(), &owner);
    return WithDialogs(owner, {QVariant::fromValue<QObject*>(dialog)});
}

QVariantMap ChangePasswordDialogProperties(QObject& owner)
{
    auto* viewModel = new ChangePasswordViewModel(&owner);
    // The two passwords differ in one letter, which puts the dialog in its mismatch state.
    viewModel->SetNewPassword(u"summer"_s);
    viewModel->SetConfirmNewPassword(u"sommer"_s);
    auto* dialog = DialogOf(owner, QUrl(u"qrc:/Vellora/UI/Controls/Dialogs/ChangePasswordControl.qml"_s),
                            viewModel, Resources::PasswordPlaceholderText(), Resources::Change(),
                            viewModel->ConfirmChangesCommand());
    return WithDialogs(owner, {QVariant::fromValue<QObject*>(dialog)});
}

QVariantMap LegacyGoogleWarningProperties(QObject& owner)
{
    // Needs no sync store, since the scene consists of resource texts alone.
    auto* dialog =
        Plain(owner, Resources::GoogleAccountLegacyWarningTitle(),
              Resources::GoogleAccountLegacyWarningText(), Resources::Continue(), Resources::Cancel());
    return WithDialogs(owner, {QVariant::fromValue<QObject*>(dialog)});
}

QVariantMap OverwriteQuestionProperties(QObject& owner)
{
    const DateTime online(2024, 3, 15, 17, 42, 0);
    auto* dialog = Plain(owner, Resources::SyncUploadOverwriteConfirmationCaption(),
                         Resources::Format(Resources::SyncUploadOverwriteConfirmationMessage(), online),
                         Resources::Yes(), Resources::No());
    return WithDialogs(owner, {QVariant::fromValue<QObject*>(dialog)});
}

QVariantMap LocalBackupsProperties(QObject& owner)
{
    auto* dialog = Plain(owner, Resources::ImportExportSettingsRestoreCommand(), QString(),
                         Resources::Choose(), Resources::Cancel());
    const DateTime written(2024, 3, 15, 7, 30, 0);
    QStringList items;
    // Only the first entry names std::pair; it sets the element type for the braced entries after
    // it. The dates run from newest to oldest, each with a different form of reason, including a
    // numbered one and a database update.
    for (const auto& [date, reason] : {std::pair{u"20240315"_s, u"daily"_s},
                                       {u"20240314"_s, u"update"_s},
                                       {u"20240312"_s, u"restore (1)"_s},
                                       {u"20240301"_s, u"dbupdate_from_15_to_18"_s}}) {
        // A name the service can't turn into a display text would become an empty row instead of
        // shortening the list.
        items << BackupService::GetDisplayFilename(written, date, reason).value_or(QString());
    }
    // The sync file goes last, as the fifth row after the four backups.
    items << *BackupService::GetSyncFileDisplayName(u"vellora-sync-20240315___x4kq2mzo1ab"_s);
    dialog->SetBuiltInContent(u"selection"_s);
    dialog->SetItems(items, 0);
    return WithDialogs(owner, {QVariant::fromValue<QObject*>(dialog)});
}

QObject* GallerySyncSettings(QObject& owner)
{
    // The returned view model belongs to the store, and the store to the owner, so the caller must
    // not delete it.
    return (new SyncSettingsStore(owner))->viewModel.get();
}

QVariantMap SyncPageProperties(QObject& owner, SyncPageShot shot)
{
    // The changes are made inside setUp so that the services are built over them. The lambda runs
    // within the constructor and is not needed afterwards.
    auto* store = new SyncSettingsStore(owner, [shot](SyncSettingsStore& world) {
        switch (shot) {
        case SyncPageShot::NoPassword:
            // Removes the password that the store's constructor has just set.
            world.settings.m_SyncPassword.clear();
            break;
        case SyncPageShot::SignedOut:
            // The store's defaults already describe this state: a password and no changes to the
            // sign-in data.
            break;
        case SyncPageShot::SignedIn:
        // Shares the whole signed-in setup; the difference is the extra property added below.
        case SyncPageShot::Secret:
            world.settings.m_RefreshToken = u"refresh"_s;
            world.settings.m_CloudUserName = u"teacher@example.org"_s;
            world.settings.m_IsAutoSyncSetup = true;
            world.settings.m_IsAutoSyncActive = true;
            // The sign-in flag is set by hand next to the token and user name, as no real sign-in
            // takes place.
            world.state.SetIsSignedIn(true);
            break;
        case SyncPageShot::WebDav:
            world.settings.m_CloudProvider = 2;
            world.settings.m_WebDavServerUrl = u"https://nas.local/dav"_s;
            break;
        }
    });
    QVariantMap properties{{u"viewModel"_s, QVariant::fromValue<QObject*>(store->viewModel.get())}};
    if (shot == SyncPageShot::Secret) {
        properties.insert(u"secretTaps"_s, 3);
    }
    return properties;
}

QVariantMap SyncMenuProperties(QObject& owner)
{
    auto* store = new SyncSettingsStore(owner);
    auto* menu = new ShellSyncSettingsViewModel(store->dispatcher, *store->viewModel, store);
    // The entries are read through the meta-object by name, so renaming the menuItems property
    // would compile but leave this value invalid.
    return {{u"menuEntries"_s, menu->property("menuItems")}};
}

QVariantMap WebDavLoginDialogProperties(QObject& owner)
{
    auto* store = new SyncSettingsStore(owner);
    // The login works on the store's settings and WebDAV fake and is parented to the store, so it
    // needs no separate cleanup.
    auto* login = new WebDavLoginViewModel(
        WebDavLoginServices{store->settings, store->webDav, store->contentDialogs}, store);
    login->SetServerUrl(u"https://nas.local/dav"_s);
    login->SetUsername(u"teacher"_s);
    login->SetPassword(u"secret"_s);
    auto* dialog =
        DialogOf(owner, QUrl(u"qrc:/Vellora/UI/Views/Settings/WebDavLoginView.qml"_s), login,
                 Resources::WebDavAccount(), Resources::Login(), login->ConfirmWebDavLoginCommand());
    return WithDialogs(owner, {QVariant::fromValue<QObject*>(dialog)});
}

QVariantMap OnlineBackupsProperties(QObject& owner, bool full)
{
    auto* store = new SyncSettingsStore(owner, [full](SyncSettingsStore& world) {
        // Set for both variants, so that the empty list differs from the full one by its files and
        // not by the token.
        world.settings.m_RefreshToken = u"refresh"_s;
        if (full) {
            // The base time is 15 March, 16:42 UTC. The offsets below give 14 March, 13:42 and 11
            // March, 16:25, matching the days in the file names.
            const DateTime written = DateTime(2024, 3, 15, 16, 42, 0).SpecifyKind(DateTimeKind::Utc);
            world.oneDrive.folderExists = true;
            // The content is filler whose length supplies the size: 1536 KiB here, then 1512 and
            // 1456 KiB.
            world.oneDrive.files[u"vellora-sync-20240315.vlsync"_s] =
                test::StoredCloudFile{QByteArray(1'572'864, 'x'), written};
            world.oneDrive.files[u"vellora-sync-20240314.vlsync"_s] =
                test::StoredCloudFile{QByteArray(1'548'288, 'x'), written.AddDays(-1).AddHours(-3)};
            world.oneDrive.files[u"vellora-sync-20240311.vlsync"_s] =
                test::StoredCloudFile{QByteArray(1'490'944, 'x'), written.AddDays(-4).AddMinutes(-17)};
        }
    });
    SyncService* sync = store->sync.get();
    store->onlineBackups = std::make_unique<ManageOnlineBackupsViewModel>(ManageOnlineBackupsServices{
        *sync, store->messenger,
        [store, sync](const CloudFile& file) {
            return std::make_unique<CloudFileViewModel>(
                CloudFileServices{*sync, store->contentDialogs, store->messenger}, file);
        },
        store->state});
    return {{u"viewModel"_s, QVariant::fromValue<QObject*>(store->onlineBackups.get())}};
}

} // namespace vellora::gallery

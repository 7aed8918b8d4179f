/*
 * Puts the user's pickers, lists and messages around the backup class's restore and packing
 * methods. LoadBackupFrom takes a picked file and LoadBackup an entry of ListLocalBackups; both
 * hand it to LoadBackupFromFile, which chooses the restore by the file's ending. Saving, mailing
 * and sharing run the other way and end in CreateSyncFile. These entry points bracket their work
 * with StartSync and FinishSync on the shared sync state, which the inner methods rely on and do
 * not repeat. C++ forbids co_await in a catch handler, so failures are stored, the cleanup is
 * awaited, and only then are they thrown again or shown.
 */
#include "backupservice.h"

#include "databasefile.h"
#include "syncworkfiles.h"

#include "contracts/iapplicationinfoservice.h"
#include "contracts/idownloadfolder.h"
#include "contracts/iemailservice.h"
#include "contracts/ifileopenpickerservice.h"
#include "contracts/ifilesavepickerservice.h"
#include "contracts/imessageboxservice.h"
#include "contracts/isharefileservice.h"
#include "contracts/istorageservice.h"
#include "contracts/isyncdialogs.h"
#include "contracts/isyncstate.h"
#include "contracts/itoastservice.h"
#include "contracts/ivellorasettingsservice.h"
#include "contracts/modelvalidationexception.h"

#include "common/datetimeextensions.h"
#include "common/runonworker.h"
#include "localization/resources.h"

#include <QFileInfo>
#include <QLoggingCategory>

#include <exception>

using namespace Qt::StringLiterals;

Q_LOGGING_CATEGORY(lcBackupFiles, "vellora.backup.files")

namespace vellora {

namespace {

// The dot belongs to both endings, so LastPart removes it together with the letters.
constexpr QStringView SyncExtension = u".vlsync";
constexpr QStringView BackupExtension = u".vellora";
// No separator follows this prefix: the date comes straight after it, as in
// "Vellora_Backup15_03_2024". GetSyncFileDisplayName parses exactly what follows, so the names
// written below and the parser must change together.
constexpr QStringView SavedPrefix = u"Vellora_Backup";
constexpr QStringView SyncPrefix = u"vellora-sync-";

// Service pointers may be null. Checking at the point of use turns a missing one into an error
// that names it instead of a null dereference. The reference returned carries no ownership.
template <typename Service>
Service& Required(Service* service, const QString& what)
{
    if (!service) {
        throw InvalidOperationError(u"The backup service has no %1 service."_s.arg(what));
    }
    return *service;
}

// The text after the last "/" of a name without its extension.
QString LastPart(const QString& name, QStringView extension)
{
    // A name without the extension is kept whole. "saved/20240315_daily.vellora" becomes
    // "saved/20240315_daily" here and "20240315_daily" after the cut at the slash.
    QString base = name.endsWith(extension) ? name.chopped(extension.size()) : name;
    const qsizetype slash = base.lastIndexOf(u'/');
    return slash >= 0 ? base.mid(slash + 1) : base;
}

// A plain file at the path does not count as a folder. The check touches the disk, so
// ListLocalBackups runs it on a worker.
bool FolderExists(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() && info.isDir();
}

} // namespace

ISyncDialogs& BackupService::Dialogs() const
{
    return Required(m_syncFiles.dialogs, u"dialog"_s);
}

// The handle returned identifies this one dialog and must be given back to
// CloseSyncInProgressDialog.
int BackupService::ShowSyncInProgressDialog()
{
    return Dialogs().ShowSyncInProgress();
}

void BackupService::CloseSyncInProgressDialog(int handle)
{
    Dialogs().CloseSyncInProgress(handle);
}

// Expects the caller to have started the sync already. The file is held by reference across
// suspensions, so the caller must keep it alive until the task has finished.
QCoro::Task<bool> BackupService::LoadBackupFromFile(IStorageFileWrapper& file)
{
    const int dialog = ShowSyncInProgressDialog();
    // Stays false for a name with neither ending: such a file is passed over without a message or
    // an exception.
    bool restored = false;
    std::exception_ptr failure;
    try {
        // The endings are compared exactly: another device names its files in lower case.
        const QString name = file.Name();
        if (name.endsWith(SyncExtension)) {
            QCoro::Task<bool> restoring = RestoreLocalSyncFile(file);
            restored = co_await std::move(restoring);
        } else if (name.endsWith(BackupExtension)) {
            QCoro::Task<bool> restoring = LoadBackupFile(&file);
            restored = co_await std::move(restoring);
        }
    } catch (...) {
        failure = std::current_exception();
    }
    // Only this run's dialog goes: a question another part left open stays.
    CloseSyncInProgressDialog(dialog);
    // Thrown again only after the dialog is closed, so a failed restore does not leave it on the
    // screen.
    if (failure) {
        std::rethrow_exception(failure);
    }
    co_return restored;
}

// Returns true only when a restore completed; a cancelled picker and a declined confirmation both
// give false. StartSync stands outside the try, so a failure to start is not answered with
// FinishSync.
QCoro::Task<bool> BackupService::LoadBackupFrom()
{
    QCoro::Task<void> starting = State().StartSync();
    co_await std::move(starting);
    bool restored = false;
    std::exception_ptr failure;
    try {
        std::unique_ptr<IFileOpenPicker> picker =
            Required(m_syncFiles.openPicker, u"open picker"_s).CreateFileOpenPicker();
        picker->FileTypeFilter().push_back(FilePickerFileType{
            u"Vellora-Backup"_s, {u"*.vellora"_s, u"*.vlsync"_s}, {u"com.orvanta.vellora.backup"_s}});
        QCoro::Task<std::unique_ptr<IStorageFileWrapper>> picking = picker->PickSingleFileAsync();
        std::unique_ptr<IStorageFileWrapper> picked = co_await std::move(picking);
        // A null result and a file with an empty path both count as nothing picked, and the method
        // then ends with false.
        if (picked && !picked->Path().isEmpty() && picked->Name().endsWith(SyncExtension)) {
            // The restore of a sync file copies it first on its own and names the picked file in
            // its messages; a copy made here would have been named instead, a name the teacher
            // never chose.
            QCoro::Task<bool> loading = LoadBackupFromFile(*picked);
            restored = co_await std::move(loading);
        } else if (picked && !picked->Path().isEmpty()) {
            // A copy of our own: the picked file may lie on a medium that goes away during the restore.
            QCoro::Task<std::unique_ptr<IStorageFolderWrapper>> gettingTemporary =
                Storage().GetTemporaryFolder();
            std::unique_ptr<IStorageFolderWrapper> temporary = co_await std::move(gettingTemporary);
            // The picked name goes last so that the copy keeps its ending, by which
            // LoadBackupFromFile chooses the restore. The random part keeps copies of equally
            // named files apart.
            const QString copyName = QString::fromUtf16(SyncWorkFiles::LocalCopyPrefix) +
                                     DatabaseFile::RandomFileName() + picked->Name();
            QCoro::Task<std::unique_ptr<IStorageFileWrapper>> copying =
                picked->CopyAsync(*temporary, copyName, true);
            std::unique_ptr<IStorageFileWrapper> copy = co_await std::move(copying);
            // A second holder inside the outer try: the copy has to be deleted before the failure
            // travels on to the outer catch, which in turn lets FinishSync run.
            std::exception_ptr restoreFailure;
            try {
                QCoro::Task<bool> loading = LoadBackupFromFile(*copy);
                restored = co_await std::move(loading);
            } catch (...) {
                restoreFailure = std::current_exception();
            }
            // DeleteQuietly logs a failed deletion instead of throwing, so leftover cleanup
            // trouble does not replace the result of the restore.
            QCoro::Task<void> removing = DeleteQuietly(copy.get());
            co_await std::move(removing);
            if (restoreFailure) {
                std::rethrow_exception(restoreFailure);
            }
        }
    } catch (...) {
        failure = std::current_exception();
    }
    // Reached after success, cancellation and failure alike; leaving earlier would keep the sync
    // state marked as running.
    State().FinishSync();
    if (failure) {
        std::rethrow_exception(failure);
    }
    co_return restored;
}

// An empty path means that no folder is set, and ListLocalBackups then turns to the downloads
// folder.
QString BackupService::LocalBackupFolderPath()
{
    const QString chosen = m_settings.AutomaticDailyBackupFolderPath();
    return chosen;
}

// FolderFound separates a missing folder from one without usable backups: LoadBackup shows a
// message for the first and an empty selection for the second. Backups come before sync files in
// Entries, each group in the order the folder returned them.
QCoro::Task<BackupService::LocalBackups> BackupService::ListLocalBackups()
{
    LocalBackups found;
    std::unique_ptr<IStorageFolderWrapper> folder;
    QString path = LocalBackupFolderPath();
    if (path.isEmpty()) {
        // The cast is made on a pointer so that a storage service without a downloads folder
        // yields null instead of throwing; the result then says that no folder was found.
        auto* downloads = dynamic_cast<IDownloadFolder*>(&Storage());
        if (downloads != nullptr) {
            QCoro::Task<std::unique_ptr<IStorageFolderWrapper>> getting =
                downloads->GetDownloadsFolder(ApplicationInfo().GetAppName());
            folder = co_await std::move(getting);
        }
    } else {
        // Set before the check, so the caller learns the configured path even when the folder does
        // not exist.
        found.FolderPath = path;
        // The lambda captures its own copy of the path because it runs on another thread.
        QCoro::Task<bool> checking = RunOnWorker([path] { return FolderExists(path); });
        if (co_await std::move(checking)) {
            QCoro::Task<std::unique_ptr<IStorageFolderWrapper>> getting =
                Storage().GetFolderFromPathAsync(path);
            folder = co_await std::move(getting);
        }
    }
    if (!folder) {
        co_return found;
    }
    found.FolderFound = true;
    found.FolderPath = folder->FullPath();
    QCoro::Task<std::vector<std::unique_ptr<IStorageFileWrapper>>> listingBackups =
        folder->GetFilesAsync(u"*.vellora"_s);
    std::vector<std::unique_ptr<IStorageFileWrapper>> backups = co_await std::move(listingBackups);
    for (auto& file : backups) {
        const QString base = LastPart(file->Name(), BackupExtension);
        // Split at the first underscore, since the reason may contain more:
        // "20240315_dbupdate_from_7" gives the date "20240315" and the reason "dbupdate_from_7".
        const qsizetype underscore = base.indexOf(u'_');
        // The ending is tested again, case included, whatever the folder's pattern search let
        // through. LoadBackupFromFile compares just as strictly, so a looser test here would list
        // entries that it then passes over.
        if (underscore < 0 || !file->Name().endsWith(BackupExtension)) {
            continue;
        }
        DateTime lastWrite;
        try {
            QCoro::Task<DateTime> reading = file->GetLastWriteTime();
            lastWrite = co_await std::move(reading);
        } catch (const Error&) {
            // A file that vanished while listing is left out, as one whose name does not parse.
            continue;
        }
        std::optional<QString> text =
            GetDisplayFilename(lastWrite, base.left(underscore), base.mid(underscore + 1));
        if (text) {
            // The entry takes over the file object, which LoadBackup later restores from; the loop
            // variable is empty afterwards.
            found.Entries.push_back(LocalBackup{*text, lastWrite, std::move(file)});
        }
    }
    QCoro::Task<std::vector<std::unique_ptr<IStorageFileWrapper>>> listingSyncFiles =
        folder->GetFilesAsync(u"*.vlsync"_s);
    std::vector<std::unique_ptr<IStorageFileWrapper>> syncFiles = co_await std::move(listingSyncFiles);
    for (auto& file : syncFiles) {
        if (!file->Name().endsWith(SyncExtension)) {
            continue;
        }
        // The name is judged before the file is touched, so a file that will not be listed costs
        // no time query. The write time goes into the entry but not into the text shown.
        std::optional<QString> text = GetSyncFileDisplayName(LastPart(file->Name(), SyncExtension));
        if (!text) {
            continue;
        }
        DateTime lastWrite;
        try {
            QCoro::Task<DateTime> reading = file->GetLastWriteTime();
            lastWrite = co_await std::move(reading);
        } catch (const Error&) {
            continue;
        }
        found.Entries.push_back(LocalBackup{*text, lastWrite, std::move(file)});
    }
    co_return found;
}

// Offers the local backups in a selection dialog and restores the chosen one. Failures are thrown
// to the caller after FinishSync.
QCoro::Task<bool> BackupService::LoadBackup()
{
    QCoro::Task<void> starting = State().StartSync();
    co_await std::move(starting);
    bool restored = false;
    std::exception_ptr failure;
    try {
        QCoro::Task<LocalBackups> listing = ListLocalBackups();
        LocalBackups found = co_await std::move(listing);
        if (!found.FolderFound) {
            QCoro::Task<void> telling = MessageBox().ShowAsync(Resources::NoAutomaticBackupsFoundMessage(),
                                                               Resources::NoAutomaticBackupsFound());
            co_await std::move(telling);
        } else {
            QStringList texts;
            // The dialog answers with an index into these texts, which is used directly on
            // Entries. Both must keep the same order and length: sorting or filtering only one of
            // them would restore the wrong file.
            for (const LocalBackup& entry : found.Entries) {
                texts.append(entry.Text);
            }
            QCoro::Task<int> choosing = Dialogs().ShowSelection(
                Resources::ImportExportSettingsRestoreCommand(), Resources::Choose(), texts);
            const int chosen = co_await std::move(choosing);
            // An index outside the list, such as a negative one, counts as no choice. With no
            // entries no index passes.
            if (chosen >= 0 && chosen < static_cast<int>(found.Entries.size())) {
                // The file is passed by reference out of the local list, which therefore has to
                // live until the restore has been awaited.
                QCoro::Task<bool> loading =
                    LoadBackupFromFile(*found.Entries[static_cast<std::size_t>(chosen)].File);
                restored = co_await std::move(loading);
            }
        }
    } catch (...) {
        failure = std::current_exception();
    }
    State().FinishSync();
    if (failure) {
        std::rethrow_exception(failure);
    }
    co_return restored;
}

// Takes the day from the file name and the time from the last write. A date that does not parse
// gives nullopt, which keeps the file out of the list; an unknown reason still gives a text, just
// without a reason label.
std::optional<QString> BackupService::GetDisplayFilename(const DateTime& lastWriteTime,
                                                         const QString& dateText, const QString& reasonText)
{
    const std::optional<DateTime> date = DateTime::ParseExact(dateText, u"yyyyMMdd");
    if (!date) {
        return std::nullopt;
    }
    QString text = DateTimeExtensions::ToDayString(*date, true) + u' ' +
                   Resources::FormatArgument(lastWriteTime) + u"  - "_s;
    // Testing the beginning lets a suffix pass: "daily (1)" is still a daily backup.
    // "dbupdate_from_7" does not begin with "update" and so reaches the last branch.
    if (reasonText.startsWith(u"update")) {
        text += Resources::BackupReasonUpdate();
    } else if (reasonText.startsWith(u"daily")) {
        text += Resources::BackupReasonDaily();
    } else if (reasonText.startsWith(u"manual")) {
        text += Resources::BackupReasonManually();
    } else if (reasonText.startsWith(u"restore")) {
        text += Resources::BackupReasonRestore();
        // A second restore backup of a day is saved as "20240315_restore (1)".
        const qsizetype open = reasonText.indexOf(u'(');
        const qsizetype close = open >= 0 ? reasonText.indexOf(u')', open + 1) : -1;
        // For "restore (1)" open is 8 and close is 10, so one character, "1", is appended. Empty
        // parentheses fail the test, and so do missing ones, where both values are -1.
        if (close > open + 1) {
            text += u' ' + reasonText.mid(open + 1, close - open - 1);
        }
    } else if (reasonText == u"forcedbupdate" || reasonText.startsWith(u"dbupdate_from_")) {
        text += Resources::BackupReasonForceDbUpdate();
    }
    return text;
}

// A name with a known prefix but an unreadable date gives nullopt and is not listed. A name with
// neither prefix, such as one the user chose, is listed under the general label without a date.
std::optional<QString> BackupService::GetSyncFileDisplayName(const QString& baseName)
{
    std::optional<DateTime> date;
    if (baseName.startsWith(SavedPrefix)) {
        date = DateTime::ParseExact(QStringView(baseName).mid(SavedPrefix.size()), u"dd_MM_yyyy");
    } else if (baseName.startsWith(SyncPrefix)) {
        const QStringView rest = QStringView(baseName).mid(SyncPrefix.size());
        const qsizetype separator = rest.indexOf(u"___");
        // From "vellora-sync-20240315___ab12" the rest is "20240315___ab12"; the separator lies at
        // 8, and the 8 characters before it are the date. Without a separator the whole rest must
        // be the date.
        date = DateTime::ParseExact(separator >= 0 ? rest.left(separator) : rest, u"yyyyMMdd");
    } else {
        return Resources::BackupReasonCopied();
    }
    if (!date) {
        return std::nullopt;
    }
    return DateTimeExtensions::ToDayString(*date, true) + u" - "_s + Resources::BackupReasonCopied();
}

// HandOverSyncFile uses the result both as file name and as subject, so it has to stay valid as a
// file name; the date is written with underscores for that reason too.
QString BackupService::GetSyncFileSubjectForSharing(bool anonymize)
{
    QString name = SavedPrefix.toString() + DateTime::Now().ToString(u"dd_MM_yyyy");
    if (anonymize) {
        name += u" - "_s + Resources::Anonymized();
    }
    return name;
}

// Unlike the restores and HandOverSyncFile, this reports errors to the user itself, so the caller
// cannot tell a failed save from a cancelled one.
QCoro::Task<void> BackupService::BackupSyncFileAs(bool anonymize)
{
    qCInfo(lcBackupFiles) << "Starting backup sync file as";
    QCoro::Task<void> starting = State().StartSync();
    co_await std::move(starting);
    QString message;
    // Doubles as the failure mark: the message of an exception may be empty, whereas each handler
    // below sets a title.
    QString title;
    try {
        std::unique_ptr<IFileSavePicker> picker =
            Required(m_syncFiles.savePicker, u"save picker"_s).CreateFileSavePicker();
        picker->FileTypeChoices().push_back({Resources::VelloraBackupFile(), {SyncExtension.toString()}});
        picker->SetDefaultFileExtension(SyncExtension.toString());
        QString suggested = SavedPrefix.toString() + DateTime::Now().ToString(u"dd_MM_yyyy");
        if (anonymize) {
            suggested += u'_' + Resources::Anonymized();
        }
        picker->SetSuggestedFileName(suggested);
        picker->SetSettingsIdentifier(u"BackupFileSavePicker"_s);
        QCoro::Task<std::unique_ptr<IStorageFileWrapper>> picking = picker->PickSaveFileAsync();
        std::unique_ptr<IStorageFileWrapper> picked = co_await std::move(picking);
        if (picked && !picked->Path().isEmpty()) {
            // The second true asks for the size check and the success toast once the file is
            // written. Because the target is handed in, CreateSyncFile does not delete it on
            // failure; that cleanup covers only files it made itself.
            QCoro::Task<std::unique_ptr<IStorageFileWrapper>> creating =
                CreateSyncFile(anonymize, true, std::move(picked));
            co_await std::move(creating);
        }
    } catch (const ModelValidationException& error) {
        message = Resources::Format(Resources::SyncUploadModelInvalidMessage(), error.Message());
        title = Resources::SyncUploadModelInvalidCaption();
    } catch (const Error& error) {
        qCCritical(lcBackupFiles).noquote() << u"BackupSyncFileAs"_s << error.Message();
        message = error.Message();
        title = Resources::BackupFailed();
    } catch (const std::exception& error) {
        qCCritical(lcBackupFiles).noquote() << u"BackupSyncFileAs"_s << error.what();
        message = QString::fromUtf8(error.what());
        title = Resources::BackupFailed();
    }
    if (!title.isEmpty()) {
        // Every failure of the save is told here and goes no further.
        QCoro::Task<void> telling = MessageBox().ShowAsync(message, title);
        co_await std::move(telling);
    }
    // Comes after the message box has been awaited, so the sync counts as running while an error
    // is on the screen.
    State().FinishSync();
}

// Writes the sync file under a readable name into a fresh folder with a random name, so equal
// names from the same day do not collide. The name is taken by value because the coroutine still
// needs it after suspending.
QCoro::Task<std::unique_ptr<IStorageFileWrapper>>
BackupService::PrepareSyncFileWithFriendlyName(QString name, bool anonymize)
{
    QCoro::Task<std::unique_ptr<IStorageFolderWrapper>> gettingTemporary = Storage().GetTemporaryFolder();
    std::unique_ptr<IStorageFolderWrapper> temporary = co_await std::move(gettingTemporary);
    QCoro::Task<std::unique_ptr<IStorageFolderWrapper>> makingFolder =
        temporary->CreateFolderAsync(DatabaseFile::RandomFileName());
    std::unique_ptr<IStorageFolderWrapper> folder = co_await std::move(makingFolder);
    QCoro::Task<std::unique_ptr<IStorageFileWrapper>> creating =
        folder->CreateFileAsync(name + SyncExtension.toString(), CreationCollisionOption::ReplaceExisting);
    std::unique_ptr<IStorageFileWrapper> file = co_await std::move(creating);
    // No success toast here: the file is not where the user wanted it until the mail or the
    // share has taken it.
    QCoro::Task<std::unique_ptr<IStorageFileWrapper>> writing =
        CreateSyncFile(anonymize, false, std::move(file));
    co_return co_await std::move(writing);
}

QCoro::Task<void> BackupService::SendSyncFile(bool anonymize)
{
    QCoro::Task<void> handing = HandOverSyncFile(anonymize, true);
    co_await std::move(handing);
}

QCoro::Task<void> BackupService::ShareSyncFile(bool anonymize)
{
    QCoro::Task<void> handing = HandOverSyncFile(anonymize, false);
    co_await std::move(handing);
}

// Common path of mailing and sharing. The prepared file is not deleted at the end, since its path
// is shown to the user and the receiving program may still need it.
QCoro::Task<void> BackupService::HandOverSyncFile(bool anonymize, bool byMail)
{
    // Returns before StartSync, without a message and without FinishSync: the running sync belongs
    // to another call, which ends it itself.
    if (State().IsSyncInProgress()) {
        co_return;
    }
    QCoro::Task<void> starting = State().StartSync();
    co_await std::move(starting);
    std::exception_ptr failure;
    try {
        const QString name = GetSyncFileSubjectForSharing(anonymize);
        QCoro::Task<std::unique_ptr<IStorageFileWrapper>> preparing =
            PrepareSyncFileWithFriendlyName(name, anonymize);
        std::unique_ptr<IStorageFileWrapper> file = co_await std::move(preparing);
        if (byMail) {
            // The mail service gets a plain pointer while the local variable keeps ownership, so
            // the file object must outlive the awaited call.
            QCoro::Task<void> sending = Required(m_syncFiles.email, u"e-mail"_s)
                                            .Send(name, Resources::SendBackupMailBody(), {file.get()});
            co_await std::move(sending);
        } else {
            QCoro::Task<void> sharing =
                Required(m_syncFiles.share, u"share"_s).ShareFile(*file, name, Resources::ShareBackupBody());
            co_await std::move(sharing);
        }
        // Named with its place: the desktop shares a file by opening its folder, and where no mail
        // program takes it, it is attached by hand from there.
        Toast().Show(Resources::BackupSuccessfull(), file->Path(), ToastDuration::Long);
    } catch (...) {
        failure = std::current_exception();
    }
    // Runs before the failure is thrown again, so the caller handles the error with the sync
    // already ended.
    State().FinishSync();
    if (failure) {
        std::rethrow_exception(failure);
    }
}

} // namespace vellora

#include "backupservice.h"

#include "databasefile.h"
#include "dataservice.h"
#include "syncworkfiles.h"

#include "contracts/iapplicationinfoservice.h"
#include "contracts/iencryptionservice.h"
#include "contracts/imessageboxservice.h"
#include "contracts/istorageservice.h"
#include "contracts/isyncfolderservice.h"
#include "contracts/isyncstate.h"
#include "contracts/itoastservice.h"
#include "contracts/ivellorasettingsservice.h"
#include "contracts/platformerrors.h"

#include "common/cipherdevices.h"
#include "common/datetimeextensions.h"
#include "common/decryptionexception.h"
#include "common/runonworker.h"
#include "localization/resources.h"

#include <QBuffer>
#include <QLoggingCategory>
#include <QSysInfo>

#include <qcoro/qcorofuture.h>
#include <qcoro/qcorotimer.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <exception>
#include <tuple>

using namespace Qt::StringLiterals;

Q_LOGGING_CATEGORY(lcSyncFile, "vellora.syncfile")

namespace vellora {

namespace {

QString TrueFalse(bool value)
{
    return value ? u"True"_s : u"False"_s;
}

// Day and month name, then the time of day, as the confirmation texts show a point in time.
QString ConfirmationTime(const DateTime& time, bool withYear)
{
    const QString day = withYear ? DateTimeExtensions::ToDayStringLong(time, false)
                                 : DateTimeExtensions::ToDayString(time, false);
    return day + u' ' + time.ToString(u"HH:mm");
}

// The encrypted form: whole AES blocks, then a 32-byte salt and a 16-byte initialisation vector.
constexpr qsizetype CipherBlockLength = 16;
constexpr qsizetype EncryptedTrailerLength = 32 + 16;
// The metadata entry is a few hundred bytes of JSON.
constexpr quint64 MaxMetadataBytes = 64 * 1024;

// How much of the ciphertext is looked at to tell it from other bytes: enough for the test below to
// be sure, little enough to read at once.
constexpr qint64 CipherSampleLength = 64 * 1024;

// Whether the bytes could be ciphertext. A cipher's output holds every byte value about equally
// often; a text, an error page or a run of one byte never does. The test is the chi-square of the
// 256 byte counts: for real ciphertext it lies around 255 with a standard deviation of about 23, and
// past 255 + 10 deviations practically never, while such a file of a few hundred bytes lies far
// beyond. Too few bytes to tell count as ciphertext; so do random bytes, which no test can tell from
// a file of another password.
bool LooksLikeCipherText(const QByteArray& bytes)
{
    constexpr qsizetype Values = 256;
    if (bytes.size() < Values) {
        return true;
    }
    std::array<qint64, Values> counts{};
    for (const char byte : bytes) {
        ++counts[static_cast<unsigned char>(byte)];
    }
    const double expected = double(bytes.size()) / Values;
    double chiSquare = 0;
    for (const qint64 count : counts) {
        const double difference = double(count) - expected;
        chiSquare += difference * difference / expected;
    }
    const double degrees = Values - 1;
    return chiSquare < degrees + 10 * std::sqrt(2 * degrees);
}

// The first bytes of every SQLite database file.
bool LooksLikeDatabase(const QByteArray& bytes)
{
    static const QByteArray header("SQLite format 3\0", 16);
    return bytes.startsWith(header);
}

} // namespace

namespace {

// The sync-file services are optional at construction (the store's own tests need none); a call that
// needs a missing one is a wiring fault.
template <typename Service>
Service& Required(Service* service, const QString& what)
{
    if (!service) {
        throw InvalidOperationError(u"The backup service has no %1 service."_s.arg(what));
    }
    return *service;
}

} // namespace

QCoro::Task<void> BackupService::DeleteQuietly(IStorageFileWrapper* file)
{
    if (!file) {
        co_return;
    }
    try {
        QCoro::Task<void> deleting = file->DeleteAsync();
        co_await std::move(deleting);
    } catch (const std::exception& e) {
        qCInfo(lcSyncFile) << "Cannot delete working file" << file->Name() << e.what();
    }
}

QCoro::Task<void> BackupService::DeleteQuietly(IStorageFolderWrapper* folder)
{
    if (!folder) {
        co_return;
    }
    try {
        QCoro::Task<void> deleting = folder->DeleteAsync();
        co_await std::move(deleting);
    } catch (const std::exception& e) {
        qCInfo(lcSyncFile) << "Cannot delete working folder" << folder->FullPath() << e.what();
    }
}

QCoro::Task<qint64> BackupService::CipherInto(bool encrypt, QString password,
                                              std::shared_ptr<QIODevice> input, IStorageFileWrapper& target,
                                              std::function<bool(const QByteArray&)> acceptHead)
{
    QCoro::Task<std::unique_ptr<QIODevice>> opening = target.OpenStreamForWriteAsync();
    std::shared_ptr<QIODevice> output = co_await std::move(opening);
    const IEncryptionService* encryption = &m_encryption;
    QCoro::Task<qint64> running = RunOnWorker([encryption, encrypt, password, input, output, acceptHead] {
        HeadKeepingDevice through(*output, 16);
        const qint64 written = encrypt ? encryption->EncryptStream(password, *input, through)
                                       : encryption->DecryptStream(password, *input, through);
        if (acceptHead && !acceptHead(through.Head())) {
            throw DecryptionException(u"The decrypted data are not what was expected."_s);
        }
        // Closing the stream puts the written file in place of the target.
        output->close();
        return written;
    });
    const qint64 written = co_await std::move(running);
    // A replace that failed leaves the old content: the size tells.
    QCoro::Task<quint64> sizing = target.GetSizeAsync();
    if (co_await std::move(sizing) != quint64(written)) {
        throw IoError(u"Cannot write %1."_s.arg(target.Path()));
    }
    co_return written;
}

QCoro::Task<qint64> BackupService::CipherFileInto(bool encrypt, QString password, IStorageFileWrapper& source,
                                                  IStorageFileWrapper& target,
                                                  std::function<bool(const QByteArray&)> acceptHead)
{
    QCoro::Task<std::unique_ptr<QIODevice>> opening = source.OpenStreamForReadAsync();
    std::shared_ptr<QIODevice> input = co_await std::move(opening);
    QCoro::Task<qint64> running = CipherInto(encrypt, password, input, target, std::move(acceptHead));
    co_return co_await std::move(running);
}

QCoro::Task<BackupService::EncryptedFileVerdict>
BackupService::JudgeEncryptedFile(IStorageFileWrapper& encrypted, QString password)
{
    QCoro::Task<std::unique_ptr<QIODevice>> opening = encrypted.OpenStreamForReadAsync();
    std::shared_ptr<QIODevice> input = co_await std::move(opening);
    const IEncryptionService* encryption = &m_encryption;
    QCoro::Task<EncryptedFileVerdict> judging = RunOnWorker([encryption, input, password] {
        const qint64 size = input->size();
        const qint64 cipherLength = size - EncryptedTrailerLength;
        // Whole cipher blocks, then salt and vector: any other length is no encrypted file.
        if (cipherLength < CipherBlockLength || cipherLength % CipherBlockLength != 0) {
            return EncryptedFileVerdict::NoCipherText;
        }
        if (!input->seek(cipherLength)) {
            throw IoError(u"Cannot read the data: %1"_s.arg(input->errorString()));
        }
        const QByteArray trailer = input->read(EncryptedTrailerLength);
        if (trailer.size() != EncryptedTrailerLength || !input->seek(0)) {
            throw IoError(u"Cannot read the data: %1"_s.arg(input->errorString()));
        }
        // The file's last 16 bytes are the vector that the password and the salt before it derive,
        // for every file the format allows: when this password derives another one, it is not the
        // password of the file, or the file is no encrypted file at all.
        QByteArray key;
        QByteArray iv;
        encryption->GenerateKeyMaterial(password, trailer.left(EncryptedTrailerLength - CipherBlockLength),
                                        IEncryptionService::Iterations, &key, &iv);
        if (trailer.right(CipherBlockLength) == iv) {
            return EncryptedFileVerdict::PasswordFits;
        }
        const QByteArray sample = input->read(std::min(cipherLength, CipherSampleLength));
        return LooksLikeCipherText(sample) ? EncryptedFileVerdict::PasswordWrong
                                           : EncryptedFileVerdict::NoCipherText;
    });
    co_return co_await std::move(judging);
}

QString BackupService::SyncPasswordToDecrypt() const
{
    const QString password = m_settings.SyncPassword();
    if (password.isEmpty()) {
        throw DecryptionException(u"Import: Empty legacy password"_s);
    }
    return password;
}

ISyncFolderService& BackupService::SyncFolders() const
{
    return Required(m_syncFiles.syncFolders, u"sync folder"_s);
}

IStorageService& BackupService::Storage() const
{
    return Required(m_syncFiles.storage, u"storage"_s);
}

IApplicationInfoService& BackupService::ApplicationInfo() const
{
    return Required(m_syncFiles.applicationInfo, u"application information"_s);
}

IMessageBoxService& BackupService::MessageBox() const
{
    return Required(m_syncFiles.messageBox, u"message box"_s);
}

IToastService& BackupService::Toast() const
{
    return Required(m_syncFiles.toast, u"toast"_s);
}

ISyncState& BackupService::State() const
{
    return Required(m_syncFiles.syncState, u"sync state"_s);
}

void BackupService::SetSyncStep(const QString& step)
{
    State().SetSyncStep(step);
    State().PublishSyncChange();
}

QString BackupService::GetSyncFilename(bool anonymize)
{
    QString name = QString::fromUtf16(SyncWorkFiles::SyncFilePrefix) + DateTime::Now().ToString(u"yyyyMMdd") +
                   u"___"_s + DatabaseFile::RandomFileName().remove(u'.');
    if (anonymize) {
        name += u'_' + Resources::Anonymized();
    }
    return name + u".vlsync"_s;
}

MetaData BackupService::CurrentMetaData()
{
    MetaData metaData;
    metaData.protocolVersion = MetaData::CurrentProtocolVersion;
    metaData.appVersion = ApplicationInfo().GetApplicationVersion();
    metaData.datamodelVersion = MetaData::CurrentDataModelVersion;
    metaData.deviceName =
        m_environment.deviceName.isEmpty() ? QSysInfo::machineHostName() : m_environment.deviceName;
    metaData.appName = ApplicationInfo().GetAppName();
    metaData.timestamp = DateTime::Now();
    return metaData;
}

void BackupService::WriteMetaData(std::vector<ArchiveEntry>& files)
{
    const std::string json = MetaDataSerializerContext::Serialize(CurrentMetaData());
    files.push_back({u"metadata"_s, QByteArray::fromStdString(json)});
}

QCoro::Task<std::unique_ptr<IStorageFileWrapper>>
BackupService::CreateSyncFile(bool anonymize, bool report, std::unique_ptr<IStorageFileWrapper> target)
{
    bool createdHere = false;
    if (!target) {
        QCoro::Task<std::unique_ptr<IStorageFolderWrapper>> gettingTemporary = Storage().GetTemporaryFolder();
        std::unique_ptr<IStorageFolderWrapper> temporary = co_await std::move(gettingTemporary);
        QCoro::Task<std::unique_ptr<IStorageFileWrapper>> creating =
            temporary->CreateFileAsync(GetSyncFilename(anonymize), CreationCollisionOption::ReplaceExisting);
        target = co_await std::move(creating);
        createdHere = true;
    }
    qCInfo(lcSyncFile).noquote() << u"CreateSyncFile %1 started. Anonymize: %2"_s.arg(target->Name(),
                                                                                      TrueFalse(anonymize));
    std::exception_ptr failure;
    try {
        QCoro::Task<std::vector<ArchiveEntry>> buildingTables = SyncFolders().CreateSyncFiles(anonymize);
        std::vector<ArchiveEntry> files = co_await std::move(buildingTables);
        QCoro::Task<void> packing = BackupSyncFile(std::move(files), *target, anonymize, report);
        co_await std::move(packing);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        if (createdHere) {
            {
                QCoro::Task<void> removing = DeleteQuietly(target.get());
                co_await std::move(removing);
            }
        }
        std::rethrow_exception(failure);
    }
    co_return std::move(target);
}

QCoro::Task<void> BackupService::BackupSyncFile(std::vector<ArchiveEntry> files, IStorageFileWrapper& target,
                                                bool anonymize, bool report)
{
    qCInfo(lcSyncFile).noquote() << u"BackupSyncFile started. Anonymize: %1"_s.arg(TrueFalse(anonymize));
    WriteMetaData(files);

    SetSyncStep(Resources::SyncStepCompressData());
    qCInfo(lcSyncFile) << "Zipping sync files...";
    // Zipped from memory: the table files never lie on disk in the clear.
    QCoro::Task<QByteArray> zipping = Storage().ZipAsync(std::move(files));
    QByteArray bytes = co_await std::move(zipping);

    SetSyncStep(Resources::SyncStepEncryptData());
    qCInfo(lcSyncFile) << "Encrypting sync file...";
    const QString password = m_settings.SyncPassword();
    if (password.isEmpty()) {
        // There is no unencrypted sync file.
        throw InvalidOperationError(u"No sync password is set; the sync file cannot be encrypted."_s);
    }
    // Encrypted straight into the file: the archive is not held a second time, encrypted.
    auto archive = std::make_shared<QBuffer>();
    archive->setData(std::move(bytes));
    archive->open(QIODevice::ReadOnly);
    QCoro::Task<qint64> encrypting = CipherInto(true, password, std::move(archive), target);
    co_await std::move(encrypting);

    if (report) {
        QCoro::Task<bool> checking = CheckValidFileSize(target);
        if (co_await std::move(checking)) {
            Toast().Show(Resources::BackupSuccessfull(), QString(), ToastDuration::Short);
            qCInfo(lcSyncFile) << "Backup successful";
        }
    }
}

QCoro::Task<bool> BackupService::CheckValidFileSize(IStorageFileWrapper& file)
{
    QCoro::Task<quint64> sizing = file.GetSizeAsync();
    const quint64 size = co_await std::move(sizing);
    if (size != 0) {
        co_return true;
    }
    QCoro::Task<void> showing = MessageBox().ShowAsync(Resources::BackupEmpty(), Resources::BackupFailed());
    co_await std::move(showing);
    co_return false;
}

QCoro::Task<bool> BackupService::DecryptBackup(IStorageFileWrapper& encrypted, IStorageFileWrapper& target,
                                               QString shownName)
{
    QCoro::Task<quint64> sizing = encrypted.GetSizeAsync();
    const qint64 size = qint64(co_await std::move(sizing));
    // An encrypted sync file is whole cipher blocks followed by salt and initialisation vector;
    // anything else (empty, cut short, some other file) is no sync file, whatever the password.
    const qint64 cipherLength = size - EncryptedTrailerLength;
    if (cipherLength < CipherBlockLength || cipherLength % CipherBlockLength != 0) {
        qCInfo(lcSyncFile) << "The sync file has no encrypted form; length" << size;
        QCoro::Task<void> showing =
            MessageBox().ShowAsync(Resources::Format(Resources::SyncFileDamaged(), shownName),
                                   Resources::RestoreSyncDecryptionNotPossibleCaption());
        co_await std::move(showing);
        co_return false;
    }
    // Judged before decrypting: a wrong password now and then passes the cipher's padding check and
    // would be called a damaged file, and bytes that are no ciphertext would be called a wrong
    // password.
    if (const QString password = m_settings.SyncPassword(); !password.isEmpty()) {
        QCoro::Task<EncryptedFileVerdict> judging = JudgeEncryptedFile(encrypted, password);
        const EncryptedFileVerdict verdict = co_await std::move(judging);
        if (verdict != EncryptedFileVerdict::PasswordFits) {
            qCInfo(lcSyncFile) << "The sync file is refused before decrypting:"
                               << (verdict == EncryptedFileVerdict::NoCipherText ? "no ciphertext"
                                                                                 : "another password");
            const QString message = verdict == EncryptedFileVerdict::NoCipherText
                                        ? Resources::Format(Resources::SyncFileNotSyncFile(), shownName)
                                        : Resources::RestoreSyncDecryptionNotPossibleMessage();
            QCoro::Task<void> showing =
                MessageBox().ShowAsync(message, Resources::RestoreSyncDecryptionNotPossibleCaption());
            co_await std::move(showing);
            co_return false;
        }
    }
    bool decrypted = false;
    bool damaged = false;
    try {
        // Decrypted a piece at a time into the work file: a sync file of hundreds of megabytes
        // never lies in memory, and the work file is written only when the whole file decrypts.
        QCoro::Task<qint64> decrypting = CipherFileInto(false, SyncPasswordToDecrypt(), encrypted, target);
        co_await std::move(decrypting);
        decrypted = true;
    } catch (const FormatError& e) {
        // The password fits; the file does not decrypt.
        qCInfo(lcSyncFile) << "The sync file is damaged:" << e.what();
        damaged = true;
    } catch (const IoError&) {
        // Reading or writing failed: no matter of the password, told as what it is.
        throw;
    } catch (const Error& e) {
        qCInfo(lcSyncFile) << "Decrypting the sync file failed:" << e.what();
    }
    if (damaged) {
        QCoro::Task<void> showing =
            MessageBox().ShowAsync(Resources::Format(Resources::SyncFileDamaged(), shownName),
                                   Resources::RestoreSyncDecryptionNotPossibleCaption());
        co_await std::move(showing);
        co_return false;
    }
    if (!decrypted) {
        QCoro::Task<void> showing =
            MessageBox().ShowAsync(Resources::RestoreSyncDecryptionNotPossibleMessage(),
                                   Resources::RestoreSyncDecryptionNotPossibleCaption());
        co_await std::move(showing);
        co_return false;
    }
    co_return true;
}

QCoro::Task<std::pair<std::optional<MetaData>, bool>>
BackupService::ImportCheckMetadata(IStorageFolderWrapper& folder, bool confirm)
{
    QCoro::Task<std::unique_ptr<IStorageFileWrapper>> finding = folder.GetFileAsync(u"metadata"_s);
    std::unique_ptr<IStorageFileWrapper> file = co_await std::move(finding);
    if (!file) {
        throw FileNotFoundError(u"The sync file holds no metadata entry."_s);
    }
    QCoro::Task<quint64> sizing = file->GetSizeAsync();
    if (co_await std::move(sizing) > MaxMetadataBytes) {
        throw FormatError(
            u"The metadata entry of the sync file is larger than %1 bytes."_s.arg(MaxMetadataBytes));
    }
    QCoro::Task<QString> reading = file->GetString(u"utf-8"_s);
    const QByteArray text = (co_await std::move(reading)).toUtf8();
    const std::optional<MetaData> metaData =
        MetaDataSerializerContext::Deserialize(std::string_view(text.constData(), std::size_t(text.size())));
    if (!metaData) {
        throw FormatError(u"The metadata entry of the sync file is empty."_s);
    }
    // Versions below 1 were never written: such a file is of an unknown format, as a newer one is.
    if (metaData->protocolVersion > MetaData::CurrentProtocolVersion || metaData->protocolVersion < 1) {
        QCoro::Task<void> showing =
            MessageBox().ShowAsync(Resources::RestoreSyncNotPossibleWrongProtocolVersionMessage(),
                                   Resources::RestoreSyncNotPossibleWrongProtocolVersionCaption());
        co_await std::move(showing);
        co_return std::pair<std::optional<MetaData>, bool>(std::nullopt, false);
    }
    if (metaData->datamodelVersion > MetaData::CurrentDataModelVersion || metaData->datamodelVersion < 1) {
        QCoro::Task<void> showing =
            MessageBox().ShowAsync(Resources::RestoreSyncNotPossibleWrongDataModelVersionMessage(),
                                   Resources::RestoreSyncNotPossibleWrongDataModelVersionCaption());
        co_await std::move(showing);
        co_return std::pair<std::optional<MetaData>, bool>(std::nullopt, false);
    }
    if (!confirm) {
        co_return std::pair<std::optional<MetaData>, bool>(metaData, true);
    }
    const QString message = Resources::Format(Resources::SyncFileConfirmationMessage(),
                                              ConfirmationTime(metaData->timestamp, true));
    const QString title =
        Resources::Format(Resources::SyncFileConfirmationTitle(), metaData->deviceName.value_or(QString()));
    QCoro::Task<MessagingResult> asking = MessageBox().ShowAsync(message, title, MessageBoxButtons::YesNo);
    // Only Yes overwrites the local data; a box closed without an answer is no consent.
    if (co_await std::move(asking) != MessagingResult::Yes) {
        co_return std::pair<std::optional<MetaData>, bool>(std::nullopt, false);
    }
    co_return std::pair<std::optional<MetaData>, bool>(metaData, true);
}

QCoro::Task<bool> BackupService::RestoreLocalSyncFile(IStorageFileWrapper& file)
{
    qCInfo(lcSyncFile) << "RestoreLocalSyncFile started.";
    QCoro::Task<std::unique_ptr<IStorageFolderWrapper>> gettingTemporary = Storage().GetTemporaryFolder();
    std::unique_ptr<IStorageFolderWrapper> temporary = co_await std::move(gettingTemporary);
    QCoro::Task<QString> naming = temporary->HandlePossibleCollision(
        QString::fromUtf16(SyncWorkFiles::LocalCopyPrefix) + DatabaseFile::RandomFileName(),
        CreationCollisionOption::GenerateUniqueName);
    const QString name = co_await std::move(naming);
    QCoro::Task<std::unique_ptr<IStorageFileWrapper>> copying = file.CopyAsync(*temporary, name, false);
    std::unique_ptr<IStorageFileWrapper> copy = co_await std::move(copying);
    bool restored = false;
    std::exception_ptr failure;
    try {
        QCoro::Task<bool> extracting = Extract(name, true, file.Name());
        restored = co_await std::move(extracting);
    } catch (...) {
        failure = std::current_exception();
    }
    {
        QCoro::Task<void> removing = DeleteQuietly(copy.get());
        co_await std::move(removing);
    }
    if (failure) {
        std::rethrow_exception(failure);
    }
    co_return restored;
}

QCoro::Task<bool> BackupService::Extract(QString syncFileName, bool confirm, QString shownName)
{
    if (shownName.isEmpty()) {
        shownName = syncFileName;
    }
    QCoro::Task<std::unique_ptr<IStorageFolderWrapper>> gettingTemporary = Storage().GetTemporaryFolder();
    std::unique_ptr<IStorageFolderWrapper> temporary = co_await std::move(gettingTemporary);
    QCoro::Task<std::unique_ptr<IStorageFileWrapper>> finding = temporary->GetFileAsync(syncFileName);
    std::unique_ptr<IStorageFileWrapper> syncFile = co_await std::move(finding);
    if (!syncFile) {
        throw FileNotFoundError(u"Could not find file '%1'."_s.arg(syncFileName));
    }
    QCoro::Task<std::unique_ptr<IStorageFolderWrapper>> creatingFolder = temporary->CreateFolderAsync(
        QString::fromUtf16(SyncWorkFiles::UnpackedFolderPrefix) + DatabaseFile::RandomFileName());
    std::unique_ptr<IStorageFolderWrapper> unpacked = co_await std::move(creatingFolder);
    std::unique_ptr<IStorageFileWrapper> archive;

    bool restored = false;
    std::exception_ptr failure;
    try {
        QCoro::Task<std::unique_ptr<IStorageFileWrapper>> creatingFile = temporary->CreateFileAsync(
            QString::fromUtf16(SyncWorkFiles::DecryptedPrefix) + DatabaseFile::RandomFileName(),
            CreationCollisionOption::ReplaceExisting);
        archive = co_await std::move(creatingFile);

        SetSyncStep(Resources::SyncStepDecryptData());
        QCoro::Task<bool> decrypting = DecryptBackup(*syncFile, *archive, shownName);
        if (co_await std::move(decrypting)) {
            std::optional<MetaData> metaData;
            bool goOn = false;
            std::optional<QString> damage;
            try {
                SetSyncStep(Resources::SyncStepDecompressData());
                QCoro::Task<void> unzipping = archive->UnzipToFolder(*unpacked);
                co_await std::move(unzipping);
                // Every entry of a sync file lies at the root of the archive.
                QCoro::Task<std::vector<std::unique_ptr<IStorageFolderWrapper>>> listing =
                    unpacked->GetFoldersAsync();
                if (!(co_await std::move(listing)).empty()) {
                    throw IoError(
                        u"The sync file holds entries in folders; it is no sync file of this program."_s);
                }

                SetSyncStep(Resources::SyncStepVerifyData());
                QCoro::Task<std::pair<std::optional<MetaData>, bool>> checking =
                    ImportCheckMetadata(*unpacked, confirm);
                std::tie(metaData, goOn) = co_await std::move(checking);
            } catch (const Error& e) {
                // The user knows the file by its own name, not by the work copies made of it.
                QString detail = e.Message();
                detail.replace(archive->Path(), shownName).replace(unpacked->FullPath(), shownName);
                damage = Resources::Format(Resources::SyncFileDamaged(), shownName) + u"\n\n"_s + detail;
            }
            if (damage) {
                throw IoError(*damage);
            }
            if (goOn) {
                {
                    QCoro::Task<void> removing = DeleteQuietly(archive.get());
                    co_await std::move(removing);
                }
                archive.reset();
                SetSyncStep(Resources::SyncStepImportData());
                QCoro::Task<bool> importing = SyncFolders().RestoreFromSyncFolder(*unpacked, *metaData);
                restored = co_await std::move(importing);
                if (restored) {
                    m_settings.SetLastSyncDate(DateTime::UtcNow());
                    QCoro::Task<void> following = State().FileRestore();
                    co_await std::move(following);
                }
            }
        }
    } catch (...) {
        failure = std::current_exception();
    }
    // Decrypted and unpacked copies hold personal data: remove them whatever happened.
    {
        QCoro::Task<void> removing = DeleteQuietly(archive.get());
        co_await std::move(removing);
    }
    {
        QCoro::Task<void> removing = DeleteQuietly(unpacked.get());
        co_await std::move(removing);
    }
    if (failure) {
        std::rethrow_exception(failure);
    }
    co_return restored;
}

QCoro::Task<void> BackupService::RestoreSecurityCopy(QString name)
{
    QCoro::Task<void> closing = m_data.CloseConnection();
    co_await std::move(closing);
    QCoro::Task<std::unique_ptr<IStorageFolderWrapper>> gettingLocal = Storage().GetLocalFolder();
    std::unique_ptr<IStorageFolderWrapper> local = co_await std::move(gettingLocal);
    QCoro::Task<std::unique_ptr<IStorageFileWrapper>> gettingDb =
        local->GetFileAsync(QString::fromUtf16(DatabaseFile::FileName));
    std::unique_ptr<IStorageFileWrapper> db = co_await std::move(gettingDb);
    QCoro::Task<std::unique_ptr<IStorageFileWrapper>> gettingCopy = local->GetFileAsync(name);
    std::unique_ptr<IStorageFileWrapper> copy = co_await std::move(gettingCopy);
    if (!copy) {
        throw FileNotFoundError(u"Could not find file '%1'."_s.arg(name));
    }
    if (db) {
        QCoro::Task<void> copying = copy->CopyAndReplaceAsync(*db);
        co_await std::move(copying);
    } else {
        QCoro::Task<std::unique_ptr<IStorageFileWrapper>> copying =
            copy->CopyAsync(*local, QString::fromUtf16(DatabaseFile::FileName), true);
        co_await std::move(copying);
    }
    QCoro::Task<void> deleting = copy->DeleteAsync();
    co_await std::move(deleting);
}

QCoro::Task<bool> BackupService::LoadBackupFile(IStorageFileWrapper* file)
{
    qCInfo(lcSyncFile) << "LoadBackupFile started.";
    if (!file) {
        co_return false;
    }
    const QString securityCopy = u"seccopy_"_s + DatabaseFile::RandomFileName();

    QCoro::Task<DateTime> gettingTime = file->GetLastWriteTime();
    const DateTime lastWrite = co_await std::move(gettingTime);
    const QString question =
        Resources::Format(Resources::SyncFileConfirmationMessage(), ConfirmationTime(lastWrite, false));
    QCoro::Task<MessagingResult> asking = MessageBox().ShowAsync(
        question, Resources::ImportExportSettingsRestoreTitle(), MessageBoxButtons::YesNo);
    // Only Yes replaces the database; a box closed without an answer is no consent.
    if (co_await std::move(asking) != MessagingResult::Yes) {
        co_return false;
    }

    // Where the work stands when it fails decides how much must be put back.
    enum class Stage
    {
        BeforeCopy,
        CopyMade,
        Written,
    };
    Stage stage = Stage::BeforeCopy;
    bool decryptionFailed = false;
    // The file is no backup of this program: no ciphertext, or one of this password that is no
    // database. No password can help, so none is asked for.
    bool noBackup = false;
    QString failureMessage;
    try {
        // A database that fails its check (the start found it damaged, and keeps it aside itself)
        // makes no backup: it would stand in the list as a backup that cannot be restored.
        QCoro::Task<bool> checking = RunOnWorker([path = m_data.DBPath()] {
            try {
                DatabaseFile::CheckIsDatabase(path);
                DatabaseFile::CheckPages(path);
                DatabaseFile::CheckIsProgramDatabase(path);
                return true;
            } catch (const DatabaseFileError&) {
                return false;
            }
        });
        if (co_await std::move(checking)) {
            QCoro::Task<void> backingUp = BackupDbFile(BackupReason::Restore, false);
            co_await std::move(backingUp);
        }
        QCoro::Task<> settling = QCoro::sleepFor(m_environment.settleDelay);
        co_await std::move(settling);
        QCoro::Task<void> closing = m_data.CloseConnection();
        co_await std::move(closing);

        QCoro::Task<std::unique_ptr<IStorageFolderWrapper>> gettingLocal = Storage().GetLocalFolder();
        std::unique_ptr<IStorageFolderWrapper> local = co_await std::move(gettingLocal);
        QCoro::Task<std::unique_ptr<IStorageFileWrapper>> gettingDb =
            local->GetFileAsync(QString::fromUtf16(DatabaseFile::FileName));
        std::unique_ptr<IStorageFileWrapper> db = co_await std::move(gettingDb);
        if (!db) {
            throw FileNotFoundError(Resources::RestoreNoDatabase());
        }
        QCoro::Task<std::unique_ptr<IStorageFileWrapper>> copying =
            db->CopyAsync(*local, securityCopy, false);
        co_await std::move(copying);
        stage = Stage::CopyMade;

        SetSyncStep(Resources::SyncStepDecryptData());
        std::optional<EncryptedFileVerdict> verdict;
        if (const QString password = m_settings.SyncPassword(); !password.isEmpty()) {
            QCoro::Task<EncryptedFileVerdict> judging = JudgeEncryptedFile(*file, password);
            verdict = co_await std::move(judging);
            noBackup = verdict == EncryptedFileVerdict::NoCipherText;
            decryptionFailed = verdict == EncryptedFileVerdict::PasswordWrong;
        }
        if (!noBackup && !decryptionFailed) {
            try {
                // Decrypted a piece at a time straight over the database, which is replaced only
                // once the whole backup decrypted and is a database: what else comes out never
                // replaces the user's.
                QCoro::Task<qint64> decrypting =
                    CipherFileInto(false, SyncPasswordToDecrypt(), *file, *db,
                                   [](const QByteArray& head) { return LooksLikeDatabase(head); });
                co_await std::move(decrypting);
            } catch (const DecryptionException&) {
                // With a password that fits, what was decrypted is no database.
                (verdict == EncryptedFileVerdict::PasswordFits ? noBackup : decryptionFailed) = true;
            } catch (const ArgumentError&) {
                decryptionFailed = true;
            }
        }
        if (!decryptionFailed && !noBackup) {
            SetSyncStep(Resources::SyncStepImportData());
            stage = Stage::Written;
            DatabaseFile::CheckIsDatabase(m_data.DBPath());
            QCoro::Task<void> opening = m_data.OpenConnection();
            co_await std::move(opening);
            QCoro::Task<void> loading = m_data.LoadInMemory();
            co_await std::move(loading);
            QCoro::Task<void> following = State().FileRestore();
            co_await std::move(following);
            const std::optional<int> version = m_data.DetermineDataModelVersion();
            qCInfo(lcSyncFile).noquote()
                << u"Imported database version: "_s + (version ? QString::number(*version) : QString());
            QCoro::Task<void> migrating = m_data.UpdateDB(nullptr, true, version);
            co_await std::move(migrating);
            QCoro::Task<void> reloading = m_data.LoadInMemory();
            co_await std::move(reloading);
        }
    } catch (const std::exception& e) {
        failureMessage = QString::fromUtf8(e.what());
        if (failureMessage.isEmpty()) {
            failureMessage = Resources::UnknownError();
        }
    }

    if (decryptionFailed || noBackup) {
        const QString message = noBackup
                                    ? Resources::Format(Resources::BackupFileNotBackupFile(), file->Name())
                                    : Resources::RestoreBackupDecryptionNotPossibleMessage();
        QCoro::Task<void> showing =
            MessageBox().ShowAsync(message, Resources::RestoreBackupDecryptionNotPossibleCaption());
        co_await std::move(showing);
    }
    if (decryptionFailed || noBackup || !failureMessage.isEmpty()) {
        qCWarning(lcSyncFile).noquote()
            << u"LoadBackupFile failed: "_s + (noBackup ? u"no backup"_s : failureMessage);
        if (stage != Stage::BeforeCopy) {
            // The user's database comes back whenever the restore did not complete.
            QCoro::Task<void> puttingBack = RestoreSecurityCopy(securityCopy);
            co_await std::move(puttingBack);
        }
        // The database put back may be one that could not be read before: the restore then ran to
        // rescue a start. The teacher still learns why the restore failed; that the database
        // cannot be read follows after.
        std::exception_ptr unreadable;
        try {
            QCoro::Task<void> opening = m_data.OpenConnection();
            co_await std::move(opening);
            QCoro::Task<void> loading = m_data.LoadInMemory();
            co_await std::move(loading);
        } catch (...) {
            unreadable = std::current_exception();
        }
        if (decryptionFailed && !unreadable) {
            // Only once the database is back: the settings page opens on loaded data, and a failing
            // navigation cannot keep the user's database from coming back.
            QCoro::Task<void> following = State().DecryptionFailed();
            co_await std::move(following);
        }
        if (!failureMessage.isEmpty()) {
            QCoro::Task<void> showing = MessageBox().ShowAsync(failureMessage, Resources::RestoreFailed());
            co_await std::move(showing);
        }
        if (unreadable) {
            std::rethrow_exception(unreadable);
        }
        co_return false;
    }
    co_return true;
}

} // namespace vellora

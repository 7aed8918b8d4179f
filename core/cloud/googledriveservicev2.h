#pragma once

#include "core/cloud/clouddrive.h"
#include "core/cloud/oauthproviders.h"

namespace vellora {

class IStorageService;

// The sync files in the folder "Vellora/Sync" of the user's whole Google drive (API version 2,
// the legacy sign-in). Folders are looked up anew by every operation.
class GoogleDriveServicev2 final : public CloudDrive<GoogleCloudServicev2, IGoogleDriveService>
{
public:
    GoogleDriveServicev2(IStorageService& storage, IVelloraSettingsService& settings,
                         IWebAuthenticationService& web, ILogger* logger = nullptr);

    QCoro::Task<std::optional<QJsonObject>> CreateFolder(QString path) override;
    QCoro::Task<QString> UploadFile(QString fileName, IStorageFileWrapper& file, QString folderId,
                                    CancellationToken cancel) override;
    QCoro::Task<std::unique_ptr<IStorageFileWrapper>> DownloadFile(StorageFolderKind folderKind,
                                                                   QString fileId, QString fileName,
                                                                   CancellationToken cancel) override;
    QCoro::Task<std::optional<QJsonObject>> GetFolder(QString path) override;
    WebAuthenticationResponse ContinueLogin(const QString& redirectUri, const QString& state,
                                            const QString& codeVerifier) override;
    QCoro::Task<std::uint64_t> GetQuotaBytesLeft() override;
    QCoro::Task<QString> GetUserName() override;
    QCoro::Task<void> DeleteFile(QString fileId) override;
    QCoro::Task<std::vector<CloudFile>> GetFiles(QString folderId, QString extension,
                                                 QString prefix) override;

protected:
    std::string GetModifiedDateTimePropertyName() const override { return "modifiedDate"; }
    std::string GetNamePropertyName() const override { return "title"; }
    std::string GetSizePropertyName() const override { return "fileSize"; }

private:
    // Every page of a listing with the conditions (text after "?q=trashed=false").
    QCoro::Task<std::vector<nlohmann::json>> List(QString conditions);
    QCoro::Task<std::optional<nlohmann::json>> GetFolderIn(QString title, QString parentId);
    QCoro::Task<nlohmann::json> CreateFolderIn(QString title, QString parentId);
    // The walk over the levels of a path from the drive's root, creating missing ones when asked.
    QCoro::Task<std::optional<nlohmann::json>> Walk(QString path, bool create);

    IStorageService& m_storage;
    IWebAuthenticationService& m_web;
};

} // namespace vellora

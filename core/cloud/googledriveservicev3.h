#pragma once

#include "core/cloud/clouddrive.h"
#include "core/cloud/oauthproviders.h"

namespace vellora {

class IStorageService;

// The sync files in the application's own data space of a Google drive (API version 3). The data
// space has no folders: the folder operations answer the space itself.
class GoogleDriveServicev3 final : public CloudDrive<GoogleCloudServicev3, IGoogleDriveServicev3>
{
public:
    GoogleDriveServicev3(IStorageService& storage, IVelloraSettingsService& settings,
                         IWebAuthenticationService& web, ILogger* logger = nullptr);

    CloudProviderKind CloudProvider() const override { return CloudProviderKind::GoogleDrive; }
    QString DisplayName() const override;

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

    // The first file of that name in the data space, or none; a lookup that fails is an error, so
    // an upload never makes a second file of a name it could not look up.
    QCoro::Task<std::optional<nlohmann::json>> GetFileByName(QString name);

protected:
    std::string GetModifiedDateTimePropertyName() const override { return "modifiedTime"; }
    std::string GetNamePropertyName() const override { return "name"; }
    std::string GetSizePropertyName() const override { return "size"; }

private:
    IStorageService& m_storage;
    IWebAuthenticationService& m_web;
};

} // namespace vellora

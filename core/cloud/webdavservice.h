#pragma once

#include "core/cloud/webdavclient.h"

#include "contracts/iclouddriveservice.h"
#include "contracts/iwebdavservice.h"

#include <memory>

namespace vellora {

class ILogger;
class IStorageService;

// The sync files on a WebDAV server reached with a user name and a password. Each login makes a
// new client; every other operation needs one.
class WebDavService final : public IWebDavService
{
public:
    explicit WebDavService(IStorageService& storage, ILogger* logger = nullptr);
    ~WebDavService() override;

    QCoro::Task<WebDavLoginResult> PerformWebDavLogin(QString serverUrl, QString userName, QString password,
                                                      bool acceptAnyCertificate) override;
    QCoro::Task<QString> CreateFolder(QString path) override;
    QCoro::Task<bool> ExistsAsync(QString path) override;
    QCoro::Task<std::optional<CloudFile>> GetNewestFile(QString folderPath, QString extension,
                                                        QString prefix) override;
    QCoro::Task<std::optional<CloudFile>> HasNewerFile(QString fileName, QString folderPath,
                                                       DateTime time) override;
    QCoro::Task<bool> UploadFile(QString fileName, IStorageFileWrapper& file, QString folder) override;
    QCoro::Task<std::unique_ptr<IStorageFileWrapper>> DownloadFile(StorageFolderKind folderKind,
                                                                   QString folderPath, QString fileAddress,
                                                                   QString fileName, std::int64_t listedSize,
                                                                   CancellationToken cancel) override;

    // Whether the last part of the path exists, or was created when asked. A missing parent is
    // false; a server that cannot be reached fails.
    QCoro::Task<bool> FolderExists(QString path, bool createMissing);
    QCoro::Task<std::vector<WebDavResource>> ListResources(QString path);
    // The name of a listed member: the last part of its address, decoded.
    static QString NameOf(const WebDavResource& resource);

private:
    WebDavClient& Client() const;
    CloudFile ToCloudFile(const WebDavResource& resource) const;

    IStorageService& m_storage;
    ILogger* m_logger;
    std::unique_ptr<WebDavClient> m_client;
};

// The WebDAV server among the sync service's cloud drives: offered and chosen like the others;
// its transfers go through WebDavService, so the drive members it cannot serve fail.
class WebDavDrive final : public ICloudDriveService
{
public:
    explicit WebDavDrive(WebDavService& service)
        : m_service(service)
    {}

    QString AccountDisplayName() const override { return QString(); }
    QString DisplayName() const override;
    CloudProviderKind CloudProvider() const override { return CloudProviderKind::WebDav; }
    bool IsOAuth() const override { return false; }

    // The server reports no progress.
    void AddDownloadProgressHandler(ProgressHandler) override {}
    void AddUploadProgressHandler(ProgressHandler) override {}
    QCoro::Task<std::optional<QJsonObject>> CreateFolder(QString path) override;
    QCoro::Task<QString> UploadFile(QString fileName, IStorageFileWrapper& file, QString folderId,
                                    CancellationToken cancel) override;
    QCoro::Task<std::unique_ptr<IStorageFileWrapper>> DownloadFile(StorageFolderKind folderKind,
                                                                   QString fileId, QString fileName,
                                                                   CancellationToken cancel) override;
    QCoro::Task<std::optional<QJsonObject>> GetFolder(QString path) override;
    QCoro::Task<std::optional<CloudFile>>
    CheckIfNewestFileIsOlderThan(QString folderId, QString extension, QString prefix, DateTime time) override;
    QCoro::Task<std::optional<CloudFile>> GetNewestFile(QString folderId, QString extension,
                                                        QString prefix) override;
    WebAuthenticationResponse ContinueLogin(const QString& redirectUri, const QString& state,
                                            const QString& codeVerifier) override;
    QCoro::Task<std::uint64_t> GetQuotaBytesLeft() override;
    QCoro::Task<QString> GetUserName() override;
    QCoro::Task<void> DeleteFile(QString fileId) override;
    QCoro::Task<std::vector<CloudFile>> GetFiles(QString folderId, QString extension,
                                                 QString prefix) override;

private:
    WebDavService& m_service;
};

} // namespace vellora

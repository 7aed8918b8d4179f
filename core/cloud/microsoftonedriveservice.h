/*
 * Declares the OneDrive variant of CloudDrive, which adds the Graph requests for folders, files,
 * quota and user name to the shared base. Folder lookups yield the ids that the listing and
 * transfer methods take. The protected overrides tell the base which JSON members of an item hold
 * its date, name and size.
 */
#pragma once

#include "core/cloud/clouddrive.h"
#include "core/cloud/oauthproviders.h"

namespace vellora {

class IStorageService;

// The sync files in a folder of the user's OneDrive, through Microsoft Graph. Files up to
// 4,000,000 bytes go in one request, larger ones through an upload session in chunks.
class MicrosoftOneDriveService final : public CloudDrive<MicrosoftCloudService, IMicrosoftLiveService>
{
public:
    // The largest size, inclusive, that UploadFile sends in a single request.
    static constexpr std::uint64_t SingleRequestLimit = 4'000'000;
    // The size of every session chunk but the last, which carries the remainder. Each chunk is
    // held in memory while it is sent, so a larger value costs that much more memory per upload.
    static constexpr std::int64_t ChunkSize = 4'096'000;

    MicrosoftOneDriveService(IStorageService& storage, IVelloraSettingsService& settings,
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
    // These three names must match the members of a Graph drive item exactly, since JSON keys are
    // case-sensitive.
    std::string GetModifiedDateTimePropertyName() const override { return "lastModifiedDateTime"; }
    std::string GetNamePropertyName() const override { return "name"; }
    std::string GetSizePropertyName() const override { return "size"; }

private:
    // The item at the path below the parent ("drive/root" or "drive/items/<id>"), or none.
    QCoro::Task<std::optional<nlohmann::json>> Lookup(QString parent, QString path);
    // Expects the parent in the same form as Lookup and throws on an error status.
    QCoro::Task<nlohmann::json> CreatePartOfFolder(QString parent, QString name);
    // Leaves the choice by size to UploadFile, its caller.
    QCoro::Task<HttpResponse> UploadLargeFile(QString name, IStorageFileWrapper& file, QString folderId,
                                              CancellationToken cancel);

    // Both references are kept for the service's whole life, so the objects behind them must
    // outlive it.
    IStorageService& m_storage;
    IWebAuthenticationService& m_web;
};

} // namespace vellora

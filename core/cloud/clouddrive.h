#pragma once

#include "core/cloud/cloudservice.h"

#include "contracts/iclouddriveservice.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace vellora {

// A drive on a REST base: the provider faces and the members the base serves (progress events,
// the newest file, the newer-than test) joined to the drive contract.
template <typename Base, typename Interface>
class CloudDrive : public Base, public Interface
{
public:
    using Base::Base;
    using Handler = ICloudDriveService::ProgressHandler;

    QString AccountDisplayName() const override { return Base::AccountDisplayName(); }
    QString DisplayName() const override { return Base::DisplayName(); }
    CloudProviderKind CloudProvider() const override { return Base::CloudProvider(); }
    bool IsOAuth() const override { return true; }

    void AddDownloadProgressHandler(Handler handler) override
    {
        CloudService::AddDownloadProgressHandler(std::move(handler));
    }
    void AddUploadProgressHandler(Handler handler) override
    {
        CloudService::AddUploadProgressHandler(std::move(handler));
    }
    QCoro::Task<std::optional<CloudFile>> GetNewestFile(QString folderId, QString extension,
                                                        QString prefix) override
    {
        return CloudService::GetNewestFile(std::move(folderId), std::move(extension), std::move(prefix));
    }
    QCoro::Task<std::optional<CloudFile>> CheckIfNewestFileIsOlderThan(QString folderId, QString extension,
                                                                       QString prefix, DateTime time) override
    {
        return CloudService::CheckIfNewestFileIsOlderThan(std::move(folderId), std::move(extension),
                                                          std::move(prefix), time);
    }
};

// The answer's JSON object as the folder element of the drive contract.
inline std::optional<QJsonObject> ToFolderElement(const QByteArray& body)
{
    const QJsonDocument document = QJsonDocument::fromJson(body);
    if (!document.isObject()) {
        return std::nullopt;
    }
    return document.object();
}

} // namespace vellora

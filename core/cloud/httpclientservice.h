#pragma once

#include "core/cloud/httptransport.h"

#include "contracts/ihttpclientservice.h"

#include <functional>
#include <memory>

class QNetworkAccessManager;

namespace vellora {

class IVelloraSettingsService;

// Downloads the resources of a cloud page; the token only to the Graph host of the settings.
class HttpClientService final : public IHttpClientService
{
public:
    HttpClientService(IStorageService& storage, IVelloraSettingsService& settings);
    ~HttpClientService() override;

    QCoro::Task<std::unique_ptr<IStorageFileWrapper>>
    DownloadFile(QString url, StorageFolderKind folderKind, QString fileName, QString bearerToken) override;

private:
    IStorageService& m_storage;
    IVelloraSettingsService& m_settings;
    std::unique_ptr<QNetworkAccessManager> m_client;
};

// A REST client over one base address whose GET requests carry a fresh bearer token from the
// callback (the owner's current access token).
class SimpleApiClient
{
public:
    // Throws ArgumentError without a token callback.
    SimpleApiClient(QUrl baseAddress, std::function<QString()> getToken);
    ~SimpleApiClient();

    // The body of a GET of the address (relative to the base address, or absolute); an error
    // status fails as HttpRequestError. The token goes only to the base address's own host
    // (IsServiceAddress): any other address, a scheme-relative one too, fails as NotSupportedError.
    QCoro::Task<QString> GetJsonAsync(QString url);

private:
    QUrl m_base;
    std::function<QString()> m_getToken;
    std::unique_ptr<QNetworkAccessManager> m_client;
};

} // namespace vellora

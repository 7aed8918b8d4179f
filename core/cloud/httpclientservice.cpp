/*
 * Sends GET requests whose bearer token is bound to one service, as decided by IsServiceAddress.
 * HttpClientService streams the body into a local file and still fetches other addresses, only
 * without the token, while SimpleApiClient returns the body as text and refuses other addresses.
 * Both go through SendHttp with a network manager of their own and throw on an error status.
 */
#include "httpclientservice.h"

#include "core/cloud/cloudservice.h"
#include "core/cloud/drivetransfers.h"

#include "contracts/ivellorasettingsservice.h"
#include "contracts/platformerrors.h"

#include <QNetworkAccessManager>

using namespace Qt::StringLiterals;

namespace vellora {

HttpClientService::HttpClientService(IStorageService& storage, IVelloraSettingsService& settings)
    : m_storage(storage)
    , m_settings(settings)
    , m_client(std::make_unique<QNetworkAccessManager>())
{
    // Qt aborts when no data moves for 60 seconds, so a slow but steady download may take longer.
    // SendHttp reports such an abort as a timeout, not as a cancellation.
    m_client->setTransferTimeout(60'000);
}

HttpClientService::~HttpClientService() = default;

QCoro::Task<std::unique_ptr<IStorageFileWrapper>>
HttpClientService::DownloadFile(QString url, StorageFolderKind folderKind, QString fileName,
                                QString bearerToken)
{
    const QUrl address(url, QUrl::StrictMode);
    // A relative address such as "images/a.png" is valid to QUrl, hence the separate test. It runs
    // before the local file is created, so a bad address leaves none behind.
    if (url.isEmpty() || !address.isValid() || address.isRelative()) {
        throw UriFormatError(u"Invalid URI: The format of the URI could not be determined."_s);
    }
    QNetworkRequest request(address);
    // The addresses come from page content: the token goes only where it was issued for.
    const bool ownHost = IsServiceAddress(address, QUrl(m_settings.MicrosoftGraphHost(), QUrl::StrictMode));
    if (!bearerToken.isEmpty() && ownHost) {
        request.setRawHeader("Authorization", "Bearer " + bearerToken.toUtf8());
        // A redirect can carry the request's headers along, so with a token only redirects to the
        // same scheme, host and port are followed.
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                             QNetworkRequest::SameOriginRedirectPolicy);
    }
    QCoro::Task<LocalDownload> creating = CreateLocalDownload(m_storage, folderKind, fileName);
    LocalDownload local = co_await std::move(creating);
    HttpReceive receive;
    receive.Sink = local.Stream.get();
    QCoro::Task<HttpResponse> getting =
        SendHttp(*m_client, std::move(request), "GET", HttpContent::None(), std::move(receive));
    const HttpResponse response = co_await std::move(getting);
    response.EnsureSuccessStatusCode();
    local.Stream->close();
    co_return std::move(local.File);
}

SimpleApiClient::SimpleApiClient(QUrl baseAddress, std::function<QString()> getToken)
    : m_base(std::move(baseAddress))
    , m_getToken(std::move(getToken))
    , m_client(std::make_unique<QNetworkAccessManager>())
{
    // Tests the member, because the parameter has already been moved from.
    if (!m_getToken) {
        throw ArgumentError(u"Value cannot be null. (Parameter 'getToken')"_s);
    }
    m_client->setTransferTimeout(60'000);
}

SimpleApiClient::~SimpleApiClient() = default;

QCoro::Task<QString> SimpleApiClient::GetJsonAsync(QString url)
{
    // The last path segment of the base is replaced unless it ends in a slash: "items" becomes
    // "/v1/items" on "/v1/", but "/items" on "/v1".
    const QUrl address = m_base.resolved(QUrl(url));
    QNetworkRequest request(address);
    // Links of answers are resolved here too: the token goes to the base address's host only.
    if (!IsServiceAddress(address, m_base)) {
        throw NotSupportedError(u"An access token is sent only to its service, over https."_s);
    }
    // The callback runs for each request, after the address check, so a refused address never asks
    // for a token.
    request.setRawHeader("Authorization", "Bearer " + m_getToken().toUtf8());
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
    QCoro::Task<HttpResponse> getting = SendHttp(*m_client, std::move(request), "GET", HttpContent::None());
    const HttpResponse response = co_await std::move(getting);
    response.EnsureSuccessStatusCode();
    co_return QString::fromUtf8(response.Body);
}

} // namespace vellora

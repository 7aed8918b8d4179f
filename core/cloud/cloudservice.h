#pragma once

#include "core/cloud/httptransport.h"

#include "contracts/cloudfile.h"
#include "contracts/transferprogresschangedeventargs.h"

#include <QString>

#include <nlohmann/json_fwd.hpp>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

class QNetworkAccessManager;

namespace vellora {

class ILogger;

// The base of the clients of REST services signed in with a bearer token: the token, the
// authenticated requests, the drive listings turned into CloudFile records and the two progress
// events. The token lives only in memory.
class CloudService
{
public:
    using ProgressHandler = std::function<void(const TransferProgressChangedEventArgs&)>;

    explicit CloudService(ILogger* logger = nullptr);
    virtual ~CloudService();
    CloudService(const CloudService&) = delete;
    CloudService& operator=(const CloudService&) = delete;

    QString AccessToken() const;
    void SetAccessToken(const QString& token);

    // The requests answer what the server sent, error statuses included. Without an access token
    // nothing is sent and the answer is a local 400.
    QCoro::Task<HttpResponse> Get(QString url, HttpReceive receive = {});
    QCoro::Task<HttpResponse> Post(QString url, HttpContent content);
    QCoro::Task<HttpResponse> Put(QString url, HttpContent content, bool authorize = true,
                                  CancellationToken cancel = {});
    QCoro::Task<HttpResponse> Patch(QString url, HttpContent content, CancellationToken cancel = {});
    QCoro::Task<HttpResponse> Delete(QString url);
    QCoro::Task<HttpResponse> Send(QByteArray method, QString url, HttpContent content, bool authorize,
                                   HttpReceive receive = {});

    // The request with the bearer token (when asked) and the headers that keep caches out of the
    // way. Throws UriFormatError for an address that is not absolute, and NotSupportedError for a
    // token asked on an address that is not the service's own (IsServiceAddress).
    QNetworkRequest GetRequest(const QString& url, bool authorize) const;
    QNetworkAccessManager& GetHttpClient();

    // One listing entry as a file; none, logged, when its name, id, time or size is missing.
    std::optional<CloudFile> ToCloudFile(const nlohmann::json& element) const;
    // The files of the entries whose name has the prefix (an empty one matches all) and ends with
    // the extension, by name descending: with dated sync file names, the latest day first.
    std::vector<CloudFile> ToSortedCloudFiles(const std::vector<nlohmann::json>& elements,
                                              const QString& extension, const QString& prefix) const;
    // The member as a moment in UTC, when it is a date-time text with an offset.
    static std::optional<DateTime> TryGetUtcDateTimeFromJsonElement(const nlohmann::json& element,
                                                                    const std::string& propertyName);

    virtual QCoro::Task<std::vector<CloudFile>> GetFiles(QString folderId, QString extension, QString prefix);
    virtual QCoro::Task<std::optional<CloudFile>> GetNewestFile(QString folderId, QString extension,
                                                                QString prefix);
    virtual QCoro::Task<std::optional<CloudFile>>
    CheckIfNewestFileIsOlderThan(QString folderId, QString extension, QString prefix, DateTime time);

    void AddDownloadProgressHandler(ProgressHandler handler);
    void AddUploadProgressHandler(ProgressHandler handler);

protected:
    // The configured address of the service the token was issued for ("https://host[:port]"); the
    // token goes nowhere else. Empty: the token goes nowhere.
    virtual QString ServiceHost() const { return QString(); }

    virtual std::string GetModifiedDateTimePropertyName() const;
    virtual std::string GetNamePropertyName() const;
    virtual std::string GetSizePropertyName() const;

    // Called from any thread.
    void RaiseDownloadProgress(std::int64_t bytes);
    void RaiseUploadProgress(std::int64_t bytes);
    // The two as callbacks of a transfer (made outside coroutines, so no lambda there captures).
    std::function<void(std::int64_t)> DownloadProgressCallback();
    std::function<void(std::int64_t)> UploadProgressCallback();

    ILogger* Logger() const { return m_logger; }

private:
    ILogger* m_logger;
    std::unique_ptr<QNetworkAccessManager> m_client;
    mutable std::mutex m_mutex;
    QString m_accessToken;
    std::vector<ProgressHandler> m_downloadHandlers;
    std::vector<ProgressHandler> m_uploadHandlers;
};

// Whether a request to the address may carry the bearer token of the service configured at
// `service`: an absolute address with the service's scheme, host (compared in its normal form:
// lower case, ASCII, no final dot) and port, the service itself on https or on this machine.
// Addresses taken from answers (next-page links, download links, page content) pass through here,
// so that an answer cannot send the token to a host it names.
bool IsServiceAddress(const QUrl& address, const QUrl& service);

// Parses an answer body; throws JsonError when it is not JSON.
nlohmann::json ParseJsonBody(const QByteArray& body);
// The member that must be there; throws JsonError naming it when it is missing.
const nlohmann::json& RequiredMember(const nlohmann::json& object, const char* name);
// The member as text: a string as it is, a number as its digits, null as "0" when asked.
QString JsonText(const nlohmann::json& value);

} // namespace vellora

/*
 * Sends authenticated HTTP requests for cloud services and turns their JSON listings into sorted
 * CloudFile records. The verb methods all end in Send, which builds the request with GetRequest
 * and passes it to SendHttp; the token is attached only after IsServiceAddress has matched the
 * address against ServiceHost. Listing entries go through ToCloudFile, which reads them by
 * property names that a derived class supplies, and ToSortedCloudFiles puts the results in the
 * order GetNewestFile depends on. One mutex guards the token and both lists of progress handlers.
 */
#include "cloudservice.h"

#include "common/jsonreader.h"
#include "contracts/ilogger.h"
#include "contracts/platformerrors.h"

#include <QDateTime>
#include <QNetworkAccessManager>
#include <QNetworkRequest>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <limits>

using namespace Qt::StringLiterals;

namespace vellora {

namespace {

// Shaped like a server's answer, so a caller that checks the status needs no separate path for a
// request that was not sent.
HttpResponse LocalBadRequest(const QString& url)
{
    HttpResponse response;
    response.StatusCode = 400;
    response.ReasonPhrase = u"Bad Request"_s;
    response.Url = QUrl(url);
    return response;
}

// Surrounding white space and a leading plus are accepted: " +42 " gives 42. An empty text, or a
// number too large for 64 bits, gives none.
std::optional<std::uint64_t> ParseUnsigned(const QString& text)
{
    bool ok = false;
    const QString trimmed = text.trimmed();
    const QString digits = trimmed.startsWith(u'+') ? trimmed.mid(1) : trimmed;
    const qulonglong value = digits.toULongLong(&ok, 10);
    if (!ok) {
        return std::nullopt;
    }
    return value;
}

// Brings spellings of one host to a single form, so that "API.Example.com." and "api.example.com"
// compare equal; a non-ASCII name comes out in its ASCII encoding.
QString NormalHost(const QUrl& url)
{
    QString host = url.host(QUrl::EncodeUnicode).toLower();
    while (host.endsWith(u'.')) {
        host.chop(1);
    }
    return host;
}

int EffectivePort(const QUrl& url)
{
    return url.port(url.scheme() == u"https"_s ? 443 : url.scheme() == u"http"_s ? 80 : -1);
}

} // namespace

bool IsServiceAddress(const QUrl& address, const QUrl& service)
{
    // An unset service address parses to an invalid QUrl, so it is refused here together with
    // relative and malformed addresses.
    if (!address.isValid() || !service.isValid() || address.isRelative() || service.isRelative()) {
        return false;
    }
    const QString host = NormalHost(address);
    return !host.isEmpty() && MaySendSecretsTo(service) && address.scheme() == service.scheme() &&
           host == NormalHost(service) && EffectivePort(address) == EffectivePort(service);
}

nlohmann::json ParseJsonBody(const QByteArray& body)
{
    return Json::Parse(std::string_view(body.constData(), static_cast<size_t>(body.size())));
}

// The reference points into the object passed in, which must outlive it. A member whose value is
// null counts as present.
const nlohmann::json& RequiredMember(const nlohmann::json& object, const char* name)
{
    if (!object.is_object() || !object.contains(name)) {
        throw JsonError(u"The answer has no member \"%1\"."_s.arg(QLatin1StringView(name)));
    }
    return object.at(name);
}

// Null gives an empty text, and a caller wanting something else puts it in itself, as QuotaNumber
// does with "0". Other values that are not strings come out in their JSON form, so the number 1024
// becomes "1024".
QString JsonText(const nlohmann::json& value)
{
    if (value.is_string()) {
        return Json::ToQString(value.get<std::string>());
    }
    if (value.is_null()) {
        return QString();
    }
    return Json::ToQString(value.dump());
}

CloudService::CloudService(ILogger* logger)
    : m_logger(logger)
{}

CloudService::~CloudService() = default;

QString CloudService::AccessToken() const
{
    // The copy is made while the lock is held, so the caller gets a whole token even if
    // SetAccessToken runs at the same moment.
    std::lock_guard lock(m_mutex);
    return m_accessToken;
}

void CloudService::SetAccessToken(const QString& token)
{
    std::lock_guard lock(m_mutex);
    m_accessToken = token;
}

// The client is created at the first call and reused afterwards. A QNetworkAccessManager belongs
// to the thread that creates it, so the first call decides on which thread requests have to be
// made.
QNetworkAccessManager& CloudService::GetHttpClient()
{
    if (!m_client) {
        m_client = std::make_unique<QNetworkAccessManager>();
        // A request that stalls this long without a byte moving is given up.
        m_client->setTransferTimeout(60'000);
    }
    return *m_client;
}

QNetworkRequest CloudService::GetRequest(const QString& url, bool authorize) const
{
    // Strict parsing rejects a malformed address instead of repairing it.
    const QUrl address(url, QUrl::StrictMode);
    if (url.isEmpty() || !address.isValid() || address.isRelative()) {
        throw UriFormatError(u"Invalid URI: The format of the URI could not be determined."_s);
    }
    QNetworkRequest request(address);
    if (authorize) {
        // The check uses the same QUrl the request was built from, so the address checked and the
        // address contacted cannot differ. A class that leaves ServiceHost at its empty default
        // can send no authorized request.
        if (!IsServiceAddress(address, QUrl(ServiceHost(), QUrl::StrictMode))) {
            throw NotSupportedError(u"An access token is sent only to its service, over https."_s);
        }
        request.setRawHeader("Authorization", "Bearer " + AccessToken().toUtf8());
        // A redirect to another host comes back to the caller, which follows it without the token.
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                             QNetworkRequest::SameOriginRedirectPolicy);
    }
    request.setRawHeader("Cache-Control", "no-cache, no-store");
    request.setRawHeader("Pragma", "no-cache");
    return request;
}

QCoro::Task<HttpResponse> CloudService::Send(QByteArray method, QString url, HttpContent content,
                                             bool authorize, HttpReceive receive)
{
    // A token is required even when authorize is false. Since this test comes first, a malformed
    // address gives the local 400 while no token is set, and throws from GetRequest once there is
    // one.
    if (AccessToken().isEmpty()) {
        co_return LocalBadRequest(url);
    }
    QNetworkRequest request = GetRequest(url, authorize);
    // The request runs on the client owned by this service, so the service must outlive the task.
    QCoro::Task<HttpResponse> sending = SendHttp(GetHttpClient(), std::move(request), std::move(method),
                                                 std::move(content), std::move(receive));
    co_return co_await std::move(sending);
}

QCoro::Task<HttpResponse> CloudService::Get(QString url, HttpReceive receive)
{
    return Send("GET", std::move(url), HttpContent::None(), true, std::move(receive));
}

QCoro::Task<HttpResponse> CloudService::Post(QString url, HttpContent content)
{
    return Send("POST", std::move(url), std::move(content), true);
}

// With authorize off, no Authorization header is added and the address may lie on another host.
QCoro::Task<HttpResponse> CloudService::Put(QString url, HttpContent content, bool authorize,
                                            CancellationToken cancel)
{
    HttpReceive receive;
    receive.Cancel = std::move(cancel);
    return Send("PUT", std::move(url), std::move(content), authorize, std::move(receive));
}

QCoro::Task<HttpResponse> CloudService::Patch(QString url, HttpContent content, CancellationToken cancel)
{
    HttpReceive receive;
    receive.Cancel = std::move(cancel);
    return Send("PATCH", std::move(url), std::move(content), true, std::move(receive));
}

QCoro::Task<HttpResponse> CloudService::Delete(QString url)
{
    return Send("DELETE", std::move(url), HttpContent::None(), true);
}

// ToCloudFile asks for all three names for each entry, so a derived class must override them
// before it converts a listing.
std::string CloudService::GetModifiedDateTimePropertyName() const
{
    throw NotImplementedError(u"GetModifiedDateTimePropertyName"_s);
}

std::string CloudService::GetNamePropertyName() const
{
    throw NotImplementedError(u"GetNamePropertyName"_s);
}

std::string CloudService::GetSizePropertyName() const
{
    throw NotImplementedError(u"GetSizePropertyName"_s);
}

// An override has to return the files in the order of ToSortedCloudFiles, because GetNewestFile
// takes the first one.
QCoro::Task<std::vector<CloudFile>> CloudService::GetFiles(QString, QString, QString)
{
    throw NotImplementedError(u"GetFiles"_s);
}

std::optional<DateTime> CloudService::TryGetUtcDateTimeFromJsonElement(const nlohmann::json& element,
                                                                       const std::string& propertyName)
{
    if (!element.is_object() || !element.contains(propertyName)) {
        return std::nullopt;
    }
    const QString text = JsonText(element.at(propertyName));
    if (text.isEmpty()) {
        return std::nullopt;
    }
    // "10:00:00+02:00" on some day becomes 08:00 UTC of that day, while the same time without an
    // offset is read as local time and dropped below.
    const QDateTime moment = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!moment.isValid() || moment.timeSpec() == Qt::LocalTime) {
        // A time without an offset names no moment.
        return std::nullopt;
    }
    return DateTime::FromQDateTime(moment.toUTC());
}

std::optional<CloudFile> CloudService::ToCloudFile(const nlohmann::json& element) const
{
    const std::string nameProperty = GetNamePropertyName();
    const std::string sizeProperty = GetSizePropertyName();
    // A null member is treated like a missing one; an empty string still counts as a value.
    const auto textOf = [&element](const std::string& name) -> std::optional<QString> {
        if (!element.is_object() || !element.contains(name) || element.at(name).is_null()) {
            return std::nullopt;
        }
        return JsonText(element.at(name));
    };
    const std::optional<QString> name = textOf(nameProperty);
    const std::optional<QString> id = textOf("id");
    const std::optional<DateTime> modified =
        TryGetUtcDateTimeFromJsonElement(element, GetModifiedDateTimePropertyName());
    const std::optional<QString> sizeText = textOf(sizeProperty);
    if (!name || !id || !modified || !sizeText) {
        // A folder among the files has no size; it is left out, and the files after it still count.
        if (m_logger != nullptr) {
            m_logger->Information(
                u"Could not extract necessary properties from JsonElement to create CloudFile."_s);
        }
        return std::nullopt;
    }
    // JsonText has already levelled the two ways a size can arrive, so "2048" and 2048 give the
    // same count. An unreadable size throws and ends the whole listing, whereas a missing one only
    // skips its entry. The upper bound keeps the cast to a signed 64-bit size from overflowing.
    const std::optional<std::uint64_t> size = ParseUnsigned(*sizeText);
    if (!size || *size > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
        throw FormatError(u"The size \"%1\" of \"%2\" is not a byte count."_s.arg(*sizeText, *name));
    }
    return CloudFile{*name, *id, static_cast<std::int64_t>(*size), *modified};
}

std::vector<CloudFile> CloudService::ToSortedCloudFiles(const std::vector<nlohmann::json>& elements,
                                                        const QString& extension, const QString& prefix) const
{
    std::vector<CloudFile> files;
    for (const nlohmann::json& element : elements) {
        std::optional<CloudFile> file = ToCloudFile(element);
        if (!file) {
            continue;
        }
        // This test and the next one heed case: "a.ZIP" does not end with ".zip".
        if (!prefix.isEmpty() && !file->Name.startsWith(prefix)) {
            continue;
        }
        if (!file->Name.endsWith(extension)) {
            continue;
        }
        files.push_back(std::move(*file));
    }
    // The greatest name comes first: day_01, day_03, day_02 become day_03, day_02, day_01. The
    // modification time is not looked at, and entries of equal name keep the order in which the
    // service listed them.
    std::stable_sort(files.begin(), files.end(), [](const CloudFile& a, const CloudFile& b) {
        return QString::localeAwareCompare(a.Name, b.Name) > 0;
    });
    return files;
}

QCoro::Task<std::optional<CloudFile>> CloudService::GetNewestFile(QString folderId, QString extension,
                                                                  QString prefix)
{
    QCoro::Task<std::vector<CloudFile>> listing =
        GetFiles(std::move(folderId), std::move(extension), std::move(prefix));
    std::vector<CloudFile> files = co_await std::move(listing);
    if (files.empty()) {
        co_return std::nullopt;
    }
    co_return files.front();
}

QCoro::Task<std::optional<CloudFile>>
CloudService::CheckIfNewestFileIsOlderThan(QString folderId, QString extension, QString prefix, DateTime time)
{
    QCoro::Task<std::optional<CloudFile>> finding =
        GetNewestFile(std::move(folderId), std::move(extension), std::move(prefix));
    std::optional<CloudFile> newest = co_await std::move(finding);
    // None means either that no file matched or that the newest one was not changed later than the
    // given time; the caller cannot tell the two apart.
    if (newest && ChangedLaterThan(*newest, time)) {
        co_return newest;
    }
    co_return std::nullopt;
}

void CloudService::AddDownloadProgressHandler(ProgressHandler handler)
{
    std::lock_guard lock(m_mutex);
    m_downloadHandlers.push_back(std::move(handler));
}

void CloudService::AddUploadProgressHandler(ProgressHandler handler)
{
    std::lock_guard lock(m_mutex);
    m_uploadHandlers.push_back(std::move(handler));
}

// The callback holds a plain pointer to this service, which therefore has to outlive the transfer
// that reports through it.
std::function<void(std::int64_t)> CloudService::DownloadProgressCallback()
{
    return [this](std::int64_t bytes) { RaiseDownloadProgress(bytes); };
}

std::function<void(std::int64_t)> CloudService::UploadProgressCallback()
{
    return [this](std::int64_t bytes) { RaiseUploadProgress(bytes); };
}

void CloudService::RaiseDownloadProgress(std::int64_t bytes)
{
    // The handlers are copied under the lock and called after its release. A handler that reads
    // the token or adds another handler would otherwise lock a mutex its own thread already holds.
    // Handlers run on the thread that reports the progress.
    std::vector<ProgressHandler> handlers;
    {
        std::lock_guard lock(m_mutex);
        handlers = m_downloadHandlers;
    }
    for (const ProgressHandler& handler : handlers) {
        handler(TransferProgressChangedEventArgs{static_cast<std::uint64_t>(bytes), 0, 0});
    }
}

void CloudService::RaiseUploadProgress(std::int64_t bytes)
{
    // Copied first and called unlocked, for the same reason as in RaiseDownloadProgress.
    std::vector<ProgressHandler> handlers;
    {
        std::lock_guard lock(m_mutex);
        handlers = m_uploadHandlers;
    }
    for (const ProgressHandler& handler : handlers) {
        handler(TransferProgressChangedEventArgs{static_cast<std::uint64_t>(bytes), 0, 0});
    }
}

} // namespace vellora

/*
 * Talks to a WebDAV server for the sync: it logs in, finds or makes folders level by level, picks
 * the newest sync file and streams files both ways. A login creates the client that later requests
 * go through, so PerformWebDavLogin has to come before the other service calls. WebDavService
 * sends the requests and turns listed resources into CloudFile values. WebDavDrive puts the same
 * service among the cloud drives, but answers just the newest-file check and throws for transfers
 * and account queries. HTTP failures travel as HttpRequestError, and some callers read a 404 as
 * plain absence.
 */
#include "webdavservice.h"

#include "core/cloud/drivetransfers.h"

#include "contracts/ilogger.h"
#include "contracts/istorageservice.h"
#include "contracts/platformerrors.h"
#include "localization/resources.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace vellora {

namespace {

const QString NotServed = u"Not used in WebDAV"_s;

// Tells "not there" from real failures: the callers swallow a 404 and rethrow everything else, so
// an unreachable server is not mistaken for a missing folder.
bool IsNotFound(const HttpRequestError& error)
{
    return error.StatusCode() == 404;
}

// Joins a base and a path with exactly one "/" between them.
QString JoinOnce(QString base, QStringView path)
{
    // Strips every slash at the seam, not just one: "sync//" and "/a.txt" give "sync/a.txt".
    while (base.endsWith(u'/')) {
        base.chop(1);
    }
    while (path.startsWith(u'/')) {
        path = path.mid(1);
    }
    return base + u'/' + path.toString();
}

} // namespace

WebDavService::WebDavService(IStorageService& storage, ILogger* logger)
    : m_storage(storage)
    , m_logger(logger)
{}

WebDavService::~WebDavService() = default;

// Requests fetch the client here, so a call before the first login fails with
// InvalidOperationError instead of following a null pointer. The reference holds until the next
// login replaces m_client.
WebDavClient& WebDavService::Client() const
{
    if (!m_client) {
        throw InvalidOperationError(u"There is no WebDAV login."_s);
    }
    return *m_client;
}

QString WebDavService::NameOf(const WebDavResource& resource)
{
    return WebDavClient::LastSegmentName(resource.Href);
}

// Bad addresses and request errors come back as a failed result, not as an exception. The new
// client is stored before the server has answered and stays after a refusal, so the result, not
// the presence of a client, tells whether the login worked.
QCoro::Task<WebDavLoginResult> WebDavService::PerformWebDavLogin(QString serverUrl, QString userName,
                                                                 QString password, bool acceptAnyCertificate)
{
    const QUrl address = WebDavClient::ParseServerAddress(serverUrl);
    // Checked before m_client is touched, so a mistyped address leaves an earlier client in use.
    if (!address.isValid()) {
        co_return WebDavLoginResult(false, Resources::Format(Resources::InvalidUrl(), serverUrl));
    }
    m_client = std::make_unique<WebDavClient>(address, userName, password, acceptAnyCertificate);
    // The login asks for what the sync will use: the folder itself, with the credentials. OPTIONS
    // would not do, as servers answer it without looking at the path or (some) at the password.
    const QString folder = address.path(QUrl::FullyDecoded);
    try {
        // The task gets a name and is awaited in its own statement, as everywhere in this code,
        // because GCC 12 mishandles temporaries inside await expressions.
        QCoro::Task<HttpResponse> asking = m_client->PropfindSelf();
        const HttpResponse response = co_await std::move(asking);
        if (response.IsSuccessStatusCode()) {
            co_return WebDavLoginResult(true, QString());
        }
        // 409: a parent of the folder is missing.
        if (response.StatusCode == 404 || response.StatusCode == 409) {
            // The folder is shown decoded: "My Files", not "My%20Files".
            co_return WebDavLoginResult(false, Resources::Format(Resources::WebDavFolderNotFound(), folder));
        }
        // 401 names the credentials, 403 the folder, 405 an address that is no WebDAV folder.
        co_return WebDavLoginResult(false, WebDavClient::StatusError(response).Message());
    } catch (const HttpRequestError& error) {
        // Tested before the connection case, so an error that meets both tests is still reported
        // as a certificate problem.
        if (error.IsCertificateError()) {
            co_return WebDavLoginResult(false, Resources::WebDavCertificateError());
        }
        if (error.IsConnectionError()) {
            // The one result that sets the third argument, which keeps an unreachable server apart
            // from a refusal.
            co_return WebDavLoginResult(false, Resources::WebDavTimeoutError(), true);
        }
        co_return WebDavLoginResult(false, error.Message());
    }
}

QCoro::Task<std::vector<WebDavResource>> WebDavService::ListResources(QString path)
{
    // An empty path is the server address itself, where the user's folders begin; "/" would be the
    // root of the host, above it.
    QCoro::Task<std::vector<WebDavResource>> listing = Client().Propfind(std::move(path));
    co_return co_await std::move(listing);
}

// Walks down the path, listing each parent and looking for the next part in it: "a/b" lists "" to
// find "a", then "a/" to find "b". With createMissing, a level that is not found is made at once,
// so the next turn can list it.
QCoro::Task<bool> WebDavService::FolderExists(QString path, bool createMissing)
{
    // Skipping empty parts makes "/a//b/" the same as "a/b". A path without any part never enters
    // the loop and yields false.
    const QStringList parts = path.split(u'/', Qt::SkipEmptyParts);
    QString current;
    bool result = false;
    for (const QString& part : parts) {
        const QString parent = current.isEmpty() ? QString() : current + u'/';
        current = current.isEmpty() ? part : current + u'/' + part;
        try {
            QCoro::Task<std::vector<WebDavResource>> listing = ListResources(parent);
            const std::vector<WebDavResource> entries = co_await std::move(listing);
            result = std::any_of(entries.begin(), entries.end(),
                                 [&part](const WebDavResource& entry) { return NameOf(entry) == part; });
            if (!result && createMissing) {
                QCoro::Task<HttpResponse> making = Client().Mkcol(current + u'/');
                const HttpResponse made = co_await std::move(making);
                // A refusal that arrives as a status becomes false and ends the walk; CreateFolder
                // turns that into an IoError.
                result = made.IsSuccessStatusCode();
            }
        } catch (const HttpRequestError& error) {
            if (!IsNotFound(error)) {
                throw;
            }
            result = false;
        }
        if (!result) {
            // A missing level leaves every level below it missing.
            co_return false;
        }
    }
    co_return result;
}

QCoro::Task<bool> WebDavService::ExistsAsync(QString path)
{
    // Passing false keeps the walk read-only.
    QCoro::Task<bool> checking = FolderExists(std::move(path), false);
    co_return co_await std::move(checking);
}

QCoro::Task<QString> WebDavService::CreateFolder(QString path)
{
    // The path is copied, not moved, because the error text and the returned address still need
    // it.
    QCoro::Task<bool> creating = FolderExists(path, true);
    if (!co_await std::move(creating)) {
        throw IoError(Resources::Format(Resources::WebDavFolderNotCreated(), path));
    }
    // Returns the full encoded address, the form UploadFile expects as its folder. Encoded URLs
    // are ASCII, so Latin-1 loses nothing.
    co_return QString::fromLatin1(Client().Resolve(path).toEncoded());
}

// Refuses a resource without a time instead of inventing one, since the newer-than checks rely on
// that value.
CloudFile WebDavService::ToCloudFile(const WebDavResource& resource) const
{
    if (!resource.LastModified) {
        throw FormatError(u"The WebDAV server gave no time for \"%1\"."_s.arg(resource.Href));
    }
    return CloudFile{NameOf(resource), QString::fromLatin1(Client().ResolveHref(resource.Href).toEncoded()),
                     resource.ContentLength, *resource.LastModified};
}

// "Newest" goes by name, not by time: of the matching files the greatest name wins, so "sync-0010"
// beats "sync-0009". File names must therefore sort by age. Unlike in HasNewerFile, a 404 is
// passed on to the caller.
QCoro::Task<std::optional<CloudFile>> WebDavService::GetNewestFile(QString folderPath, QString extension,
                                                                   QString prefix)
{
    QCoro::Task<std::vector<WebDavResource>> listing = ListResources(folderPath);
    const std::vector<WebDavResource> entries = co_await std::move(listing);
    // Points into entries, which is const and outlives this list, so the pointers stay valid to
    // the end.
    std::vector<const WebDavResource*> files;
    for (const WebDavResource& entry : entries) {
        // The folder itself and its sub-folders are no files.
        if (entry.IsCollection) {
            continue;
        }
        const QString name = NameOf(entry);
        if (name.startsWith(prefix) && name.endsWith(extension)) {
            files.push_back(&entry);
        }
    }
    if (files.empty()) {
        co_return std::nullopt;
    }
    const auto newest = std::max_element(files.begin(), files.end(), [](const auto* a, const auto* b) {
        return QString::localeAwareCompare(NameOf(*a), NameOf(*b)) < 0;
    });
    // The list is not empty here, so newest can be dereferenced: once for the stored pointer, once
    // more for the resource.
    co_return ToCloudFile(**newest);
}

// Looks for one exact name and returns the file only if its time is strictly later; equal times
// count as not newer. A missing folder or file and an entry without a time all give an empty
// result.
QCoro::Task<std::optional<CloudFile>> WebDavService::HasNewerFile(QString fileName, QString folderPath,
                                                                  DateTime time)
{
    // The server's times are UTC: so is the time they are compared with.
    const DateTime utc = time.Kind() == DateTimeKind::Local ? time.ToUniversalTime() : time;
    try {
        QCoro::Task<std::vector<WebDavResource>> listing = ListResources(folderPath);
        const std::vector<WebDavResource> entries = co_await std::move(listing);
        for (const WebDavResource& entry : entries) {
            if (entry.IsCollection || NameOf(entry) != fileName) {
                continue;
            }
            if (entry.LastModified && entry.LastModified->Ticks() > utc.Ticks()) {
                co_return ToCloudFile(entry);
            }
            // The first entry with this name decides, so the search stops even when it is not
            // newer.
            co_return std::nullopt;
        }
    } catch (const HttpRequestError& error) {
        if (!IsNotFound(error)) {
            throw;
        }
    }
    co_return std::nullopt;
}

// Gives true or throws; there is no false result to test for.
QCoro::Task<bool> WebDavService::UploadFile(QString fileName, IStorageFileWrapper& file, QString folder)
{
    // The folder is an address of CreateFolder, already encoded; the name is plain.
    const QUrl target = WebDavClient::Member(QUrl::fromEncoded(folder.toUtf8(), QUrl::StrictMode), fileName);
    // Checked before the file is opened, so a relative or broken folder address costs no stream.
    if (!target.isValid() || target.isRelative()) {
        throw UriFormatError(Resources::Format(Resources::InvalidUrl(), folder));
    }
    QCoro::Task<std::unique_ptr<QIODevice>> opening = file.OpenStreamForReadAsync();
    std::unique_ptr<QIODevice> stream = co_await std::move(opening);
    // The stream now belongs to the client; nothing here reads or closes it afterwards.
    QCoro::Task<HttpResponse> putting = Client().Put(target, std::move(stream));
    const HttpResponse response = co_await std::move(putting);
    if (!response.IsSuccessStatusCode()) {
        throw WebDavClient::StatusError(response);
    }
    co_return true;
}

// Creates the local target first, then streams the remote file into it. Only the last part of
// fileAddress is used, joined to folderPath, so the request stays in the folder the caller named.
QCoro::Task<std::unique_ptr<IStorageFileWrapper>>
WebDavService::DownloadFile(StorageFolderKind folderKind, QString folderPath, QString fileAddress,
                            QString fileName, std::int64_t listedSize, CancellationToken cancel)
{
    QCoro::Task<LocalDownload> creating = CreateLocalDownload(m_storage, folderKind, fileName);
    LocalDownload local = co_await std::move(creating);
    const QString remote = JoinOnce(folderPath, WebDavClient::LastSegmentName(fileAddress));
    std::optional<HttpResponse> response;
    bool tooLarge = false;
    try {
        QCoro::Task<HttpResponse> getting =
            Client().Get(remote, *local.Stream, std::move(cancel), listedSize);
        response = co_await std::move(getting);
    } catch (const HttpRequestError& error) {
        if (!error.IsTooLarge()) {
            throw;
        }
        // Only noted here; the error with the localized text is thrown after the handler.
        tooLarge = true;
    }
    if (tooLarge) {
        throw HttpRequestError(Resources::SyncDownloadTooLarge(), 0, QNetworkReply::NoError, false, true);
    }
    if (!response->IsSuccessStatusCode()) {
        // The error page must not become a sync file: the old local content stays.
        throw WebDavClient::StatusError(*response);
    }
    // Closed before the wrapper is handed over, so the caller does not get a file still open for
    // writing here.
    local.Stream->close();
    co_return std::move(local.File);
}

// The drive face

QString WebDavDrive::DisplayName() const
{
    return Resources::WebDavAccount();
}

// This and the other bodies that only throw contain no co_await or co_return, so they are plain
// functions: the exception leaves at the call itself, not when the task is awaited. A try block
// must cover the call.
QCoro::Task<std::optional<QJsonObject>> WebDavDrive::CreateFolder(QString)
{
    throw NotSupportedError(NotServed);
}

QCoro::Task<QString> WebDavDrive::UploadFile(QString, IStorageFileWrapper&, QString, CancellationToken)
{
    throw NotSupportedError(NotServed);
}

QCoro::Task<std::unique_ptr<IStorageFileWrapper>> WebDavDrive::DownloadFile(StorageFolderKind, QString,
                                                                            QString, CancellationToken)
{
    throw NotSupportedError(NotServed);
}

QCoro::Task<std::optional<QJsonObject>> WebDavDrive::GetFolder(QString)
{
    throw NotSupportedError(NotServed);
}

// Combines two measures: the service picks the newest file by name, then ChangedLaterThan compares
// its time. No matching file gives an empty result, while server errors pass through.
QCoro::Task<std::optional<CloudFile>>
WebDavDrive::CheckIfNewestFileIsOlderThan(QString folderId, QString extension, QString prefix, DateTime time)
{
    QCoro::Task<std::optional<CloudFile>> finding =
        m_service.GetNewestFile(std::move(folderId), std::move(extension), std::move(prefix));
    std::optional<CloudFile> newest = co_await std::move(finding);
    if (newest && ChangedLaterThan(*newest, time)) {
        co_return newest;
    }
    co_return std::nullopt;
}

QCoro::Task<std::optional<CloudFile>> WebDavDrive::GetNewestFile(QString, QString, QString)
{
    throw NotSupportedError(NotServed);
}

WebAuthenticationResponse WebDavDrive::ContinueLogin(const QString&, const QString&, const QString&)
{
    throw NotSupportedError(NotServed);
}

QCoro::Task<std::uint64_t> WebDavDrive::GetQuotaBytesLeft()
{
    throw NotSupportedError(NotServed);
}

QCoro::Task<QString> WebDavDrive::GetUserName()
{
    throw NotSupportedError(NotServed);
}

QCoro::Task<void> WebDavDrive::DeleteFile(QString)
{
    throw NotSupportedError(NotServed);
}

QCoro::Task<std::vector<CloudFile>> WebDavDrive::GetFiles(QString, QString, QString)
{
    throw NotSupportedError(NotServed);
}

} // namespace vellora

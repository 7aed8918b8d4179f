/*
 * Carries out the OneDrive operations as Microsoft Graph requests: finding and creating folders,
 * listing, uploading, downloading and deleting files, and reading the quota and user name. Folders
 * are found by path, but the later steps work with item ids, so a caller first gets a folder's id
 * and then passes it to the listing or the upload. Answers are parsed as JSON and handed on as
 * folder elements, file lists or plain text. An error status becomes an exception in most
 * operations, while the lookups and the user name turn it into an empty result.
 */
#include "microsoftonedriveservice.h"

#include "core/cloud/drivetransfers.h"

#include "common/jsonreader.h"
#include "common/jsonwriter.h"
#include "common/stringextensions.h"
#include "contracts/iwebauthenticationservice.h"

#include <nlohmann/json.hpp>

using namespace Qt::StringLiterals;

namespace vellora {

namespace {

// Builds the JSON body for creating a folder. For the name Data it holds a "name" member with that
// text and an empty "folder" object; the empty object is what tells Graph that the new item is a
// folder. JsonWriter does the escaping, so the name may hold quotes or backslashes.
QByteArray CreateFolderRequest(const QString& name)
{
    std::string out;
    JsonWriter writer(out);
    writer.BeginObject();
    writer.Key("name");
    writer.String(name);
    writer.Key("folder");
    writer.BeginObject();
    writer.EndObject();
    writer.EndObject();
    // The byte array takes a copy, so it outlives the local string the writer filled.
    return QByteArray(out.data(), static_cast<qsizetype>(out.size()));
}

// Appends the files of one listing page to kept, leaving what earlier pages put there. A page
// without a "value" array is an error and not an empty page; otherwise a malformed answer would
// look like a folder without files.
void KeepFiles(const nlohmann::json& page, std::vector<nlohmann::json>& kept)
{
    const nlohmann::json& value = RequiredMember(page, "value");
    if (!value.is_array()) {
        throw JsonError(u"The member \"value\" is no array."_s);
    }
    // Graph marks files with a "file" member and folders with a "folder" member, so subfolders
    // drop out here. The items are copied because the page they belong to ends with each round of
    // the loop in GetFiles.
    for (const nlohmann::json& item : value) {
        if (item.is_object() && item.contains("file")) {
            kept.push_back(item);
        }
    }
}

// HTTP header names ignore case, so "location" matches "Location". The first match wins, and an
// empty result stands for a missing header as well as for one without a value, which DownloadFile
// treats alike.
QByteArray HeaderOf(const HttpResponse& response, const QByteArray& name)
{
    for (const auto& [key, value] : response.Headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0) {
            return value;
        }
    }
    return QByteArray();
}

} // namespace

MicrosoftOneDriveService::MicrosoftOneDriveService(IStorageService& storage,
                                                   IVelloraSettingsService& settings,
                                                   IWebAuthenticationService& web, ILogger* logger)
    : CloudDrive<MicrosoftCloudService, IMicrosoftLiveService>(settings, web, logger)
    , m_storage(storage)
    , m_web(web)
{}

// Only parses the redirect address, without a request of its own; the exchange of the code for a
// token is a separate step that takes the returned response.
WebAuthenticationResponse MicrosoftOneDriveService::ContinueLogin(const QString& redirectUri,
                                                                  const QString& state,
                                                                  const QString& codeVerifier)
{
    return m_web.ParseResponse(redirectUri, state, codeVerifier);
}

// Any error status gives nullopt, not only a 404, so a caller can't tell a missing item from a
// refused request. The query asks for the id alone, which is all CreateFolder needs to go one
// level deeper.
QCoro::Task<std::optional<nlohmann::json>> MicrosoftOneDriveService::Lookup(QString parent, QString path)
{
    QCoro::Task<HttpResponse> getting = Get(GraphAddress(parent + u":/"_s + path + u"?select=id"_s));
    const HttpResponse response = co_await std::move(getting);
    if (!response.IsSuccessStatusCode()) {
        co_return std::nullopt;
    }
    co_return ParseJsonBody(response.Body);
}

// Looks up the whole path from the drive's root in one request. As in Lookup, every error status
// reads as "no such folder"; a request that gets no answer at all still throws.
QCoro::Task<std::optional<QJsonObject>> MicrosoftOneDriveService::GetFolder(QString path)
{
    QCoro::Task<HttpResponse> getting = Get(GraphAddress(u"drive/root:/"_s + path + u"?select=id"_s));
    const HttpResponse response = co_await std::move(getting);
    if (!response.IsSuccessStatusCode()) {
        co_return std::nullopt;
    }
    co_return ToFolderElement(response.Body);
}

// Creates one level below the parent and returns the new item, whose id CreateFolder uses as the
// next parent. An error status throws, which ends the creation there; levels made before it stay
// in the drive.
QCoro::Task<nlohmann::json> MicrosoftOneDriveService::CreatePartOfFolder(QString parent, QString name)
{
    QCoro::Task<HttpResponse> posting =
        Post(GraphAddress(parent + u"/children"_s),
             HttpContent::FromBytes(CreateFolderRequest(name), "application/json"));
    const HttpResponse response = co_await std::move(posting);
    response.EnsureSuccessStatusCode();
    co_return ParseJsonBody(response.Body);
}

// Returns the folder at the path, creating what is missing. Suppose the path is Apps/Data/Sync and
// only Apps exists: GetFolder finds nothing, Lookup finds Apps with the id A, Lookup below
// drive/items/A finds no Data, and then Data and Sync are each created, Sync below the new id of
// Data.
QCoro::Task<std::optional<QJsonObject>> MicrosoftOneDriveService::CreateFolder(QString path)
{
    QCoro::Task<std::optional<QJsonObject>> finding = GetFolder(path);
    if (std::optional<QJsonObject> found = co_await std::move(finding)) {
        co_return found;
    }
    // Empty parts are skipped, so "/Apps//Data/" gives Apps and Data. A path of slashes alone
    // leaves no part to create and yields nullopt.
    const QStringList parts = path.split(u'/', Qt::SkipEmptyParts);
    if (parts.isEmpty()) {
        co_return std::nullopt;
    }
    // Only the missing levels are made: posting one that exists would make the service rename
    // the new one or refuse it.
    QString parent = u"drive/root"_s;
    nlohmann::json item;
    // Once set it stays set, which spares a lookup for each remaining level.
    bool creating = false;
    for (const QString& part : parts) {
        if (!creating) {
            QCoro::Task<std::optional<nlohmann::json>> looking = Lookup(parent, part);
            std::optional<nlohmann::json> existing = co_await std::move(looking);
            if (existing) {
                item = std::move(*existing);
                // From here on the parent is addressed by id, so the next lookup or creation needs
                // just one more name and not the path so far.
                parent = u"drive/items/"_s + JsonText(RequiredMember(item, "id"));
                continue;
            }
            // Below a missing level nothing exists yet.
            creating = true;
        }
        QCoro::Task<nlohmann::json> making = CreatePartOfFolder(parent, part);
        item = co_await std::move(making);
        parent = u"drive/items/"_s + JsonText(RequiredMember(item, "id"));
    }
    // The item is that of the last part, whether found or made. It goes back to text because
    // ToFolderElement takes the bytes of an answer, as in GetFolder.
    co_return ToFolderElement(QByteArray::fromStdString(item.dump()));
}

// Reads the folder page by page and converts the items once at the end, so that sorting covers all
// pages together. An error on any page fails the whole listing, so a partial list is never
// returned as complete.
QCoro::Task<std::vector<CloudFile>> MicrosoftOneDriveService::GetFiles(QString folderId, QString extension,
                                                                       QString prefix)
{
    std::vector<nlohmann::json> kept;
    QString address = GraphAddress(u"drive/items/"_s + folderId + u"/children"_s);
    while (!address.isEmpty()) {
        QCoro::Task<HttpResponse> getting = Get(address);
        const HttpResponse response = co_await std::move(getting);
        response.EnsureSuccessStatusCode();
        const nlohmann::json page = ParseJsonBody(response.Body);
        KeepFiles(page, kept);
        // Graph gives the full address of the next page, to be used as it stands. The last page
        // has no such member, and the empty address then ends the loop.
        address = page.contains("@odata.nextLink") ? JsonText(page.at("@odata.nextLink")) : QString();
    }
    co_return ToSortedCloudFiles(kept, extension, prefix);
}

// Returns the body of the service's final answer as text. The file is held by reference across the
// waits, so it must live until the task has finished.
QCoro::Task<QString> MicrosoftOneDriveService::UploadFile(QString fileName, IStorageFileWrapper& file,
                                                          QString folderId, CancellationToken cancel)
{
    // The name becomes a single step below the folder id in the address, so any leading path is
    // cut off.
    const QString name =
        fileName.contains(u'/') ? StringExtensions::LastSeparatedPart(fileName, u"/") : fileName;
    QCoro::Task<quint64> sizing = file.GetSizeAsync();
    const std::uint64_t size = co_await std::move(sizing);
    HttpResponse response;
    // The limit itself still counts as small: 4,000,000 bytes go in one request, 4,000,001 through
    // a session.
    if (size <= SingleRequestLimit) {
        QCoro::Task<std::unique_ptr<ProgressHttpContent>> opening =
            OpenUpload(file, UploadProgressCallback());
        std::unique_ptr<ProgressHttpContent> body = co_await std::move(opening);
        QCoro::Task<HttpResponse> putting =
            Put(GraphAddress(u"drive/items/"_s + folderId + u":/"_s + name + u":/content"_s),
                HttpContent::FromStream(std::move(body)), true, std::move(cancel));
        response = co_await std::move(putting);
    } else {
        QCoro::Task<HttpResponse> uploading = UploadLargeFile(name, file, folderId, std::move(cancel));
        response = co_await std::move(uploading);
    }
    // Covers both branches. If the stream of a large file turns out to be empty, UploadLargeFile
    // sends no chunk and returns a response with StatusCode 0, which fails here too.
    response.EnsureSuccessStatusCode();
    co_return QString::fromUtf8(response.Body);
}

// Opens an upload session and sends the file to its address in order, one chunk at a time, each
// waiting for the answer to the one before. The answer to the last chunk is returned, since that
// is the one describing the finished file.
QCoro::Task<HttpResponse> MicrosoftOneDriveService::UploadLargeFile(QString name, IStorageFileWrapper& file,
                                                                    QString folderId,
                                                                    CancellationToken cancel)
{
    QCoro::Task<HttpResponse> opening =
        Post(GraphAddress(u"drive/items/"_s + folderId + u":/"_s + name + u":/createUploadSession"_s),
             HttpContent::FromBytes(QByteArray(), "text/plain; charset=utf-8"));
    const HttpResponse session = co_await std::move(opening);
    session.EnsureSuccessStatusCode();
    const QString uploadUrl = JsonText(RequiredMember(ParseJsonBody(session.Body), "uploadUrl"));

    QCoro::Task<std::unique_ptr<QIODevice>> reading = file.OpenStreamForReadAsync();
    std::unique_ptr<QIODevice> stream = co_await std::move(reading);
    // Read once, because every chunk must announce the same total.
    const qint64 length = stream->size();
    HttpResponse last;
    while (stream->pos() < length) {
        cancel.ThrowIfCancellationRequested();
        // Taken before the read, which moves the position on to the end of the chunk.
        const qint64 start = stream->pos();
        const qint64 size = std::min<qint64>(length - start, ChunkSize);
        QByteArray chunk = stream->read(size);
        // A short read would make the Content-Range announce more bytes than the request holds.
        if (chunk.size() != size) {
            throw IoError(u"The file to upload could not be read."_s);
        }
        // The chunk is moved away here, so the range is worked out from start and size. Both ends
        // are inclusive: a file of 10,000,000 bytes goes as 0-4095999, 4096000-8191999 and
        // 8192000-9999999, each followed by /10000000.
        HttpContent content = HttpContent::FromBytes(std::move(chunk));
        content.Headers.append({"Content-Range", QByteArray("bytes ") + QByteArray::number(start) + '-' +
                                                     QByteArray::number(start + size - 1) + '/' +
                                                     QByteArray::number(length)});
        // The session address carries its own authorization: no bearer token goes there.
        QCoro::Task<HttpResponse> putting = Put(uploadUrl, std::move(content), false, cancel);
        last = co_await std::move(putting);
        last.EnsureSuccessStatusCode();
        // The position is now the end of the accepted chunk, so progress counts only bytes the
        // server has confirmed.
        RaiseUploadProgress(stream->pos());
    }
    co_return last;
}

// Streams the content into a new local file and returns that file. Graph may answer with a
// redirect instead of the content, and a second request then fetches it.
QCoro::Task<std::unique_ptr<IStorageFileWrapper>>
MicrosoftOneDriveService::DownloadFile(StorageFolderKind folderKind, QString fileId, QString fileName,
                                       CancellationToken cancel)
{
    QCoro::Task<LocalDownload> creating = CreateLocalDownload(m_storage, folderKind, fileName);
    LocalDownload local = co_await std::move(creating);
    HttpReceive receive;
    receive.Sink = local.Stream.get();
    receive.Progress = DownloadProgressCallback();
    receive.Cancel = cancel;
    QCoro::Task<HttpResponse> getting =
        Get(GraphAddress(u"drive/items/"_s + fileId + u"/content"_s), std::move(receive));
    HttpResponse response = co_await std::move(getting);
    // The sink takes only the body of a success, so a redirect has written nothing and the same
    // stream can serve the second request.
    const QByteArray location = HeaderOf(response, "Location");
    if (response.StatusCode >= 300 && response.StatusCode < 400 && !location.isEmpty()) {
        // The content lies at a pre-signed address of another host: the token does not go there.
        HttpReceive redirected;
        redirected.Sink = local.Stream.get();
        redirected.Progress = DownloadProgressCallback();
        redirected.Cancel = cancel;
        QCoro::Task<HttpResponse> following =
            Send("GET", QString::fromUtf8(location), HttpContent::None(), false, std::move(redirected));
        response = co_await std::move(following);
    }
    // Also stops a redirect that named no location, as a 3xx status is no success.
    response.EnsureSuccessStatusCode();
    // Closed before the file is handed over, so that nothing written is still held in the stream's
    // buffer when the caller opens it.
    local.Stream->close();
    co_return std::move(local.File);
}

// Gives the free space in bytes. The value passes through text and a signed parse, so a negative
// remainder becomes 0 and doesn't wrap to a huge unsigned number.
QCoro::Task<std::uint64_t> MicrosoftOneDriveService::GetQuotaBytesLeft()
{
    QCoro::Task<HttpResponse> getting = Get(GraphAddress(u"drive"));
    const HttpResponse response = co_await std::move(getting);
    response.EnsureSuccessStatusCode();
    const nlohmann::json answer = ParseJsonBody(response.Body);
    const QString remaining = JsonText(RequiredMember(RequiredMember(answer, "quota"), "remaining"));
    bool ok = false;
    const qlonglong value = remaining.trimmed().toLongLong(&ok);
    if (!ok) {
        throw FormatError(u"The remaining quota \"%1\" is no number."_s.arg(remaining));
    }
    co_return value > 0 ? static_cast<std::uint64_t>(value) : 0;
}

// Errors give an empty name and are not thrown: OAuthLoginService asks for the name in the middle
// of finishing a sign-in, and an exception would turn a successful sign-in into a failed one.
QCoro::Task<QString> MicrosoftOneDriveService::GetUserName()
{
    try {
        QCoro::Task<HttpResponse> getting = Get(GraphAddress(u""));
        const HttpResponse response = co_await std::move(getting);
        if (!response.IsSuccessStatusCode()) {
            co_return QString();
        }
        const nlohmann::json answer = ParseJsonBody(response.Body);
        QString name = JsonText(RequiredMember(answer, "displayName"));
        // The principal name is optional and goes in brackets after the display name, as in
        // "Display Name (principal name)".
        if (answer.contains("userPrincipalName")) {
            name += u" ("_s + JsonText(answer.at("userPrincipalName")) + u')';
        }
        co_return name;
    } catch (const std::exception&) {
        co_return QString();
    }
}

// Every error status throws, so deleting a file that is already gone fails with a 404 and does not
// pass silently.
QCoro::Task<void> MicrosoftOneDriveService::DeleteFile(QString fileId)
{
    QCoro::Task<HttpResponse> deleting = Delete(GraphAddress(u"drive/items/"_s + fileId));
    const HttpResponse response = co_await std::move(deleting);
    response.EnsureSuccessStatusCode();
}

} // namespace vellora

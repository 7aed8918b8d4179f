/*
 * Works on Google Drive through version 2 of its REST API: finds or creates folders by path,
 * lists, uploads, downloads and deletes files, and works out the free quota. List is the shared
 * query, to which folder lookup, file listing and the search before an upload add their
 * conditions. Walk resolves a path folder by folder, using the id of each as the parent of the
 * next. A new file is uploaded as content first and metadata second, while a download reads the
 * metadata first to learn the content's address.
 */
#include "googledriveservicev2.h"

#include "core/cloud/drivetransfers.h"
#include "core/cloud/googledrivewire.h"

#include "common/jsonreader.h"
#include "common/stringextensions.h"
#include "contracts/iwebauthenticationservice.h"

#include <nlohmann/json.hpp>

using namespace Qt::StringLiterals;

namespace vellora {

namespace {

const QString Root = u"root"_s;
const QString FolderType = u"application/vnd.google-apps.folder"_s;

// For "root" no condition is added, so the query is not limited to a parent. For the id "abc" the
// result is "+and+'abc'+in+parents", where each plus stands for a space in the query string.
QString InParent(const QString& parentId)
{
    return parentId == Root ? QString() : u"+and+'"_s + parentId + u"'+in+parents"_s;
}

// Accepts the count as a JSON string or a number, so "15" and 15 both give 15. Null counts as 0,
// but a missing member throws JsonError and a text that is no number throws FormatError.
std::uint64_t QuotaNumber(const nlohmann::json& answer, const char* name)
{
    const nlohmann::json& value = RequiredMember(answer, name);
    const QString text = value.is_null() ? u"0"_s : JsonText(value);
    bool ok = false;
    const qulonglong number = text.trimmed().toULongLong(&ok);
    if (!ok) {
        throw FormatError(u"The quota \"%1\" is no number."_s.arg(text));
    }
    return number;
}

} // namespace

GoogleDriveServicev2::GoogleDriveServicev2(IStorageService& storage, IVelloraSettingsService& settings,
                                           IWebAuthenticationService& web, ILogger* logger)
    : CloudDrive<GoogleCloudServicev2, IGoogleDriveService>(settings, web, logger)
    , m_storage(storage)
    , m_web(web)
{}

WebAuthenticationResponse GoogleDriveServicev2::ContinueLogin(const QString& redirectUri,
                                                              const QString& state,
                                                              const QString& codeVerifier)
{
    return m_web.ParseResponse(redirectUri, state, codeVerifier);
}

// The conditions are appended straight after "trashed=false", so they must be empty or begin with
// "+and+". The fields named here are the only ones the entries carry; a caller that needs another
// one has to add it to the list.
QCoro::Task<std::vector<nlohmann::json>> GoogleDriveServicev2::List(QString conditions)
{
    // The fields name the page token too, and every page is read: a sync file on a later page
    // would otherwise be missed and an older one restored.
    const QString base = ApiAddress(u"drive/v2/files/?q=trashed=false"_s + conditions +
                                    u"&fields=nextPageToken,items(id,title,modifiedDate,fileSize)"_s);
    QCoro::Task<std::vector<nlohmann::json>> listing = GetEveryPage(base, "items");
    co_return co_await std::move(listing);
}

QCoro::Task<std::optional<nlohmann::json>> GoogleDriveServicev2::GetFolderIn(QString title, QString parentId)
{
    QString conditions;
    // Without a title, any folder matches the query.
    if (!title.isEmpty()) {
        conditions += u"+and+title='"_s + title + u"'"_s;
    }
    conditions += u"+and+mimeType='"_s + FolderType + u"'"_s + InParent(parentId);
    QCoro::Task<std::vector<nlohmann::json>> listing = List(conditions);
    const std::vector<nlohmann::json> folders = co_await std::move(listing);
    if (folders.empty()) {
        co_return std::nullopt;
    }
    // Drive allows several folders of one title in the same place; the first one listed is taken.
    co_return folders.front();
}

QCoro::Task<nlohmann::json> GoogleDriveServicev2::CreateFolderIn(QString title, QString parentId)
{
    // The lookup comes first because Drive would accept a second folder of the same title, so
    // posting at once would add another on each call.
    QCoro::Task<std::optional<nlohmann::json>> finding = GetFolderIn(title, parentId);
    if (std::optional<nlohmann::json> existing = co_await std::move(finding)) {
        co_return std::move(*existing);
    }
    GoogleDriveFolderMetadata metadata;
    metadata.Title = title;
    // Drive puts a folder without parents into the root, so nothing is set in that case.
    if (parentId != Root) {
        metadata.Parents = std::vector<GoogleDriveParent>{GoogleDriveParent{parentId}};
    }
    QCoro::Task<HttpResponse> posting =
        Post(ApiAddress(u"drive/v2/files/"), HttpContent::FromBytes(ToJson(metadata), "application/json"));
    const HttpResponse response = co_await std::move(posting);
    response.EnsureSuccessStatusCode();
    co_return ParseJsonBody(response.Body);
}

QCoro::Task<std::optional<nlohmann::json>> GoogleDriveServicev2::Walk(QString path, bool create)
{
    // Empty parts are skipped, so "/a//b/" gives a and b, while "/" alone gives no part and the
    // answer is none. A path without a slash is taken as one name.
    const QStringList parts = path.contains(u'/') ? path.split(u'/', Qt::SkipEmptyParts) : QStringList{path};
    if (parts.isEmpty()) {
        co_return std::nullopt;
    }
    QString parent = Root;
    std::optional<nlohmann::json> element;
    for (const QString& part : parts) {
        if (create) {
            // Folders that exist are reused and only the missing ones are made. If a later part
            // fails, the folders created before it remain on the drive.
            QCoro::Task<nlohmann::json> making = CreateFolderIn(part, parent);
            element = co_await std::move(making);
        } else {
            QCoro::Task<std::optional<nlohmann::json>> finding = GetFolderIn(part, parent);
            element = co_await std::move(finding);
            if (!element) {
                co_return std::nullopt;
            }
        }
        // The id found here is the parent of the next part: for "a/b", a is looked up from the
        // root and b inside the folder with a's id.
        parent = JsonText(RequiredMember(*element, "id"));
    }
    co_return element;
}

QCoro::Task<std::optional<QJsonObject>> GoogleDriveServicev2::GetFolder(QString path)
{
    QCoro::Task<std::optional<nlohmann::json>> walking = Walk(std::move(path), false);
    const std::optional<nlohmann::json> element = co_await std::move(walking);
    if (!element) {
        co_return std::nullopt;
    }
    // The element is written out as JSON text because the lookup works with nlohmann values and
    // the interface answers a QJsonObject.
    co_return ToFolderElement(QByteArray::fromStdString(element->dump()));
}

QCoro::Task<std::optional<QJsonObject>> GoogleDriveServicev2::CreateFolder(QString path)
{
    QCoro::Task<std::optional<nlohmann::json>> walking = Walk(std::move(path), true);
    const std::optional<nlohmann::json> element = co_await std::move(walking);
    // When creating, none comes back only for a path without any parts, such as "/".
    if (!element) {
        co_return std::nullopt;
    }
    co_return ToFolderElement(QByteArray::fromStdString(element->dump()));
}

QCoro::Task<std::vector<CloudFile>> GoogleDriveServicev2::GetFiles(QString folderId, QString extension,
                                                                   QString prefix)
{
    // The service narrows the listing by folder only; extension and prefix are applied afterwards
    // by ToSortedCloudFiles, which also sets the order that GetNewestFile needs.
    QCoro::Task<std::vector<nlohmann::json>> listing = List(InParent(folderId));
    const std::vector<nlohmann::json> items = co_await std::move(listing);
    co_return ToSortedCloudFiles(items, extension, prefix);
}

QCoro::Task<QString> GoogleDriveServicev2::UploadFile(QString fileName, IStorageFileWrapper& file,
                                                      QString folderId, CancellationToken cancel)
{
    const QString name =
        fileName.contains(u'/') ? StringExtensions::LastSeparatedPart(fileName, u"/") : fileName;
    // A lookup that fails is an error: taking it for "no such file" would make a second file.
    QCoro::Task<std::vector<nlohmann::json>> finding =
        List(u"+and+title='"_s + name + u"'"_s + InParent(folderId));
    const std::vector<nlohmann::json> found = co_await std::move(finding);
    // An empty id means there is no such file yet and decides the steps below: POST creates a file
    // that still has to be named, while PUT replaces the content of the existing one.
    const QString existingId = found.empty() ? QString() : JsonText(RequiredMember(found.front(), "id"));

    QCoro::Task<std::unique_ptr<ProgressHttpContent>> opening = OpenUpload(file, UploadProgressCallback());
    std::unique_ptr<ProgressHttpContent> body = co_await std::move(opening);
    HttpReceive receive;
    // The token is copied and not moved, because the naming request further down uses it again.
    receive.Cancel = cancel;
    QCoro::Task<HttpResponse> sending =
        Send(existingId.isEmpty() ? "POST" : "PUT",
             ApiAddress(u"upload/drive/v2/files/"_s + existingId + u"?uploadType=media"_s),
             HttpContent::FromStream(std::move(body)), true, std::move(receive));
    const HttpResponse uploaded = co_await std::move(sending);
    uploaded.EnsureSuccessStatusCode();
    // An existing file keeps its title and folder, so replacing its content is enough and the
    // answer goes back as it came.
    if (!existingId.isEmpty()) {
        co_return QString::fromUtf8(uploaded.Body);
    }
    // The parsed body is a temporary that the returned reference points into; it lives until the
    // end of this statement, and by then JsonText has made its own text.
    const QString newId = JsonText(RequiredMember(ParseJsonBody(uploaded.Body), "id"));
    GoogleDriveFileMetadata metadata;
    metadata.Title = name;
    metadata.Parents = std::vector<GoogleDriveParent>{GoogleDriveParent{folderId}};
    // A media upload carries content only, so title and parent follow in this second request.
    // Until it succeeds, the new file is on the drive without its name, and a search by title does
    // not find it.
    QCoro::Task<HttpResponse> naming =
        Put(ApiAddress(u"drive/v2/files/"_s + newId),
            HttpContent::FromBytes(ToJson(metadata), "application/json"), true, cancel);
    const HttpResponse named = co_await std::move(naming);
    named.EnsureSuccessStatusCode();
    co_return QString::fromUtf8(named.Body);
}

QCoro::Task<std::unique_ptr<IStorageFileWrapper>>
GoogleDriveServicev2::DownloadFile(StorageFolderKind folderKind, QString fileId, QString fileName,
                                   CancellationToken cancel)
{
    QCoro::Task<LocalDownload> creating = CreateLocalDownload(m_storage, folderKind, fileName);
    LocalDownload local = co_await std::move(creating);
    QCoro::Task<HttpResponse> describing = Get(ApiAddress(u"drive/v2/files/"_s + fileId));
    const HttpResponse metadata = co_await std::move(describing);
    metadata.EnsureSuccessStatusCode();
    const QString downloadUrl = JsonText(RequiredMember(ParseJsonBody(metadata.Body), "downloadUrl"));
    HttpReceive receive;
    // The sink is a plain pointer; the stream stays owned by the local variable, which lives in
    // the coroutine until the transfer is over.
    receive.Sink = local.Stream.get();
    receive.Progress = DownloadProgressCallback();
    receive.Cancel = std::move(cancel);
    // Get sends the access token, so the address taken from the metadata must be on the service's
    // own host; any other makes the request throw NotSupportedError.
    QCoro::Task<HttpResponse> getting = Get(downloadUrl, std::move(receive));
    const HttpResponse response = co_await std::move(getting);
    response.EnsureSuccessStatusCode();
    // Closing is what puts the new content in place, so it must stay behind the status check; done
    // earlier, a failed transfer could replace the old file.
    local.Stream->close();
    co_return std::move(local.File);
}

QCoro::Task<std::uint64_t> GoogleDriveServicev2::GetQuotaBytesLeft()
{
    QCoro::Task<HttpResponse> getting = Get(ApiAddress(u"drive/v2/about/"));
    const HttpResponse response = co_await std::move(getting);
    response.EnsureSuccessStatusCode();
    const nlohmann::json answer = ParseJsonBody(response.Body);
    const std::uint64_t total = QuotaNumber(answer, "quotaBytesTotal");
    const std::uint64_t used = QuotaNumber(answer, "quotaBytesUsed");
    // The numbers are unsigned, so a plain subtraction would wrap to a huge value when more is
    // used than allowed. A total of 15 with 4 used gives 11, and with 16 used gives 0.
    co_return total > used ? total - used : 0;
}

QCoro::Task<QString> GoogleDriveServicev2::GetUserName()
{
    // No request is made; the name is left empty.
    co_return QString();
}

QCoro::Task<void> GoogleDriveServicev2::DeleteFile(QString fileId)
{
    // Drive's delete call removes the file for good instead of moving it to the trash.
    QCoro::Task<HttpResponse> deleting = Delete(ApiAddress(u"drive/v2/files/"_s + fileId));
    const HttpResponse response = co_await std::move(deleting);
    response.EnsureSuccessStatusCode();
}

} // namespace vellora

/*
 * Works on files in the hidden application space of a Google drive through REST requests.
 * Operations that send a single request build the address with ApiAddress, await the answer and
 * call EnsureSuccessStatusCode before using it, so an error status leaves as an exception.
 * UploadFile depends on GetFileByName to choose between replacing a file and creating one. The two
 * services passed to the constructor are kept as references and must outlive this object.
 */
#include "googledriveservicev3.h"

#include "core/cloud/drivetransfers.h"
#include "core/cloud/googledrivewire.h"

#include "common/jsonreader.h"
#include "common/stringextensions.h"
#include "contracts/iwebauthenticationservice.h"
#include "contracts/platformerrors.h"
#include "localization/resources.h"

#include <QHttpMultiPart>

#include <nlohmann/json.hpp>

#include <limits>

using namespace Qt::StringLiterals;

namespace vellora {

namespace {

// Serves as the parent of new uploads and as the id of the folder element. The query addresses
// below spell the same text out themselves, so both must change together.
const QString DataSpace = u"appDataFolder"_s;

std::optional<std::uint64_t> UnsignedOf(const nlohmann::json& object, const char* name)
{
    // Yields nothing for a value that is no object, a missing member, or text that is not a whole
    // number, such as "12a". The caller can thus tell an absent number from a real 0.
    if (!object.is_object() || !object.contains(name)) {
        return std::nullopt;
    }
    bool ok = false;
    const qulonglong value = JsonText(object.at(name)).trimmed().toULongLong(&ok);
    return ok ? std::optional<std::uint64_t>(value) : std::nullopt;
}

} // namespace

GoogleDriveServicev3::GoogleDriveServicev3(IStorageService& storage, IVelloraSettingsService& settings,
                                           IWebAuthenticationService& web, ILogger* logger)
    : CloudDrive<GoogleCloudServicev3, IGoogleDriveServicev3>(settings, web, logger)
    , m_storage(storage)
    , m_web(web)
{}

QString GoogleDriveServicev3::DisplayName() const
{
    return Resources::NewGoogleAccount();
}

QCoro::Task<std::optional<QJsonObject>> GoogleDriveServicev3::CreateFolder(QString)
{
    // The path is ignored and no request is awaited: the element is built from
    // {"id":"appDataFolder"}. Success therefore says nothing about the connection or the sign-in.
    co_return ToFolderElement(ToJson(JsonElementId{DataSpace}));
}

QCoro::Task<std::optional<QJsonObject>> GoogleDriveServicev3::GetFolder(QString)
{
    co_return ToFolderElement(ToJson(JsonElementId{DataSpace}));
}

WebAuthenticationResponse GoogleDriveServicev3::ContinueLogin(const QString& redirectUri,
                                                              const QString& state,
                                                              const QString& codeVerifier)
{
    return m_web.ParseResponse(redirectUri, state, codeVerifier);
}

QCoro::Task<std::optional<nlohmann::json>> GoogleDriveServicev3::GetFileByName(QString name)
{
    // The id must stay among the fields, because UploadFile builds its PATCH address from it. No
    // order is requested, so with duplicate names the service decides which file comes first.
    const QString address = ApiAddress(u"drive/v3/files/?q=trashed=false+and+name='"_s + name +
                                       u"'+and+'appDataFolder'+in+parents&spaces=appDataFolder"
                                       u"&fields=files(id,name,modifiedTime,size)"_s);
    QCoro::Task<HttpResponse> getting = Get(address);
    const HttpResponse response = co_await std::move(getting);
    response.EnsureSuccessStatusCode();
    const nlohmann::json answer = ParseJsonBody(response.Body);
    // A successful answer with a missing or empty "files" array means "not found", which makes
    // UploadFile create a new file.
    if (answer.is_object() && answer.contains("files") && answer.at("files").is_array() &&
        !answer.at("files").empty()) {
        co_return answer.at("files").at(0);
    }
    co_return std::nullopt;
}

QCoro::Task<std::vector<CloudFile>> GoogleDriveServicev3::GetFiles(QString, QString extension, QString prefix)
{
    // The fields name the page token too: without it the service never says there is more.
    const QString base = ApiAddress(u"drive/v3/files/?q=trashed=false&spaces=appDataFolder"
                                    u"&fields=nextPageToken,files(id,name,modifiedTime,size)");
    // The folder id is unused, and extension and prefix are not part of the query: all pages are
    // fetched first, and both are applied to the collected entries.
    QCoro::Task<std::vector<nlohmann::json>> listing = GetEveryPage(base, "files");
    const std::vector<nlohmann::json> entries = co_await std::move(listing);
    co_return ToSortedCloudFiles(entries, extension, prefix);
}

QCoro::Task<QString> GoogleDriveServicev3::UploadFile(QString fileName, IStorageFileWrapper& file, QString,
                                                      CancellationToken cancel)
{
    // Only the last part of a path becomes the name, so "a/b/notes.txt" is stored as "notes.txt".
    // Two paths that end in the same name therefore share one remote file, and the later upload
    // replaces the earlier.
    const QString name =
        fileName.contains(u'/') ? StringExtensions::LastSeparatedPart(fileName, u"/") : fileName;
    QCoro::Task<std::optional<nlohmann::json>> finding = GetFileByName(name);
    const std::optional<nlohmann::json> existing = co_await std::move(finding);
    // The file is opened only after the lookup, so a lookup that throws never gets as far as
    // opening it.
    QCoro::Task<std::unique_ptr<ProgressHttpContent>> opening = OpenUpload(file, UploadProgressCallback());
    std::unique_ptr<ProgressHttpContent> body = co_await std::move(opening);
    HttpReceive receive;
    receive.Cancel = cancel;
    HttpResponse response;
    if (existing) {
        // Only the bytes are sent to the existing id, without metadata, so this request asks for
        // no change of name or parent.
        const QString address =
            ApiAddress(u"upload/drive/v3/files/"_s + JsonText(RequiredMember(*existing, "id")));
        QCoro::Task<HttpResponse> patching =
            Send("PATCH", address, HttpContent::FromStream(std::move(body), "application/octet-stream"), true,
                 std::move(receive));
        response = co_await std::move(patching);
    } else {
        auto multipart = std::make_shared<QHttpMultiPart>(QHttpMultiPart::FormDataType);
        QHttpPart metadata;
        metadata.setHeader(QNetworkRequest::ContentDispositionHeader,
                           QByteArray("form-data; name=\"metadata\""));
        metadata.setHeader(QNetworkRequest::ContentTypeHeader, QByteArray("application/json"));
        // For "notes.txt" this gives {"name":"notes.txt","parents":["appDataFolder"]}.
        // GetFileByName searches by that parent, so without it a later upload would miss this file
        // and create another.
        metadata.setBody(ToJson(FileMetadata{name, QStringList{DataSpace}}));
        multipart->append(metadata);
        QHttpPart content;
        content.setHeader(QNetworkRequest::ContentDispositionHeader,
                          QByteArray("form-data; name=\"file\"; filename=\"") + name.toUtf8() + '"');
        content.setHeader(QNetworkRequest::ContentTypeHeader, QByteArray("application/octet-stream"));
        // The part streams the file: the upload never holds it whole.
        content.setBodyDevice(body.get());
        multipart->append(content);
        // QHttpPart does not own its device, so the multipart becomes the parent and the
        // unique_ptr lets go. SendHttp keeps the multipart until the reply is destroyed, which can
        // be after this coroutine ends; a device still owned by body would be gone by then.
        body->setParent(multipart.get());
        body.release();
        // ContentType stays empty so that Qt writes the multipart header itself, with the boundary
        // it has chosen.
        HttpContent upload;
        upload.MultiPart = std::move(multipart);
        upload.HasBody = true;
        QCoro::Task<HttpResponse> posting =
            Send("POST", ApiAddress(u"upload/drive/v3/files/?uploadType=multipart"), std::move(upload), true,
                 std::move(receive));
        response = co_await std::move(posting);
    }
    response.EnsureSuccessStatusCode();
    // The result is the service's whole JSON answer as text, not just the file's id.
    co_return QString::fromUtf8(response.Body);
}

QCoro::Task<std::unique_ptr<IStorageFileWrapper>>
GoogleDriveServicev3::DownloadFile(StorageFolderKind folderKind, QString fileId, QString fileName,
                                   CancellationToken cancel)
{
    QCoro::Task<LocalDownload> creating = CreateLocalDownload(m_storage, folderKind, fileName);
    LocalDownload local = co_await std::move(creating);
    HttpReceive receive;
    // The sink is a plain pointer, so local must stay alive until the request has ended. Only the
    // body of a 2xx answer is written to it; an error body stays in memory.
    receive.Sink = local.Stream.get();
    receive.Progress = DownloadProgressCallback();
    receive.Cancel = std::move(cancel);
    // One request, streamed into the file.
    QCoro::Task<HttpResponse> getting =
        Get(ApiAddress(u"drive/v3/files/"_s + fileId + u"?alt=media"_s), std::move(receive));
    const HttpResponse response = co_await std::move(getting);
    response.EnsureSuccessStatusCode();
    // Closed before the file is handed over, so the caller does not meet a stream that is still
    // open for writing.
    local.Stream->close();
    co_return std::move(local.File);
}

QCoro::Task<std::uint64_t> GoogleDriveServicev3::GetQuotaBytesLeft()
{
    QCoro::Task<HttpResponse> getting = Get(ApiAddress(u"drive/v3/about/?fields=storageQuota"));
    const HttpResponse response = co_await std::move(getting);
    response.EnsureSuccessStatusCode();
    const nlohmann::json answer = ParseJsonBody(response.Body);
    if (!answer.is_object() || !answer.contains("storageQuota")) {
        co_return std::numeric_limits<std::uint64_t>::max();
    }
    const nlohmann::json& quota = answer.at("storageQuota");
    const std::optional<std::uint64_t> limit = UnsignedOf(quota, "limit");
    if (!limit) {
        // No limit is known: nothing to hold an upload back.
        co_return std::numeric_limits<std::uint64_t>::max();
    }
    // A missing usage counts as 0, which reports the whole limit as free.
    const std::uint64_t usage = UnsignedOf(quota, "usage").value_or(0);
    // The values are unsigned: with a limit of 100 and a usage of 120, plain subtraction would
    // wrap to a huge number, so the answer is 0.
    co_return *limit > usage ? *limit - usage : 0;
}

QCoro::Task<QString> GoogleDriveServicev3::GetUserName()
{
    // Without co_await or co_return this is an ordinary function, not a coroutine: the exception
    // is thrown by the call itself, not when a task is awaited.
    throw NotImplementedError(u"GetUserName"_s);
}

QCoro::Task<void> GoogleDriveServicev3::DeleteFile(QString fileId)
{
    QCoro::Task<HttpResponse> deleting = Delete(ApiAddress(u"drive/v3/files/"_s + fileId));
    const HttpResponse response = co_await std::move(deleting);
    // An error status is thrown, so an id the service no longer knows (404) fails instead of
    // counting as deleted.
    response.EnsureSuccessStatusCode();
}

} // namespace vellora

#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace vellora {

// The bodies sent to the Google Drive service, written compact with every member in its order and
// null members written as null.

struct GoogleDriveParent
{
    QString Id;
};

// Creates a folder (API version 2); no parents creates it in the drive's root.
struct GoogleDriveFolderMetadata
{
    QString Title;
    QString MimeType = QStringLiteral("application/vnd.google-apps.folder");
    std::optional<std::vector<GoogleDriveParent>> Parents{};
};

// Names an uploaded file and puts it into its folder (API version 2).
struct GoogleDriveFileMetadata
{
    QString Title;
    std::optional<std::vector<GoogleDriveParent>> Parents;
};

// The metadata part of a new upload (API version 3).
struct FileMetadata
{
    std::optional<QString> name;
    std::optional<QStringList> parents;
};

// An identifier alone: the element of the application's data space (API version 3).
struct JsonElementId
{
    std::optional<QString> id;
};

QByteArray ToJson(const GoogleDriveFolderMetadata& value);
QByteArray ToJson(const GoogleDriveFileMetadata& value);
QByteArray ToJson(const FileMetadata& value);
QByteArray ToJson(const JsonElementId& value);

} // namespace vellora

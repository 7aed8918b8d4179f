#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <vector>

namespace vellora {

// ZIP archives of sync files and folders, through libzip.
class ZipArchive
{
public:
    struct Entry
    {
        QString Name;
        QByteArray Data;
    };

    // A sync file holds one JSON text per table; far below this. The cap keeps a crafted archive
    // (a "zip bomb") from filling the disk.
    static constexpr qint64 DefaultMaxExtractedBytes = 4LL * 1024 * 1024 * 1024;

    // An archive of the entries in their order, each deflated at the default level.
    static QByteArray Write(const std::vector<Entry>& entries);

    // Extracts every entry below the destination folder, keeping relative paths and creating
    // sub-folders. The whole archive is refused before anything is written when an entry would
    // land outside the folder (a ".." part, an absolute path or drive, a symbolic link). An entry
    // whose file exists fails with IoError, leaving the files extracted before it; so does
    // passing maxExtractedBytes, counted on the bytes actually inflated.
    static void Extract(const QString& archivePath, const QString& destinationDirectory,
                        qint64 maxExtractedBytes = DefaultMaxExtractedBytes);
};

} // namespace vellora

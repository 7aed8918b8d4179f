#pragma once

#include "contracts/archiveentry.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <vector>

namespace vellora {

// ZIP archives of sync files and folders, through libzip.
class ZipArchive
{
public:
    using Entry = ArchiveEntry;

    // A sync file holds one JSON text per table, and a school year with photos unpacks to about
    // 30 MB. The caps allow many times that, yet keep a crafted archive (a "zip bomb") of a few
    // megabytes from costing gigabytes of disk.
    static constexpr qint64 DefaultMaxExtractedBytes = 512LL * 1024 * 1024;
    static constexpr qint64 DefaultMaxEntryBytes = 256LL * 1024 * 1024;

    // An archive of the entries in their order, each deflated at the default level.
    static QByteArray Write(const std::vector<Entry>& entries);

    // Extracts every entry below the destination folder, keeping relative paths and creating
    // sub-folders. The whole archive is refused before anything is written when an entry would
    // land outside the folder (a ".." part, an absolute path or drive, a symbolic link). An entry
    // whose file exists fails with IoError, leaving the files extracted before it; so does
    // passing maxExtractedBytes in all or maxEntryBytes in one entry, counted on the bytes
    // actually inflated; the entry that passed a cap is removed.
    static void Extract(const QString& archivePath, const QString& destinationDirectory,
                        qint64 maxExtractedBytes = DefaultMaxExtractedBytes,
                        qint64 maxEntryBytes = DefaultMaxEntryBytes);
};

} // namespace vellora

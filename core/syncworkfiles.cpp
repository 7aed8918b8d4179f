#include "syncworkfiles.h"

#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcSyncWorkFiles, "vellora.syncfile.workfiles")

namespace vellora::SyncWorkFiles {

void ClearLeftovers(const QString& temporaryFolder)
{
    const QDir folder(temporaryFolder);
    if (!folder.exists()) {
        return;
    }
    QStringList patterns;
    for (const char16_t* prefix : {TableFolderPrefix, UnpackedFolderPrefix, DecryptedPrefix, LocalCopyPrefix,
                                   SyncFilePrefix, MovedAsidePrefix}) {
        patterns << QString::fromUtf16(prefix) + u'*';
    }
    patterns << u'*' + QString::fromUtf16(DownloadSuffix);
    const QFileInfoList leftovers = folder.entryInfoList(patterns, QDir::Files | QDir::Dirs | QDir::Hidden |
                                                                       QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& leftover : leftovers) {
        // A link is removed itself, never followed.
        const bool removed = leftover.isDir() && !leftover.isSymLink()
                                 ? QDir(leftover.absoluteFilePath()).removeRecursively()
                                 : QFile::remove(leftover.absoluteFilePath());
        if (removed) {
            qCInfo(lcSyncWorkFiles).noquote()
                << QStringLiteral("Removed the work file %1 of an unfinished run").arg(leftover.fileName());
        } else {
            qCWarning(lcSyncWorkFiles).noquote()
                << QStringLiteral("Cannot remove the work file %1").arg(leftover.absoluteFilePath());
        }
    }
}

} // namespace vellora::SyncWorkFiles

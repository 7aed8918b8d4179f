#include "syncworkfiles.h"

#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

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
    // A download replaces the empty file made for it: killed between the link of the finished copy
    // and its rename, the whole sync file stays under the download's name plus "." and six
    // characters.
    const QString replaced = u'*' + QString::fromUtf16(DownloadSuffix) + u".??????"_s;
    static const QRegularExpression replacedCopy(
        u"^[a-z0-9]{8}\\.[a-z0-9]{3}"_s + QString::fromUtf16(DownloadSuffix) + u"\\.[A-Za-z0-9]{6}$"_s);
    QFileInfoList leftovers = folder.entryInfoList(patterns, QDir::Files | QDir::Dirs | QDir::Hidden |
                                                                 QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& copy :
         folder.entryInfoList({replaced}, QDir::Files | QDir::Hidden | QDir::System)) {
        if (replacedCopy.match(copy.fileName()).hasMatch()) {
            leftovers << copy;
        }
    }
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

/*
 * Builds file names and paths as plain text; the disk is looked at only in the search for a free
 * name, which probes one candidate after another.
 */
#include "filenames.h"

#include "common/error.h"

#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace vellora {

QString FileNames::UniqueFileName(const QString& directory, const QString& fileName)
{
    // The last dot splits the name, so a taken "notes.tar.gz" becomes "notes.tar (1).gz"; without
    // a dot the number goes at the end.
    const qsizetype dot = fileName.lastIndexOf(u'.');
    const QString stem = dot < 0 ? fileName : fileName.left(dot);
    const QString extension = dot < 0 ? QString() : fileName.mid(dot);
    QString candidate = fileName;
    for (qint64 n = 1; QFileInfo(Join(directory, candidate)).isFile(); ++n) {
        candidate = stem + u" ("_s + QString::number(n) + u')' + extension;
    }
    return candidate;
}

bool FileNames::IsBareFileName(const QString& name)
{
    return !name.isEmpty() && name != u"."_s && name != u".."_s && !name.contains(u'/') &&
           !name.contains(QChar(u'\0'));
}

void FileNames::CheckBareFileName(const QString& name)
{
    if (!IsBareFileName(name)) {
        throw ArgumentError(u"Not a file name: \"%1\""_s.arg(name));
    }
}

QString FileNames::Join(const QString& directory, const QString& name)
{
    // The root "/" already ends in a slash.
    if (directory.endsWith(u'/')) {
        return directory + name;
    }
    return directory + u'/' + name;
}

} // namespace vellora

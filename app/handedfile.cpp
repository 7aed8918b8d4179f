/*
 * Turns a file name given as raw bytes into a QString path that Qt can open: a name that does not
 * survive decoding and re-encoding is reached through a symlink with a plain name.
 */
#include "handedfile.h"

#include "platform/knownfolders.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>

#include <algorithm>
#include <cctype>

#include <unistd.h>

using namespace Qt::StringLiterals;

namespace vellora::HandedFile {

QString UsablePath(const QByteArray& raw, const QString& linkFolder)
{
    const QString decoded = QFile::decodeName(raw);
    // A relative name is never opened, whatever it decodes to.
    if (QFile::encodeName(decoded) == raw || !raw.startsWith('/') ||
        !KnownFolders::MakePrivateFolder(linkFolder)) {
        return decoded;
    }
    // The ending decides how the file is opened; only a plain one is kept.
    QString ending;
    const qsizetype dot = raw.lastIndexOf('.');
    // A dot before the last slash belongs to a folder: "/a.b/file" gets no ending.
    if (dot >= 0 && raw.indexOf('/', dot) < 0) {
        const QByteArray suffix = raw.mid(dot + 1);
        if (!suffix.isEmpty() && suffix.size() <= 16 &&
            std::all_of(suffix.begin(), suffix.end(), [](char c) { return std::isalnum(uchar(c)) != 0; })) {
            ending = u'.' + QString::fromLatin1(suffix);
        }
    }
    // symlink() fails on a name already taken rather than replacing it, so each attempt draws a
    // new one, such as "handed-000000ff.xlsx" for 255.
    for (int attempt = 0; attempt < 8; ++attempt) {
        const QString link =
            QDir(linkFolder)
                .filePath(u"handed-%1%2"_s.arg(QRandomGenerator::global()->generate(), 8, 16, QChar(u'0'))
                              .arg(ending));
        if (::symlink(raw.constData(), QFile::encodeName(link).constData()) == 0) {
            return link;
        }
    }
    return decoded;
}

} // namespace vellora::HandedFile

// A sync or backup archive from a cloud folder or a handed file, unpacked into a scratch folder
// with small caps, so that a crafted archive shows what the caps and path checks let through.

#include "fuzzinput.h"

#include "common/error.h"
#include "platform/ziparchive.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    QTemporaryDir scratch;
    if (!scratch.isValid()) {
        __builtin_trap();
    }
    const QString archive = scratch.filePath(QStringLiteral("in.zip"));
    {
        QFile file(archive);
        if (!file.open(QIODevice::WriteOnly)) {
            __builtin_trap();
        }
        file.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    const QString destination = scratch.filePath(QStringLiteral("out"));
    QDir().mkpath(destination);
    constexpr qint64 MaxAll = 4 * 1024 * 1024;
    constexpr qint64 MaxEntry = 1024 * 1024;
    try {
        vellora::ZipArchive::Extract(archive, destination, MaxAll, MaxEntry);
    } catch (const vellora::Error&) {
    }
    // Nothing may land outside the destination, and no more than the caps allow inside it.
    qint64 total = 0;
    QDirIterator it(scratch.path(), QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    const QString inside = QDir(destination).canonicalPath() + u'/';
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info(path);
        if (path == archive || path == destination) {
            continue;
        }
        if (info.isSymLink() || !info.canonicalFilePath().startsWith(inside)) {
            __builtin_trap();
        }
        if (info.isFile()) {
            total += info.size();
        }
    }
    if (total > MaxAll) {
        __builtin_trap();
    }
    return 0;
}

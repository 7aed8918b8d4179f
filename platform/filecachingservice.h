#pragma once

#include "contracts/icachingservice.h"

#include <QString>

namespace vellora {

// Texts kept between runs as files in the cache folder or a named sub-folder of it, one file per
// key. A file is named by its key with the characters a file name cannot hold escaped, so that no
// two keys share a file and a key's prefix is its file name's prefix.
class FileCachingService final : public ICachingService
{
public:
    explicit FileCachingService(QString cacheFolder);

    QString GetCacheFolder() const override { return m_cacheFolder; }
    QString GetFilePath(const QString& subFolder, const QString& key) const override
    {
        return PathOf(subFolder, key);
    }
    QCoro::Task<QString> GetText(QString key) override;
    QCoro::Task<QString> GetText(QString subFolder, QString key) override;
    QCoro::Task<void> InsertText(QString key, QString text) override;
    QCoro::Task<void> InsertText(QString subFolder, QString key, QString text) override;
    QCoro::Task<void> InsertObject(QString key, QString text) override;
    QCoro::Task<void> Invalidate(QString key) override;
    QCoro::Task<void> InvalidateAllStartingWith(QString prefix) override;
    QCoro::Task<std::uint64_t> GetSize() override;
    QCoro::Task<void> Clear() override;
    QCoro::Task<void> EmptyFolderRecursive(QString folder) override;

    // The file name of a key: "%", the characters no file name may hold on the desktops the cache
    // folder may be shared with, control characters and a leading "." as "%" and two hex digits;
    // a name too long for the file system keeps its start and ends in "%~" and a hash.
    static QString FileNameOf(const QString& key);

private:
    QString PathOf(const QString& subFolder, const QString& key) const;
    QCoro::Task<QString> Read(QString path);
    QCoro::Task<void> Write(QString folder, QString path, QString text);

    QString m_cacheFolder;
};

} // namespace vellora

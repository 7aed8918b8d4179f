#pragma once

#include <QString>

#include <qcoro/qcorotask.h>

#include <cstdint>

namespace vellora {

// A store of texts by key, one file per key in the program's cache folder or in a named sub-folder
// of it; it outlives the run (the answers of the cloud services, which start-up notice was shown).
// Nothing expires: the owner of an entry invalidates it.
class ICachingService
{
public:
    virtual ~ICachingService() = default;

    virtual QString GetCacheFolder() const = 0;
    // The file that holds the key's entry (in the sub-folder when one is named), for a reader that
    // takes a file, such as a web view.
    virtual QString GetFilePath(const QString& subFolder, const QString& key) const
    {
        return GetCacheFolder() + (subFolder.isEmpty() ? QString() : u'/' + subFolder) + u'/' + key;
    }

    // The text stored under the key; the empty text when there is none or it cannot be read.
    virtual QCoro::Task<QString> GetText(QString key) = 0;
    virtual QCoro::Task<QString> GetText(QString subFolder, QString key) = 0;
    // Stores the text under the key, replacing what was there.
    virtual QCoro::Task<void> InsertText(QString key, QString text) = 0;
    // The same in the sub-folder, created when it is missing.
    virtual QCoro::Task<void> InsertText(QString subFolder, QString key, QString text) = 0;
    // An object its caller has already written as text (JSON); the same as InsertText.
    virtual QCoro::Task<void> InsertObject(QString key, QString text) = 0;
    // Removes the entry of the key; a missing one, or one that cannot be removed, is no failure.
    virtual QCoro::Task<void> Invalidate(QString key) = 0;
    // Removes every entry directly in the cache folder whose key starts with the prefix; the
    // sub-folders are not touched.
    virtual QCoro::Task<void> InvalidateAllStartingWith(QString prefix) = 0;
    // The bytes of the entries directly in the cache folder (not those of sub-folders).
    virtual QCoro::Task<std::uint64_t> GetSize() = 0;
    // Removes every entry and sub-folder; the cache folder itself stays.
    virtual QCoro::Task<void> Clear() = 0;
    // Removes the files of the folder and its sub-folders; the folder itself stays.
    virtual QCoro::Task<void> EmptyFolderRecursive(QString folder) = 0;
};

} // namespace vellora

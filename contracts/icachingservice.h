#pragma once

#include <QString>

#include <qcoro/qcorotask.h>

#include <cstdint>

namespace vellora {

// A small store of texts by key, kept in named sub-folders of the program's cache folder; it
// outlives the run (the start-up notices remember there which notice was shown).
class ICachingService
{
public:
    virtual ~ICachingService() = default;

    // The text stored under the key in the sub-folder; the empty text when there is none.
    virtual QCoro::Task<QString> GetText(QString subFolder, QString key) = 0;
    // Stores the text under the key, creating the sub-folder when it is missing.
    virtual QCoro::Task<void> InsertText(QString subFolder, QString key, QString text) = 0;
    // The bytes of every file the cache holds.
    virtual QCoro::Task<std::uint64_t> GetSize() = 0;
    // Removes every entry; the cache folder itself stays.
    virtual QCoro::Task<void> Clear() = 0;
};

} // namespace vellora

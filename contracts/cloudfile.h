#pragma once

#include "common/datetime.h"

#include <QString>

#include <cstdint>

namespace vellora {

// One file of a cloud-drive or WebDAV listing; built in code, never read as JSON.
struct CloudFile
{
    QString Name;
    // The service's identifier; for WebDAV the file's address on the server.
    QString Id;
    // 0 when the service does not give it.
    std::int64_t Size = 0;
    DateTime ModifiedDate;
};

// Whether the file changed more than 10 seconds after the time; the ticks are compared whatever
// their kind. The margin keeps this device's own upload, stamped by the server a moment before the
// sync time is recorded here, from counting as newer.
inline bool ChangedLaterThan(const CloudFile& file, const DateTime& time)
{
    constexpr std::int64_t Margin = 10LL * 10'000'000LL;
    return file.ModifiedDate.Ticks() > time.Ticks() + Margin;
}

} // namespace vellora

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

} // namespace vellora

#pragma once

#include <cstdint>

namespace vellora {

// Progress of a cloud-drive upload or download.
struct TransferProgressChangedEventArgs
{
    std::uint64_t BytesTransferred = 0;
    // 0 when the total is not known.
    std::uint64_t TotalBytes = 0;
    std::int32_t ProgressPercentage = 0;
};

} // namespace vellora

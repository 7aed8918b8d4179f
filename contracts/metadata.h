#pragma once

#include "models/recorddescriptor.h"

#include "common/datetime.h"

#include <QString>

#include <optional>

namespace vellora {

// The "metadata" entry of a sync file: which format and data model version its tables are in,
// which program wrote them, on which device and when. Not a table record.
class MetaData
{
    VELLORA_PLAIN_RECORD(MetaData)
public:
    static constexpr int CurrentProtocolVersion = 1;
    static constexpr int CurrentDataModelVersion = 18;

    std::int32_t protocolVersion = 0;
    // Four numbers joined by ".".
    std::optional<QString> appVersion;
    std::int32_t datamodelVersion = 0;
    std::optional<QString> deviceName;
    std::optional<QString> appName;
    // Local clock time of writing.
    DateTime timestamp;

    // Whether this program can restore a sync file with this entry: a known protocol version and a
    // data model version from 1 up to its own.
    bool IsSupported() const
    {
        return protocolVersion >= 1 && protocolVersion < 2 && datamodelVersion >= 1 &&
               datamodelVersion <= CurrentDataModelVersion;
    }
};

// The JSON form of the metadata entry; the same record contract as the table lines.
namespace MetaDataSerializerContext {
std::string Serialize(const MetaData& metaData);
// An entry without protocolVersion or datamodelVersion is refused (JsonError) rather than read
// as version 0, which would let a file of unknown format through.
std::optional<MetaData> Deserialize(std::string_view text);
} // namespace MetaDataSerializerContext

} // namespace vellora

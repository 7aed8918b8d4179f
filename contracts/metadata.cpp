/*
 * Names the JSON fields of the metadata entry in one descriptor, through which RecordJson writes
 * and reads it.
 */
#include "metadata.h"

#include "models/recordjson.h"

namespace vellora {

const RecordDescriptor<MetaData>& MetaData::Descriptor()
{
    using M = MetaData;
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. Sync files already written carry these names, so a changed string no longer finds the
    // value in them.
    static const RecordDescriptor<M> descriptor(
        QStringLiteral("MetaData"), std::nullopt, 0,
        FieldListBuilder<M>()
            .Int("protocolVersion", &M::protocolVersion, RequiredInJson)
            .String("appVersion", &M::appVersion)
            .Int("datamodelVersion", &M::datamodelVersion, RequiredInJson)
            .String("deviceName", &M::deviceName)
            .String("appName", &M::appName)
            .Date("timestamp", &M::timestamp)
            .Build());
    return descriptor;
}

std::string MetaDataSerializerContext::Serialize(const MetaData& metaData)
{
    return RecordJson::Serialize(metaData);
}

std::optional<MetaData> MetaDataSerializerContext::Deserialize(std::string_view text)
{
    return RecordJson::Deserialize<MetaData>(text);
}

} // namespace vellora

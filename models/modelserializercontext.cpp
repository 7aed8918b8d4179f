#include "modelserializercontext.h"

#include "event.h"
#include "remarkstatus.h"
#include "seat.h"

namespace vellora::ModelSerializerContext {

const std::vector<const RecordType*>& RecordTypes()
{
    static const std::vector<const RecordType*> types{
        &Event::Descriptor(),
        &RemarkStatus::Descriptor(),
        &Seat::Descriptor(),
    };
    return types;
}

const RecordType* FindType(QStringView name)
{
    for (const RecordType* type : RecordTypes()) {
        if (type->Name() == name)
            return type;
    }
    return nullptr;
}

const RecordType* FindTypeForSyncFile(QStringView fileName)
{
    const QStringView suffix = u".json";
    if (!fileName.endsWith(suffix))
        return nullptr;
    return FindType(fileName.chopped(suffix.size()));
}

QString SyncFileName(const RecordType& type)
{
    return type.Name() + QStringLiteral(".json");
}

} // namespace vellora::ModelSerializerContext

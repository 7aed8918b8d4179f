#pragma once

#include "recorddescriptor.h"

#include <QString>
#include <QStringView>

#include <vector>

namespace vellora {

// The closed registry of record types that travel as JSON lines. A type is found by its short
// name only; no type name from outside input reaches anything but this list.
namespace ModelSerializerContext {

const std::vector<const RecordType*>& RecordTypes();
// The type with exactly that short name ("Course"), or none.
const RecordType* FindType(QStringView name);
// The type of a sync folder's table file ("Course.json"), or none.
const RecordType* FindTypeForSyncFile(QStringView fileName);
// "Course.json".
QString SyncFileName(const RecordType& type);

} // namespace ModelSerializerContext

} // namespace vellora

/*
 * Checks records through their descriptors, so one loop serves every record type that keeps this
 * base check.
 */
#include "model.h"

#include "modeltexts.h"

namespace vellora {

ModelValidity Model::IsValid() const
{
    const RecordType& type = Type();
    const auto& fields = type.Fields();
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const FieldInfo& field = fields[i];
        // Kinds that cannot hold null, such as a plain DateTime, need no check.
        if (!field.Has(NotNull) || !field.IsNullable())
            continue;
        if (std::holds_alternative<std::monostate>(type.GetValue(*this, static_cast<int>(i))))
            return {false, false, ModelTexts::InvalidNotNull(type.Name(), field.name)};
    }
    // An id of 0 passes, as the database has yet to assign the key.
    if (id < 0)
        return {false, false, ModelTexts::InvalidNoPrimaryKey(type.Name())};
    return {true, false, QString()};
}

int ModelExtensions::GetUpdateOrder(const Model* record)
{
    return record ? record->Type().UpdateOrder() : 0;
}

} // namespace vellora

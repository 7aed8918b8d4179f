/*
 * Builds the messages Model::IsValid returns for a refused record, from a localized pattern and
 * the names involved, type name first.
 */
#include "modeltexts.h"

#include "localization/resources.h"

namespace vellora::ModelTexts {

QString InvalidNotNull(const QString& typeName, const QString& propertyName)
{
    return Resources::Format(Resources::ModelInvalidNotNull(), typeName, propertyName);
}

QString InvalidNoPrimaryKey(const QString& typeName)
{
    return Resources::Format(Resources::ModelInvalidNoPrimaryKey(), typeName);
}

} // namespace vellora::ModelTexts

#pragma once

#include <QString>

namespace vellora {

// The validation messages of the records, filled from the text tables of the current language.
namespace ModelTexts {

QString InvalidNotNull(const QString& typeName, const QString& propertyName);
QString InvalidNoPrimaryKey(const QString& typeName);

} // namespace ModelTexts

} // namespace vellora

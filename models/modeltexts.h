#pragma once

#include <QString>

#include <functional>
#include <string_view>

namespace vellora {

// The user-visible texts the records produce, taken from the text tables of the current
// language. Kept behind one seam so the records stay testable without the whole language layer.
namespace ModelTexts {

QString InvalidNotNull(const QString& typeName, const QString& propertyName);
QString InvalidNoPrimaryKey(const QString& typeName);
QString StudentWithoutFirstName();
QString StudentWithoutLastName();
QString Text(std::string_view key);

// Replaces the source of the texts: given a key of the text table, returns its text in the
// current language. An empty function restores the built-in English texts.
void SetSource(std::function<QString(std::string_view key)> source);

} // namespace ModelTexts

} // namespace vellora

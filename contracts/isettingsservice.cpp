/*
 * Checks the key before each typed read or write, and words the error for an entry of another
 * kind.
 */
#include "isettingsservice.h"

using namespace Qt::StringLiterals;

namespace vellora {

QString StoredValueTypeName(const StoredValue& value)
{
    // Indexed by the variant's active alternative, so the order must follow StoredValue: a QString
    // has index 6, "string".
    static constexpr const char* names[] = {"null",   "boolean", "int32", "int64",
                                            "single", "double",  "string"};
    return QString::fromLatin1(names[value.index()]);
}

QString ISettingsService::GetPropertyName(QStringView name)
{
    if (name.isEmpty()) {
        throw ArgumentError(u"Value cannot be null. (Parameter 'propertyExpression')"_s);
    }
    // Only ASCII letters and digits pass; the bound of 128 refuses "ä", which isLetterOrNumber
    // alone accepts.
    for (const QChar c : name) {
        if (!(c.isLetterOrNumber() && c.unicode() < 128)) {
            throw ArgumentError(u"Invalid argument (Parameter 'propertyExpression')"_s);
        }
    }
    return name.toString();
}

void ISettingsService::ThrowInvalidCast(const QString& key, const StoredValue& entry, const char* wanted)
{
    throw InvalidCastError(u"The setting \"%1\" is stored as %2 but read as %3."_s.arg(
        key, StoredValueTypeName(entry), QString::fromLatin1(wanted)));
}

} // namespace vellora

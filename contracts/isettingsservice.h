#pragma once

#include "common/datetime.h"
#include "common/error.h"

#include <QString>
#include <QStringView>

#include <cstdint>
#include <optional>
#include <type_traits>
#include <variant>

namespace vellora {

// One entry of the settings store: null or one of the six kinds the store keeps apart. Date-times
// are kept as their 14-digit text.
using StoredValue = std::variant<std::monostate, bool, std::int32_t, std::int64_t, float, double, QString>;

// Names the kind of a stored entry in errors and in the settings file.
QString StoredValueTypeName(const StoredValue& value);

// A reference to one typed setting: its key is the declared name of the setting's property, and
// its value type is T (bool, std::int32_t, std::int64_t, float, std::optional<double>, QString or
// DateTime).
template <typename T>
struct SettingKey
{
    QStringView Name;
};

// The key-value store behind the typed settings. Nothing is cached above it: every typed read and
// write goes through these two operations.
class ISettingsService
{
public:
    virtual ~ISettingsService() = default;

    // The stored value, or the default when the key has no entry (nothing is written then).
    // Throws InvalidCastError when the entry holds another kind than T and FormatError for a date
    // text that is not "yyyyMMddHHmmss".
    template <typename T>
    T GetValueOrDefault(const SettingKey<T>& property, const T& defaultValue) const;

    // Writes the value; false when the entry already held an equal value (same kind, equal value,
    // texts compared case-sensitively; a date compares by its 14-digit text) and nothing was written.
    template <typename T>
    bool AddOrUpdateValue(const SettingKey<T>& property, const T& value);

    // The 14-digit invariant text of a date-time; fractions and kind are dropped.
    static QString ConvertToString(const DateTime& value) { return value.ToString(u"yyyyMMddHHmmss"); }

    // Throws ArgumentError for a key that is not a property name.
    static QString GetPropertyName(QStringView name);

    // The file the entries are kept in, which the sign-in's messages name; empty for a store that
    // keeps none.
    virtual QString FilePath() const = 0;

protected:
    virtual std::optional<StoredValue> ReadEntry(const QString& key) const = 0;
    virtual bool WriteEntry(const QString& key, const StoredValue& value) = 0;

private:
    [[noreturn]] static void ThrowInvalidCast(const QString& key, const StoredValue& entry,
                                              const char* wanted);
};

template <typename T>
T ISettingsService::GetValueOrDefault(const SettingKey<T>& property, const T& defaultValue) const
{
    const QString key = GetPropertyName(property.Name);
    const std::optional<StoredValue> entry = ReadEntry(key);
    if (!entry) {
        return defaultValue;
    }
    if constexpr (std::is_same_v<T, DateTime>) {
        if (std::holds_alternative<std::monostate>(*entry)) {
            throw ArgumentError(QStringLiteral("The date entry \"%1\" is null.").arg(key));
        }
        const QString* text = std::get_if<QString>(&*entry);
        if (text == nullptr) {
            ThrowInvalidCast(key, *entry, "string");
        }
        const std::optional<DateTime> parsed = DateTime::ParseExact(*text, u"yyyyMMddHHmmss");
        if (!parsed) {
            throw FormatError(
                QStringLiteral("The date entry \"%1\" holds \"%2\", not a date of the form yyyyMMddHHmmss.")
                    .arg(key, *text));
        }
        return *parsed;
    } else if constexpr (std::is_same_v<T, std::optional<double>>) {
        if (std::holds_alternative<std::monostate>(*entry)) {
            return std::nullopt;
        }
        if (const double* number = std::get_if<double>(&*entry)) {
            return *number;
        }
        ThrowInvalidCast(key, *entry, "double");
    } else if constexpr (std::is_same_v<T, QString>) {
        if (std::holds_alternative<std::monostate>(*entry)) {
            return QString();
        }
        if (const QString* text = std::get_if<QString>(&*entry)) {
            return *text;
        }
        ThrowInvalidCast(key, *entry, "string");
    } else {
        if (const T* value = std::get_if<T>(&*entry)) {
            return *value;
        }
        ThrowInvalidCast(key, *entry,
                         std::is_same_v<T, bool>           ? "boolean"
                         : std::is_same_v<T, std::int32_t> ? "int32"
                         : std::is_same_v<T, std::int64_t> ? "int64"
                                                           : "single");
    }
}

template <typename T>
bool ISettingsService::AddOrUpdateValue(const SettingKey<T>& property, const T& value)
{
    const QString key = GetPropertyName(property.Name);
    if constexpr (std::is_same_v<T, DateTime>) {
        return WriteEntry(key, StoredValue(ConvertToString(value)));
    } else if constexpr (std::is_same_v<T, std::optional<double>>) {
        return WriteEntry(key, value ? StoredValue(*value) : StoredValue());
    } else if constexpr (std::is_same_v<T, QString>) {
        return WriteEntry(key, value.isNull() ? StoredValue() : StoredValue(value));
    } else {
        return WriteEntry(key, StoredValue(value));
    }
}

} // namespace vellora

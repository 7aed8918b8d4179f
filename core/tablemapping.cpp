/*
 * Converts values between a record's fields and SQLite columns and works out which fields take
 * part. Writes pass through ToColumn for QVariant parameters, or through ToColumnValue and
 * BindColumn for direct binding; both routes must give the same stored form, since FromColumn
 * reads the rows of either. Reads use MapColumns to pair result columns with fields, then
 * FromColumn for each paired column. The functions keep no state between calls.
 */
#include "tablemapping.h"

#include "storedvalues.h"

using namespace Qt::StringLiterals;

namespace vellora::TableMapping {

QVariant ToColumn(const FieldValue& value)
{
    return std::visit(
        [](const auto& v) -> QVariant {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, std::monostate>) {
                return QVariant();
            } else if constexpr (std::is_same_v<V, std::int32_t>) {
                return QVariant(v);
            } else if constexpr (std::is_same_v<V, float>) {
                return QVariant(static_cast<double>(v));
            } else if constexpr (std::is_same_v<V, QString>) {
                return QVariant(v);
            } else if constexpr (std::is_same_v<V, bool>) {
                // Stored as the integer 1 or 0, the same as ToColumnValue gives; FromColumn takes
                // every nonzero integer as true.
                return QVariant(v ? 1 : 0);
            } else if constexpr (std::is_same_v<V, DateTime>) {
                return QVariant(StoredValues::FormatDateTime(v));
            } else {
                // The last branch takes whatever alternative the tests above leave, so a new type
                // in FieldValue would end up here and in the matching branch of ToColumnValue.
                return QVariant(StoredValues::FormatTime(v));
            }
        },
        value);
}

ColumnValue ToColumnValue(const FieldValue& value)
{
    ColumnValue column;
    std::visit(
        [&column](const auto& v) {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, std::monostate>) {
                column.kind = ColumnValue::Kind::Null;
            } else if constexpr (std::is_same_v<V, std::int32_t> || std::is_same_v<V, bool>) {
                column.kind = ColumnValue::Kind::Integer;
                column.integer = std::int64_t(v);
            } else if constexpr (std::is_same_v<V, float>) {
                column.kind = ColumnValue::Kind::Real;
                column.real = double(v);
            } else {
                column.kind = ColumnValue::Kind::Text;
                if constexpr (std::is_same_v<V, QString>) {
                    // The UTF-8 bytes belong to the ColumnValue, which is why a borrowed binding
                    // needs that object to stay alive.
                    column.text = v.toUtf8();
                } else if constexpr (std::is_same_v<V, DateTime>) {
                    column.text = StoredValues::FormatDateTime(v).toUtf8();
                } else {
                    column.text = StoredValues::FormatTime(v).toUtf8();
                }
            }
        },
        value);
    return column;
}

int BindColumn(sqlite3_stmt* statement, int index, const ColumnValue& value, TextBinding text)
{
    switch (value.kind) {
    case ColumnValue::Kind::Integer:
        return sqlite3_bind_int64(statement, index, value.integer);
    case ColumnValue::Kind::Real:
        return sqlite3_bind_double(statement, index, value.real);
    case ColumnValue::Kind::Text:
        // constData() of an empty QByteArray is "", never null: an empty text stays a text.
        return sqlite3_bind_text(statement, index, value.text.constData(), int(value.text.size()),
                                 text == TextBinding::Borrowed ? SQLITE_STATIC : SQLITE_TRANSIENT);
    case ColumnValue::Kind::Null:
        break;
    }
    // Null is bound explicitly because sqlite3_reset keeps old bindings: a reused statement would
    // otherwise write the previous row's value again.
    return sqlite3_bind_null(statement, index);
}

FieldValue FromColumn(sqlite3_stmt* statement, int column, FieldKind kind)
{
    // The text is fetched before its length: sqlite3_column_text may convert the column to UTF-8,
    // and sqlite3_column_bytes then counts the converted bytes.
    const auto text = [&] {
        const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
        return QString::fromUtf8(bytes, sqlite3_column_bytes(statement, column));
    };
    // The type is asked before any read, as a converting read leaves it undefined. NULL becomes
    // the default of a non-nullable kind, so Int32 gives 0, while NullableInt32 and String give
    // the empty monostate.
    if (sqlite3_column_type(statement, column) == SQLITE_NULL) {
        switch (kind) {
        case FieldKind::Int32:
            return std::int32_t(0);
        case FieldKind::Float:
            return 0.0f;
        case FieldKind::Bool:
            return false;
        case FieldKind::DateTime:
            return DateTime();
        case FieldKind::TimeSpan:
            return TimeSpan();
        default:
            return std::monostate{};
        }
    }
    switch (kind) {
    case FieldKind::Int32:
    case FieldKind::NullableInt32:
        return static_cast<std::int32_t>(sqlite3_column_int64(statement, column));
    case FieldKind::Float:
    case FieldKind::NullableFloat:
        return static_cast<float>(sqlite3_column_double(statement, column));
    case FieldKind::String:
        return text();
    case FieldKind::Bool:
    case FieldKind::NullableBool:
    case FieldKind::LiteralNullableBool:
        return sqlite3_column_int64(statement, column) != 0;
    case FieldKind::DateTime:
    case FieldKind::NullableDateTime: {
        const QString value = text();
        // An empty text is not NULL, so it reaches the parser too; a text the parser refuses ends
        // the read with an exception that quotes it.
        if (auto parsed = StoredValues::ParseDateTime(value)) {
            return *parsed;
        }
        throw FormatError(u"\"%1\" is not a valid DateTime"_s.arg(value));
    }
    case FieldKind::TimeSpan: {
        const QString value = text();
        if (auto parsed = StoredValues::ParseTime(value)) {
            return *parsed;
        }
        throw FormatError(u"\"%1\" is not a valid TimeSpan"_s.arg(value));
    }
    }
    return std::monostate{};
}

FieldValue GetModelField(const RecordType& type, const Model& record, int index)
{
    return type.GetValue(record, index);
}

void SetModelField(const RecordType& type, Model& record, int index, const FieldValue& value)
{
    type.SetValue(record, index, value);
}

// Result columns Id, Old, NAME with fields Id, Name give {0, -1, 1}: ReadRow skips the -1, and
// case does not matter.
std::vector<int> MapColumns(const RecordType& type, sqlite3_stmt* statement)
{
    const auto& fields = type.Fields();
    const int count = sqlite3_column_count(statement);
    std::vector<int> mapping(static_cast<std::size_t>(count), -1);
    for (int column = 0; column < count; ++column) {
        const QString name = QString::fromUtf8(sqlite3_column_name(statement, column));
        for (std::size_t i = 0; i < fields.size(); ++i) {
            if (fields[i].IsColumn() && fields[i].name.compare(name, Qt::CaseInsensitive) == 0) {
                mapping[static_cast<std::size_t>(column)] = static_cast<int>(i);
                // The first field that matches wins. Two result columns of one name both map to
                // it, and in ReadRow the later column's value stays.
                break;
            }
        }
    }
    return mapping;
}

const QString& TableOf(const RecordType& type)
{
    if (!type.TableName()) {
        throw InvalidOperationError(u"%1 has no table"_s.arg(type.Name()));
    }
    return *type.TableName();
}

// Indexes come in descriptor order, and callers build names, marks and values from this one list,
// so the nth value meets the nth mark. With an auto-increment key at 0, an unmapped field at 1 and
// a column at 2, the result is {2} without the key and {0, 2} with it.
std::vector<int> ColumnFields(const RecordType& type, bool withAutoIncrementKey)
{
    std::vector<int> result;
    const auto& fields = type.Fields();
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (!fields[i].IsColumn()) {
            continue;
        }
        // Only auto-increment fields are left out; another kind of primary key stays in the list,
        // so Update skips the key itself.
        if (!withAutoIncrementKey && fields[i].Has(AutoIncrement)) {
            continue;
        }
        result.push_back(static_cast<int>(i));
    }
    return result;
}

} // namespace vellora::TableMapping

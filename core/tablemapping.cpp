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
                return QVariant(v ? 1 : 0);
            } else if constexpr (std::is_same_v<V, DateTime>) {
                return QVariant(StoredValues::FormatDateTime(v));
            } else {
                return QVariant(StoredValues::FormatTime(v));
            }
        },
        value);
}

namespace {

QString ColumnText(const SQLite::Column& column)
{
    return QString::fromUtf8(column.getText(), column.getBytes());
}

DateTime ReadDateTime(const SQLite::Column& column)
{
    const QString text = ColumnText(column);
    if (auto value = StoredValues::ParseDateTime(text)) {
        return *value;
    }
    throw FormatError(u"\"%1\" is not a valid DateTime"_s.arg(text));
}

TimeSpan ReadTime(const SQLite::Column& column)
{
    const QString text = ColumnText(column);
    if (auto value = StoredValues::ParseTime(text)) {
        return *value;
    }
    throw FormatError(u"\"%1\" is not a valid TimeSpan"_s.arg(text));
}

} // namespace

FieldValue FromColumn(const SQLite::Column& column, FieldKind kind)
{
    if (column.isNull()) {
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
        return static_cast<std::int32_t>(column.getInt64());
    case FieldKind::Float:
    case FieldKind::NullableFloat:
        return static_cast<float>(column.getDouble());
    case FieldKind::String:
        return ColumnText(column);
    case FieldKind::Bool:
    case FieldKind::NullableBool:
    case FieldKind::LiteralNullableBool:
        return column.getInt64() != 0;
    case FieldKind::DateTime:
    case FieldKind::NullableDateTime:
        return ReadDateTime(column);
    case FieldKind::TimeSpan:
        return ReadTime(column);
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

std::vector<int> MapColumns(const RecordType& type, SQLite::Statement& statement)
{
    const auto& fields = type.Fields();
    std::vector<int> mapping(static_cast<std::size_t>(statement.getColumnCount()), -1);
    for (int column = 0; column < statement.getColumnCount(); ++column) {
        const QString name = QString::fromUtf8(statement.getColumnName(column));
        for (std::size_t i = 0; i < fields.size(); ++i) {
            if (fields[i].IsColumn() && fields[i].name.compare(name, Qt::CaseInsensitive) == 0) {
                mapping[static_cast<std::size_t>(column)] = static_cast<int>(i);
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

std::vector<int> ColumnFields(const RecordType& type, bool withAutoIncrementKey)
{
    std::vector<int> result;
    const auto& fields = type.Fields();
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (!fields[i].IsColumn()) {
            continue;
        }
        if (!withAutoIncrementKey && fields[i].Has(AutoIncrement)) {
            continue;
        }
        result.push_back(static_cast<int>(i));
    }
    return result;
}

} // namespace vellora::TableMapping

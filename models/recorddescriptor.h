#pragma once

#include "common/datetime.h"
#include "common/error.h"
#include "common/timespan.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace vellora {

class Model;

// The value kinds a record field may have; each has one JSON form and one column form.
enum class FieldKind : std::uint8_t
{
    Int32,
    NullableInt32,
    Float,
    NullableFloat,
    String, // always nullable
    Bool,
    NullableBool,
    LiteralNullableBool, // nullable boolean written as true/false/null (isDouble of appointments)
    DateTime,
    NullableDateTime,
    TimeSpan,
};

// Table-mapping and JSON flags of one field.
enum FieldFlag : std::uint8_t
{
    NoFieldFlags = 0,
    NotNull = 1,         // required column; checked by IsValid where the field can hold no value
    PrimaryKey = 2,      //
    AutoIncrement = 4,   // key assigned by the database
    NotMapped = 8,       // read-write member that is no column
    Computed = 16,       // get-only value derived from the stored fields: written to JSON, never read
    NotInJson = 32,      // left out of the JSON form
    RequiredInJson = 64, // a JSON text without the key is refused
};

// One field's value without its type; std::monostate stands for null.
using FieldValue = std::variant<std::monostate, std::int32_t, float, QString, bool, DateTime, TimeSpan>;

// A field as the table-mapping layer and generic code see it.
struct FieldInfo
{
    std::string_view key; // JSON key and column name (ASCII)
    QString name;
    FieldKind kind;
    std::uint8_t flags;

    bool Has(FieldFlag flag) const { return (flags & flag) != 0; }
    bool IsColumn() const { return (flags & (NotMapped | Computed)) == 0; }
    bool IsNullable() const
    {
        return kind != FieldKind::Int32 && kind != FieldKind::Float && kind != FieldKind::Bool &&
               kind != FieldKind::DateTime && kind != FieldKind::TimeSpan;
    }
};

template <class T>
using MemberPointer =
    std::variant<std::monostate, std::int32_t T::*, std::optional<std::int32_t> T::*, float T::*,
                 std::optional<float> T::*, std::optional<QString> T::*, bool T::*, std::optional<bool> T::*,
                 vellora::DateTime T::*, std::optional<vellora::DateTime> T::*, vellora::TimeSpan T::*>;

template <class T>
struct Field
{
    FieldInfo info;
    MemberPointer<T> member;
    FieldValue (*computed)(const T&) = nullptr;
};

// The closed description of one record type: its name, table and fields in JSON order. Every
// record class names its own in a static Descriptor(); the model serializer context lists them.
class RecordType
{
public:
    virtual ~RecordType() = default;

    const QString& Name() const { return m_name; }
    // The full type name other devices know the record by.
    QString FullName() const { return QStringLiteral("Orvanta.Vellora.Models.") + m_name; }
    // None for a record without table (Seat).
    const std::optional<QString>& TableName() const { return m_tableName; }
    // The rank in which a sync import processes the table files of the type.
    int UpdateOrder() const { return m_updateOrder; }
    const std::vector<FieldInfo>& Fields() const { return m_infos; }
    int FieldIndex(std::string_view key) const
    {
        for (std::size_t i = 0; i < m_infos.size(); ++i) {
            if (m_infos[i].key == key)
                return static_cast<int>(i);
        }
        return -1;
    }
    // The primary-key field, or -1.
    int PrimaryKeyIndex() const
    {
        for (std::size_t i = 0; i < m_infos.size(); ++i) {
            if (m_infos[i].Has(PrimaryKey))
                return static_cast<int>(i);
        }
        return -1;
    }

    // Operations on records derived from Model; they throw InvalidOperationError for the lookup
    // and view rows, which are no Model.
    virtual bool IsModel() const = 0;
    virtual std::unique_ptr<Model> CreateModel() const = 0;
    virtual FieldValue GetValue(const Model& record, int index) const = 0;
    virtual void SetValue(Model& record, int index, const FieldValue& value) const = 0;

protected:
    RecordType(QString name, std::optional<QString> tableName, int updateOrder)
        : m_name(std::move(name))
        , m_tableName(std::move(tableName))
        , m_updateOrder(updateOrder)
    {}

    QString m_name;
    std::optional<QString> m_tableName;
    int m_updateOrder;
    std::vector<FieldInfo> m_infos;
};

namespace detail {

template <class T, class M>
FieldValue GetMember(const T& record, M T::*member)
{
    const M& value = record.*member;
    if constexpr (requires { value.has_value(); }) {
        if (!value)
            return std::monostate{};
        return FieldValue(*value);
    } else {
        return FieldValue(value);
    }
}

template <class V>
V ValueAs(const FieldValue& value, const QString& name)
{
    if (const V* typed = std::get_if<V>(&value))
        return *typed;
    throw ArgumentError(QStringLiteral("The value given for %1 has the wrong kind.").arg(name));
}

template <class T, class M>
void SetMember(T& record, M T::*member, const FieldValue& value, const QString& name)
{
    M& target = record.*member;
    if constexpr (requires { target.has_value(); }) {
        if (std::holds_alternative<std::monostate>(value))
            target.reset();
        else
            target = ValueAs<typename M::value_type>(value, name);
    } else {
        target = ValueAs<M>(value, name);
    }
}

} // namespace detail

template <class T>
class RecordDescriptor final : public RecordType
{
public:
    RecordDescriptor(QString name, std::optional<QString> tableName, int updateOrder,
                     std::vector<Field<T>> fields)
        : RecordType(std::move(name), std::move(tableName), updateOrder)
        , m_fields(std::move(fields))
    {
        m_infos.reserve(m_fields.size());
        for (const auto& field : m_fields)
            m_infos.push_back(field.info);
    }

    const std::vector<Field<T>>& FieldList() const { return m_fields; }

    FieldValue Get(const T& record, int index) const
    {
        const Field<T>& field = m_fields.at(static_cast<std::size_t>(index));
        if (field.computed)
            return field.computed(record);
        return std::visit(
            [&](auto member) -> FieldValue {
                if constexpr (std::is_same_v<decltype(member), std::monostate>)
                    return std::monostate{};
                else
                    return detail::GetMember(record, member);
            },
            field.member);
    }
    void Set(T& record, int index, const FieldValue& value) const
    {
        const Field<T>& field = m_fields.at(static_cast<std::size_t>(index));
        std::visit(
            [&](auto member) {
                if constexpr (std::is_same_v<decltype(member), std::monostate>)
                    throw InvalidOperationError(
                        QStringLiteral("%1 is a computed value.").arg(field.info.name));
                else
                    detail::SetMember(record, member, value, field.info.name);
            },
            field.member);
    }

    bool IsModel() const override { return std::is_base_of_v<Model, T>; }
    std::unique_ptr<Model> CreateModel() const override
    {
        if constexpr (std::is_base_of_v<Model, T>)
            return std::make_unique<T>();
        else
            throw InvalidOperationError(QStringLiteral("%1 is no model record.").arg(Name()));
    }
    FieldValue GetValue(const Model& record, int index) const override
    {
        if constexpr (std::is_base_of_v<Model, T>)
            return Get(Checked(record), index);
        else
            throw InvalidOperationError(QStringLiteral("%1 is no model record.").arg(Name()));
    }
    void SetValue(Model& record, int index, const FieldValue& value) const override
    {
        if constexpr (std::is_base_of_v<Model, T>)
            Set(const_cast<T&>(Checked(record)), index, value);
        else
            throw InvalidOperationError(QStringLiteral("%1 is no model record.").arg(Name()));
    }

private:
    template <class M>
    const T& Checked(const M& record) const
    {
        if (&record.Type() != this)
            throw ArgumentError(QStringLiteral("The record is no %1.").arg(Name()));
        return static_cast<const T&>(record);
    }

    std::vector<Field<T>> m_fields;
};

// Builds the field list of a record type: its own fields in declaration order, then those of its
// base (Inherit), ending with id.
template <class T>
class FieldListBuilder
{
public:
    template <class B>
    FieldListBuilder& Int(std::string_view key, std::int32_t B::*member, std::uint8_t flags = NoFieldFlags)
    {
        return Add(key, FieldKind::Int32, flags, static_cast<std::int32_t T::*>(member));
    }
    template <class B>
    FieldListBuilder& Int(std::string_view key, std::optional<std::int32_t> B::*member,
                          std::uint8_t flags = NoFieldFlags)
    {
        return Add(key, FieldKind::NullableInt32, flags,
                   static_cast<std::optional<std::int32_t> T::*>(member));
    }
    template <class B>
    FieldListBuilder& Float(std::string_view key, std::optional<float> B::*member,
                            std::uint8_t flags = NoFieldFlags)
    {
        return Add(key, FieldKind::NullableFloat, flags, static_cast<std::optional<float> T::*>(member));
    }
    template <class B>
    FieldListBuilder& Float(std::string_view key, float B::*member, std::uint8_t flags = NoFieldFlags)
    {
        return Add(key, FieldKind::Float, flags, static_cast<float T::*>(member));
    }
    template <class B>
    FieldListBuilder& String(std::string_view key, std::optional<QString> B::*member,
                             std::uint8_t flags = NoFieldFlags)
    {
        return Add(key, FieldKind::String, flags, static_cast<std::optional<QString> T::*>(member));
    }
    template <class B>
    FieldListBuilder& Bool(std::string_view key, bool B::*member, std::uint8_t flags = NoFieldFlags)
    {
        return Add(key, FieldKind::Bool, flags, static_cast<bool T::*>(member));
    }
    template <class B>
    FieldListBuilder& Bool(std::string_view key, std::optional<bool> B::*member,
                           std::uint8_t flags = NoFieldFlags)
    {
        return Add(key, FieldKind::NullableBool, flags, static_cast<std::optional<bool> T::*>(member));
    }
    // A nullable boolean written as the literals true, false and null.
    template <class B>
    FieldListBuilder& LiteralBool(std::string_view key, std::optional<bool> B::*member,
                                  std::uint8_t flags = NoFieldFlags)
    {
        return Add(key, FieldKind::LiteralNullableBool, flags, static_cast<std::optional<bool> T::*>(member));
    }
    template <class B>
    FieldListBuilder& Date(std::string_view key, DateTime B::*member, std::uint8_t flags = NoFieldFlags)
    {
        return Add(key, FieldKind::DateTime, flags, static_cast<DateTime T::*>(member));
    }
    template <class B>
    FieldListBuilder& Date(std::string_view key, std::optional<DateTime> B::*member,
                           std::uint8_t flags = NoFieldFlags)
    {
        return Add(key, FieldKind::NullableDateTime, flags,
                   static_cast<std::optional<DateTime> T::*>(member));
    }
    template <class B>
    FieldListBuilder& Time(std::string_view key, TimeSpan B::*member, std::uint8_t flags = NoFieldFlags)
    {
        return Add(key, FieldKind::TimeSpan, flags, static_cast<TimeSpan T::*>(member));
    }
    // The key of Model, last in every model record.
    template <class M = Model>
    FieldListBuilder& Id()
    {
        return Int("id", &M::id, PrimaryKey | AutoIncrement);
    }
    // A get-only value computed from the stored fields.
    FieldListBuilder& ComputedValue(std::string_view key, FieldKind kind, FieldValue (*getter)(const T&))
    {
        m_fields.push_back(Field<T>{Info(key, kind, Computed), std::monostate{}, getter});
        return *this;
    }
    // Appends the fields of a base record type, which come after the derived type's own.
    template <class B>
    FieldListBuilder& Inherit(const RecordDescriptor<B>& base)
    {
        for (const Field<B>& field : base.FieldList()) {
            if (field.computed)
                throw InvalidOperationError(QStringLiteral("Computed fields are not inherited."));
            MemberPointer<T> member = std::visit(
                [](auto pointer) -> MemberPointer<T> {
                    if constexpr (std::is_same_v<decltype(pointer), std::monostate>) {
                        return std::monostate{};
                    } else {
                        using Value = std::remove_reference_t<decltype(std::declval<B&>().*pointer)>;
                        return static_cast<Value T::*>(pointer);
                    }
                },
                field.member);
            m_fields.push_back(Field<T>{field.info, member, nullptr});
        }
        return *this;
    }

    std::vector<Field<T>> Build() { return std::move(m_fields); }

private:
    static FieldInfo Info(std::string_view key, FieldKind kind, std::uint8_t flags)
    {
        return FieldInfo{key, QString::fromLatin1(key.data(), static_cast<qsizetype>(key.size())), kind,
                         flags};
    }
    FieldListBuilder& Add(std::string_view key, FieldKind kind, std::uint8_t flags, MemberPointer<T> member)
    {
        m_fields.push_back(Field<T>{Info(key, kind, flags), member, nullptr});
        return *this;
    }

    std::vector<Field<T>> m_fields;
};

} // namespace vellora

// Declares the descriptor of a record class and, for models, its type and equality.
#define VELLORA_RECORD(Class)                                                                                \
public:                                                                                                      \
    static const ::vellora::RecordDescriptor<Class>& Descriptor();                                           \
    const ::vellora::RecordType& Type() const override                                                       \
    {                                                                                                        \
        return Descriptor();                                                                                 \
    }                                                                                                        \
    bool operator==(const Class&) const = default;

#define VELLORA_PLAIN_RECORD(Class)                                                                          \
public:                                                                                                      \
    static const ::vellora::RecordDescriptor<Class>& Descriptor();                                           \
    bool operator==(const Class&) const = default;

/*
 * Converts the values carried by events to JSON and back, and compares them. The write functions
 * pass one value to a JsonWriter, with null standing for an absent one; the read functions take an
 * already parsed element together with its path and raise a JsonError that names this path when
 * the element does not fit. Seat and RemarkStatus go through generic record functions driven by
 * their descriptors, which share the date-time and time span forms with the plain values. A caller
 * parses the text with Parse first and then hands the members to the readers one by one.
 */
#include "contracts/eventjson.h"

#include "common/error.h"
#include "common/jsonreader.h"

#include <nlohmann/json.hpp>

#include <QRegularExpression>

#include <cmath>
#include <string>
#include <type_traits>
#include <variant>

namespace vellora::EventJson {

using namespace Qt::StringLiterals;

namespace {

// ParseTimeSpan turns longer texts away before TimeSpan::Parse sees them.
constexpr qsizetype MaxTimeSpanLength = 156;

QString PathText(std::string_view path)
{
    // The size is passed along because a string_view need not end in a null character.
    return QString::fromUtf8(path.data(), static_cast<qsizetype>(path.size()));
}

// Callers rely on this never returning: they use the checked value right after it without a return
// of their own. The path comes without the leading "$.", which is added here. Both texts go into
// one arg call, so a "%1" inside a quoted input value stays as it is instead of being replaced.
[[noreturn]] void Fail(std::string_view path, const QString& reason)
{
    throw JsonError(u"The JSON value at '$.%1' could not be read: %2"_s.arg(PathText(path), reason));
}

// Runs one of the strict value readers and puts the path of the value into its error.
template <typename Reader>
auto AtPath(std::string_view path, Reader&& reader) -> decltype(reader())
{
    // Only a JsonError is caught and raised again with the path; other exceptions pass through
    // unchanged.
    try {
        return reader();
    } catch (const JsonError& error) {
        Fail(path, error.Message());
    }
}

// The same for nested values, whose path is only put together when it is needed.
template <typename MakePath, typename Reader>
auto AtLazyPath(MakePath&& makePath, Reader&& reader) -> decltype(reader())
{
    try {
        return reader();
    } catch (const JsonError& error) {
        // makePath runs only after a failure, so what it captures by reference is read at that
        // moment. The list readers depend on this to get the index of the element that failed.
        Fail(makePath(), error.Message());
    }
}

// The index counts from 0: path "list" and index 2 give "list[2]".
std::string ElementPath(std::string_view path, qsizetype index)
{
    return std::string(path) + '[' + std::to_string(index) + ']';
}

std::string MemberPath(std::string_view path, std::string_view key)
{
    return std::string(path) + '.' + std::string(key);
}

// Expects ASCII digits only and few enough for an int; neither is checked. The callers pass groups
// of two or four digits matched by the pattern in ParseDateTime. An empty text gives 0.
int Digits(QStringView text)
{
    int value = 0;
    for (const QChar c : text)
        value = value * 10 + (c.unicode() - u'0');
    return value;
}

// The constant form only: no blanks around it, a digit or a minus sign first, a digit last.
std::optional<TimeSpan> ParseTimeSpan(const QString& text)
{
    // The empty test must stay first, since front() and back() need at least one character. What
    // lies between the first and last character is left to TimeSpan::Parse.
    const bool shaped = !text.isEmpty() && text.size() <= MaxTimeSpanLength &&
                        (text.front().isDigit() || text.front() == u'-') && text.back().isDigit();
    return shaped ? TimeSpan::Parse(text) : std::nullopt;
}

// The records inside events (Seat, RemarkStatus) are written and read through their descriptors,
// so their keys and key order stay those of the record form; only the value forms are the
// event's own (booleans as true and false, date-times in the event form).
void WriteFieldValue(JsonWriter& w, const FieldValue& value)
{
    // The types are matched exactly, so a bool is never written as a number. The chain has no
    // final else: a new alternative of FieldValue needs its own branch, or its key would be
    // written without a value.
    std::visit(
        [&](const auto& v) {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, std::monostate>)
                w.Null();
            else if constexpr (std::is_same_v<V, std::int32_t>)
                w.Int(v);
            else if constexpr (std::is_same_v<V, float>)
                WriteNullableFloat(w, v);
            else if constexpr (std::is_same_v<V, QString>)
                w.String(QStringView(v));
            else if constexpr (std::is_same_v<V, bool>)
                w.Bool(v);
            else if constexpr (std::is_same_v<V, DateTime>)
                WriteDateTime(w, v);
            else if constexpr (std::is_same_v<V, TimeSpan>)
                WriteTimeSpan(w, v);
        },
        value);
}

// Errors raised here do not know where the value stood; ReadRecord wraps the call and adds the
// path.
FieldValue ReadFieldValue(const FieldInfo& field, const nlohmann::json& value)
{
    // Null is settled before the switch, which is why the nullable kinds can share the strict
    // readers of the plain ones. A null for a field that is not nullable goes on to the strict
    // reader of its kind.
    if (field.IsNullable() && value.is_null())
        return std::monostate{};
    switch (field.kind) {
    case FieldKind::Int32:
    case FieldKind::NullableInt32:
        return Json::ReadInt32(value);
    case FieldKind::Float:
    case FieldKind::NullableFloat:
        return Json::ReadFloat(value);
    case FieldKind::String:
        return Json::ReadRequiredString(value);
    case FieldKind::Bool:
    case FieldKind::NullableBool:
    case FieldKind::LiteralNullableBool:
        return Json::ReadBoolLiteral(value);
    case FieldKind::DateTime:
    case FieldKind::NullableDateTime:
        if (const auto dateTime = ParseDateTime(Json::ReadRequiredString(value)))
            return *dateTime;
        throw JsonError(u"The text is not a date and time."_s);
    case FieldKind::TimeSpan:
        if (const auto span = ParseTimeSpan(Json::ReadRequiredString(value)))
            return *span;
        throw JsonError(u"The text is not a time span."_s);
    }
    // Reached for a kind that has no case above, so a new kind must be added to the switch before
    // it can be read.
    throw JsonError(u"%1 has a kind without JSON form."_s.arg(field.name));
}

// Members appear in descriptor order. Computed members are written here although ReadRecord
// ignores them; only NotInJson keeps a member out of the text.
template <typename Record>
void WriteRecord(JsonWriter& w, const Record& record)
{
    const auto& descriptor = Record::Descriptor();
    const auto& fields = descriptor.Fields();
    w.BeginObject();
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (fields[i].Has(NotInJson))
            continue;
        w.Key(fields[i].key);
        WriteFieldValue(w, descriptor.Get(record, static_cast<int>(i)));
    }
    w.EndObject();
}

// Made empty, then every member found is set; computed members (HasIcon) are skipped.
template <typename Record, typename MakePath>
Record ReadRecord(const nlohmann::json& object, MakePath&& makePath)
{
    // A null counts as a wrong type here; callers that allow an absent record must test for it
    // first.
    if (!object.is_object())
        Fail(makePath(), u"Expected StartObject, got %1."_s.arg(Json::TokenName(object)));
    const auto& descriptor = Record::Descriptor();
    const auto& fields = descriptor.Fields();
    // Members missing from the object keep the values of a default-made record, so a shorter
    // object is not an error.
    Record record;
    for (const auto& item : object.items()) {
        // Named, not bound: the lambdas below capture them, which clang before 16 refuses for bindings.
        const std::string& key = item.key();
        const nlohmann::json& member = item.value();
        const int index = descriptor.FieldIndex(key);
        // The negative index of an unknown key must be tested first, since the cast to size_t
        // would turn it into a huge subscript. Unknown keys are passed over without an error.
        if (index < 0 || fields[static_cast<std::size_t>(index)].Has(Computed) ||
            fields[static_cast<std::size_t>(index)].Has(NotInJson)) {
            continue;
        }
        const FieldInfo& field = fields[static_cast<std::size_t>(index)];
        // The paths nest: a bad member "key" in the second element of "list" is reported as
        // "list[1].key". MemberPath copies both parts, so the temporary string from makePath() may
        // end with the call.
        descriptor.Set(record, index,
                       AtLazyPath([&] { return MemberPath(makePath(), key); },
                                  [&] { return ReadFieldValue(field, member); }));
    }
    return record;
}

// Compares all fields of the descriptor, including those that WriteRecord leaves out or ReadRecord
// skips. A float field holding NaN makes a record differ even from itself.
template <typename Record>
bool SameRecord(const Record& a, const Record& b)
{
    const auto& descriptor = Record::Descriptor();
    for (std::size_t i = 0; i < descriptor.Fields().size(); ++i) {
        const FieldValue left = descriptor.Get(a, static_cast<int>(i));
        const FieldValue right = descriptor.Get(b, static_cast<int>(i));
        if (left != right)
            return false;
        // Date-times must also keep their kind.
        const auto* leftDate = std::get_if<DateTime>(&left);
        // The get on the right side cannot throw: the values were found equal above, so both hold
        // a DateTime.
        if (leftDate && leftDate->Kind() != std::get<DateTime>(right).Kind())
            return false;
    }
    return true;
}

} // namespace

nlohmann::json Parse(QStringView text)
{
    // The view below points into this array, so it has to be a named local that lives until
    // Json::Parse returns.
    const QByteArray utf8 = text.toUtf8();
    const std::string_view view(utf8.constData(), static_cast<std::size_t>(utf8.size()));
    // Json::Parse refuses deep nesting before it parses.
    return Json::Parse(view);
}

namespace {

// An offset is written in whole minutes, so a local offset with seconds (the local mean times
// before the zones, +00:53:28 in Berlin until 1893) loses them: read back as an instant, such a
// time would move by those seconds on every write and read. A time that carries the local offset
// cut short in this way is the local wall-clock time it shows.
bool IsLocalOffsetCutShort(const DateTime& wall, std::int64_t offsetTicks)
{
    // The offset is that of this device's zone at the given wall-clock time, in seconds, so the
    // answer depends on where the program runs.
    const int local = wall.SpecifyKind(DateTimeKind::Local).ToQDateTime().offsetFromUtc();
    if (local % 60 == 0)
        return false;
    // Integer division drops the seconds towards zero, for offsets on either side of UTC: 3208 s
    // (+00:53:28) become 53 minutes, or 3180 s, which matches a text ending in +00:53.
    const int written = local / 60 * 60;
    return written * TimeSpan::TicksPerSecond == offsetTicks;
}

} // namespace

// ParseDateTime is the counterpart and has to accept what this form yields. The seven fraction
// places match the seven digits it keeps.
QString FormatDateTime(const DateTime& value)
{
    return value.ToString(u"yyyy'-'MM'-'dd'T'HH':'mm':'ss.FFFFFFFK");
}

// Gives none both for a text of another shape and for numbers out of range; it raises nothing for
// these itself, so each caller words its own error.
std::optional<DateTime> ParseDateTime(QStringView text)
{
    // The time may be missing, and so may the seconds, but a fraction needs seconds and a suffix
    // needs a time: "2024-05-01" and "2024-05-01T08:30Z" match, "2024-05-01Z" does not. The static
    // object is built once and reused.
    static const QRegularExpression form(
        uR"(^(\d{4})-(\d{2})-(\d{2})(?:T(\d{2}):(\d{2})(?::(\d{2})(?:\.(\d{1,16}))?)?(Z|[+-]\d{2}:\d{2})?)?$)"_s);
    const auto m = form.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    const int year = Digits(m.capturedView(1));
    const int month = Digits(m.capturedView(2));
    const int day = Digits(m.capturedView(3));
    const int hour = m.capturedView(4).isEmpty() ? 0 : Digits(m.capturedView(4));
    const int minute = m.capturedView(5).isEmpty() ? 0 : Digits(m.capturedView(5));
    const int second = m.capturedView(6).isEmpty() ? 0 : Digits(m.capturedView(6));
    // The month is checked before DaysInMonth is asked about it, and all parts before the DateTime
    // is made from them. Hour 24 and second 60 are refused.
    if (year < 1 || month < 1 || month > 12 || day < 1 || day > DateTime::DaysInMonth(year, month) ||
        hour > 23 || minute > 59 || second > 59) {
        return std::nullopt;
    }
    // Ticks carry seven fraction digits; further digits are dropped.
    std::int64_t fraction = 0;
    const QStringView fractionDigits = m.capturedView(7);
    // Missing places count as zeros, so the number is always in ticks: ".5" gives 5000000, half a
    // second, and ".123456789" gives 1234567.
    for (qsizetype i = 0; i < 7; ++i)
        fraction = fraction * 10 + (i < fractionDigits.size() ? fractionDigits[i].unicode() - u'0' : 0);

    const DateTime wall = DateTime(year, month, day, hour, minute, second).AddTicks(fraction);
    const QStringView suffix = m.capturedView(8);
    // Without a suffix nothing is known about the zone, so the wall-clock time is returned as
    // built, with no conversion.
    if (suffix.isEmpty())
        return wall;
    if (suffix == u"Z")
        return wall.SpecifyKind(DateTimeKind::Utc);
    // The pattern guarantees a sign, two digits, a colon and two digits, so both slices are in
    // range.
    const int offsetHours = Digits(suffix.sliced(1, 2));
    const int offsetMinutes = Digits(suffix.sliced(4, 2));
    if (offsetHours > 14 || offsetMinutes > 59)
        return std::nullopt;
    // The sign applies to hours and minutes together: "-05:30" gives -198000000000 ticks, not
    // minus five hours plus thirty minutes.
    const std::int64_t offset =
        (offsetHours * TimeSpan::TicksPerHour + offsetMinutes * TimeSpan::TicksPerMinute) *
        (suffix[0] == u'-' ? -1 : 1);
    // This must come before the conversion to UTC. With a local offset of +00:53:28,
    // 12:00:00+00:53 would become 11:07:00 UTC and then 12:00:28 local; returning the wall-clock
    // time keeps 12:00:00.
    if (IsLocalOffsetCutShort(wall, offset))
        return wall.SpecifyKind(DateTimeKind::Local);
    // The offset says how far the wall clock is ahead of UTC, so it is subtracted: 12:00+02:00 is
    // 10:00 UTC.
    const std::int64_t utcTicks = wall.Ticks() - offset;
    // The shift can carry a time at the edge of the range beyond it, even though its date and time
    // parts were valid.
    if (utcTicks < 0 || utcTicks > DateTime::MaxTicks)
        return std::nullopt;
    // The instant is kept, but the offset in the text is not: the result shows the time in this
    // device's zone.
    return DateTime::FromTicks(utcTicks, DateTimeKind::Utc).ToLocalTime();
}

void WriteDateTime(JsonWriter& w, const DateTime& value)
{
    // The view refers to a temporary string, which lives until String returns.
    w.String(QStringView(FormatDateTime(value)));
}

void WriteNullableDateTime(JsonWriter& w, const std::optional<DateTime>& value)
{
    if (value)
        WriteDateTime(w, *value);
    else
        w.Null();
}

void WriteTimeSpan(JsonWriter& w, const TimeSpan& value)
{
    w.String(QStringView(value.ToString()));
}

void WriteNullableInt(JsonWriter& w, const std::optional<int>& value)
{
    if (value)
        w.Int(*value);
    else
        w.Null();
}

void WriteNullableFloat(JsonWriter& w, const std::optional<float>& value)
{
    if (!value) {
        w.Null();
        return;
    }
    // JSON has no form for NaN or infinity. In a record the key has already been written when this
    // is raised, so the output begun cannot be used.
    if (!std::isfinite(*value))
        throw ArgumentError(u"A number that is not finite cannot be written as JSON."_s);
    w.Float(*value);
}

void WriteNullableDouble(JsonWriter& w, const std::optional<double>& value)
{
    if (!value) {
        w.Null();
        return;
    }
    if (!std::isfinite(*value))
        throw ArgumentError(u"A number that is not finite cannot be written as JSON."_s);
    w.Double(*value);
}

// An absent list becomes null and an empty one []; ReadIntList keeps the two apart in the same
// way.
void WriteIntList(JsonWriter& w, const std::optional<QList<int>>& value)
{
    if (!value) {
        w.Null();
        return;
    }
    w.BeginArray();
    for (const int number : *value)
        w.Int(number);
    w.EndArray();
}

// Null has two levels here: in place of the array it means no list, inside the array an entry
// without a seat. Writing the empty entries keeps the positions of the others.
void WriteSeatList(JsonWriter& w, const std::optional<QList<std::optional<Seat>>>& value)
{
    if (!value) {
        w.Null();
        return;
    }
    w.BeginArray();
    for (const auto& seat : *value) {
        if (seat)
            WriteRecord(w, *seat);
        else
            w.Null();
    }
    w.EndArray();
}

void WriteRemarkStatus(JsonWriter& w, const std::optional<RemarkStatus>& value)
{
    if (value)
        WriteRecord(w, *value);
    else
        w.Null();
}

int ReadInt(const nlohmann::json& value, std::string_view path)
{
    return AtPath(path, [&] { return Json::ReadInt32(value); });
}

bool ReadBool(const nlohmann::json& value, std::string_view path)
{
    return AtPath(path, [&] { return Json::ReadBoolLiteral(value); });
}

std::optional<QString> ReadString(const nlohmann::json& value, std::string_view path)
{
    return AtPath(path, [&] { return Json::ReadString(value); });
}

DateTime ReadDateTime(const nlohmann::json& value, std::string_view path)
{
    // Two errors are possible: one from the reader when the value is not a text, one below when
    // the text is not a date. Both carry the path, the second also the text.
    const QString text = AtPath(path, [&] { return Json::ReadRequiredString(value); });
    const auto dateTime = ParseDateTime(text);
    if (!dateTime)
        Fail(path, u"'%1' is not a date and time."_s.arg(text));
    return *dateTime;
}

std::optional<DateTime> ReadNullableDateTime(const nlohmann::json& value, std::string_view path)
{
    // Only a JSON null means absent; an empty text goes on to ReadDateTime and is refused there.
    if (value.is_null())
        return std::nullopt;
    return ReadDateTime(value, path);
}

TimeSpan ReadTimeSpan(const nlohmann::json& value, std::string_view path)
{
    const QString text = AtPath(path, [&] { return Json::ReadRequiredString(value); });
    // Uses the same check as the time spans inside records, so both places accept the same texts.
    const auto span = ParseTimeSpan(text);
    if (!span)
        Fail(path, u"'%1' is not a time span."_s.arg(text));
    return *span;
}

std::optional<int> ReadNullableInt(const nlohmann::json& value, std::string_view path)
{
    return AtPath(path, [&] { return Json::ReadNullableInt32(value); });
}

std::optional<float> ReadNullableFloat(const nlohmann::json& value, std::string_view path)
{
    return AtPath(path, [&] { return Json::ReadNullableFloat(value); });
}

std::optional<double> ReadNullableDouble(const nlohmann::json& value, std::string_view path)
{
    return AtPath(path, [&] { return Json::ReadNullableDouble(value); });
}

// One bad element fails the whole list; no shortened list is returned.
std::optional<QList<int>> ReadIntList(const nlohmann::json& value, std::string_view path)
{
    if (value.is_null())
        return std::nullopt;
    if (!value.is_array())
        Fail(path, u"Expected StartArray, got %1."_s.arg(Json::TokenName(value)));
    QList<int> list;
    list.reserve(static_cast<qsizetype>(value.size()));
    for (const auto& element : value) {
        // The element is read before it is appended, so on a failure list.size() is still its
        // index: with two numbers taken, the path ends in "[2]".
        list.append(AtLazyPath([&] { return ElementPath(path, list.size()); },
                               [&] { return Json::ReadInt32(element); }));
    }
    return list;
}

std::optional<QList<std::optional<Seat>>> ReadSeatList(const nlohmann::json& value, std::string_view path)
{
    if (value.is_null())
        return std::nullopt;
    if (!value.is_array())
        Fail(path, u"Expected StartArray, got %1."_s.arg(Json::TokenName(value)));
    QList<std::optional<Seat>> seats;
    seats.reserve(static_cast<qsizetype>(value.size()));
    for (const auto& element : value) {
        // Correct only while each earlier element has added exactly one entry, which is why null
        // elements are appended too instead of being skipped.
        const auto elementPath = [&] { return ElementPath(path, seats.size()); };
        if (element.is_null()) {
            seats.append(std::nullopt);
            continue;
        }
        if (!element.is_object())
            Fail(elementPath(), u"Expected StartObject, got %1."_s.arg(Json::TokenName(element)));
        seats.append(ReadRecord<Seat>(element, elementPath));
    }
    return seats;
}

std::optional<RemarkStatus> ReadRemarkStatus(const nlohmann::json& value, std::string_view path)
{
    if (value.is_null())
        return std::nullopt;
    if (!value.is_object())
        Fail(path, u"Expected StartObject, got %1."_s.arg(Json::TokenName(value)));
    // ReadRecord calls this only on an error, so the string is not built for a good record.
    return ReadRecord<RemarkStatus>(value, [&] { return std::string(path); });
}

// Equal ticks are not enough: 12:00 marked as UTC and 12:00 marked as local are different values.
bool SameValue(const DateTime& a, const DateTime& b)
{
    return a.Ticks() == b.Ticks() && a.Kind() == b.Kind();
}

// Covers the fields named by the descriptor of Seat, so a field added there is compared without a
// change here.
bool SameValue(const Seat& a, const Seat& b)
{
    return SameRecord(a, b);
}

bool SameValue(const RemarkStatus& a, const RemarkStatus& b)
{
    return SameRecord(a, b);
}

} // namespace vellora::EventJson

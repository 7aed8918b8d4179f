#pragma once

#include "contracts/eventmodeltypes.h"

#include "common/datetime.h"
#include "common/jsonwriter.h"
#include "common/timespan.h"

#include <nlohmann/json_fwd.hpp>

#include <QList>
#include <QString>
#include <QStringView>

#include <optional>
#include <string_view>

// The value forms of the change-event JSON. The generated writers and readers of the event types
// call these; a reader names the path of the offending value in its JsonError.
namespace vellora::EventJson {

// Exactly one JSON value, nested at most 64 levels; throws JsonError otherwise.
nlohmann::json Parse(QStringView text);

// "yyyy-MM-ddTHH:mm:ss", the fraction of the second without trailing zeros when it is not zero,
// then "Z" for UTC, the local offset "+hh:mm" for local time, nothing for an unspecified kind.
QString FormatDateTime(const DateTime& value);
// The written form, a date alone or a time without seconds; "Z" gives UTC, an offset the same
// instant as local time, no suffix an unspecified kind. Nothing when the text is no such date-time.
std::optional<DateTime> ParseDateTime(QStringView text);

void WriteDateTime(JsonWriter& w, const DateTime& value);
void WriteNullableDateTime(JsonWriter& w, const std::optional<DateTime>& value);
void WriteTimeSpan(JsonWriter& w, const TimeSpan& value);
void WriteNullableInt(JsonWriter& w, const std::optional<int>& value);
// Both throw ArgumentError for a value that is not finite: it has no JSON form.
void WriteNullableFloat(JsonWriter& w, const std::optional<float>& value);
void WriteNullableDouble(JsonWriter& w, const std::optional<double>& value);
void WriteIntList(JsonWriter& w, const std::optional<QList<int>>& value);
void WriteSeatList(JsonWriter& w, const std::optional<QList<std::optional<Seat>>>& value);
void WriteRemarkStatus(JsonWriter& w, const std::optional<RemarkStatus>& value);

int ReadInt(const nlohmann::json& value, std::string_view path);
bool ReadBool(const nlohmann::json& value, std::string_view path);
std::optional<QString> ReadString(const nlohmann::json& value, std::string_view path);
DateTime ReadDateTime(const nlohmann::json& value, std::string_view path);
std::optional<DateTime> ReadNullableDateTime(const nlohmann::json& value, std::string_view path);
TimeSpan ReadTimeSpan(const nlohmann::json& value, std::string_view path);
std::optional<int> ReadNullableInt(const nlohmann::json& value, std::string_view path);
std::optional<float> ReadNullableFloat(const nlohmann::json& value, std::string_view path);
std::optional<double> ReadNullableDouble(const nlohmann::json& value, std::string_view path);
std::optional<QList<int>> ReadIntList(const nlohmann::json& value, std::string_view path);
std::optional<QList<std::optional<Seat>>> ReadSeatList(const nlohmann::json& value, std::string_view path);
std::optional<RemarkStatus> ReadRemarkStatus(const nlohmann::json& value, std::string_view path);

// Value equality as a round trip must keep it: date-times by ticks and kind, floating-point
// numbers by value, records field by field.
bool SameValue(const DateTime& a, const DateTime& b);
bool SameValue(const Seat& a, const Seat& b);
bool SameValue(const RemarkStatus& a, const RemarkStatus& b);
template <typename T>
bool SameValue(const T& a, const T& b);
template <typename T>
bool SameValue(const std::optional<T>& a, const std::optional<T>& b);
template <typename T>
bool SameValue(const QList<T>& a, const QList<T>& b);

template <typename T>
bool SameValue(const T& a, const T& b)
{
    return a == b;
}

template <typename T>
bool SameValue(const std::optional<T>& a, const std::optional<T>& b)
{
    if (a.has_value() != b.has_value())
        return false;
    return !a || SameValue(*a, *b);
}

template <typename T>
bool SameValue(const QList<T>& a, const QList<T>& b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (!SameValue(a[i], b[i]))
            return false;
    }
    return true;
}

} // namespace vellora::EventJson

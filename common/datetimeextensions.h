#pragma once

#include "datetime.h"

#include <QString>
#include <QTime>

#include <optional>

namespace vellora::DateTimeExtensions {

// All results keep the kind of the given date-time. "Current culture" is the default QLocale.

// The day (00:00) of the last `firstDay` on or before the given day.
DateTime StartOfWeek(const DateTime& dt, DayOfWeek firstDay);
// The day (00:00) of the first `lastDay` on or after the given day.
DateTime EndOfWeek(const DateTime& dt, DayOfWeek lastDay);
DateTime StartOfMonth(const DateTime& dt);
// The given weekday (00:00) within the Monday-to-Sunday week of the given day.
DateTime EquivalentWeekDay(const DateTime& dt, DayOfWeek day);

QString DayOfWeekToString(DayOfWeek day, bool abbreviated);
QString DayOfWeekToString(const DateTime& dt, bool abbreviated);
// "4. March" (the abbreviated month name when asked).
QString ToDayString(const DateTime& dt, bool abbreviated);
// "4. March 2012".
QString ToDayStringLong(const DateTime& dt, bool abbreviated);
// The current culture's month name; German abbreviations are the short forms without a full stop.
QString MonthName(int month, bool abbreviated);
// A time of day as the whole program shows it, in both languages: "08:05", "14:30" (24 hours, no
// seconds), so that the week's axis, the pickers and the texts of lessons agree.
QString ToTimeString(const QTime& time);

// Weeks start on Monday and week 1 is the week that holds 1 January (1 Jan 2016 is week 1).
int WeekOfYear(const DateTime& dt);
// ISO 8601 (1 Jan 2016 is week 53 of 2015).
int GetIso8601WeekOfYear(const DateTime& dt);

// Moves by that many Monday-to-Friday days (negative moves back); holidays do not count.
DateTime AddWorkDays(const DateTime& dt, int workDays);
bool IsWeekEnd(const DateTime& dt);

// "yyyy-MM-dd HH:mm:ss.fff" with ASCII digits, no zone and no conversion: the date text of records.
QString ToSqliteDateTime(const DateTime& dt);
QString ToSqliteDateTime(const std::optional<DateTime>& dt);

} // namespace vellora::DateTimeExtensions

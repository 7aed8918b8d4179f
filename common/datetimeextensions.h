#pragma once

#include "datetime.h"

#include <QDate>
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
// The culture's short date with the whole year, as a date is typed: "24.12.2026", "12/24/2026";
// "" for an invalid date.
QString ToShortDateString(const QDate& date);
// A date as a teacher types it in the current culture: the short date of ToShortDateString with
// any of . / - or spaces between its numbers and a year of two or four digits ("24.12.26",
// "24.12.2026", "12/24/2026"), the ISO form ("2026-12-24"), or day, month name and year in any
// order with an optional weekday, as the program shows dates ("Thu, 24. Dec 2026", "24 December
// 2026", "Dec 24, 2026"). Two-digit years 00-49 are 2000-2049, 50-99 are 1950-1999. Nothing for a
// text that is no date or names a day that does not exist (31.02.).
std::optional<QDate> ParseDate(const QString& text);
// A time of day as it is typed, on the 24-hour clock the program shows: hours and minutes with
// : . h or a space between them ("8:15", "14.30"), or digits alone ("8" is 08:00, "815" and
// "0815" are 08:15). Nothing for a text that is no time or past 23:59.
std::optional<QTime> ParseTime(const QString& text);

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

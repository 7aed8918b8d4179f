#pragma once

#include "datetime.h"

#include <QDate>
#include <QLocale>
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

// The dates the program shows, one form per kind of place in each of its two languages; every
// page and message takes its dates from here, so that a lesson's day reads alike on the agenda,
// in its menu and on the student's page. English forms are English ("Mar 4", "March 4, 2012"),
// German forms German ("4. Mär", "4. März 2012"); any other locale gets the English forms.
QString DayOfWeekToString(DayOfWeek day, bool abbreviated);
QString DayOfWeekToString(const DateTime& dt, bool abbreviated);
// The day and month: "March 4", "4. März" (the abbreviated month when asked: "Mar 4", "4. Mär").
QString ToDayString(const DateTime& dt, bool abbreviated);
// The day, month and year: "March 4, 2012", "4. März 2012".
QString ToDayStringLong(const DateTime& dt, bool abbreviated);
// A day with its weekday, as lessons, appointments and agenda days are named: "Sun, Mar 4",
// "So, 4. Mär"; unabbreviated "Sunday, March 4", "Sonntag, 4. März".
QString ToWeekdayDayString(const DateTime& dt, bool abbreviated);
// The same with the year, where a day may lie in another year: "Sun, Mar 4, 2012", "So, 4. Mär 2012".
QString ToWeekdayDayStringLong(const DateTime& dt, bool abbreviated);
// The date in digits with the whole year, for lists, birthdays and points in time: "3/4/2012",
// "04.03.2012".
QString ToNumericDate(const DateTime& dt);
QString ToNumericDate(const QDate& date);
// The same in a given locale, for work off the GUI thread that was handed the program's locale.
QString ToNumericDate(const QDate& date, const QLocale& locale);
// The current culture's month name; German abbreviations are the short forms without a full stop.
QString MonthName(int month, bool abbreviated);
// A time of day as the whole program shows it, in both languages: "08:05", "14:30" (24 hours, no
// seconds), so that the week's axis, the pickers and the texts of lessons agree.
QString ToTimeString(const QTime& time);
// A date as a teacher types it in the current culture: the short date of ToNumericDate with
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

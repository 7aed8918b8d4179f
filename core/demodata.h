#pragma once

#include "common/datetime.h"

namespace vellora {

class DbConnection;
class AppointmentRule;

// The demo school's rows carry dates of a past term; a new database moves them into the current week.
namespace DemoData {

// The week of the year, weeks starting on Monday, week 1 the one that holds 1 January.
int WeekOfYear(const DateTime& date);

// The date with the same place in the week-of-year grid, moved into now's year and week; a
// Saturday or Sunday moves on by two days. The time of day is kept.
DateTime GetMatchingDateForCurrentWeek(const DateTime& now, const DateTime& date);

// Gives the rule its new days and its appointments one after the other from first on, every
// week, or every two weeks for a rule of frequency 5.
void RescheduleWeeklyDemoAppointments(DbConnection& connection, AppointmentRule rule, const DateTime& first,
                                      const DateTime& last);

// Moves the lessons of every current course, the grades tied to them and the due dates of the
// checklists into the week of now. With no demo rows it changes nothing.
void MoveToCurrentWeek(DbConnection& connection, const DateTime& now);

} // namespace DemoData

} // namespace vellora

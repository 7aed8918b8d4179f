#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace vellora {

class DbConnection;

// The two schema steps SQL cannot express. Both run on the script connection inside the script
// transaction; the old rows are read before the script rebuilds their tables.
namespace SchemaMigrations {

// A row of AppointmentRule as data model 15 and older stored it.
struct LegacyRule
{
    int id = 0;
    std::optional<int> courseFK;
    QString room;
    QString startsAt;
    QString endsAt;
    QString repetitiontypeFK;
    bool cancelsLessons = false;
    bool isDouble = false;
};

// A row of Appointment as data model 15 and older stored it.
struct LegacyAppointment
{
    int id = 0;
    int appointmentruleFK = 0;
    QString cancellation;
    QString room;
    QString startsAt;
    QString endsAt;
    QString preparations;
    std::optional<bool> isDouble;
    QString oneNotePage;
};

struct LegacyAppointments
{
    QList<LegacyRule> rules;
    QList<LegacyAppointment> appointments;
};

// A row of GradingRecord before data model 18.
struct LegacyGrade
{
    int id = 0;
    int coursemembershipFK = 0;
    std::optional<int> attendanceFK;
    // The row's date, where its table already has the column (a block run again over migrated rows).
    QString date;
};
using LegacyGrades = QList<LegacyGrade>;

// Reads the rules and appointments of the old shape; false when the tables already have the new shape.
bool ReadLegacyAppointments(DbConnection& connection, LegacyAppointments& into);
LegacyGrades ReadLegacyGrades(DbConnection& connection);

// Fills days, times, frequency and the derived flags of every migrated rule and appointment.
void MigrateAppointmentsFrom15To16(DbConnection& connection, const LegacyAppointments& old);
// Fills the date and the student of every migrated grading record. The date is the one the row
// already held, else the day of the grade's lesson; a grade without either keeps the day of the
// migration, as nothing older tells when it was given.
void MigrateGradesFrom17To18(DbConnection& connection, const LegacyGrades& old);

// Repetition value of an old repetition name (AppointmentRuleRepetitionEnum), 0 when unknown.
int RepetitionValue(const QString& repetitionType);

} // namespace SchemaMigrations

} // namespace vellora

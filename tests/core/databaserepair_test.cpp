/*
 * Damages a small database with plain SQL and checks what the repair reports, what it changes and
 * what it leaves alone. A test adds its lesson rows to the fixture's data, breaks something, runs
 * the repair and reads the rows back from the database. The report is compared word for word,
 * including the counts and the order of its lines, so a change to either shows up here. The tests
 * also cover time columns in two stored forms, values carried over when duplicates are merged, and
 * closing the store while a repair runs.
 */
#include "syncfilefixture.h"

namespace vellora {
namespace {

// The helpers write past the memory tables with fixed ids, so the later SQL can name the rows:
// appointment and rule 1, grading root 10, exam 11. AddLesson has to run once, before
// AddAttendances, whose rows refer to appointment 1.
class DatabaseRepair : public SyncFiles
{
protected:
    void AddLesson()
    {
        DbConnection& c = *m_data->Connection();
        c.Execute(u"INSERT INTO AppointmentRule (id, courseFK, firstDay, lastDay, startTime, endTime) VALUES "
                  "(1, 1, '2024-03-15T00:00:00.000', '2024-03-15T00:00:00.000', '08:00:00', '09:00:00')"_s);
        c.Execute(
            u"INSERT INTO Appointment (id, appointmentruleFK, courseFK, firstDay, lastDay, startTime, "
            u"endTime) "
            "VALUES (1, 1, 1, '2024-03-15T00:00:00.000', '2024-03-15T00:00:00.000', '08:00:00', '09:00:00')"_s);
        c.Execute(
            u"INSERT INTO GradingCriteria (id, courseFK, gradingsystemFK, title, weight, isCategory) VALUES "
            "(10, 1, 'de_eins_bis_sechs', 'Final score', 1, 1), "
            "(11, 1, 'de_eins_bis_sechs', 'Exam nobody wrote yet', 1, 0)"_s);
        c.Execute(u"UPDATE GradingCriteria SET gradingcriteriaFK = 10 WHERE id = 11"_s);
    }
    // All rows share one appointment and one membership, which makes them duplicates of each
    // other. They differ in the minutes: 0, 5, 10 and so on, so the surviving row can be
    // recognised.
    void AddAttendances(int count)
    {
        for (int i = 0; i < count; ++i) {
            m_data->Connection()->Execute(u"INSERT INTO Attendance (appointmentFK, coursemembershipFK, "
                                          u"attendancestatusFK, minutesLate) "
                                          "VALUES (1, 1, 'present', ?)"_s,
                                          {i * 5});
        }
    }
    // The rows were added by SQL, so memory is loaded again before the repair starts.
    QString Repair()
    {
        Await(m_data->LoadInMemory());
        return Await(m_data->FixDatabase());
    }
};

// The sound data is checked first, so the later report can only come from the deleted tree. The
// last run shows that a repaired database gives nothing more to fix.
TEST_F(DatabaseRepair, ReportsWhatItFixedAndThenNothing)
{
    AddLesson();
    EXPECT_EQ(Repair(), u"No errors found"_s);
    m_data->Connection()->Execute(u"DELETE FROM GradingCriteria"_s);
    EXPECT_EQ(Repair(), u"Added 1 missing grading trees\n"_s);
    EXPECT_EQ(Column(*m_data->Connection(), u"SELECT title || '/' || gradingsystemFK FROM GradingCriteria"_s),
              QStringList{u"Final score/de_eins_bis_sechs"_s});
    EXPECT_EQ(Repair(), u"No errors found"_s);
}

TEST_F(DatabaseRepair, DuplicateAttendancesEndInOneAndGradedOnesStay)
{
    AddLesson();
    AddAttendances(3);
    // Three rows with 0, 5 and 10 minutes become one. The row with the highest id stays with its
    // own 10 minutes, and the two others count both as pruned and as merged.
    EXPECT_EQ(Repair(), u"Pruned 2 redundant attendances\nMerged 2 attendances\n"_s);
    EXPECT_EQ(Column(*m_data->Connection(), u"SELECT id || ':' || minutesLate FROM Attendance"_s),
              QStringList{u"3:10"_s});

    // Both duplicates referred to by grades: both stay, and the repair ends.
    AddAttendances(1);
    // The new attendance gets id 4 beside the remaining 3, and each is named by a grade. Removing
    // either would leave a grade pointing nowhere. The two grades are not treated as duplicates
    // either, although they share exam and membership.
    m_data->Connection()->Execute(
        u"INSERT INTO GradingRecord (gradingcriteriaFK, coursemembershipFK, attendanceFK, grade, date, "
        u"studentFk) "
        "VALUES (11, 1, 3, 2, '2024-03-15T00:00:00.000', 1), (11, 1, 4, 3, '2024-03-15T00:00:00.000', 1)"_s);
    EXPECT_EQ(Repair(), u"No errors found"_s);
    EXPECT_EQ(Column(*m_data->Connection(), u"SELECT count(*) FROM Attendance"_s), QStringList{u"2"_s});
}

TEST_F(DatabaseRepair, FixesNamesAndTimesButKeepsGradedItemsWithoutGrades)
{
    AddLesson();
    DbConnection& c = *m_data->Connection();
    c.Execute(u"UPDATE Student SET firstName = '', lastName = '' WHERE id = 2"_s);
    // The digits are ticks of 100 nanoseconds: 8 hours are 28,800 seconds, times 10,000,000 gives
    // 288000000000, and 9 hours give 324000000000. Both columns of this row are wrong, yet the
    // report counts it as one appointment.
    c.Execute(u"UPDATE Appointment SET startTime = '288000000000', endTime = '324000000000'"_s);
    c.Execute(u"UPDATE AppointmentRule SET startTime = '08:00:00', endTime = '324000000000'"_s);
    // The rule's end alone holds ticks: it is rewritten too, or the rule would never load plainly.
    EXPECT_EQ(Repair(), u"Fixed 1 empty first names and 1 empty last names.\nFix 1 appointment rules with "
                        u"wrong format\nFix 1 appointments with wrong format\n"_s);
    EXPECT_EQ(Column(c, u"SELECT firstName || '|' || lastName || '|' || picture FROM Student WHERE id = 2"_s),
              QStringList{u"The first name is required...|The last name is required...|AAAA"_s});
    EXPECT_EQ(Column(c, u"SELECT startTime || '-' || endTime FROM Appointment"_s),
              QStringList{u"08:00:00-09:00:00"_s});
    // The exam has no grade yet, which is no reason for the repair to remove it.
    EXPECT_EQ(Column(c, u"SELECT count(*) FROM GradingCriteria WHERE id = 11"_s), QStringList{u"1"_s});
}

TEST_F(DatabaseRepair, TimesStoredAsTicksStillLoadAndAreRewritten)
{
    AddLesson();
    DbConnection& c = *m_data->Connection();
    // Mixed forms: ticks in one row or one column, time text in the others.
    c.Execute(u"UPDATE Appointment SET startTime = '288000000000', endTime = '324000000000'"_s);
    c.Execute(u"UPDATE AppointmentRule SET startTime = '08:00:00', endTime = '324000000000'"_s);
    c.Execute(
        u"INSERT INTO Appointment (id, appointmentruleFK, courseFK, firstDay, lastDay, startTime, endTime) "
        "VALUES (2, 1, 1, '2024-03-22T00:00:00.000', '2024-03-22T00:00:00.000', '10:00:00', '11:00:00')"_s);
    Await(m_data->LoadInMemory());
    // Works for appointments and rules alike, as both have a start and an end time, and turns each
    // row into text for comparing.
    const auto times = [](const auto& rows) {
        QStringList texts;
        for (const auto& row : rows) {
            texts << row.startTime.ToString() + u'-' + row.endTime.ToString();
        }
        return texts;
    };
    const QStringList appointments{u"08:00:00-09:00:00"_s, u"10:00:00-11:00:00"_s};
    EXPECT_EQ(times(*m_data->Tables().appointments.Get()), appointments);
    EXPECT_EQ(times(*m_data->Tables().appointmentRules.Get()), QStringList{u"08:00:00-09:00:00"_s});
    // The sync writer reads the database itself, with the same fallback.
    EXPECT_EQ(times(m_data->GetAppointmentsFromDb()), appointments);
    EXPECT_EQ(times(m_data->GetAppointmentRulesFromDb()), QStringList{u"08:00:00-09:00:00"_s});

    // Loading converted the ticks in memory only, so the repair still finds them in the database.
    // It reports one appointment, not two, because the second row already held time text.
    EXPECT_EQ(Await(m_data->FixDatabase()),
              u"Fix 1 appointment rules with wrong format\nFix 1 appointments with wrong format\n"_s);
    EXPECT_EQ(Column(c, u"SELECT startTime || '-' || endTime FROM Appointment ORDER BY id"_s), appointments);
    EXPECT_EQ(Column(c, u"SELECT startTime || '-' || endTime FROM AppointmentRule"_s),
              QStringList{u"08:00:00-09:00:00"_s});

    // A time that is neither form stops the repair with an error.
    c.Execute(u"UPDATE Appointment SET endTime = 'soon' WHERE id = 2"_s);
    // The repair must not guess a time, so unreadable text ends it with an exception instead of a
    // report.
    EXPECT_THROW(Await(m_data->FixDatabase()), FormatError);
}

// The duplicate with the higher id is kept, and what the other row holds is added to it. Nothing
// that was typed in may get lost on the way.
TEST_F(DatabaseRepair, MergingDuplicatesKeepsEveryValueTheTeacherEntered)
{
    AddLesson();
    DbConnection& c = *m_data->Connection();
    c.Execute(u"INSERT INTO Attendance (id, appointmentFK, coursemembershipFK, attendancestatusFK, remark) "
              "VALUES (1, 1, 1, 'present', 'forgot the book'), (2, 1, 1, 'late', 'talked')"_s);
    c.Execute(u"INSERT INTO RemarkStatus (id, title) VALUES (1, 'Homework'), (2, 'Star')"_s);
    // The duplicate carries a remark link the kept row lacks, and one it has already.
    c.Execute(u"INSERT INTO AttendanceRemark (attendanceFK, remarkStatusFK) VALUES (1, 1), (1, 2), (2, 2)"_s);
    // Duplicate grades: one with points and a remark, one with a grade and another remark.
    c.Execute(u"INSERT INTO GradingRecord (id, gradingcriteriaFK, coursemembershipFK, grade, points, remark, "
              "date, studentFk) VALUES (1, 11, 1, NULL, 17, 'good start', '2024-03-15T00:00:00.000', 1), "
              "(2, 11, 1, 2, NULL, 'well done', '2024-03-15T00:00:00.000', 1)"_s);
    EXPECT_EQ(Repair(), u"Pruned 1 redundant attendances\nMerged 1 attendances\nPruned 1 redundant grades\n"
                        u"Merged 1 grades\n"_s);
    // Status and first remark line come from the kept row 2; the remark of row 1 follows on a line
    // of its own.
    EXPECT_EQ(Column(c, u"SELECT id || '|' || attendancestatusFK || '|' || remark FROM Attendance"_s),
              QStringList{u"2|late|talked\nforgot the book"_s});
    // Link 1 moves over to the kept attendance. Link 2 exists on both rows and must appear once in
    // the result.
    EXPECT_EQ(Column(c, u"SELECT attendanceFK || ':' || remarkStatusFK FROM AttendanceRemark ORDER BY "
                        u"remarkStatusFK"_s),
              (QStringList{u"2:1"_s, u"2:2"_s}));
    // Row 2 keeps its grade 2 and takes the 17 points from row 1, because its own points were
    // empty.
    EXPECT_EQ(Column(c, u"SELECT id || '|' || grade || '|' || points || '|' || remark FROM GradingRecord"_s),
              QStringList{u"2|2|17|well done\ngood start"_s});
}

// A row holds one grade and one points value: when two duplicates hold different ones, the kept
// row's stay and the other's are written into its remark, so the teacher still reads them.
TEST_F(DatabaseRepair, MergingDuplicateGradesThatDisagreeKeepsTheOtherValuesInTheRemark)
{
    AddLesson();
    DbConnection& c = *m_data->Connection();
    // Rows 1 and 2 disagree in grade and points. Rows 3 and 4 are equal, so one of them is dropped
    // with nothing to carry over. That is why the report says two pruned but one merged.
    c.Execute(u"INSERT INTO GradingRecord (id, gradingcriteriaFK, coursemembershipFK, grade, points, remark, "
              "date, studentFk) VALUES (1, 11, 1, 4, 17.5, NULL, '2024-03-15T00:00:00.000', 1), "
              "(2, 11, 1, 3, 12, 'well done', '2024-03-15T00:00:00.000', 1), "
              "(3, 10, 1, 1, 9, NULL, '2024-03-15T00:00:00.000', 1), "
              "(4, 10, 1, 1, 9, NULL, '2024-03-15T00:00:00.000', 1)"_s);
    EXPECT_EQ(Repair(), u"Pruned 2 redundant grades\nMerged 1 grades\n"_s);
    // The grade stored as 4 appears in the remark as "grade 2", so the number in the column is not
    // the text the teacher reads. ifnull is needed because joining text with NULL gives NULL in
    // SQL, which would hide the whole row.
    EXPECT_EQ(
        Column(c, u"SELECT id || '|' || grade || '|' || points || '|' || ifnull(remark, '-') FROM "
                  u"GradingRecord ORDER BY id"_s),
        (QStringList{u"2|3|12|well done\nAlso entered: grade 2\nAlso entered: 17.5 points"_s, u"4|1|9|-"_s}));
}

// The repair's worker uses the synchronous connection while the caller's event loop runs; a
// backup that closes the connections meanwhile waits until the repair has ended.
TEST_F(DatabaseRepair, ClosingTheStoreWaitsForTheRepair)
{
    AddLesson();
    // Many duplicates give the repair enough work to be still running when the close is requested.
    AddAttendances(150);
    Await(m_data->LoadInMemory());
    QStringList ends;
    // Both tasks are started before either is awaited, so that they overlap. The list of names
    // shows the order in which they ended.
    QCoro::Task<void> repair = Finish(m_data->FixDatabase(), ends, u"repair"_s);
    QCoro::Task<void> closing = Finish(m_data->CloseConnection(), ends, u"close"_s);
    Await(std::move(repair));
    Await(std::move(closing));
    EXPECT_EQ(ends, (QStringList{u"repair"_s, u"close"_s}));
    // The connection was closed, so it has to be opened again and fetched anew before reading. One
    // row left of 150 shows that the repair was finished and not cut off.
    Await(m_data->OpenConnection());
    EXPECT_EQ(Column(*m_data->Connection(), u"SELECT count(*) FROM Attendance"_s), QStringList{u"1"_s});
}

} // namespace
} // namespace vellora

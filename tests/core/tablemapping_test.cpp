/*
 * Checks the mapping between model objects and SQLite rows from both sides. Some tests write
 * through TableMapping and read the raw column text with SQL, others insert raw rows and read them
 * back as objects. This shows the stored form itself, which a plain round trip would not, since a
 * matching error in writing and reading would cancel out. The last test covers the transactions
 * that group such writes.
 */
#include "core/tablemapping.h"
#include "models/appointment.h"
#include "models/attendance.h"
#include "models/course.h"
#include "models/student.h"
#include "storefixtures.h"
#include "storetestsupport.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace vellora;
using vellora::test::Column;

namespace {

class TableMappingTest : public test::SchemaDatabaseTest
{};

TEST_F(TableMappingTest, InsertsReadsUpdatesAndDeletesByPrimaryKey)
{
    DbConnection& c = *connection;
    Course course;
    // Quotes of both kinds and a whole statement: pasted into the SQL text, this title would break
    // the insert. The comparison after Get shows that it comes back unchanged.
    course.title = u"O'Brien\"; DROP TABLE Course; --"_s;
    course.courseColor = u"#ff99cc00"_s;
    course.demoData = true;
    EXPECT_EQ(TableMapping::Insert(c, course), 1);
    EXPECT_EQ(course.id, 1);
    Course second = course;
    // Insert wrote key 1 into the object, and the copy took it over. With 0 the row gets a new
    // key, here 2.
    second.id = 0;
    TableMapping::Insert(c, second);
    EXPECT_EQ(second.id, 2);

    EXPECT_EQ(TableMapping::Get<Course>(c, 1), course);
    course.isHidden = true;
    course.courseId = std::nullopt;
    EXPECT_EQ(TableMapping::Update(c, course), 1);
    EXPECT_EQ(TableMapping::Table<Course>(c), (QList<Course>{course, second}));
    // Both flags are stored as 1 and the empty courseId as NULL, which gives "1", "1" and "null"
    // joined.
    EXPECT_EQ(
        Column(c, u"SELECT demoData || isHidden || ifnull(courseId, 'null') FROM Course WHERE id = 1"_s),
        QStringList{u"11null"_s});

    EXPECT_EQ(TableMapping::Delete(c, course), 1);
    // The result is the number of rows changed, so deleting a missing row gives 0 and is no error.
    EXPECT_EQ(TableMapping::Delete(c, course), 0);
    EXPECT_FALSE(TableMapping::Get<Course>(c, 1).has_value());

    second.title = u"Replaced"_s;
    // Key 2 is still in the table, so the row is replaced and the table keeps a single course.
    EXPECT_EQ(TableMapping::InsertOrReplace(c, second), 1);
    EXPECT_EQ(TableMapping::Table<Course>(c), QList<Course>{second});
}

TEST_F(TableMappingTest, StoresDatesTimesAndFlagsInTheirTextForms)
{
    DbConnection& c = *connection;
    // The parent row that appointmentruleFK refers to. Its letters are no valid dates or times,
    // which does no harm because the rule itself is not read here.
    c.Execute(
        u"INSERT INTO AppointmentRule (id, firstDay, lastDay, startTime, endTime) VALUES (1, 'a', 'b', 'c', 'd')"_s);
    Appointment appointment;
    appointment.appointmentruleFK = 1;
    appointment.firstDay = DateTime(2026, 3, 29, 0, 0, 0);
    appointment.lastDay = DateTime(2026, 3, 29, 23, 59, 59, 250);
    // 8 * 60 + 15 is 495 minutes, stored as 08:15:00 with leading zeros.
    appointment.startTime = TimeSpan::FromMinutes(8 * 60 + 15);
    appointment.endTime = TimeSpan::FromMinutes(9 * 60 + 45);
    appointment.isDouble = false;
    TableMapping::Insert(c, appointment);
    // cancelsLessons was not set and is NULL. Without ifnull the whole joined text would be NULL,
    // because || with a NULL operand gives NULL.
    EXPECT_EQ(
        Column(c,
               u"SELECT firstDay || '|' || lastDay || '|' || startTime || '|' || endTime || '|' || isDouble "
               "|| '|' || ifnull(cancelsLessons, 'null') FROM Appointment"_s),
        QStringList{u"2026-03-29T00:00:00.000|2026-03-29T23:59:59.250|08:15:00|09:45:00|0|null"_s});
    EXPECT_EQ(TableMapping::Get<Appointment>(c, appointment.id), appointment);
}

TEST_F(TableMappingTest, ReadsTheLooseFormsOlderRowsHold)
{
    DbConnection& c = *connection;
    c.Execute(
        u"INSERT INTO AppointmentRule (id, firstDay, lastDay, startTime, endTime) VALUES (1, 'a', 'b', 'c', 'd')"_s);
    struct Case
    {
        const char* firstDay;
        const char* startTime;
        DateTime day;
        TimeSpan time;
    };
    const Case cases[] = {
        {"2014-02-03 08:00:00", "8:0:0", DateTime(2014, 2, 3, 8, 0, 0), TimeSpan::FromHours(8)},
        {"2014-02-03T08:00:00", "08:00:00", DateTime(2014, 2, 3, 8, 0, 0), TimeSpan::FromHours(8)},
        {"0:0:0", "0:0:0", DateTime::Today().SpecifyKind(DateTimeKind::Unspecified), TimeSpan()},
    };
    for (const Case& test : cases) {
        // Each row uses key 1 again, which would clash with the appointment of the previous one.
        c.Execute(u"DELETE FROM Appointment"_s);
        c.Execute(
            u"INSERT INTO Appointment (id, appointmentruleFK, firstDay, startTime) VALUES (1, 1, ?, ?)"_s,
            {QString::fromUtf8(test.firstDay), QString::fromUtf8(test.startTime)});
        const auto read = TableMapping::Get<Appointment>(c, 1);
        ASSERT_TRUE(read.has_value());
        EXPECT_EQ(read->firstDay, test.day) << test.firstDay;
        EXPECT_EQ(read->startTime, test.time) << test.startTime;
    }
    // The doubled quote is SQL's escape, so the stored text is 8 o'clock, which is no time in any
    // accepted form.
    c.Execute(u"UPDATE Appointment SET startTime = '8 o''clock'"_s);
    try {
        TableMapping::Table<Appointment>(c);
        ADD_FAILURE() << "no error";
    } catch (const FormatError& e) {
        // The full reload repairs mixed time formats when the error names TimeSpan.
        EXPECT_TRUE(e.Message().contains(u"TimeSpan"_s));
    }
}

TEST_F(TableMappingTest, OlderShapesAndMissingColumnsKeepTheirDefaults)
{
    DbConnection& c = *connection;
    c.Execute(
        u"INSERT INTO Student (id, firstName, lastName, remark, gender) VALUES (4, 'Ada', 'Lovelace', 'x', 2)"_s);
    const auto old = TableMapping::Get<StudentUntilDataModel6>(c, 4);
    ASSERT_TRUE(old.has_value());
    EXPECT_EQ(old->firstName, u"Ada"_s);
    // The row holds gender 2 but the query leaves that column out. The 0 below is therefore the
    // default of the object and not a stored value.
    const QList<Student> withoutGender =
        TableMapping::Query<Student>(c, u"SELECT id, firstName, lastName, remark FROM Student"_s);
    ASSERT_EQ(withoutGender.size(), 1);
    EXPECT_EQ(withoutGender.first().gender, 0);
    EXPECT_EQ(withoutGender.first().remark, u"x"_s);
    EXPECT_FALSE(withoutGender.first().picture.has_value());

    // A field that is no column never reaches the table.
    c.Execute(u"INSERT INTO Course (id, title) VALUES (1, 'Math')"_s);
    // Joins course 1 and student 4 from above; the attendance below refers to this row and to the
    // appointment.
    c.Execute(u"INSERT INTO CourseMembership (id, courseFK, studentFK) VALUES (1, 1, 4)"_s);
    c.Execute(
        u"INSERT INTO AppointmentRule (id, firstDay, lastDay, startTime, endTime) VALUES (1, 'a', 'b', 'c', 'd')"_s);
    c.Execute(u"INSERT INTO Appointment (id, appointmentruleFK) VALUES (1, 1)"_s);
    Attendance attendance;
    attendance.appointmentFK = 1;
    attendance.coursemembershipFK = 1;
    attendance.attendancestatusFK = u"late"_s;
    // Set against the default, so reading false back shows that the value was not stored.
    attendance.IsNew = true;
    TableMapping::Insert(c, attendance);
    const auto read = TableMapping::Get<Attendance>(c, attendance.id);
    ASSERT_TRUE(read.has_value());
    EXPECT_FALSE(read->IsNew);
    EXPECT_EQ(read->attendancestatusFK, u"late"_s);
}

TEST_F(TableMappingTest, ATransactionIsAllOrNothing)
{
    DbConnection& c = *connection;
    EXPECT_THROW(c.RunInTransaction([](DbConnection& t) {
        Course course;
        course.title = u"Math"_s;
        course.courseColor = u"#000000"_s;
        TableMapping::Insert(t, course);
        // The inner transaction ends without error at depth 2, yet this makes nothing permanent:
        // the later failure of the outer one also takes back the Math course.
        t.RunInTransaction([](DbConnection& inner) { EXPECT_EQ(inner.TransactionDepth(), 2); });
        Course broken; // no title: NOT NULL fails
        TableMapping::Insert(t, broken);
    }),
                 DatabaseError);
    // The depth must return to 0 after the exception too, or the next transaction would count as
    // nested.
    EXPECT_EQ(c.TransactionDepth(), 0);
    EXPECT_TRUE(TableMapping::Table<Course>(c).isEmpty());
}

} // namespace

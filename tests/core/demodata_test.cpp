/*
 * Checks the demo school that a new database is filled with: how its dates are moved into the
 * current week, which rows it holds, when it is left out and how it is removed. The fixture fixes
 * the clock and starts a real data service on a temporary folder, so the database is created
 * during the start. Settings must therefore be in place before the start. Most results are read by
 * SQL, and some are compared with the in-memory tables too.
 */
#include "core/dataservice.h"
#include "core/demodata.h"
#include "core/eventcreatorservice.h"

#include "contracts/v1.h"
#include "fakesettings.h"
#include "storetestsupport.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace vellora;
using vellora::test::Column;

namespace {

// The day and month are taken over into the current year, and the weekday they have there is then
// looked up in the current week. For example, 5 February 2014 becomes 5 February 2026, a Thursday,
// and in week 20 that is 14 May.
TEST(DemoDataDates, MatchTheSamePlaceInTheCurrentWeek)
{
    struct Case
    {
        DateTime now;
        DateTime date;
        DateTime expected;
    };
    const DateTime may13(2026, 5, 13, 10, 0, 0); // a Wednesday in week 20
    const Case cases[] = {
        // Monday of week 6 in 2014: the same day of 2026 is a Tuesday, moved to week 20.
        {may13, DateTime(2014, 2, 3), DateTime(2026, 5, 12)},
        {may13, DateTime(2014, 2, 5), DateTime(2026, 5, 14)},
        // Friday 1 January 2016 (week 1), time kept.
        {may13, DateTime(2016, 1, 1, 9, 0, 0), DateTime(2026, 5, 14, 9, 0, 0)},
        // A date landing on a weekend moves on by two days: Saturday 16 May becomes Monday 18 May.
        {may13, DateTime(2015, 2, 7), DateTime(2026, 5, 18)},
        // 29 February becomes 28 February in a common year (a Saturday), a week on, then Monday.
        {DateTime(2026, 3, 4), DateTime(2024, 2, 29), DateTime(2026, 3, 9)},
    };
    for (const Case& c : cases) {
        // Compared as text down to the minute, which gives readable failures; seconds are not
        // checked.
        EXPECT_EQ(DemoData::GetMatchingDateForCurrentWeek(c.now, c.date).ToString(u"yyyy-MM-dd HH:mm"),
                  c.expected.ToString(u"yyyy-MM-dd HH:mm"))
            << c.date.ToString(u"yyyy-MM-dd").toStdString();
    }
}

class DemoDataTest : public ::testing::Test
{
protected:
    // The clock must be fixed before the service starts, because the demo dates are worked out
    // from the current time. Without it the expected days would change every week.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // Wednesday 13 May 2026, 10:00 in Berlin.
        DateTime::SetClock([] { return DateTime(2026, 5, 13, 8, 0, 0).SpecifyKind(DateTimeKind::Utc); });
    }
    // The clock is shared by the whole process, so it is reset here to keep the fixed time out of
    // later tests.
    void TearDown() override { DateTime::SetClock({}); }
    // Can be called again within a test: it replaces the service and opens whatever database is in
    // the folder, or creates a new one.
    DataService& Start()
    {
        StoreEnvironment environment;
        environment.localFolder = dir.path();
        environment.temporaryFolder = dir.path();
        service = std::make_unique<DataService>(settings, environment);
        test::Await(service->InitConnection({}));
        return *service;
    }
    // Reads through the service's own connection, so it shows what the database holds and not the
    // copy in memory.
    QStringList Query(const QString& sql) { return Column(*service->Connection(), sql); }

    // Members are destroyed in reverse order, so the service goes before the settings and before
    // the folder that holds its database.
    QTemporaryDir dir;
    test::FakeSettings settings;
    std::unique_ptr<DataService> service;
};

TEST_F(DemoDataTest, ANewDatabaseHoldsTheDemoSchoolInTheCurrentWeek)
{
    DataService& store = Start();
    EXPECT_EQ(Query(u"SELECT title FROM Course ORDER BY id"_s),
              (QStringList{u"Math 2b"_s, u"German History (1920s) (adv. course)"_s}));
    // Three numbers in one text: 10 students, 8 of them with a picture, and all 10 marked as demo
    // data. The mark matters because removal has to tell them from the teacher's rows.
    EXPECT_EQ(
        Query(u"SELECT count(*) || ' ' || sum(picture IS NOT NULL) || ' ' || sum(demoData) FROM Student"_s),
        QStringList{u"10 8 10"_s});
    EXPECT_EQ(Query(u"SELECT count(*) FROM Contact"_s), QStringList{u"20"_s});
    EXPECT_EQ(Query(u"SELECT count(*) FROM Appointment"_s), QStringList{u"51"_s});
    EXPECT_EQ(Query(u"SELECT count(*) FROM GradingCriteria"_s), QStringList{u"23"_s});
    EXPECT_EQ(Query(u"SELECT count(*) FROM GradingRecord"_s), QStringList{u"43"_s});
    // Rules in the current shape, starting in the week of "now".
    EXPECT_EQ(
        Query(u"SELECT firstDay || ' ' || startTime || ' ' || frequency FROM AppointmentRule ORDER BY id"_s),
        (QStringList{u"2026-05-12T00:00:00.000 08:00:00 4"_s, u"2026-05-14T00:00:00.000 13:15:00 5"_s,
                     u"2026-05-14T00:00:00.000 10:00:00 4"_s}));
    // The first two lessons of the second rule are 14 and 28 May, a fortnight apart.
    EXPECT_EQ(Query(u"SELECT firstDay FROM Appointment WHERE appointmentruleFK = 2 ORDER BY id LIMIT 2"_s),
              (QStringList{u"2026-05-14T00:00:00.000"_s, u"2026-05-28T00:00:00.000"_s}));
    // A grade of an exam lies on the day of its lesson.
    EXPECT_EQ(Query(u"SELECT count(*) FROM GradingRecord g JOIN Attendance a ON g.attendanceFK = a.id "
                    "JOIN Appointment p ON a.appointmentFK = p.id WHERE g.date <> p.firstDay"_s),
              QStringList{u"0"_s});
    EXPECT_EQ(Query(u"SELECT title || ' ' || dueDate FROM Checklist WHERE checklisttypeFK = 'checklist'"_s),
              QStringList{u"Money paid for class trip 2026-05-14T09:00:00.000"_s});
    EXPECT_EQ(Query(u"SELECT count(*) FROM Checklist WHERE checklisttypeFK = 'todo'"_s), QStringList{u"5"_s});
    EXPECT_EQ(Query(u"SELECT count(*) FROM Appointment WHERE preparations IS NOT NULL"_s),
              QStringList{u"0"_s});
    // SQLite answers this with one row for each broken reference, so an empty list means that
    // every foreign key finds its row.
    EXPECT_EQ(Query(u"PRAGMA foreign_key_check"_s), QStringList());
    // The tables in memory must have been loaded after the demo rows were written, otherwise they
    // would be empty here.
    EXPECT_EQ(store.Tables().courses.Get()->size(), 2);
    EXPECT_EQ(store.Tables().appointments.Get()->size(), 51);
}

TEST_F(DemoDataTest, TheSettingsDecideWhetherAndInWhichLanguage)
{
    struct Case
    {
        const char* name;
        bool databaseDeleted;
        bool demoDeleted;
        const char* language;
        QStringList courses;
    };
    const Case cases[] = {
        {"database deleted before", true, false, "en", {}},
        {"demo data removed before", false, true, "en", {}},
        {"German", false, false, "de", {u"Mathe 2b"_s, u"Geschichte (LK)"_s}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The service is released first so that its connection is closed before the file is
        // deleted. Each case then starts with a new database, without rows of the case before.
        service.reset();
        QFile::remove(dir.filePath(u"db"_s));
        // The settings object is shared by the cases, so each case sets all three values and
        // inherits none.
        settings.m_DatabaseHasBeenDeleted = c.databaseDeleted;
        settings.m_DemoDataDeleted = c.demoDeleted;
        settings.m_Language = QString::fromUtf8(c.language);
        Start();
        EXPECT_EQ(Query(u"SELECT title FROM Course ORDER BY id"_s), c.courses);
        // Without demo courses there must be no students either; with the German data a checklist
        // title shows that more than the courses is translated.
        if (c.courses.isEmpty()) {
            EXPECT_EQ(Query(u"SELECT count(*) FROM Student"_s), QStringList{u"0"_s});
        } else {
            EXPECT_EQ(Query(u"SELECT title FROM Checklist WHERE id = 1"_s), QStringList{u"Vorbereitungen"_s});
        }
    }
}

TEST_F(DemoDataTest, RemoveDemoDataLeavesTheTeachersOwnRows)
{
    DataService& store = Start();
    Course own;
    own.title = u"Own course"_s;
    own.courseColor = u"#000000"_s;
    // This course is not marked as demo data, so it is the one row that must survive.
    store.InsertObject(own);
    EventCreatorService creator;
    // Removal runs as an event, the way other commands do, so the memory tables have to follow the
    // database.
    test::Await(store.AddEvent(creator.CreateEvent(V1::DemoDataRemoved())));
    EXPECT_EQ(Query(u"SELECT title FROM Course"_s), QStringList{u"Own course"_s});
    // The own course has no rows in these tables, so each must be empty, including those whose
    // rows merely hang on a demo course or student.
    for (const char* table :
         {"Student", "Contact", "Appointment", "Attendance", "GradingRecord", "Checklist"}) {
        EXPECT_EQ(Query(u"SELECT count(*) FROM %1"_s.arg(QString::fromUtf8(table))), QStringList{u"0"_s})
            << table;
    }
    EXPECT_EQ(store.Tables().courses.Get()->size(), 1);
    EXPECT_TRUE(store.Tables().students.Get()->isEmpty());
    EXPECT_TRUE(store.Tables().appointments.Get()->isEmpty());
    EXPECT_TRUE(store.Tables().attendances.Get()->isEmpty());

    // Nothing left to remove: nothing happens.
    store.BeginTransaction();
    // Called directly, so the test opens and commits the transaction itself. A second removal must
    // neither fail nor touch the remaining course.
    store.RemoveDemoData();
    store.Commit();
    EXPECT_EQ(Query(u"SELECT count(*) FROM Course"_s), QStringList{u"1"_s});
}

} // namespace

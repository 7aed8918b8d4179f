/*
 * Checks what IsValid reports for model records and how ModelExtensions::GetUpdateOrder ranks
 * record types. A result has one of three outcomes: valid, refused with a message, or invalid but
 * tolerated, where the message stays empty. The parameterized tests run once in English and once
 * in German, so expected messages are given as pairs. The language is set through a static call
 * and therefore shared by the whole process, which is why the fixture sets it before a test and
 * returns it to English afterwards.
 */
#include "localization/localizedstrings.h"
#include "models/appointment.h"
#include "models/appointmentrule.h"
#include "models/attendance.h"
#include "models/checklist.h"
#include "models/contact.h"
#include "models/course.h"
#include "models/event.h"
#include "models/grading.h"
#include "models/holiday.h"
#include "models/legacyappointments.h"
#include "models/metadata.h"
#include "models/remarkstatus.h"
#include "models/student.h"

#include <gtest/gtest.h>

using namespace vellora;
using namespace Qt::StringLiterals;

namespace {

class RecordValidity : public ::testing::TestWithParam<const char*>
{
protected:
    void SetUp() override { LocalizedStrings::SetLanguage(QString::fromLatin1(GetParam())); }
    void TearDown() override { LocalizedStrings::SetLanguage(u"en"_s); }
    // The string_view makes this compare characters; comparing the raw pointers would depend on
    // where the literals are stored.
    bool German() const { return std::string_view(GetParam()) == "de"; }
    QString Text(const char16_t* english, const char16_t* german) const
    {
        // Without a length, fromUtf16 reads up to the terminating null, so both arguments must be
        // null-terminated literals.
        return QString::fromUtf16(German() ? german : english);
    }
};

// Gives a course that passes the check. Tests spoil one field of it at a time, so a refusal can be
// put down to that field.
Course ValidCourse()
{
    Course course;
    course.title = u"Math"_s;
    course.courseColor = u"#000000"_s;
    return course;
}

// Keeps null and empty apart: std::nullopt fails the general required-field check, while an empty
// string gets past it and meets the check for student names.
Student Named(std::optional<QString> first, std::optional<QString> last)
{
    Student student;
    student.firstName = std::move(first);
    student.lastName = std::move(last);
    return student;
}

} // namespace

TEST_P(RecordValidity, RefusesMissingRequiredFieldsByTypeAndPropertyName)
{
    Course course = ValidCourse();
    EXPECT_TRUE(course.IsValid().valid);
    EXPECT_TRUE(course.IsValid().message.isEmpty());

    course.title.reset();
    auto result = course.IsValid();
    EXPECT_FALSE(result.valid);
    EXPECT_FALSE(result.tolerated);
    EXPECT_EQ(result.message,
              Text(u"Course - title is not allowed to be empty", u"Course - title darf nicht leer sein"));

    // The first required field in write order is reported: the derived type's own before its base's.
    Checklist checklist;
    EXPECT_EQ(checklist.IsValid().message, Text(u"Checklist - title is not allowed to be empty",
                                                u"Checklist - title darf nicht leer sein"));
    AppointmentRuleUntilDataModel15 rule;
    EXPECT_EQ(rule.IsValid().message,
              Text(u"AppointmentRuleUntilDataModel15 - repetitiontypeFK is not allowed to be empty",
                   u"AppointmentRuleUntilDataModel15 - repetitiontypeFK darf nicht leer sein"));
    Event event;
    // With these four filled, parentHash is the first required field still unset. createdAt stays
    // at its default without being reported.
    event.guid = event.type = event.content = event.hash = u"x"_s;
    EXPECT_EQ(event.IsValid().message, Text(u"Event - parentHash is not allowed to be empty",
                                            u"Event - parentHash darf nicht leer sein"));
}

TEST_P(RecordValidity, RefusesNegativeKeys)
{
    Course course = ValidCourse();
    course.id = -1;
    const auto result = course.IsValid();
    EXPECT_FALSE(result.valid);
    EXPECT_FALSE(result.tolerated);
    EXPECT_EQ(result.message, Text(u"Course - no primary key", u"Course - kein Primärschlüssel"));
    // Zero is the lower bound: -1 is refused and 0 passes, so a record whose key was not assigned
    // yet is still valid.
    course.id = 0;
    EXPECT_TRUE(course.IsValid().valid);
    // Value-type fields never fail the check, only the key can.
    Holiday holiday;
    EXPECT_TRUE(holiday.IsValid().valid);
}

TEST_P(RecordValidity, StudentsNeedBothNames)
{
    // With both names empty the message is about the last name, which shows that it is checked
    // before the first name.
    const auto neither = Named(u""_s, u""_s).IsValid();
    EXPECT_FALSE(neither.valid);
    EXPECT_FALSE(neither.tolerated);
    EXPECT_EQ(neither.message,
              Text(u"All students need a last name", u"Alle Schüler müssen einen Nachnamen haben"));
    EXPECT_EQ(Named(u""_s, u"Berg"_s).IsValid().message,
              Text(u"All students need a first name", u"Alle Schüler müssen einen Vornamen haben"));
    EXPECT_TRUE(Named(u"Anna"_s, u"Berg"_s).IsValid().valid);
    // A null name fails the required-field check first.
    EXPECT_EQ(
        Named(std::nullopt, u"Berg"_s).IsValid().message,
        Text(u"Student - firstName is not allowed to be empty", u"Student - firstName darf nicht leer sein"));
    // The older shape follows the same name rule, although it is a separate type.
    StudentUntilDataModel6 old;
    old.firstName = u"Anna"_s;
    old.lastName = u""_s;
    EXPECT_EQ(old.IsValid().message,
              Text(u"All students need a last name", u"Alle Schüler müssen einen Nachnamen haben"));
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, RecordValidity, ::testing::Values("en", "de"));

TEST(AttendanceValidity, ToleratesMissingStatusAndMembership)
{
    struct Case
    {
        const char* name;
        std::optional<QString> status;
        int membership;
        int id;
        bool valid;
        bool tolerated;
    };
    // The rows fix the order of the checks. A missing status is tolerated even when the key is -1,
    // so it is decided first. A negative key is refused even when the membership is 0, so it comes
    // before the membership check. Only then does a membership of 0 lead to a tolerated result.
    const Case cases[] = {
        {"status, no membership", u"late"_s, 0, 0, false, true},
        {"complete", u"present"_s, 41, 0, true, false},
        {"negative key", u"late"_s, 41, -1, false, false},
        {"negative key, no membership", u"late"_s, 0, -1, false, false},
        {"no status, negative key", std::nullopt, 41, -1, false, true},
        {"no status", std::nullopt, 41, 3, false, true},
    };
    for (const Case& c : cases) {
        Attendance attendance;
        attendance.attendancestatusFK = c.status;
        attendance.coursemembershipFK = c.membership;
        attendance.id = c.id;
        const auto result = attendance.IsValid();
        EXPECT_EQ(result.valid, c.valid) << c.name;
        EXPECT_EQ(result.tolerated, c.tolerated) << c.name;
        if (c.tolerated) {
            EXPECT_TRUE(result.message.isEmpty()) << c.name;
        }
    }
}

TEST(ContactValidity, ToleratesAMissingName)
{
    Contact contact;
    contact.contactType = u"phone"_s;
    auto result = contact.IsValid();
    EXPECT_FALSE(result.valid);
    EXPECT_TRUE(result.tolerated);
    EXPECT_TRUE(result.message.isEmpty());
    // An empty name counts as present, so the same contact turns from tolerated to valid.
    contact.contactName = u""_s;
    EXPECT_TRUE(contact.IsValid().valid);
    contact.contactType.reset();
    result = contact.IsValid();
    EXPECT_FALSE(result.valid);
    EXPECT_FALSE(result.tolerated) << "a missing type is still refused";
}

// Ranks 1 to 12 go to exact types. An older shape such as StudentUntilDataModel12 gets 0 and not
// the 1 of Student, so ranking by a shared base or table name would fail here.
TEST(ModelExtensions, RanksTheImportByExactType)
{
    struct Case
    {
        std::unique_ptr<Model> record;
        int rank;
    };
    Case cases[] = {
        {std::make_unique<Holiday>(), 0},
        {std::make_unique<Student>(), 1},
        {std::make_unique<Contact>(), 2},
        {std::make_unique<Course>(), 3},
        {std::make_unique<CourseMembership>(), 4},
        {std::make_unique<AppointmentRule>(), 5},
        {std::make_unique<Appointment>(), 6},
        {std::make_unique<Attendance>(), 7},
        {std::make_unique<GradingCriteria>(), 8},
        {std::make_unique<GradingRecord>(), 9},
        {std::make_unique<RemarkStatus>(), 10},
        {std::make_unique<AttendanceRemark>(), 11},
        {std::make_unique<GradingKey>(), 12},
        {std::make_unique<CourseUntilDataModel10>(), 0},
        {std::make_unique<StudentUntilDataModel12>(), 0},
        {std::make_unique<CourseAncestry>(), 0},
        {std::make_unique<Metadata>(), 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ModelExtensions::GetUpdateOrder(c.record.get()), c.rank)
            << c.record->Type().Name().toStdString();
    // A null pointer gets the same rank as an unranked type instead of being dereferenced.
    EXPECT_EQ(ModelExtensions::GetUpdateOrder(nullptr), 0);
}

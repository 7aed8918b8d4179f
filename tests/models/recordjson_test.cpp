/*
 * Fixes the JSON text of the records and the rules for reading it back. Each record type has a
 * descriptor that lists its fields; RecordJson turns records into single lines and back, and
 * ModelSerializerContext finds descriptors by sync file name. The golden lines below cover key
 * order, escaping, number formats and computed values in both directions, and the later tests
 * cover input that differs from what the writer produces: reordered, missing, unknown, mistyped or
 * deeply nested values. Unreadable input is reported by a JsonError, while the text null gives an
 * empty optional. The last tests use the descriptors directly, as a table mapping would.
 */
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
#include "models/modelserializercontext.h"
#include "models/recordjson.h"
#include "models/remarkstatus.h"
#include "models/seat.h"
#include "models/student.h"

#include <gtest/gtest.h>

#include <functional>

using namespace vellora;
using namespace Qt::StringLiterals;

namespace {

// One documented line: the record written must be exactly the line, and the line read back must
// give an equal record that writes the same line again.
struct GoldenLine
{
    // Shown through SCOPED_TRACE when a check fails, so it should be unique among the golden
    // lines.
    const char* name;
    std::string line;
    // The three functions hide the record type, so that lines of unrelated types can share one
    // vector and one loop.
    std::function<std::string()> write;
    // Empty when the text reads as null instead of a record.
    std::function<std::optional<std::string>(const std::string&)> readAndWrite;
    std::function<bool(const std::string&)> readsEqual;
};

// Builds the three functions for one record type. The record is captured by value, so the
// functions stay usable after the temporary passed in is gone.
template <class T>
GoldenLine Golden(const char* name, T record, std::string line)
{
    return GoldenLine{
        name,
        std::move(line),
        [record] { return RecordJson::Serialize(record); },
        [](const std::string& text) -> std::optional<std::string> {
            const auto read = RecordJson::Deserialize<T>(text);
            return read ? std::optional<std::string>(RecordJson::Serialize(*read)) : std::nullopt;
        },
        [record](const std::string& text) {
            // Comparing records finds a field that is lost on reading even if the writer would
            // print the same text for it.
            const auto read = RecordJson::Deserialize<T>(text);
            return read && *read == record;
        },
    };
}

// Fills a default-built record, so fields the callback leaves alone show their defaults in the
// expected line. T has to be named by the caller, because it cannot be deduced from a lambda
// through std::function.
template <class T>
T With(std::function<void(T&)> fill)
{
    T record;
    fill(record);
    return record;
}

// The expected texts are a storage format: a change to one of them means that lines written
// earlier may no longer be read or compared the same way. Keys appear in the order of the record's
// fields, whatever order the callback assigns them in.
std::vector<GoldenLine> DocumentedLines()
{
    return {
        Golden("CourseAncestry", With<CourseAncestry>([](auto& r) {
                   r.courseId = 12;
                   r.parentId = 7;
                   r.id = 3;
               }),
               R"({"courseId":12,"parentId":7,"id":3})"),
        Golden(
            "DemoCourse", With<Course>([](auto& r) {
                // Booleans are written as 1 and 0, so demoData gives 1 and the untouched isHidden
                // gives 0. The slash in the course code and the # of the colour are not escaped.
                r.id = 1;
                r.title = u"Math 2b"_s;
                r.courseId = u"Math 4567/123 SD"_s;
                r.courseColor = u"#ff99cc00"_s;
                r.demoData = true;
            }),
            R"({"isHidden":0,"title":"Math 2b","courseId":"Math 4567/123 SD","courseColor":"#ff99cc00","demoData":1,"id":1})"),
        Golden(
            "CourseWithoutCode", With<Course>([](auto& r) {
                // An unset courseId is written as null and its key is kept, so lines of one type
                // have the same keys in the same places.
                r.id = 5;
                r.title = u"Physik 10"_s;
                r.courseColor = u"#000000"_s;
            }),
            R"({"isHidden":0,"title":"Physik 10","courseId":null,"courseColor":"#000000","demoData":0,"id":5})"),
        Golden(
            "HiddenCourseWithEscapedTitle", With<Course>([](auto& r) {
                r.id = 6;
                r.isHidden = true;
                r.title = u"Kunst & Werk: 'Öl'"_s;
                r.courseColor = u"#000000"_s;
            }),
            R"({"isHidden":1,"title":"Kunst \u0026 Werk: \u0027\u00D6l\u0027","courseId":null,"courseColor":"#000000","demoData":0,"id":6})"),
        Golden(
            "CourseUntilDataModel10", With<CourseUntilDataModel10>([](auto& r) {
                r.id = 5;
                r.title = u"Say \"hi\"\nnow"_s;
                r.courseColor = u"#000000"_s;
            }),
            R"({"title":"Say \u0022hi\u0022\nnow","courseId":null,"courseColor":"#000000","demoData":0,"id":5})"),
        Golden("ContinuingCourse", With<CourseAncestry>([](auto& r) {
                   r.courseId = 9;
                   r.parentId = 5;
                   r.id = 2;
               }),
               R"({"courseId":9,"parentId":5,"id":2})"),
        Golden("CourseMembership", With<CourseMembership>([](auto& r) {
                   r.studentFK = 7;
                   r.courseFK = 1;
                   r.id = 1;
               }),
               R"({"studentFK":7,"courseFK":1,"remark":null,"id":1})"),
        Golden("CourseMembershipWithUmlaut", With<CourseMembership>([](auto& r) {
                   r.studentFK = 7;
                   r.courseFK = 1;
                   r.remark = u"Lärm"_s;
                   r.id = 2;
               }),
               R"({"studentFK":7,"courseFK":1,"remark":"L\u00E4rm","id":2})"),
        Golden(
            "Student", With<Student>([](auto& r) {
                r.gender = 1;
                r.remark = u"quiet"_s;
                r.firstName = u"Anna"_s;
                r.lastName = u"Berg"_s;
                // The birthday is a text field and is written as it stands, including the
                // milliseconds. DateTime fields stop at the seconds.
                r.birthday = u"2012-03-04 00:00:00.000"_s;
                r.id = 8;
            }),
            R"({"gender":1,"remark":"quiet","firstName":"Anna","lastName":"Berg","address":null,"studentId":null,"picture":null,"birthday":"2012-03-04 00:00:00.000","demoData":0,"id":8})"),
        Golden(
            "StudentUntilDataModel12", With<StudentUntilDataModel12>([](auto& r) {
                // This shape has no gender key but does have remark; the UntilDataModel6 shape
                // below lacks both.
                r.firstName = u"Anna"_s;
                r.lastName = u"Berg"_s;
                r.demoData = true;
                r.id = 8;
            }),
            R"({"remark":null,"firstName":"Anna","lastName":"Berg","address":null,"studentId":null,"picture":null,"birthday":null,"demoData":1,"id":8})"),
        Golden(
            "StudentUntilDataModel6", With<StudentUntilDataModel6>([](auto& r) {
                r.firstName = u"Anna"_s;
                r.lastName = u"Berg"_s;
                r.studentId = u"S-17"_s;
                r.id = 8;
            }),
            R"({"firstName":"Anna","lastName":"Berg","address":null,"studentId":"S-17","picture":null,"birthday":null,"demoData":0,"id":8})"),
        Golden(
            "Contact", With<Contact>([](auto& r) {
                r.studentFK = 8;
                r.contactName = u"Mother"_s;
                r.contactContent = u"anna+mum@example.org"_s;
                r.contactType = u"mail"_s;
                r.id = 3;
            }),
            R"({"studentFK":8,"contactName":"Mother","contactContent":"anna\u002Bmum@example.org","contactType":"mail","id":3})"),
        Golden(
            "LessonRule", With<AppointmentRule>([](auto& r) {
                r.courseFK = 1;
                r.room = u"B12"_s;
                // A DateTime without a time of day is still written with one, as 00:00:00, and the
                // reader insists on that form.
                r.firstDay = DateTime(2024, 9, 16);
                r.lastDay = DateTime(2025, 7, 25);
                // The three-argument TimeSpan takes hours, minutes and seconds, so this is written
                // as 08:00:00.
                r.startTime = TimeSpan(8, 0, 0);
                r.endTime = TimeSpan(9, 30, 0);
                r.frequency = 4;
                r.isDouble = true;
                // IsLessonRule and IsMultipleDays are computed and stand just before the id.
                // IsMultipleDays is 0 here although the first and last day are months apart, so
                // for a rule it does not follow from the two dates alone.
                r.id = 4;
            }),
            R"({"courseFK":1,"title":null,"room":"B12","description":null,"firstDay":"2024-09-16 00:00:00","lastDay":"2025-07-25 00:00:00","startTime":"08:00:00","endTime":"09:30:00","frequency":4,"cancelsLessons":0,"holidayFK":null,"isDouble":1,"isAllDay":0,"color":null,"IsLessonRule":1,"IsMultipleDays":0,"id":4})"),
        Golden(
            "HolidayRule", With<AppointmentRule>([](auto& r) {
                r.title = u"Herbstferien"_s;
                r.firstDay = DateTime(2024, 10, 28);
                // Here IsMultipleDays is 1, for an all-day rule from 28 to 31 October. The start
                // and end times are not set and are written as 00:00:00.
                r.lastDay = DateTime(2024, 10, 31);
                r.frequency = 1;
                r.cancelsLessons = true;
                r.holidayFK = 2;
                r.isAllDay = true;
                r.color = u"#FF0000"_s;
                r.id = 5;
            }),
            R"({"courseFK":null,"title":"Herbstferien","room":null,"description":null,"firstDay":"2024-10-28 00:00:00","lastDay":"2024-10-31 00:00:00","startTime":"00:00:00","endTime":"00:00:00","frequency":1,"cancelsLessons":1,"holidayFK":2,"isDouble":0,"isAllDay":1,"color":"#FF0000","IsLessonRule":0,"IsMultipleDays":1,"id":5})"),
        Golden(
            "Lesson", With<Appointment>([](auto& r) {
                r.appointmentruleFK = 4;
                // The computed FirstDayWithTime is the day plus the start time: 2024-09-16 and
                // 08:00:00 give 2024-09-16 08:00:00. LastDayWithTime adds the end time to lastDay
                // in the same way.
                r.firstDay = DateTime(2024, 9, 16);
                r.lastDay = DateTime(2024, 9, 16);
                r.startTime = TimeSpan(8, 0, 0);
                r.endTime = TimeSpan(9, 30, 0);
                r.descriptionShort = u"Fractions"_s;
                // A null QString inside the optional still counts as a value and is written as an
                // empty string, not as null. Reading gives an empty string, which compares equal
                // because Qt treats null and empty strings as equal.
                r.oneNotePage = QString();
                r.courseFK = 1;
                r.cancelsLessons = true;
                r.id = 40;
            }),
            R"({"appointmentruleFK":4,"cancellation":null,"room":null,"firstDay":"2024-09-16 00:00:00","lastDay":"2024-09-16 00:00:00","startTime":"08:00:00","endTime":"09:30:00","descriptionShort":"Fractions","descriptionLong":null,"preparations":null,"isDouble":null,"oneNotePage":"","isCancelled":0,"isAllDay":0,"isDisconnected":0,"courseFK":1,"holidayFK":null,"cancelsLessons":1,"color":null,"IsMultipleDays":0,"IsLesson":1,"FirstDayWithTime":"2024-09-16 08:00:00","LastDayWithTime":"2024-09-16 09:30:00","HasLessonPlan":1,"id":40})"),
        Golden(
            "TripOverDays", With<Appointment>([](auto& r) {
                r.appointmentruleFK = 6;
                r.firstDay = DateTime(2024, 3, 3);
                r.lastDay = DateTime(2024, 3, 5);
                // The four-argument TimeSpan starts with days, so this is one day and two hours,
                // written as 1.02:00:00. Added to 3 March it gives 4 March 02:00:00 as
                // FirstDayWithTime.
                r.startTime = TimeSpan(1, 2, 0, 0);
                // isDouble is written as the JSON word false here, while cancelsLessons, which can
                // also be null, is written as 0. The two fields use different formats, and
                // swapping them would change the stored lines.
                r.isDouble = false;
                r.cancelsLessons = false;
                r.isAllDay = true;
                r.isCancelled = true;
                r.cancellation = u"Sick"_s;
                r.id = 41;
            }),
            R"({"appointmentruleFK":6,"cancellation":"Sick","room":null,"firstDay":"2024-03-03 00:00:00","lastDay":"2024-03-05 00:00:00","startTime":"1.02:00:00","endTime":"00:00:00","descriptionShort":null,"descriptionLong":null,"preparations":null,"isDouble":false,"oneNotePage":null,"isCancelled":1,"isAllDay":1,"isDisconnected":0,"courseFK":null,"holidayFK":null,"cancelsLessons":0,"color":null,"IsMultipleDays":1,"IsLesson":0,"FirstDayWithTime":"2024-03-04 02:00:00","LastDayWithTime":"2024-03-05 00:00:00","HasLessonPlan":0,"id":41})"),
        Golden(
            "BlockerEvents", With<BlockerEvents>([](auto& r) {
                // This record has no id. Its line ends with the two computed times, for example 5
                // March and 13:45:00 as 2024-03-05 13:45:00.
                r.appointmentId = 41;
                r.appointmentRuleId = 6;
                r.firstDay = DateTime(2024, 3, 3);
                r.lastDay = DateTime(2024, 3, 5);
                r.startTime = TimeSpan(8, 0, 0);
                r.endTime = TimeSpan(13, 45, 0);
                r.title = u"Trip"_s;
            }),
            R"({"appointmentId":41,"appointmentRuleId":6,"firstDay":"2024-03-03 00:00:00","lastDay":"2024-03-05 00:00:00","startTime":"08:00:00","endTime":"13:45:00","title":"Trip","FirstDayWithTime":"2024-03-03 08:00:00","LastDayWithTime":"2024-03-05 13:45:00"})"),
        Golden(
            "AppointmentRuleUntilDataModel10", With<AppointmentRuleUntilDataModel10>([](auto& r) {
                r.courseFK = 1;
                // The older rules keep day and time in one value, where AppointmentRule has a day
                // and a TimeSpan.
                r.startsAt = DateTime(2014, 9, 1, 8, 0, 0);
                r.endsAt = DateTime(2014, 9, 1, 8, 45, 0);
                r.repetitiontypeFK = u"REPEAT_BIWEEKLY"_s;
                r.repetitions = 9;
                r.id = 2;
            }),
            R"({"courseFK":1,"title":null,"room":null,"description":null,"startsAt":"2014-09-01 08:00:00","endsAt":"2014-09-01 08:45:00","repetitiontypeFK":"REPEAT_BIWEEKLY","repetitions":9,"cancelsLessons":0,"holidayFK":null,"id":2})"),
        Golden(
            "AppointmentRuleUntilDataModel15", With<AppointmentRuleUntilDataModel15>([](auto& r) {
                // isDouble comes before the keys shared with the previous shape, and here it is a
                // plain boolean written as 1. The unset repetitions are written as 0.
                r.isDouble = true;
                r.startsAt = DateTime(2014, 9, 1);
                r.endsAt = DateTime(2014, 9, 2);
                r.repetitiontypeFK = u"REPEAT_NONE"_s;
                r.cancelsLessons = true;
                r.id = 3;
            }),
            R"({"isDouble":1,"courseFK":null,"title":null,"room":null,"description":null,"startsAt":"2014-09-01 00:00:00","endsAt":"2014-09-02 00:00:00","repetitiontypeFK":"REPEAT_NONE","repetitions":0,"cancelsLessons":1,"holidayFK":null,"id":3})"),
        Golden(
            "AppointmentUntilDataModel10", With<AppointmentUntilDataModel10>([](auto& r) {
                r.appointmentruleFK = 2;
                // generation exists in the older appointment shapes only; the current Appointment
                // line has no such key.
                r.generation = 3;
                r.startsAt = DateTime(2014, 9, 22, 8, 0, 0);
                r.endsAt = DateTime(2014, 9, 22, 8, 45, 0);
                r.preparations = u"Copies"_s;
                r.id = 11;
            }),
            R"({"appointmentruleFK":2,"generation":3,"cancellation":null,"room":null,"startsAt":"2014-09-22 08:00:00","endsAt":"2014-09-22 08:45:00","descriptionShort":null,"descriptionLong":null,"preparations":"Copies","id":11})"),
        Golden(
            "AppointmentUntilDataModel11", With<AppointmentUntilDataModel11>([](auto& r) {
                // isDouble is optional in this shape: left unset it is written as null in front of
                // the shared keys. generation is a plain number and falls back to 0.
                r.appointmentruleFK = 2;
                r.startsAt = DateTime(2014, 9, 22, 8, 0, 0);
                r.endsAt = DateTime(2014, 9, 22, 8, 45, 0);
                r.id = 11;
            }),
            R"({"isDouble":null,"appointmentruleFK":2,"generation":0,"cancellation":null,"room":null,"startsAt":"2014-09-22 08:00:00","endsAt":"2014-09-22 08:45:00","descriptionShort":null,"descriptionLong":null,"preparations":null,"id":11})"),
        Golden(
            "AppointmentUntilDataModel15", With<AppointmentUntilDataModel15>([](auto& r) {
                r.oneNotePage = u"page-1"_s;
                // As in the current Appointment, a set isDouble is written as the word true and
                // not as 1.
                r.isDouble = true;
                r.appointmentruleFK = 2;
                r.startsAt = DateTime(2014, 9, 22, 8, 0, 0);
                r.endsAt = DateTime(2014, 9, 22, 8, 45, 0);
                r.id = 11;
            }),
            R"({"oneNotePage":"page-1","isDouble":true,"appointmentruleFK":2,"generation":0,"cancellation":null,"room":null,"startsAt":"2014-09-22 08:00:00","endsAt":"2014-09-22 08:45:00","descriptionShort":null,"descriptionLong":null,"preparations":null,"id":11})"),
        Golden(
            "LateAttendance", With<Attendance>([](auto& r) {
                // The next two records differ in IsNew only, so the pair shows that its value
                // survives writing and reading.
                r.appointmentFK = 907;
                r.coursemembershipFK = 41;
                r.attendancestatusFK = u"late"_s;
                r.homeworkMissing = true;
                r.minutesLate = 10;
                r.id = 1203;
            }),
            R"({"appointmentFK":907,"coursemembershipFK":41,"attendancestatusFK":"late","remark":null,"materialsMissing":0,"homeworkMissing":1,"minutesLate":10,"IsNew":0,"id":1203})"),
        Golden(
            "NewAttendance", With<Attendance>([](auto& r) {
                r.appointmentFK = 907;
                r.coursemembershipFK = 41;
                r.attendancestatusFK = u"late"_s;
                r.homeworkMissing = true;
                r.minutesLate = 10;
                // IsNew is an ordinary stored field as far as JSON goes: it is read back, unlike
                // the computed values of other records. It is not a table column, though, as a
                // later test checks.
                r.IsNew = true;
                r.id = 1203;
            }),
            R"({"appointmentFK":907,"coursemembershipFK":41,"attendancestatusFK":"late","remark":null,"materialsMissing":0,"homeworkMissing":1,"minutesLate":10,"IsNew":1,"id":1203})"),
        Golden(
            "RemarkStatusWithoutIcon", With<RemarkStatus>([](auto& r) {
                // HasIcon is computed. With neither icon nor customIcon set it is 0; in the next
                // record the icon alone makes it 1.
                r.title = u"Homework"_s;
                r.showInAttendance = true;
                r.id = 5;
            }),
            R"({"title":"Homework","icon":null,"customIcon":null,"showInAttendance":1,"color":null,"iconSet":null,"HasIcon":0,"id":5})"),
        Golden(
            "RemarkStatusWithIcon", With<RemarkStatus>([](auto& r) {
                r.title = u"Star"_s;
                r.icon = u"star"_s;
                r.id = 6;
            }),
            R"({"title":"Star","icon":"star","customIcon":null,"showInAttendance":0,"color":null,"iconSet":null,"HasIcon":1,"id":6})"),
        Golden("AttendanceRemark", With<AttendanceRemark>([](auto& r) {
                   r.attendanceFK = 1203;
                   r.remarkStatusFK = 5;
                   r.id = 17;
               }),
               R"({"attendanceFK":1203,"remarkStatusFK":5,"id":17})"),
        Golden("AttendanceStatus", With<AttendanceStatus>([](auto& r) { r.attendanceStatus = u"present"_s; }),
               R"({"attendanceStatus":"present"})"),
        Golden(
            "RootCriterion", With<GradingCriteria>([](auto& r) {
                // UsesGradingKey is computed and written between the record's own keys and those
                // it shares with the older shape. It is 0 here because gradingKeyFk is null.
                r.courseFK = 3;
                r.gradingsystemFK = u"de_eins_bis_sechs"_s;
                r.title = u"Final score"_s;
                r.weight = 1;
                r.isCategory = true;
                r.id = 10;
            }),
            R"({"gradingKeyFk":null,"gradingKeyMaxPoints":null,"UsesGradingKey":0,"courseFK":3,"gradingsystemFK":"de_eins_bis_sechs","gradingcriteriaFK":null,"title":"Final score","description":null,"weight":1,"isCategory":1,"id":10})"),
        Golden(
            "ItemWithKey", With<GradingCriteria>([](auto& r) {
                // Setting gradingKeyFk is enough to turn UsesGradingKey to 1; gradingKeyMaxPoints
                // may stay null.
                r.gradingKeyFk = 4;
                r.gradingsystemFK = u"de_eins_bis_sechs"_s;
                r.gradingcriteriaFK = 10;
                r.title = u"Test 1"_s;
                r.weight = 2;
                r.id = 11;
            }),
            R"({"gradingKeyFk":4,"gradingKeyMaxPoints":null,"UsesGradingKey":1,"courseFK":null,"gradingsystemFK":"de_eins_bis_sechs","gradingcriteriaFK":10,"title":"Test 1","description":null,"weight":2,"isCategory":0,"id":11})"),
        Golden(
            "GradingCriteriaUntilDataModel16", With<GradingCriteriaUntilDataModel16>([](auto& r) {
                // The older shape starts at courseFK, without the three grading key entries of the
                // current one.
                r.courseFK = 3;
                r.gradingsystemFK = u"de_fuenfzehn"_s;
                r.title = u"Final score"_s;
                r.weight = 1;
                r.isCategory = true;
                r.id = 10;
            }),
            R"({"courseFK":3,"gradingsystemFK":"de_fuenfzehn","gradingcriteriaFK":null,"title":"Final score","description":null,"weight":1,"isCategory":1,"id":10})"),
        Golden(
            "GradeWithPoints", With<GradingRecord>([](auto& r) {
                r.date = DateTime(2024, 3, 5);
                r.studentFk = 7;
                // The value 12.5 has an exact binary form, so this line shows the plain case. The
                // next record has one that must be rounded.
                r.Points = 12.5f;
                r.gradingcriteriaFK = 11;
                r.coursemembershipFK = 41;
                r.grade = 3;
                r.id = 90;
            }),
            R"({"date":"2024-03-05 00:00:00","studentFk":7,"Points":12.5,"gradingcriteriaFK":11,"coursemembershipFK":41,"attendanceFK":null,"grade":3,"remark":null,"id":90})"),
        Golden(
            "GradeWithTenthPoint", With<GradingRecordUntilDataModel17>([](auto& r) {
                // The shortest text that reads back as the same float is 0.1. Widening to double
                // before writing would give 0.10000000149011612 and break the line.
                r.Points = 0.1f;
                r.gradingcriteriaFK = 11;
                r.coursemembershipFK = 41;
                r.attendanceFK = 1203;
                r.id = 91;
            }),
            R"({"Points":0.1,"gradingcriteriaFK":11,"coursemembershipFK":41,"attendanceFK":1203,"grade":null,"remark":null,"id":91})"),
        Golden(
            "GradingRecordUntilDataModel16", With<GradingRecordUntilDataModel16>([](auto& r) {
                r.gradingcriteriaFK = 11;
                r.coursemembershipFK = 41;
                // A grade of 0 is a value and is written as 0, while an unset grade, as in the
                // record above, is written as null.
                r.grade = 0;
                r.remark = u"<late>"_s;
                r.id = 92;
            }),
            R"({"gradingcriteriaFK":11,"coursemembershipFK":41,"attendanceFK":null,"grade":0,"remark":"\u003Clate\u003E","id":92})"),
        Golden(
            "GradingKey", With<GradingKey>([](auto& r) {
                r.courseFK = 3;
                r.gradingSystemFK = u"de_eins_bis_sechs"_s;
                r.name = u"Test key"_s;
                // The limits are one text with semicolons between the numbers, so JSON does not
                // check the numbers inside.
                r.limits = u"87.5;75;62.5;50;25;0"_s;
                r.maxPoints = 40;
                r.usePercent = true;
                r.id = 4;
            }),
            R"({"courseFK":3,"gradingSystemFK":"de_eins_bis_sechs","gradingCriteriaFK":null,"name":"Test key","limits":"87.5;75;62.5;50;25;0","maxPoints":40,"usePercent":1,"type":0,"id":4})"),
        Golden("GradingSystem", With<GradingSystem>([](auto& r) { r.gradingSystem = u"de_prozente"_s; }),
               R"({"gradingSystem":"de_prozente"})"),
        Golden("ExamsDueInAppointment", With<ExamsDueInAppointment>([](auto& r) {
                   // A record without an id: the line holds just these two keys.
                   r.appointmentId = 40;
                   r.criteriaTitle = u"Test 1"_s;
               }),
               R"({"appointmentId":40,"criteriaTitle":"Test 1"})"),
        Golden(
            "Holiday", With<Holiday>([](auto& r) {
                r.title = u"Neujahr"_s;
                r.countryCode = u"de"_s;
                r.regionCode = u"bayern"_s;
                r.cancelsLessons = true;
                // Holiday uses startsAt and endsAt, and both must be complete DateTime texts when
                // read.
                r.startsAt = DateTime(2014, 1, 1);
                r.endsAt = DateTime(2014, 1, 2);
                r.id = 4;
            }),
            R"({"title":"Neujahr","countryCode":"de","regionCode":"bayern","cancelsLessons":1,"startsAt":"2014-01-01 00:00:00","endsAt":"2014-01-02 00:00:00","id":4})"),
        Golden("RepetitionType", With<RepetitionType>([](auto& r) { r.type = u"REPEAT_NONE"_s; }),
               R"({"type":"REPEAT_NONE"})"),
        Golden(
            "TodoList", With<Checklist>([](auto& r) {
                // courseFK and dueDate are optional and are written as null. The list below sets
                // both and leaves appointmentFK null instead.
                r.appointmentFK = 40;
                r.title = u"Bring"_s;
                r.checklisttypeFK = u"todo"_s;
                r.id = 2;
            }),
            R"({"courseFK":null,"appointmentFK":40,"title":"Bring","dueDate":null,"checklisttypeFK":"todo","id":2})"),
        Golden(
            "SeatingPlanList", With<Checklist>([](auto& r) {
                r.courseFK = 1;
                r.title = u"SeatingPlan"_s;
                r.dueDate = DateTime(2000, 1, 1);
                r.checklisttypeFK = u"checklist"_s;
                r.id = 3;
            }),
            R"({"courseFK":1,"appointmentFK":null,"title":"SeatingPlan","dueDate":"2000-01-01 00:00:00","checklisttypeFK":"checklist","id":3})"),
        Golden("CheckedEntry", With<ChecklistEntry>([](auto& r) {
                   r.checklistFK = 2;
                   r.remark = u"Chalk"_s;
                   r.completed = true;
                   r.id = 9;
               }),
               R"({"checklistFK":2,"studentFK":null,"remark":"Chalk","completed":1,"id":9})"),
        Golden(
            "SeatEntry", With<ChecklistEntry>([](auto& r) {
                r.checklistFK = 3;
                r.studentFK = 7;
                r.remark = uR"({"courseMembershipFK":12,"column":3,"row":1,"id":0})"_s;
                r.id = 10;
            }),
            R"({"checklistFK":3,"studentFK":7,"remark":"{\u0022courseMembershipFK\u0022:12,\u0022column\u0022:3,\u0022row\u0022:1,\u0022id\u0022:0}","completed":0,"id":10})"),
        Golden("Seat", With<Seat>([](auto& r) {
                   // The id is written as 0 although it is not set, which makes this line the same
                   // text as the remark of the entry above.
                   r.courseMembershipFK = 12;
                   r.column = 3;
                   r.row = 1;
               }),
               R"({"courseMembershipFK":12,"column":3,"row":1,"id":0})"),
        Golden("SeatAtOrigin", With<Seat>([](auto& r) {
                   r.courseMembershipFK = 12;
                   // Column 0 and row 0 are a real place. The seat after this one leaves both
                   // unset and gets null, so the two cases must not be merged.
                   r.column = 0;
                   r.row = 0;
               }),
               R"({"courseMembershipFK":12,"column":0,"row":0,"id":0})"),
        Golden("UnplacedSeat", With<Seat>([](auto& r) { r.courseMembershipFK = 4; }),
               R"({"courseMembershipFK":4,"column":null,"row":null,"id":0})"),
        Golden("MetadataRow", With<Metadata>([](auto& r) {
                   r.title = u"is_e"_s;
                   r.content = u"1"_s;
                   r.id = 3;
               }),
               R"({"title":"is_e","content":"1","id":3})"),
        Golden(
            "Event", With<Event>([](auto& r) {
                // parentHash stays unset. IsValid would refuse such an event, but it is written
                // and read all the same, so validity has to be checked separately.
                r.guid = u"0f8fad5b-d9cb-469f-a165-70867728950e"_s;
                r.type = u"Orvanta.Vellora.ServiceInterfaces.V1+CourseAdded"_s;
                r.content = uR"({"Title":"Math"})"_s;
                // The text ends at the seconds and carries no mark for UTC, so the kind of the
                // DateTime cannot be learned from the line.
                r.createdAt = DateTime(2024, 3, 5, 10, 15, 30, 0, DateTimeKind::Utc);
                r.hash = u"abc"_s;
            }),
            R"({"guid":"0f8fad5b-d9cb-469f-a165-70867728950e","type":"Orvanta.Vellora.ServiceInterfaces.V1\u002BCourseAdded","content":"{\u0022Title\u0022:\u0022Math\u0022}","createdAt":"2024-03-05 10:15:30","hash":"abc","parentHash":null,"id":0})"),
    };
}

} // namespace

// Writing, reading and the round trip are checked separately, so a failure tells which direction
// broke.
TEST(RecordJson, WritesEveryDocumentedLineExactlyAndReadsItBack)
{
    for (const GoldenLine& golden : DocumentedLines()) {
        // Adds the record's name to failures inside the loop, which would otherwise all point at
        // the same source lines.
        SCOPED_TRACE(golden.name);
        EXPECT_EQ(golden.write(), golden.line);
        EXPECT_TRUE(golden.readsEqual(golden.line));
        // The function returns an optional, so an empty result is unequal to the line and fails
        // too.
        EXPECT_EQ(golden.readAndWrite(golden.line), golden.line);
    }
}

TEST(RecordJson, ReadsKeysInAnyOrderAndSkipsUnknownOnes)
{
    const auto read = RecordJson::Deserialize<CourseAncestry>(R"({"id":3,"parentId":7,"courseId":12})");
    ASSERT_TRUE(read);
    // The order of the input is not remembered: writing goes back to courseId, parentId, id.
    EXPECT_EQ(RecordJson::Serialize(*read), R"({"courseId":12,"parentId":7,"id":3})");
    // The unknown values include an array with an object inside, so skipping has to pass over a
    // whole nested value to find parentId after it.
    const auto extra = RecordJson::Deserialize<CourseAncestry>(
        R"({"courseId":12,"extra":[1,{"a":2}],"parentId":7,"x":null,"id":3})");
    ASSERT_TRUE(extra);
    EXPECT_TRUE(*extra == *read);
    // Missing keys are no error. The fields keep their defaults, which are 0 here.
    const auto partial = RecordJson::Deserialize<CourseAncestry>(R"({"courseId":12})");
    ASSERT_TRUE(partial);
    EXPECT_EQ(partial->parentId, 0);
    EXPECT_EQ(partial->id, 0);
    // A repeated key overwrites the earlier value, so 13 wins over 12.
    const auto twice = RecordJson::Deserialize<CourseAncestry>(R"({"courseId":12,"courseId":13})");
    ASSERT_TRUE(twice);
    EXPECT_EQ(twice->courseId, 13);
    // Key matching is case-sensitive.
    const auto otherCase = RecordJson::Deserialize<CourseAncestry>(R"({"CourseId":12})");
    ASSERT_TRUE(otherCase);
    EXPECT_EQ(otherCase->courseId, 0);
}

// One bad value makes the call throw, even if the values before it were fine; no partly filled
// record is returned.
TEST(RecordJson, StrictValuesFailTheWholeLine)
{
    struct Case
    {
        const char* line;
        // Part of the expected message. An empty text is contained in any message, so for those
        // rows only the JsonError itself counts.
        const char* messagePart;
    };
    // Integers must be written as integers: 3.0 and 1e3 are refused although both are whole
    // numbers. 2147483648 is one more than the largest 32-bit value, 2147483647. The last two rows
    // are broken JSON, a trailing comma and a second value after the record.
    const Case cases[] = {
        {R"({"courseId":12,"id":null})", "Null"},
        {R"({"courseId":12,"id":"3"})", "String"},
        {R"({"courseId":12,"id":3.0})", "not an integer"},
        {R"({"courseId":12,"id":1e3})", "not an integer"},
        {R"({"courseId":2147483648})", "32-bit"},
        {R"({"isHidden":null,"title":"x"})",
         "Unexpected token parsing boolean. Expected String or Number, got Null."},
        {R"({"demoData":null,"title":"x"})",
         "Unexpected token parsing boolean. Expected String or Number, got Null."},
        {R"({"demoData":1.5})", "not an integer"},
        {R"({"title":3})", "String"},
        {R"({"title":"x",})", ""},
        {R"({"title":"x"} 1)", ""},
    };
    for (const Case& c : cases) {
        // Chooses the record type by the keys in the line, because a key unknown to the type would
        // be skipped and its bad value not noticed. A new row for a Course therefore needs title
        // or demoData in it.
        const bool course = std::string_view(c.line).find("title") != std::string_view::npos ||
                            std::string_view(c.line).find("demoData") != std::string_view::npos;
        try {
            if (course)
                RecordJson::Deserialize<Course>(c.line);
            else
                RecordJson::Deserialize<CourseAncestry>(c.line);
            // Reached only when the reader accepted the line. An exception of another type is not
            // caught here and fails the test as well.
            ADD_FAILURE() << c.line;
        } catch (const JsonError& error) {
            EXPECT_TRUE(error.Message().contains(QString::fromUtf8(c.messagePart)))
                << error.Message().toStdString();
        }
    }
}

TEST(RecordJson, DateTimesAndTimeSpansAreStrict)
{
    // Refused are a T between date and time, null, a date without a time, and a number. The only
    // form accepted here is the one the writer produces.
    for (const char* line : {R"({"startsAt":"2014-01-01T00:00:00"})", R"({"startsAt":null})",
                             R"({"startsAt":"2014-01-01"})", R"({"endsAt":20140101})"})
        EXPECT_THROW(RecordJson::Deserialize<Holiday>(line), JsonError) << line;
    // Leading characters are refused too, even a single space, so the text is not trimmed before
    // parsing.
    for (const char* line : {R"({"startTime":"x08:00:00"})", R"({"startTime":" 08:00:00"})",
                             R"({"startTime":null})", R"({"startTime":"8 hours"})", R"({"startTime":480})"})
        EXPECT_THROW(RecordJson::Deserialize<AppointmentRule>(line), JsonError) << line;
    // The days are given so that the negative start stays inside the calendar: 4 March minus 45
    // minutes is 3 March 23:15. The test after this one covers the cases where it does not.
    const auto rule = RecordJson::Deserialize<AppointmentRule>(
        R"({"firstDay":"2024-03-04 00:00:00","lastDay":"2024-03-04 00:00:00","startTime":"-00:45:00","endTime":"1.02:00:00"})");
    ASSERT_TRUE(rule);
    // The minus sign applies to the whole span, so -00:45:00 is minus 45 minutes.
    EXPECT_EQ(rule->startTime, TimeSpan(0, 0, -45, 0));
    EXPECT_EQ(rule->endTime, TimeSpan(1, 2, 0, 0));
}

// A day plus a time outside the calendar was read and then broke every later sync export, which
// writes it back; such a line is refused when it is read. End times past 24 hours stay allowed.
TEST(RecordJson, DaysWhoseTimeLeavesTheCalendarAreRefused)
{
    // The first line has no firstDay, so 45 minutes are taken from the default day and the result
    // lies before the calendar begins. The second adds a full day to 9999-12-31, which goes past
    // its end.
    const char* refused[] = {
        R"({"startTime":"-00:45:00","endTime":"01:00:00"})",
        R"({"firstDay":"9999-12-31 00:00:00","lastDay":"9999-12-31 00:00:00","endTime":"1.00:00:00"})",
    };
    for (const char* line : refused) {
        // The rule is refused as well, although its own line contains no day with a time added.
        EXPECT_THROW(RecordJson::Deserialize<AppointmentRule>(line), JsonError) << line;
        // The message is checked here so that a refusal for some other reason, such as a format
        // error, does not pass.
        try {
            RecordJson::Deserialize<Appointment>(line);
            ADD_FAILURE() << line;
        } catch (const JsonError& error) {
            EXPECT_TRUE(error.Message().contains(u"cannot be formed"_s)) << error.Message().toStdString();
        }
    }
    const char* accepted =
        R"({"firstDay":"2024-03-03 00:00:00","lastDay":"2024-03-05 00:00:00","startTime":"-00:45:00","endTime":"1.02:00:00"})";
    const auto appointment = RecordJson::Deserialize<Appointment>(accepted);
    ASSERT_TRUE(appointment);
    // An end time of one day and two hours moves 5 March to 6 March 02:00:00. The start is fine as
    // well: 3 March minus 45 minutes is 2 March 23:15:00.
    EXPECT_EQ(appointment->LastDayWithTime(), DateTime(2024, 3, 6, 2, 0, 0));
    EXPECT_TRUE(RecordJson::Deserialize<AppointmentRule>(accepted));
}

TEST(RecordJson, ComputedValuesAreWrittenButNeverRead)
{
    const auto appointment = RecordJson::Deserialize<Appointment>(
        R"({"firstDay":"2024-03-04 00:00:00","lastDay":"2024-03-04 00:00:00","IsMultipleDays":1,"IsLesson":1,"FirstDayWithTime":"2030-01-01 00:00:00","HasLessonPlan":1})");
    ASSERT_TRUE(appointment);
    // The record equals one with just the two days set, so the four computed keys in the input
    // left no trace.
    EXPECT_TRUE(*appointment == With<Appointment>([](auto& r) {
        r.firstDay = DateTime(2024, 3, 4);
        r.lastDay = DateTime(2024, 3, 4);
    }));
    // The value is worked out from the days, and both are 4 March, so the 1 in the input has no
    // effect.
    EXPECT_FALSE(appointment->IsMultipleDays());

    const auto criterion =
        RecordJson::Deserialize<GradingCriteria>(R"({"gradingKeyFk":4,"UsesGradingKey":0,"Level":3})");
    ASSERT_TRUE(criterion);
    // gradingKeyFk is 4, so the answer is true even though the line says 0.
    EXPECT_TRUE(criterion->UsesGradingKey());
    // Level is a real member, yet the JSON ignores it both ways: 3 in the input is not taken over,
    // and a value of 2 is not written below. Code that needs it has to set it after reading.
    EXPECT_EQ(criterion->Level, 0);
    GradingCriteria leveled;
    leveled.Level = 2;
    EXPECT_EQ(RecordJson::Serialize(leveled).find("Level"), std::string::npos);
}

TEST(RecordJson, OlderShapesReadTheLinesOfTheirVersions)
{
    // A line of data model 10 lacks isHidden; the current shape reads it as not hidden and the
    // old shape ignores the key when present.
    const std::string model10 =
        R"({"title":"Math","courseId":null,"courseColor":"#000000","demoData":0,"id":5})";
    const auto course = RecordJson::Deserialize<Course>(model10);
    ASSERT_TRUE(course);
    EXPECT_FALSE(course->isHidden);
    const auto old = RecordJson::Deserialize<CourseUntilDataModel10>(
        R"({"isHidden":1,"title":"Math","courseId":null,"courseColor":"#000000","demoData":0,"id":5})");
    ASSERT_TRUE(old);
    // Apart from isHidden the two texts are the same, so reading with the old shape and writing
    // again must give the line of data model 10 exactly.
    EXPECT_EQ(RecordJson::Serialize(*old), model10);

    // This line has no isDouble, and both rule shapes can read it. The newer one falls back to
    // false.
    const std::string rule =
        R"({"courseFK":1,"startsAt":"2014-09-01 08:00:00","endsAt":"2014-09-01 08:45:00","repetitiontypeFK":"REPEAT_BIWEEKLY","repetitions":9,"id":2})";
    const auto rule10 = RecordJson::Deserialize<AppointmentRuleUntilDataModel10>(rule);
    ASSERT_TRUE(rule10);
    EXPECT_EQ(rule10->repetitiontypeFK, u"REPEAT_BIWEEKLY"_s);
    EXPECT_EQ(rule10->repetitions, 9);
    const auto rule15 = RecordJson::Deserialize<AppointmentRuleUntilDataModel15>(rule);
    ASSERT_TRUE(rule15);
    EXPECT_FALSE(rule15->isDouble);
    EXPECT_EQ(rule15->repetitions, 9);

    const std::string lesson = R"({"isDouble":null,"oneNotePage":"p","appointmentruleFK":2,"generation":1})";
    const auto lesson11 = RecordJson::Deserialize<AppointmentUntilDataModel11>(lesson);
    ASSERT_TRUE(lesson11);
    // The field can hold null, so an explicit null is kept as no value and does not become false.
    EXPECT_EQ(lesson11->isDouble, std::nullopt);
    EXPECT_EQ(lesson11->generation, 1);
    // An object would be a wrong type for isDouble, but this shape does not have the field.
    // Unknown keys are skipped without looking at their type, so the line is read.
    const auto lesson10 =
        RecordJson::Deserialize<AppointmentUntilDataModel10>(R"({"isDouble":{"x":1},"generation":1})");
    ASSERT_TRUE(lesson10);
    const auto lesson15 = RecordJson::Deserialize<AppointmentUntilDataModel15>(lesson);
    ASSERT_TRUE(lesson15);
    EXPECT_EQ(lesson15->oneNotePage, u"p"_s);

    const std::string grade =
        R"({"date":"2024-03-05 00:00:00","studentFk":7,"Points":12.5,"gradingcriteriaFK":11,"coursemembershipFK":41,"attendanceFK":null,"grade":3,"remark":null,"id":90})";
    const auto grade16 = RecordJson::Deserialize<GradingRecordUntilDataModel16>(grade);
    ASSERT_TRUE(grade16);
    // date, studentFk and Points are dropped, since the older shape has no fields for them.
    // Sending a current record through an old shape loses data.
    EXPECT_EQ(
        RecordJson::Serialize(*grade16),
        R"({"gradingcriteriaFK":11,"coursemembershipFK":41,"attendanceFK":null,"grade":3,"remark":null,"id":90})");
    // Going back to the current shape does not restore them. The date becomes the smallest
    // DateTime, studentFk 0 and Points no value, so whoever upgrades such a record has to fill
    // them in.
    const auto current = RecordJson::Deserialize<GradingRecord>(RecordJson::Serialize(*grade16));
    ASSERT_TRUE(current);
    EXPECT_EQ(current->date, DateTime::MinValue());
    EXPECT_EQ(current->studentFk, 0);
    EXPECT_EQ(current->Points, std::nullopt);

    // The same loss for students: gender and remark are skipped, and the missing optional fields
    // come back as null.
    const auto student6 = RecordJson::Deserialize<StudentUntilDataModel6>(
        R"({"gender":2,"remark":"r","firstName":"A","lastName":"B","id":1})");
    ASSERT_TRUE(student6);
    EXPECT_EQ(
        RecordJson::Serialize(*student6),
        R"({"firstName":"A","lastName":"B","address":null,"studentId":null,"picture":null,"birthday":null,"demoData":0,"id":1})");
}

TEST(RecordJson, BooleansReadLenientlyInRecords)
{
    // The text True is accepted for a boolean, although the writer produces 1.
    const auto entry = RecordJson::Deserialize<ChecklistEntry>(R"({"completed":"True"})");
    ASSERT_TRUE(entry);
    EXPECT_TRUE(entry->completed);
    // isDouble accepts the number 1 although it is written as true, and isCancelled accepts the
    // text 1. Null is fine for cancelsLessons because that field is optional.
    const auto appointment =
        RecordJson::Deserialize<Appointment>(R"({"isDouble":1,"cancelsLessons":null,"isCancelled":"1"})");
    ASSERT_TRUE(appointment);
    EXPECT_EQ(appointment->isDouble, true);
    EXPECT_EQ(appointment->cancelsLessons, std::nullopt);
    EXPECT_TRUE(appointment->isCancelled);
    // isCancelled is not optional, so null has no meaning for it and the line is refused.
    EXPECT_THROW(RecordJson::Deserialize<Appointment>(R"({"isCancelled":null})"), JsonError);
}

TEST(RecordJson, FloatsThatAreNotFiniteCannotBeWritten)
{
    GradingRecord record;
    // JSON has no notation for infinity, so writing throws instead of producing a line that cannot
    // be read back.
    record.Points = std::numeric_limits<float>::infinity();
    EXPECT_THROW(RecordJson::Serialize(record), JsonError);
}

TEST(RecordJson, NullTextGivesNoRecordAndOtherValuesFail)
{
    // Spaces around the value are allowed. The empty optional stands for null, which callers must
    // tell apart from a record with default values.
    EXPECT_FALSE(RecordJson::Deserialize<Seat>(" null ").has_value());
    EXPECT_EQ(RecordJson::Serialize(std::optional<Seat>()), "null");
    // Anything that is neither an object nor null throws, and so do an unfinished object, two
    // objects in one text and an empty text.
    for (const char* text : {"[]", "3", "\"x\"", "{", "{} {}", ""})
        EXPECT_THROW(RecordJson::Deserialize<Seat>(text), JsonError) << text;
}

// Walks through the registered types and checks that file name and descriptor lead to each other,
// and that the key sits where model code expects it.
TEST(ModelSerializerContext, KnowsEveryRecordTypeByItsSyncFileName)
{
    const auto& types = ModelSerializerContext::RecordTypes();
    // The number of registered types is fixed on purpose: adding or removing one has to be
    // reflected here.
    EXPECT_EQ(types.size(), 35u);
    for (const RecordType* type : types) {
        // Compares addresses. The lookup has to return the registered descriptor itself and not an
        // equal copy, and two types with the same file name would fail here.
        EXPECT_EQ(ModelSerializerContext::FindTypeForSyncFile(ModelSerializerContext::SyncFileName(*type)),
                  type);
        // Stops the test before back() is called below, which is undefined on an empty list.
        ASSERT_FALSE(type->Fields().empty()) << type->Name().toStdString();
        if (type->IsModel()) {
            // Model records end with their key, which is the primary key.
            EXPECT_EQ(type->Fields().back().key, "id") << type->Name().toStdString();
            EXPECT_EQ(type->PrimaryKeyIndex(), static_cast<int>(type->Fields().size()) - 1);
            const auto record = type->CreateModel();
            // The new record must report the descriptor it was created from, again the same
            // object.
            EXPECT_EQ(&record->Type(), type);
        } else {
            // Record types that are not models cannot be created through this call, so callers
            // have to ask IsModel first.
            EXPECT_THROW(type->CreateModel(), InvalidOperationError);
        }
    }
    // The name must match completely, with upper and lower case and the extension. The base class
    // name Model, a path in front of the name and the name of a general library type find nothing,
    // so a file name cannot lead to a type outside the registered ones.
    EXPECT_EQ(ModelSerializerContext::FindTypeForSyncFile(u"Course.json"), &Course::Descriptor());
    EXPECT_EQ(ModelSerializerContext::FindTypeForSyncFile(u"course.json"), nullptr);
    EXPECT_EQ(ModelSerializerContext::FindTypeForSyncFile(u"Course"), nullptr);
    EXPECT_EQ(ModelSerializerContext::FindTypeForSyncFile(u"Model.json"), nullptr);
    EXPECT_EQ(ModelSerializerContext::FindTypeForSyncFile(u"../Course.json"), nullptr);
    EXPECT_EQ(ModelSerializerContext::FindTypeForSyncFile(u"System.String.json"), nullptr);
}

TEST(ModelSerializerContext, DescribesTablesForTheMappingLayer)
{
    struct Case
    {
        const RecordType* type;
        std::optional<QString> table;
    };
    // The older shapes map to the table of the current type, without the UntilDataModel part of
    // their name. Seat has no table, which is reported as an empty optional and not as an empty
    // name.
    const Case cases[] = {
        {&CourseUntilDataModel10::Descriptor(), u"Course"_s},
        {&StudentUntilDataModel12::Descriptor(), u"Student"_s},
        {&AppointmentUntilDataModel11::Descriptor(), u"Appointment"_s},
        {&GradingRecordUntilDataModel17::Descriptor(), u"GradingRecord"_s},
        {&Event::Descriptor(), u"Event"_s},
        {&Seat::Descriptor(), std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.type->TableName(), c.table) << c.type->Name().toStdString();

    const RecordType& attendance = Attendance::Descriptor();
    // A field can be part of the JSON without being a column. IsNew is read and written as JSON,
    // UsesGradingKey is only written, and Level does neither; a table mapping has to leave out all
    // three.
    EXPECT_FALSE(attendance.Fields()[attendance.FieldIndex("IsNew")].IsColumn());
    const RecordType& criteria = GradingCriteria::Descriptor();
    EXPECT_FALSE(criteria.Fields()[criteria.FieldIndex("Level")].IsColumn());
    EXPECT_FALSE(criteria.Fields()[criteria.FieldIndex("UsesGradingKey")].IsColumn());
    // The key of this type is its text, the only field in its line, so a primary key is not
    // necessarily called id.
    EXPECT_TRUE(AttendanceStatus::Descriptor().Fields()[0].Has(PrimaryKey));

    // Generic access as the table-mapping layer uses it.
    Course course;
    const RecordType& type = course.Type();
    // Fields are addressed by position, and FieldIndex finds the position from the JSON key.
    // Looking it up each time keeps the code right when fields are moved.
    type.SetValue(course, type.FieldIndex("title"), u"Math"_s);
    // A default-built FieldValue stands for null and clears the optional field.
    type.SetValue(course, type.FieldIndex("courseId"), FieldValue());
    type.SetValue(course, type.FieldIndex("isHidden"), true);
    EXPECT_EQ(course.title, u"Math"_s);
    EXPECT_EQ(course.courseId, std::nullopt);
    EXPECT_TRUE(course.isHidden);
    EXPECT_EQ(std::get<QString>(type.GetValue(course, type.FieldIndex("title"))), u"Math"_s);
    // The value must have the type of the field. The number 3 is not converted to text for title
    // but refused.
    EXPECT_THROW(type.SetValue(course, type.FieldIndex("title"), 3), ArgumentError);
    Student student;
    // The record must belong to the descriptor as well: reading a Student through the type of
    // Course throws instead of accessing memory with the wrong layout.
    EXPECT_THROW(type.GetValue(student, 0), ArgumentError);
}

TEST(RecordJson, ARecordNestedDeeperThanTheLimitIsRefusedBeforeParsing)
{
    // A crafted sync line must not exhaust the stack of the reader.
    const std::string line =
        R"({"title":)" + std::string(100001, '[') + std::string(100001, ']') + R"(,"id":1})";
    try {
        RecordJson::Deserialize<Course>(line);
        ADD_FAILURE() << "the line was read";
    } catch (const JsonError& e) {
        // An array is also the wrong type for title and would give a JsonError of its own. The
        // message shows that the depth was noticed first.
        EXPECT_TRUE(e.Message().contains(u"nested deeper"_s)) << e.Message().toStdString();
    }
}

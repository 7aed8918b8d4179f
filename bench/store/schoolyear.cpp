/*
 * Fills a database with made-up teaching data and hands it to callers as a file or an open store.
 * The generator works through a DataService in a temporary folder, course by course, and copies
 * the finished file to the target only at the end, so a failure while filling leaves an older file
 * there alone. Nothing is random: the values set here come from constants and from the course,
 * student, week and lesson counters, so equal sizes give the same pattern. The remaining functions
 * wrap this: they prefer a ready database, keep one result per process, or open a store over a
 * folder.
 */
#include "schoolyear.h"

#include "core/dataservice.h"
#include "fakesettings.h"
#include "models/recordjson.h"
#include "models/seat.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace vellora::bench {

namespace {

// Picked by a counter modulo 7, so the repeated entries are weights: four of seven attendances are
// "present". The 7 is written out at the place of use and must follow the length of this array.
const char* const Statuses[] = {"present", "present",        "present",         "present",
                                "late",    "excused_absent", "unexcused_absent"};

const char* const RemarkTitles[] = {"Very active", "Forgot materials", "Disturbed the lesson",
                                    "Helped others"};

// A 1x1 PNG: a few students have a photo, so the picture column is not empty.
constexpr char TinyPng[] =
    "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8BQDwAEhQGAhKmMIQAAAABJRU5ErkJggg==";

} // namespace

// Both parameters are taken by value because a coroutine keeps its own copies across suspensions,
// where a reference to a caller's temporary could dangle.
QCoro::Task<void> GenerateSchoolYear(QString path, SchoolYearSize size)
{
    // Declared before the store, so it is destroyed after it: the folder and its files are deleted
    // only once the store is gone.
    QTemporaryDir work;
    test::FakeSettings settings;
    settings.m_DatabaseHasBeenDeleted = true; // no demo rows
    StoreEnvironment environment;
    environment.localFolder = work.path();
    environment.temporaryFolder = work.path();
    environment.applicationVersion = u"0.0.0.0"_s;
    DataService store(settings, environment);
    QCoro::Task<void> init = store.InitConnection({});
    co_await std::move(init);

    const DateTime firstMonday(2025, 9, 1);
    // The teacher's remark toggles, shared by every course.
    QList<RemarkStatus> remarkStatuses;
    // These rows are committed on their own before the first course, since the attendance remarks
    // of all courses refer to their ids. Each status is put in the list after its insert.
    store.BeginTransaction();
    for (int r = 0; r < 4; ++r) {
        RemarkStatus status;
        status.title = QString::fromLatin1(RemarkTitles[r]);
        status.icon = RemarkStatus::IconNames().value(r);
        status.showInAttendance = true;
        status.color = u"#ff8800"_s;
        store.InsertObject(status);
        remarkStatuses << status;
    }
    store.Commit();
    // Runs on across courses, so no student is shared: with 25 per course the second course starts
    // at First26. The encrypted benchmark looks for First1 as the first student.
    int studentNumber = 0;
    QList<std::int32_t> courseIds;
    for (int c = 0; c < size.courses; ++c) {
        store.BeginTransaction();
        Course course;
        course.title = u"Course %1"_s.arg(c + 1);
        course.courseId = u"C-"_s + QString::number(c + 1).rightJustified(3, u'0');
        course.courseColor = u"#33b5e5"_s;
        store.InsertObject(course);
        courseIds << course.id;
        // The second half of the courses continue the first half, as a class's next term does.
        if (c >= (size.courses + 1) / 2) {
            CourseAncestry ancestry;
            ancestry.courseId = course.id;
            // With 30 courses the half is 15, so index 15 continues index 0 and index 29 continues
            // index 14. An odd count rounds up: of 5 courses, indexes 3 and 4 continue 0 and 1,
            // and index 2 has no successor.
            ancestry.parentId = courseIds[c - (size.courses + 1) / 2];
            store.InsertObject(ancestry);
        }

        QList<CourseMembership> memberships;
        for (int s = 0; s < size.studentsPerCourse; ++s) {
            Student student;
            student.firstName = u"First%1"_s.arg(++studentNumber);
            student.lastName = u"Last%1"_s.arg(studentNumber);
            student.address = u"%1 School Road"_s.arg(studentNumber);
            student.gender = studentNumber % 3;
            if (studentNumber % 5 == 0) {
                student.remark = u"Needs a seat near the board"_s;
            }
            // Students 1, 26, 51 and so on, which at the default size is the first student of each
            // course.
            if (studentNumber % 25 == 1) {
                student.picture = QString::fromLatin1(TinyPng);
            }
            store.InsertObject(student);
            for (const char* label : {"Mother", "Father"}) {
                Contact contact;
                contact.studentFK = student.id;
                contact.contactName = QString::fromLatin1(label);
                contact.contactContent = u"+49 30 %1"_s.arg(studentNumber * 10 + 7);
                contact.contactType = u"phone"_s;
                store.InsertObject(contact);
            }
            CourseMembership membership;
            membership.courseFK = course.id;
            membership.studentFK = student.id;
            if (s % 7 == 0) {
                membership.remark = u"Joined late"_s;
            }
            store.InsertObject(membership);
            memberships << membership;
        }

        // One weekly rule per lesson of the week, each with a lesson in every week.
        QList<Attendance> gradedAttendances;
        for (int l = 0; l < size.lessonsPerWeek; ++l) {
            AppointmentRule rule;
            rule.courseFK = course.id;
            rule.room = u"R%1"_s.arg(100 + c);
            rule.firstDay = firstMonday.AddDays(l);
            // The day of the last lesson itself, not the end of its week: with 40 weeks it lies
            // 273 days after firstDay, where the loop below puts week index 39.
            rule.lastDay = firstMonday.AddDays(l + 7 * (size.weeks - 1));
            rule.startTime = TimeSpan::FromHours(8 + (c % 6));
            rule.endTime = rule.startTime + TimeSpan::FromMinutes(45);
            rule.frequency = 4;
            store.InsertObject(rule);
            for (int w = 0; w < size.weeks; ++w) {
                Appointment lesson;
                lesson.appointmentruleFK = rule.id;
                lesson.courseFK = course.id;
                lesson.firstDay = lesson.lastDay = rule.firstDay.AddDays(7 * w);
                lesson.startTime = rule.startTime;
                lesson.endTime = rule.endTime;
                // Numbers the topics in teaching order although the loops go rule by rule: with 4
                // lessons a week, week index 2 and lesson index 1 give Topic 10.
                lesson.descriptionShort = u"Topic %1"_s.arg(w * size.lessonsPerWeek + l + 1);
                store.InsertObject(lesson);
                // The first lesson of every fourth week has a to-do list.
                if (l == 0 && w % 4 == 0) {
                    Checklist todo;
                    todo.courseFK = course.id;
                    todo.appointmentFK = lesson.id;
                    todo.title = u"Preparations"_s;
                    todo.dueDate = lesson.firstDay;
                    todo.checklisttypeFK = Checklist::TodoType();
                    store.InsertObject(todo);
                    for (const char* text : {"Copy worksheets", "Book the projector"}) {
                        ChecklistEntry entry;
                        entry.checklistFK = todo.id;
                        entry.remark = QString::fromLatin1(text);
                        // Lists from the first half of the year are done, later ones still open:
                        // with 40 weeks, those of week index 16 and before are completed.
                        entry.completed = w < size.weeks / 2;
                        store.InsertObject(entry);
                    }
                }
                for (int s = 0; s < memberships.size(); ++s) {
                    Attendance attendance;
                    attendance.appointmentFK = lesson.id;
                    attendance.coursemembershipFK = memberships[s].id;
                    attendance.attendancestatusFK = QString::fromLatin1(Statuses[(s + w + l) % 7]);
                    // The lesson index is left out, so a student who misses homework misses it in
                    // every lesson of that week.
                    attendance.homeworkMissing = (s + w) % 11 == 0;
                    store.InsertObject(attendance);
                    if ((s + w + l) % 10 == 0) {
                        AttendanceRemark remark;
                        remark.attendanceFK = attendance.id;
                        remark.remarkStatusFK = remarkStatuses[(s + w) % remarkStatuses.size()].id;
                        store.InsertObject(remark);
                    }
                    // Gathers attendances for the grades below, from the first lesson of every
                    // second week and in membership order. Entry g * students + s is therefore
                    // student s in week index 2 * g. By default 20 grades for 25 students need 500
                    // entries, which weeks 0, 2, ... 38 just supply.
                    if (l == 0 && w % 2 == 0 &&
                        gradedAttendances.size() < size.gradesPerStudentAndCourse * memberships.size()) {
                        gradedAttendances << attendance;
                    }
                }
            }
        }

        // A student checklist and the seating plan: six seats in a row, one entry per student.
        Checklist trip;
        trip.courseFK = course.id;
        trip.title = u"Money paid for class trip"_s;
        trip.dueDate = firstMonday.AddDays(60);
        trip.checklisttypeFK = Checklist::ChecklistType();
        store.InsertObject(trip);
        Checklist plan;
        plan.courseFK = course.id;
        // The seating plan is a checklist of the same type as the trip list, set apart by the
        // title and due date that Checklist supplies.
        plan.title = Checklist::SeatingPlanTitle();
        plan.dueDate = Checklist::SeatingPlanDueDate();
        plan.checklisttypeFK = Checklist::ChecklistType();
        store.InsertObject(plan);
        for (int s = 0; s < memberships.size(); ++s) {
            ChecklistEntry paid;
            paid.checklistFK = trip.id;
            paid.studentFK = memberships[s].studentFK;
            paid.completed = s % 3 != 0;
            // Multiples of 9 are also multiples of 3, so this remark lands only on entries that
            // are not completed.
            if (s % 9 == 0) {
                paid.remark = u"Pays next week"_s;
            }
            store.InsertObject(paid);
            Seat seat;
            seat.courseMembershipFK = memberships[s].id;
            // Fills row after row, counting from zero: student index 13 sits in column 1 of row 2.
            seat.column = s % 6;
            seat.row = s / 6;
            ChecklistEntry place;
            place.checklistFK = plan.id;
            place.studentFK = memberships[s].studentFK;
            // The entry has no seat fields of its own here; the position travels as serialized
            // text in its remark.
            place.remark = RecordJson::SerializeToString(seat);
            store.InsertObject(place);
        }

        GradingKey key;
        key.courseFK = course.id;
        key.gradingSystemFK = u"de_eins_bis_sechs"_s;
        key.name = u"Class test key"_s;
        key.limits = GradingKey::FormatLimits({92, 81, 67, 50, 30, 0});
        key.maxPoints = 60;
        store.InsertObject(key);

        GradingCriteria root;
        root.courseFK = course.id;
        root.gradingsystemFK = u"de_eins_bis_sechs"_s;
        root.title = u"Final grade"_s;
        root.weight = 1;
        root.isCategory = true;
        store.InsertObject(root);
        QList<GradingCriteria> items;
        for (int g = 0; g < size.gradesPerStudentAndCourse; ++g) {
            GradingCriteria item;
            item.gradingsystemFK = root.gradingsystemFK;
            // Items name only their parent, not the course: the course is reached through the
            // root, which must be inserted first so that its id can be used here.
            item.gradingcriteriaFK = root.id;
            item.title = u"Test %1"_s.arg(g + 1);
            item.weight = 1;
            item.isCategory = false;
            // Tests 1, 5, 9 and so on use the key; their maximum repeats the key's 60 points and
            // has to change with it.
            if (g % 4 == 0) {
                item.gradingKeyFk = key.id;
                item.gradingKeyMaxPoints = 60;
            }
            store.InsertObject(item);
            items << item;
        }
        for (int s = 0; s < memberships.size(); ++s) {
            for (int g = 0; g < items.size(); ++g) {
                GradingRecord grade;
                grade.gradingcriteriaFK = items[g].id;
                grade.coursemembershipFK = memberships[s].id;
                grade.studentFk = memberships[s].studentFK;
                grade.grade = (s + g) % 6;
                grade.date = firstMonday.AddDays(14 * g);
                // Finds the same student's attendance on the day of the grade. With 25 students, g
                // = 3 and s = 4 give entry 79, which is week index 6, and the date above is 42
                // days after the first Monday.
                const qsizetype graded = g * memberships.size() + s;
                // A short year runs out of entries: 10 weeks supply only 5 per student, and later
                // grades then stay without an attendance.
                if (graded < gradedAttendances.size()) {
                    grade.attendanceFK = gradedAttendances[graded].id;
                }
                store.InsertObject(grade);
            }
        }
        store.Commit();
    }
    // The file is copied directly below, so the connection has to be closed before that.
    QCoro::Task<void> closing = store.CloseConnection();
    co_await std::move(closing);

    // QFile::copy does not overwrite, so an existing target must go first. If the copy then fails,
    // the old file is already gone.
    if (QFileInfo::exists(path) && !QFile::remove(path)) {
        throw IoError(u"Cannot replace %1"_s.arg(path));
    }
    if (!QFile::copy(store.DBPath(), path)) {
        throw IoError(u"Cannot write %1"_s.arg(path));
    }
}

void PrepareSchoolYear(const QString& path)
{
    const QString given = qEnvironmentVariable("VELLORA_SCHOOLYEAR_DB");
    // A failed copy falls back to generating without a message. That includes a path that already
    // exists, because QFile::copy refuses it, whereas the generator replaces it.
    if (given.isEmpty() || !QFile::copy(given, path)) {
        QCoro::waitFor(GenerateSchoolYear(path));
    }
}

const QTemporaryDir& RunFolder()
{
    // Created on the first call and deleted with its contents when the process ends normally, so
    // paths into it must not be used after that.
    static QTemporaryDir folder;
    return folder;
}

const QString& RunSchoolYear()
{
    // The initializer runs once, even with several threads calling. If it throws, the variable
    // stays uninitialized and the next call tries again.
    static const QString path = [] {
        const QString target = RunFolder().filePath(u"schoolyear.db"_s);
        PrepareSchoolYear(target);
        return target;
    }();
    return path;
}

StoreEnvironment SchoolYearEnvironment(const QString& folder, const IEncryptionService* encryption)
{
    StoreEnvironment environment;
    environment.localFolder = folder;
    environment.temporaryFolder = folder;
    // Only the pointer is passed on; the caller keeps ownership and must keep the service alive
    // while a store uses it.
    environment.encryption = encryption;
    return environment;
}

std::unique_ptr<DataService> OpenSchoolYear(const QString& folder, test::FakeSettings& settings)
{
    // This changes the caller's own settings object, and does so before the store is built from
    // it.
    settings.m_DataModelVersion = 18;
    auto store = std::make_unique<DataService>(settings, SchoolYearEnvironment(folder));
    // Blocks until the connection is ready, so the caller never receives a half-opened store.
    QCoro::waitFor(store->InitConnection({}));
    return store;
}

} // namespace vellora::bench

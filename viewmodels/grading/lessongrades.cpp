/*
 * Reads a lesson's grades into plain records and turns such records into view models. Read
 * collects the items first, since the last of them decides which grades the rows carry, then walks
 * the attendances to build one row per member. MakeItems and MakeRows take over the records of
 * such a read and move each into a newly created view model. Nothing is kept between calls: the
 * Item and Row records are all that passes from the reading functions to the making ones.
 */
#include "viewmodels/grading/lessongrades.h"

#include "viewmodels/students/studentviewmodel.h"

#include <algorithm>

namespace vellora {

// HasGrades is asked first, so a lesson without grades gives an empty list and its criteria are
// not queried.
QList<LessonGrades::Item> LessonGrades::ReadItems(const GradingServices::Reads& data, const Course& course,
                                                  const Appointment& lesson)
{
    QList<Item> items;
    if (data.grading->HasGrades(course, lesson)) {
        for (const GradingCriteria& criteria : data.grading->GetGradedCriterias(course, lesson)) {
            items << ReadItem(data, course, criteria);
        }
    }
    return items;
}

LessonGrades::Item LessonGrades::ReadItem(const GradingServices::Reads& data, const Course& course,
                                          const GradingCriteria& criteria)
{
    return CourseAppointmentGradeViewModel::Read(data, course, criteria);
}

LessonGrades LessonGrades::Read(const GradingServices::Reads& data, const Course& course,
                                const Appointment& lesson)
{
    LessonGrades read;
    read.Items = ReadItems(data, course, lesson);
    // With items A and B the rows show the grades of B; with no items there is no criterion and so
    // no grade to look up.
    const std::optional<GradingCriteria> shown =
        read.Items.isEmpty() ? std::nullopt : std::optional<GradingCriteria>(read.Items.last().Criteria);
    const QList<CourseMembership> memberships = data.courses->GetCourseMemberships(course.id);
    for (const auto& [student, attendance] : data.attendances->GetAttendances(course, lesson)) {
        const auto membership =
            std::find_if(memberships.begin(), memberships.end(),
                         [id = student.id](const CourseMembership& m) { return m.studentFK == id; });
        // An attendance whose student has no membership in the course gives no row, because the
        // row's Read needs a membership to dereference.
        if (membership == memberships.end()) {
            continue;
        }
        std::optional<GradingRecord> record;
        // Only an attendance with a positive id is stored and can have a record; for the others
        // the record stays empty.
        if (shown && attendance.id > 0) {
            record = data.grading->GetGradingRecord(*shown, attendance);
        }
        // A lesson without items still gets its rows, built with a default criterion and no
        // record.
        read.Rows << StudentInCourseAppointmentGradeViewModel::Read(
            data, student, attendance, shown.value_or(GradingCriteria()), record, *membership);
    }
    return read;
}

CourseAppointmentGradeViewModel* LessonGrades::MakeItem(const GradingServices& services, const Course& course,
                                                        const Appointment& lesson, Item item, QObject* parent)
{
    auto* made = new CourseAppointmentGradeViewModel(services, parent);
    made->Init(course, lesson, std::move(item));
    return made;
}

QList<CourseAppointmentGradeViewModel*> LessonGrades::MakeItems(const GradingServices& services,
                                                                const Course& course,
                                                                const Appointment& lesson, QList<Item> items,
                                                                QObject* parent)
{
    QList<CourseAppointmentGradeViewModel*> made;
    made.reserve(items.size());
    // The list is taken by value and walked by non-const reference, so the moves empty this
    // function's own records and leave the caller's list intact.
    for (Item& item : items) {
        made << MakeItem(services, course, lesson, std::move(item), parent);
    }
    return made;
}

QList<StudentInCourseAppointmentGradeViewModel*> LessonGrades::MakeRows(
    const GradingServices& services, const Course& course, const Appointment& lesson, QList<Row> rows,
    const std::function<std::unique_ptr<StudentViewModel>()>& createStudent, QObject* parent)
{
    QList<StudentInCourseAppointmentGradeViewModel*> made;
    made.reserve(rows.size());
    for (Row& row : rows) {
        // The view model belongs to the given parent, so the returned list holds plain pointers
        // that the caller must not delete while that parent lives.
        auto* grade = new StudentInCourseAppointmentGradeViewModel(services, parent);
        grade->Init(course, lesson, std::move(row));
        grade->SetStudentFactory(createStudent);
        made << grade;
    }
    return made;
}

} // namespace vellora

/*
 * Shows a student's grading tree as nested entries and keeps their grades current after a change.
 * LoadGrades fetches the tree, calculates its nodes and hands the root to an entry, whose Init
 * builds the entries below it recursively. Entries share their nodes with the tree through shared
 * pointers, so a record or grade written by one is seen by its parent's calculation. After a
 * change control runs the other way: Refresh rereads the entry's record and Recalculate climbs the
 * parent links up to the root.
 */
#include "studentdetailgradesviewmodel.h"

#include "viewmodels/common/icontentdialogservice.h"
#include "viewmodels/grading/choosegradeviewmodels.h"
#include "viewmodels/grading/studentgradesviewmodels.h"

#include "common/datetimeextensions.h"
#include "common/error.h"
#include "contracts/igradecalculationservice.h"
#include "contracts/igradingdataservice.h"
#include "contracts/inavigationservice.h"
#include "contracts/ivellorasettingsservice.h"
#include "localization/resources.h"
#include "models/gradingsystemextensions.h"
#include "viewmodels/common/dialogtemplates.h"
#include "viewmodels/common/lazycommand.h"

#include <QLocale>

using namespace Qt::StringLiterals;

namespace vellora {

StudentDetailGradeViewModel::StudentDetailGradeViewModel(GradingServices services, QObject* parent)
    : QObject(parent)
    , m_services(services)
{}

// Children are built before this entry reads its own record, each becoming a Qt child of the entry
// above it. Missing arguments are rejected before any member is set, so an entry refused here
// keeps its former state.
void StudentDetailGradeViewModel::Init(StudentDetailGradeViewModel* parent,
                                       const std::optional<vellora::Student>& student,
                                       const std::optional<vellora::Course>& course,
                                       std::shared_ptr<GradingCriteriaRecordAggregate> node)
{
    if (!student) {
        throw ArgumentError(u"student"_s);
    }
    if (!node) {
        throw ArgumentError(u"gradingRoot"_s);
    }
    if (!course) {
        throw ArgumentError(u"course"_s);
    }
    m_parent = parent;
    m_student = *student;
    m_course = *course;
    m_node = std::move(node);
    m_grades.clear();
    for (const std::shared_ptr<GradingCriteriaRecordAggregate>& child : m_node->Children) {
        auto* entry = new StudentDetailGradeViewModel(m_services, this);
        entry->Init(this, student, course, child);
        m_grades.append(entry);
    }
    Q_EMIT gradesChanged();
    if (m_services.gradingData != nullptr) {
        m_services.gradingData->UdateGradingNodeGradingRecord(m_course, m_student, *m_node);
    }
    // Only the root gets here with no parent, and as Recalculate climbs upwards it calculates the
    // root alone. Nodes below must have been calculated beforehand, as LoadGrades does.
    if (m_parent == nullptr) {
        Recalculate();
    }
}

// Joins the criterion's description and the record's remark: "Essay" and "late" give "Essay -
// late", while a single one stands without the dash.
QString StudentDetailGradeViewModel::Description() const
{
    QString text = m_node->Criteria.description.value_or(QString());
    const QString remark = m_node->Record ? m_node->Record->remark.value_or(QString()) : QString();
    if (!remark.isEmpty()) {
        if (!text.isEmpty()) {
            text += u" - "_s;
        }
        text += remark;
    }
    return text;
}

// The lesson's first day takes precedence over the record's own date; with neither the text is
// empty.
QString StudentDetailGradeViewModel::Date() const
{
    if (m_node->Appointment) {
        return DateTimeExtensions::ToNumericDate(m_node->Appointment->firstDay);
    }
    if (m_node->Record) {
        return DateTimeExtensions::ToNumericDate(m_node->Record->date);
    }
    return QString();
}

// A category counts as overwritten only when its record holds a grade; a record with just a remark
// does not.
bool StudentDetailGradeViewModel::IsOverwritten() const
{
    return IsCategory() && m_node->Record && m_node->Record->grade.has_value();
}

QString StudentDetailGradeViewModel::GradeColor() const
{
    return IsOverwritten() ? m_course.courseColor.value_or(QString()) : u"#5C5B58"_s;
}

// Only the first child is looked at, so an entry whose first child is a graded item stays closed
// even if categories follow.
bool StudentDetailGradeViewModel::ExpandOnLoad() const
{
    return !m_node->Children.empty() && m_node->Children.front()->Criteria.isCategory;
}

// Goes from child to parent so that each node is calculated after the changed one below it. For an
// item in a category under the final score that makes three calculations, each with the grading
// system of the entry's own criterion, and three gradeChanged signals.
void StudentDetailGradeViewModel::Recalculate()
{
    for (StudentDetailGradeViewModel* entry = this; entry != nullptr; entry = entry->m_parent) {
        if (m_services.gradeCalculation != nullptr) {
            m_services.gradeCalculation->CalculateRealGradeAndEnrich(
                GradingSystemExtensions::GetGradingSystem(entry->m_node->Criteria.gradingsystemFK),
                *entry->m_node);
        }
        Q_EMIT entry->gradeChanged();
    }
}

Command* StudentDetailGradeViewModel::ChangeGradeCommand()
{
    return LazyCommand(m_change, this, [this]() { return ChangeGrade(); });
}

Command* StudentDetailGradeViewModel::ShowLessonCommand()
{
    if (m_showLesson == nullptr) {
        // Created on the first call and reused afterwards. It can run only while the node's record
        // is linked to an attendance.
        m_showLesson =
            new Command([this]() { return ShowLesson(); },
                        [this] { return m_node->Record && m_node->Record->attendanceFK.has_value(); }, this);
        // A change of grade can add, replace or remove the record, so the command's condition has
        // to be evaluated again each time.
        connect(this, &StudentDetailGradeViewModel::gradeChanged, m_showLesson,
                &Command::raiseCanExecuteChanged);
    }
    return m_showLesson;
}

// The record is reread before the calculation, which would otherwise work on the old one.
void StudentDetailGradeViewModel::Refresh()
{
    if (m_services.gradingData != nullptr) {
        m_services.gradingData->UdateGradingNodeGradingRecord(m_course, m_student, *m_node);
    }
    Recalculate();
}

QCoro::Task<void> StudentDetailGradeViewModel::ChangeGrade()
{
    QPointer<StudentDetailGradeViewModel> self(this);
    const GradingServices services = m_services;
    const auto data = services.data;
    const GradingCriteria criteria = m_node->Criteria;
    // A category has no lesson or attendance of its own, so its grade is set through the overwrite
    // dialog; a false result leaves the entry as it is.
    if (criteria.isCategory) {
        QCoro::Task<bool> showing =
            GradeViewModel::ShowOverwriteDialog(services, m_course, m_student, criteria, this);
        if (!co_await std::move(showing)) {
            co_return;
        }
        Refresh();
        co_return;
    }
    const std::optional<CourseMembership> membership =
        data.courses->GetCourseMembership(m_course.id, m_student.id);
    if (!membership) {
        co_return;
    }
    // An item need not have a lesson. Lesson and attendance then both stay empty and the grade is
    // still offered for choosing.
    const std::optional<Appointment> lesson = data.appointments->GetAppointment(*membership, criteria);
    std::optional<Attendance> attendance;
    if (lesson) {
        attendance = data.attendances->GetAttendance(*membership, *lesson, true);
    }
    auto* grade = new StudentInCourseAppointmentGradeViewModel(services, this);
    grade->Init(m_course, lesson, m_student, attendance, criteria, m_node->Record, *membership);
    co_await grade->ExecuteChooseGradeCommandAsync();
    // The entry can be deleted while the choice is open, since LoadGrades discards replaced
    // entries. The grade view model is its child and goes with it, so neither may be touched then.
    if (!self) {
        co_return;
    }
    // The record is taken over before the temporary view model is released. Without a grading data
    // service Refresh cannot reread it, and this assignment alone brings the new grade into the
    // node.
    m_node->Record = grade->Record();
    grade->deleteLater();
    Refresh();
}

QCoro::Task<void> StudentDetailGradeViewModel::ShowLesson()
{
    const auto data = m_services.data;
    const std::optional<CourseMembership> membership =
        data.courses->GetCourseMembership(m_course.id, m_student.id);
    if (!membership) {
        co_return;
    }
    const std::optional<Appointment> lesson =
        data.appointments->GetAppointment(*membership, m_node->Criteria);
    if (!lesson) {
        co_return;
    }
    // Course 12 and lesson 345 give "12___345___Views.StudentInCourseGradesView".
    const QString parameter = QString::number(m_course.id) + u"___"_s + QString::number(lesson->id) +
                              u"___Views.StudentInCourseGradesView"_s;
    co_await m_services.navigation.InternalNavigate(u"Views.CourseDetailView"_s, parameter);
}

StudentDetailGradesViewModel::StudentDetailGradesViewModel(GradingServices services, QObject* parent)
    : QObject(parent)
    , m_services(services)
{}

// When the course id, student, data service or course is missing, the current entries stay, but
// the behavior is still noted and gradesChanged still sent. When the tree has no root, the list
// ends up empty.
void StudentDetailGradesViewModel::LoadGrades()
{
    if (CourseId && m_services.gradingData != nullptr && StudentCourse.Student) {
        const CourseAggregate* course = StudentCourse.GetCourse(*CourseId);
        if (course != nullptr) {
            m_tree = m_services.gradingData->GetStudentGradingTree(course->Course, *StudentCourse.Student);
            const QList<StudentDetailGradeViewModel*> old = m_grades;
            m_grades.clear();
            if (m_tree && m_tree->Root) {
                m_system = GradingSystemExtensions::GetGradingSystem(m_tree->Root->Criteria.gradingsystemFK);
                IGradeCalculationService* calculation = m_services.gradeCalculation;
                const GradingSystemEnum system = m_system;
                // The key names everything the stored results depend on here: behavior 1 with
                // favorable rounding under de_DE gives "1_1_de_DE".
                const QString under =
                    QString::number(m_services.settings.GradeCalculationBehavior()) +
                    (m_services.settings.FavorStudentsWhenRounding() ? u"_1_"_s : u"_0_"_s) +
                    QLocale().name();
                // Calculate skips nodes that already have a result, so results made under another
                // key must be forgotten first or they would remain on display.
                if (m_tree->CalculatedUnder != under) {
                    m_tree->Root->ForgetCalculation();
                    m_tree->CalculatedUnder = under;
                }
                // Nodes of a tree served again from the cache under the same settings are
                // calculated already and skipped.
                m_tree->Root->Calculate([calculation, system](GradingCriteriaRecordAggregate& node) {
                    if (calculation != nullptr) {
                        calculation->CalculateRealGradeAndEnrich(system, node);
                    }
                });
                // Built only after the whole tree is calculated, because Init itself calculates no
                // node but the root.
                auto* root = new StudentDetailGradeViewModel(m_services, this);
                root->Init(nullptr, StudentCourse.Student, course->Course, m_tree->Root);
                m_grades.append(root);
            }
            // Deletion is deferred to the event loop, so the old entries still exist when
            // gradesChanged tells the views to switch to the new list.
            for (StudentDetailGradeViewModel* entry : old) {
                entry->deleteLater();
            }
        }
    }
    m_loadedBehavior = m_services.settings.GradeCalculationBehavior();
    Q_EMIT gradesChanged();
}

} // namespace vellora

/*
 * Computes the grade texts of a student's row and turns a click on a grade cell into the matching
 * dialog. A grade view model works its text out from the row's triples on first read and keeps it;
 * the cell takes text, boldness, colour and border from that object through a QPointer, so it
 * turns blank once the grade object is deleted. Init has to run before a cell is shown or clicked,
 * as it supplies the course, student and criteria. A click ends by sending
 * ReloadTableRowStudentGradesMessage, unless the membership is gone.
 */
#include "viewmodels/courses/studentperformancecells.h"

#include "viewmodels/common/command.h"
#include "viewmodels/common/coursemessages.h"
#include "viewmodels/common/icontentdialogservice.h"
#include "viewmodels/common/messenger.h"
#include "viewmodels/grading/choosegradeviewmodels.h"
#include "viewmodels/grading/studentgradesviewmodels.h"

#include "common/error.h"
#include "contracts/ivellorasettingsservice.h"
#include "localization/resources.h"
#include "viewmodels/common/dialogtemplates.h"
#include "viewmodels/common/lazycommand.h"

#include <cmath>
#include <utility>

using namespace Qt::StringLiterals;

namespace vellora {

namespace {

const QString NotCalculatedColor = u"#5C5B58"_s;

bool HasNoGrade(double value)
{
    // NaN and negative infinity count as no grade beside the grading system's own mark; the sign
    // test keeps positive infinity out of the last case.
    return GradingSystemExtensions::IsNoGrade(value) || std::isnan(value) || (std::isinf(value) && value < 0);
}

} // namespace

// ---- StudentPerformanceGradeViewModel -----------------------------------------------------------

StudentPerformanceGradeViewModel::StudentPerformanceGradeViewModel(const IVelloraSettingsService& settings,
                                                                   StudentPerformanceGradeEntry entry,
                                                                   RowTriples rowTriples,
                                                                   const vellora::Course& course,
                                                                   QObject* parent)
    : QObject(parent)
    , m_settings(settings)
    , m_rowTriples(std::move(rowTriples))
    , m_course(course)
    , m_entry(std::move(entry))
    , m_system(GradingSystemExtensions::GetGradingSystem(m_entry.Criteria.gradingsystemFK))
{}

QString StudentPerformanceGradeViewModel::Color() const
{
    const QString color = m_course.courseColor.value_or(QString());
    return color.isEmpty() ? u"#FFFFFF"_s : color;
}

bool StudentPerformanceGradeViewModel::IsOverwritten() const
{
    // A record alone is not enough, since its grade may be unset; an item's own grade does not
    // count as overwriting, whatever its record holds.
    return m_entry.Criteria.isCategory && m_entry.Record && m_entry.Record->grade.has_value();
}

QString StudentPerformanceGradeViewModel::GradeColor() const
{
    return IsOverwritten() ? Color() : NotCalculatedColor;
}

QString StudentPerformanceGradeViewModel::DisplayGrade()
{
    const std::vector<GradingNodeTriple>* triples = m_rowTriples ? m_rowTriples() : nullptr;
    // Empty text means not computed yet. A missing grade is stored as "-", which is not empty, so
    // it is not calculated again on the next read. With the row gone the last text is returned,
    // empty if none was computed.
    if (!m_displayGrade.isEmpty() || triples == nullptr) {
        return m_displayGrade;
    }
    // The settings are read at this moment, so a changed setting shows after ClearCache. The key
    // goes in as a pointer into m_entry, or null without one.
    const double value = GradingSystemExtensions::GetCumulativeGrade(
        m_system, m_entry.Criteria, true, *triples,
        static_cast<GradeCalculationBehavior>(m_settings.GradeCalculationBehavior()),
        GradeRoundingMode::For(m_settings.FavorStudentsWhenRounding()),
        m_entry.Key ? &*m_entry.Key : nullptr);
    m_displayGrade =
        HasNoGrade(value)
            ? u"-"_s
            : GradingSystemExtensions::GetDisplayGrade(
                  m_system, GradeRoundingMode::For(m_settings.FavorStudentsWhenRounding()), value);
    return m_displayGrade;
}

bool StudentPerformanceGradeViewModel::IsVisible()
{
    // Tested first so that a hidden item's grade is not calculated; the comparison below fills the
    // cached text as a side effect.
    if (!m_settings.ShowAllGrades() && !m_entry.Criteria.isCategory) {
        return false;
    }
    return DisplayGrade() != u"-"_s;
}

// ---- StudentPerformanceCellViewModel ------------------------------------------------------------

StudentPerformanceCellViewModel::StudentPerformanceCellViewModel(StudentPerformanceKind kind,
                                                                 bool besideCourseList, QObject* parent)
    : QObject(parent)
    , m_kind(kind)
    , m_besideCourseList(besideCourseList)
{}

int StudentPerformanceCellViewModel::Width() const
{
    return m_besideCourseList && m_kind == StudentPerformanceKind::Grade ? 60 : 50;
}

QString StudentPerformanceCellViewModel::GradeColor() const
{
    return NotCalculatedColor;
}

Command* StudentPerformanceCellViewModel::ClickedCommand()
{
    // Clicked is virtual, so the command runs the subclass's version; the base version finishes at
    // once.
    return LazyCommand(m_clicked, this, [this]() { return Clicked(); });
}

// ---- StudentPerformanceGradeCellViewModel -------------------------------------------------------

StudentPerformanceGradeCellViewModel::StudentPerformanceGradeCellViewModel(GradingServices services,
                                                                           bool besideCourseList,
                                                                           QObject* parent)
    : StudentPerformanceCellViewModel(StudentPerformanceKind::Grade, besideCourseList, parent)
    , m_services(services)
{}

void StudentPerformanceGradeCellViewModel::Init(const vellora::Course& course,
                                                const vellora::Student& student,
                                                StudentPerformanceGradeViewModel* grade)
{
    // Checked before the first assignment, so a throw leaves the cell's earlier state whole.
    if (grade == nullptr) {
        throw ArgumentError(u"grade"_s);
    }
    m_course = course;
    m_student = student;
    m_grade = grade;
    // A copy, so a click still knows its node after the QPointer has gone null.
    m_criteria = grade->Criteria();
}

void StudentPerformanceGradeCellViewModel::Init(const vellora::Course& course,
                                                const vellora::Student& student,
                                                const GradingCriteria& criteria)
{
    m_course = course;
    m_student = student;
    // Drops a grade from an earlier Init; the text is then empty, the border 0, and a click looks
    // the record up itself.
    m_grade = nullptr;
    m_criteria = criteria;
}

QString StudentPerformanceGradeCellViewModel::DisplayName()
{
    return m_grade ? m_grade->DisplayGrade() : QString();
}

int StudentPerformanceGradeCellViewModel::Width() const
{
    return BesideCourseList() ? 68 : 100;
}

bool StudentPerformanceGradeCellViewModel::IsBold() const
{
    return m_grade && m_grade->IsOverwritten();
}

QString StudentPerformanceGradeCellViewModel::GradeColor() const
{
    // IsBold is true only with a grade object, which is what makes the dereference valid.
    return IsBold() ? m_grade->Color() : NotCalculatedColor;
}

int StudentPerformanceGradeCellViewModel::BorderThickness() const
{
    if (!m_grade) {
        return 0;
    }
    const std::optional<GradingRecord>& record = m_grade->Entry().Record;
    return record && record->remark && !record->remark->isEmpty() ? 2 : 0;
}

QCoro::Task<void> StudentPerformanceGradeCellViewModel::Clicked()
{
    // The row and this cell go when the row is built again; only copies are used after a wait.
    const GradingServices services = m_services;
    const vellora::Course course = m_course;
    const vellora::Student student = m_student;
    const GradingCriteria criteria = m_criteria;
    const std::optional<CourseMembership> membership =
        services.data.courses->GetCourseMembership(course.id, student.id);
    if (!membership) {
        co_return; // the student left the course meanwhile
    }
    if (criteria.isCategory) {
        // Owned by the unique_ptr during the wait, so an exception still frees it; after a normal
        // close it is handed to deleteLater, which deletes it from the event loop.
        auto grade = std::make_unique<GradeViewModel>(services);
        grade->Init(course, student, criteria);
        DialogRequest request(grade.get(), Resources::OverwriteGrade(), GradingTemplates::OverwriteGrade,
                              QString(), nullptr, Resources::Cancel());
        co_await services.dialogs.ShowAsync(request);
        grade.release()->deleteLater();
    } else {
        const std::optional<Appointment> lesson =
            services.data.appointments->GetAppointment(*membership, criteria);
        std::optional<Attendance> attendance;
        if (lesson) {
            attendance = services.data.attendances->GetAttendance(*membership, *lesson, true);
        }
        // Read before the first wait of this branch, while m_grade can still be reached; the
        // record cached in the row saves a lookup.
        const std::optional<GradingRecord> record =
            m_grade ? m_grade->Entry().Record
                    : services.data.grading->GetGradingRecord(criteria, *membership);
        auto grade = std::make_unique<StudentInCourseAppointmentGradeViewModel>(services);
        grade->Init(course, lesson, student, attendance, criteria, record, *membership);
        co_await grade->ExecuteChooseGradeCommandAsync();
        grade.release()->deleteLater();
    }
    // Sent after a cancelled dialog too, because its result is not examined; the local copies
    // serve here as the cell may be gone.
    services.messenger.Send(ReloadTableRowStudentGradesMessage{student});
}

} // namespace vellora

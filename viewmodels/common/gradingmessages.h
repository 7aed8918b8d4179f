#pragma once

#include "models/appointment.h"
#include "models/course.h"
#include "models/grading.h"
#include "models/student.h"

#include <QString>

#include <optional>
#include <vector>

namespace vellora {

// Messages about grading trees, grading keys and grades that the grading pages follow.

// A graded item was created at a lesson; the lesson's grade views add it when course and lesson
// are theirs.
struct GradeChangedMessage
{
    vellora::Course Course;
    vellora::GradingCriteria GradingCriteria;
    std::optional<vellora::Appointment> Appointment;
    int Value = 0;
};

// The course's grade views compute their grades again (the calculation settings changed, or a
// node's weight or place did).
struct RecalculateGradesMessage
{};

// The grade columns to show changed: false after the setting ShowAllGrades was switched, true
// after grade columns disappeared (a graded item or a grading key was deleted).
struct ShowAllGradesChangedMessage
{
    bool ColumnsRemoved = false;
};

// The grading keys of a course changed.
struct GradingKeysChangedMessage
{};

// The stored values of a node changed; every node view model of that criterion takes them over.
struct GradingCriteriaChangedMessage
{
    vellora::GradingCriteria GradingCriteria;
};

// A node was deleted, together with its subtree.
struct DeleteGradingCategoryMessage
{
    vellora::GradingCriteria GradingCriteria;
    vellora::Course Course;
};

// A dialog opened from a flyout asks the flyout to close.
struct CloseFlyoutMessage
{
    QString Name;
};

// The channels on which node view models themselves travel as messages.
namespace GradingTokens {
inline const QString ChildGradingCategoryAdded = QStringLiteral("ChildGradingCategoryAdded");
inline const QString ChildGradingCategoryEdited = QStringLiteral("ChildGradingCategoryEdited");
inline const QString DeleteGradingCategory = QStringLiteral("DeleteGradingCategory");
inline const QString GradeChanged = QStringLiteral("GradeChanged");
inline const QString EditGradingSystem = QStringLiteral("EditGradingSystem");
inline const QString CloseFlyout = QStringLiteral("CloseFlyout");
} // namespace GradingTokens

// A grade of a lesson changed.
struct StudentGradeChangedMessage
{
    enum Kinds
    {
        StudentsAdded = 0,
        GradeDeleted = 1,
        GradeChanged = 2,
    };

    StudentGradeChangedMessage(GradingCriteria criteria, std::vector<Student> students,
                               std::optional<vellora::Appointment> appointment, int kind);
    StudentGradeChangedMessage(GradingCriteria criteria, Student student,
                               std::optional<vellora::Appointment> appointment, int kind);

    vellora::GradingCriteria Criteria;
    std::vector<Student> Students;
    std::optional<vellora::Appointment> Appointment;
    int Kind = 0;
};

} // namespace vellora

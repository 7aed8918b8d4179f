#pragma once

#include "viewmodels/courses/courseformviewmodel.h"

#include "models/gradingsystemenum.h"

#include "contracts/storereads.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

namespace vellora {

class CourseViewModel;
class ICommandService;
class IMessageBoxService;
class IVelloraSettingsService;
class Messenger;

// The add-course dialog: a title, one of the sixteen colours and a grading system, or a course to
// build on, whose students and grading categories the new course may take over.
class AddCourseViewModel : public vellora::CourseFormViewModel
{
    Q_OBJECT
    Q_PROPERTY(QStringList gradingSystemTitles READ GradingSystemTitles CONSTANT)
    Q_PROPERTY(int gradingSystemIndex READ GradingSystemIndex WRITE SetGradingSystemIndex NOTIFY
                   gradingSystemChanged)
    Q_PROPERTY(bool canChooseGradingSystem READ CanChooseGradingSystem NOTIFY modeChanged)
    Q_PROPERTY(bool isImportPossible READ IsImportPossible CONSTANT)
    Q_PROPERTY(bool isInImportFromCourseMode READ IsInImportFromCourseMode NOTIFY modeChanged)
    Q_PROPERTY(QStringList courseTitles READ CourseTitles CONSTANT)
    Q_PROPERTY(int selectedImportCourseIndex READ SelectedImportCourseIndex WRITE SetSelectedImportCourseIndex
                   NOTIFY selectedImportCourseChanged)
    Q_PROPERTY(bool importStudents READ ImportStudents WRITE SetImportStudents NOTIFY importStudentsChanged)
    Q_PROPERTY(
        bool importGradeTree READ ImportGradeTree WRITE SetImportGradeTree NOTIFY importGradeTreeChanged)
    Q_PROPERTY(vellora::Command* cancelSaveCommand READ CancelSaveCommand CONSTANT)
    Q_PROPERTY(vellora::Command* importFromCourseCommand READ ImportFromCourseCommand CONSTANT)
    Q_PROPERTY(vellora::Command* cancelImportFromCourseCommand READ CancelImportFromCourseCommand CONSTANT)

public:
    // The dialog as the shell shows it.
    Command* DialogCancelCommand() override { return CancelSaveCommand(); }

    AddCourseViewModel(StoreReads<CourseReads, GradingReads> data, ICommandService& commands,
                       IMessageBoxService& messageBoxes, IVelloraSettingsService& settings,
                       Messenger& messenger, QObject* parent = nullptr);

    // Every grading system but Unknown, by title in the language shown.
    const QList<GradingSystemEnum>& GradingSystems() const { return m_gradingSystems; }
    QStringList GradingSystemTitles() const;
    GradingSystemEnum GradingSystem() const { return m_gradingSystem; }
    void SetGradingSystem(GradingSystemEnum system);
    int GradingSystemIndex() const { return m_gradingSystems.indexOf(m_gradingSystem); }
    void SetGradingSystemIndex(int index);
    bool CanChooseGradingSystem() const { return !(m_importMode && m_importGradeTree); }

    // Whether any stored course that is not hidden could serve as source.
    bool IsImportPossible() const;
    bool IsInImportFromCourseMode() const { return m_importMode; }
    void SetIsInImportFromCourseMode(bool importMode);
    // The current terms that are not hidden, in natural title order; read once.
    const QList<CourseViewModel*>& Courses();
    QStringList CourseTitles();
    CourseViewModel* SelectedImportCourse() const { return m_selectedImportCourse; }
    void SetSelectedImportCourse(CourseViewModel* course);
    int SelectedImportCourseIndex() const;
    void SetSelectedImportCourseIndex(int index);
    bool ImportStudents() const { return m_importStudents; }
    void SetImportStudents(bool importStudents);
    bool ImportGradeTree() const { return m_importGradeTree; }
    void SetImportGradeTree(bool importGradeTree);

    // A title and a grading system: the new course always gets a grading tree of a known system,
    // whether its own or the copied one.
    bool CanSave() const;
    Command* CancelSaveCommand() const { return m_cancelSave; }
    Command* ImportFromCourseCommand() const { return m_importFromCourse; }
    Command* CancelImportFromCourseCommand() const { return m_cancelImportFromCourse; }

Q_SIGNALS:
    void gradingSystemChanged();
    void modeChanged();
    void selectedImportCourseChanged();
    void importStudentsChanged();
    void importGradeTreeChanged();

private:
    QCoro::Task<void> Save();
    void EnterImportMode();
    void LeaveImportMode();
    GradingSystemEnum GradingSystemOf(const CourseViewModel& course) const;

    StoreReads<CourseReads, GradingReads> m_data;
    ICommandService& m_commands;
    IMessageBoxService& m_messageBoxes;
    IVelloraSettingsService& m_settings;
    Messenger& m_messenger;

    QList<GradingSystemEnum> m_gradingSystems;
    GradingSystemEnum m_gradingSystem = GradingSystemEnum::Unknown;
    bool m_importMode = false;
    std::optional<QList<CourseViewModel*>> m_courses;
    CourseViewModel* m_selectedImportCourse = nullptr;
    bool m_importStudents = false;
    bool m_importGradeTree = false;

    Command* m_cancelSave = nullptr;
    Command* m_importFromCourse = nullptr;
    Command* m_cancelImportFromCourse = nullptr;
};

} // namespace vellora

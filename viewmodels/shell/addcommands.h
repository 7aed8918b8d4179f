#pragma once

#include "viewmodels/common/idialogviewmodel.h"

#include <QObject>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>

namespace vellora {

class Command;
class HomeCourses;
class IContentDialogService;
class Messenger;

// The shell's add buttons: a course, a grade, an attendance or a student, each in a dialog of its
// own. A button does nothing while its dialog is open, and a grade or an attendance needs a course
// that is not hidden. A dialog without a factory is not offered.
class AddCommands : public QObject
{
    Q_OBJECT

public:
    struct Dialogs
    {
        using Factory = std::function<std::unique_ptr<IDialogViewModel>()>;
        Factory addCourse;
        Factory addGrade;
        Factory addAttendance;
        std::function<std::unique_ptr<IAddStudentDialogViewModel>()> addStudent;
    };

    AddCommands(IContentDialogService& contentDialogService, Messenger& messenger, const HomeCourses& courses,
                Dialogs dialogs, QObject* parent = nullptr);

    // Awaited before a dialog's view model is made: at the start, what the dialogs read (the
    // attendances of the lesson a grade is for) may still be on its way.
    void SetReadiness(std::function<QCoro::Task<void>()> ready) { m_ready = std::move(ready); }

    bool IsGrading() const { return m_isGrading; }
    bool IsAddingAttendance() const { return m_isAddingAttendance; }

    Command* AddCourseCommand() const { return m_addCourse; }
    Command* AddGradeCommand() const { return m_addGrade; }
    Command* AddAttendanceCommand() const { return m_addAttendance; }
    Command* AddStudentCommand() const { return m_addStudent; }

Q_SIGNALS:
    void isGradingChanged();
    void isAddingAttendanceChanged();

private:
    bool HasActiveCourses() const;
    void SetIsAddingCourse(bool adding);
    void SetIsGrading(bool grading);
    void SetIsAddingAttendance(bool adding);
    // Shows the dialog of a view model the factory makes, with the primary button and Cancel; the
    // setter's flag says for that time that the dialog is open.
    QCoro::Task<void> ShowAddDialog(void (AddCommands::*setOpen)(bool), Dialogs::Factory make, QString title,
                                    QString templateName, QString primaryText);
    QCoro::Task<void> AddCourse();
    QCoro::Task<void> AddGrade();
    QCoro::Task<void> AddAttendance();
    QCoro::Task<void> AddStudent();

    IContentDialogService& m_contentDialogService;
    Messenger& m_messenger;
    const HomeCourses& m_courses;
    Dialogs m_dialogs;
    std::function<QCoro::Task<void>()> m_ready;
    bool m_isAddingCourse = false;
    bool m_isGrading = false;
    bool m_isAddingAttendance = false;

    Command* m_addCourse = nullptr;
    Command* m_addGrade = nullptr;
    Command* m_addAttendance = nullptr;
    Command* m_addStudent = nullptr;
};

} // namespace vellora

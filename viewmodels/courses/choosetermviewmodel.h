#pragma once

#include "viewmodels/common/command.h"
#include "viewmodels/common/idialogviewmodel.h"

#include "models/course.h"
#include "models/student.h"

#include <QList>
#include <QObject>
#include <QStringList>

#include <optional>

namespace vellora {

class CourseViewModel;
class ICourseStore;
class IVelloraSettingsService;
class Messenger;

// The choose-term dialog: the terms of a class, oldest first, with the term it was opened for
// chosen. Confirming another term tells the course page to show that term instead.
class ChooseTermViewModel : public QObject, public IDialogViewModel
{
    Q_OBJECT
    Q_PROPERTY(QStringList termTitles READ TermTitles CONSTANT)
    Q_PROPERTY(int selectedIndex READ SelectedIndex WRITE SetSelectedIndex NOTIFY selectedTermChanged)
    // The terms as the chooser control lists them (each with displayTermTitle) and the chosen one.
    Q_PROPERTY(QList<QObject*> terms READ TermObjects NOTIFY selectedTermChanged)
    Q_PROPERTY(
        QObject* selectedTerm READ SelectedTermObject WRITE SetSelectedTermObject NOTIFY selectedTermChanged)
    Q_PROPERTY(vellora::Command* confirmCommand READ ConfirmCommand CONSTANT)

public:
    // The dialog as the shell shows it.
    QObject* DialogContext() override { return this; }
    Command* DialogSaveCommand() override { return ConfirmCommand(); }

    ChooseTermViewModel(ICourseStore& data, IVelloraSettingsService& settings, Messenger& messenger,
                        QObject* parent = nullptr);

    // Lists the terms of the course's class.
    void Init(const Course& course);
    // The same for a student's page: confirming shows the student in the chosen term.
    void Init(const Course& course, const Student& student);

    const QList<CourseViewModel*>& Terms() const { return m_terms; }
    // "Title - Running course" or "Title - first day - last day" per term.
    QStringList TermTitles() const;
    CourseViewModel* SelectedTerm() const;
    int SelectedIndex() const { return m_selectedIndex; }
    void SetSelectedIndex(int index);

    QList<QObject*> TermObjects() const { return {m_terms.cbegin(), m_terms.cend()}; }
    QObject* SelectedTermObject() const;
    // A term of the list; anything else is ignored.
    void SetSelectedTermObject(QObject* term);

    // Executable when a term other than the one the dialog was opened for is chosen.
    Command* ConfirmCommand() const { return m_confirm; }

Q_SIGNALS:
    void selectedTermChanged();

private:
    ICourseStore& m_data;
    IVelloraSettingsService& m_settings;
    Messenger& m_messenger;
    Course m_course;
    std::optional<Student> m_student;
    QList<CourseViewModel*> m_terms;
    int m_selectedIndex = -1;
    Command* m_confirm = nullptr;
};

} // namespace vellora

#pragma once

#include "models/coursecolor.h"
#include "viewmodels/common/command.h"
#include "viewmodels/common/idialogviewmodel.h"

#include "models/course.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

namespace vellora {

class ICommandService;
class Messenger;

// The edit-course dialog: title, the school's course code and the colour of a course. A new title
// or colour reaches every term of the class; the code stays with the edited term. The opener sets
// the course and calls Reset.
class EditCourseViewModel : public QObject, public IDialogViewModel
{
    Q_OBJECT
    Q_PROPERTY(QString title READ Title WRITE SetTitle NOTIFY titleChanged)
    Q_PROPERTY(QString id READ Id WRITE SetId NOTIFY idChanged)
    Q_PROPERTY(int courseColor READ CourseColorIndex WRITE SetCourseColorIndex NOTIFY courseColorChanged)
    Q_PROPERTY(QString color READ Color NOTIFY courseColorChanged)
    Q_PROPERTY(QStringList courseColorsAsString READ CourseColorsAsString CONSTANT)
    Q_PROPERTY(vellora::Command* saveCommand READ SaveCommand CONSTANT)

public:
    // The dialog as the shell shows it.
    QObject* DialogContext() override { return this; }
    Command* DialogSaveCommand() override { return SaveCommand(); }

    EditCourseViewModel(ICommandService& commands, Messenger& messenger, QObject* parent = nullptr);

    const vellora::Course& Course() const { return m_course; }
    void SetCourse(const vellora::Course& course) { m_course = course; }
    // Loads title, code and colour from the course. A stored colour outside the palette keeps the
    // first palette colour selected but is saved unchanged unless another colour is picked.
    void Reset();

    QString Title() const { return m_title; }
    void SetTitle(const QString& title);
    QString Id() const { return m_id; }
    void SetId(const QString& id);
    vellora::CourseColor CourseColor() const { return m_courseColor; }
    void SetCourseColor(vellora::CourseColor color);
    int CourseColorIndex() const { return static_cast<int>(m_courseColor); }
    void SetCourseColorIndex(int index);
    // "#" and the palette name in upper case, as courses store it.
    QString Color() const { return m_color; }
    static QStringList CourseColorsAsString() { return CourseColorExtensions::PaletteStrings(); }

    bool CanSave() const { return !m_title.isEmpty(); }
    // Saves and announces the changed course; a failure is raised to the dialog, which stays open
    // and shows it.
    Command* SaveCommand() const { return m_save; }
    QCoro::Task<void> ExecuteSaveCommand();

Q_SIGNALS:
    void titleChanged();
    void idChanged();
    void courseColorChanged();

private:
    ICommandService& m_commands;
    Messenger& m_messenger;
    vellora::Course m_course;
    QString m_title;
    QString m_id;
    vellora::CourseColor m_courseColor = vellora::CourseColor::FF33B5E5;
    QString m_color;
    Command* m_save = nullptr;
};

} // namespace vellora

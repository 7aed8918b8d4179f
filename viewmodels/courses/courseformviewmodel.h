#pragma once

#include "models/coursecolor.h"
#include "viewmodels/common/command.h"
#include "viewmodels/common/idialogviewmodel.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <functional>

namespace vellora {

// What the add-course and edit-course dialogs both ask for: a title, one of the sixteen colours in
// the form courses store it, and the save command, which waits for a title.
class CourseFormViewModel : public QObject, public IDialogViewModel
{
    Q_OBJECT
    Q_PROPERTY(QString title READ Title WRITE SetTitle NOTIFY titleChanged)
    Q_PROPERTY(int courseColor READ CourseColorIndex WRITE SetCourseColorIndex NOTIFY courseColorChanged)
    Q_PROPERTY(QString color READ Color NOTIFY courseColorChanged)
    Q_PROPERTY(QStringList courseColorsAsString READ CourseColorsAsString CONSTANT)
    Q_PROPERTY(QStringList courseColorNames READ CourseColorNames CONSTANT)
    Q_PROPERTY(vellora::Command* saveCommand READ SaveCommand CONSTANT)

public:
    // The dialog as the shell shows it.
    QObject* DialogContext() override { return this; }
    Command* DialogSaveCommand() override { return SaveCommand(); }

    QString Title() const { return m_title; }
    void SetTitle(const QString& title);
    vellora::CourseColor CourseColor() const { return m_courseColor; }
    void SetCourseColor(vellora::CourseColor color);
    int CourseColorIndex() const { return static_cast<int>(m_courseColor); }
    void SetCourseColorIndex(int index);
    // "#" and the palette name in upper case, as courses store it.
    QString Color() const { return m_color; }
    static QStringList CourseColorsAsString() { return CourseColorExtensions::PaletteStrings(); }
    // The palette's colours by name, in value order and in the program's language, as a screen
    // reader says them: the colour texts read as a string of hexadecimal digits.
    static QStringList CourseColorNames();

    Command* SaveCommand() const { return m_save; }

Q_SIGNALS:
    void titleChanged();
    void courseColorChanged();

protected:
    CourseFormViewModel(std::function<QCoro::Task<void>()> save, std::function<bool()> canSave,
                        QObject* parent);

    QString m_title;
    vellora::CourseColor m_courseColor = vellora::CourseColor::FF33B5E5;
    QString m_color;
    Command* m_save;
};

} // namespace vellora

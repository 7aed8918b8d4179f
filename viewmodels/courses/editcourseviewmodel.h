#pragma once

#include "common/stringextensions.h"
#include "viewmodels/courses/courseformviewmodel.h"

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
class EditCourseViewModel : public vellora::CourseFormViewModel
{
    Q_OBJECT
    Q_PROPERTY(QString id READ Id WRITE SetId NOTIFY idChanged)

public:
    EditCourseViewModel(ICommandService& commands, Messenger& messenger, QObject* parent = nullptr);

    const vellora::Course& Course() const { return m_course; }
    void SetCourse(const vellora::Course& course) { m_course = course; }
    // Loads title, code and colour from the course. A stored colour outside the palette keeps the
    // first palette colour selected but is saved unchanged unless another colour is picked.
    void Reset();

    QString Id() const { return m_id; }
    void SetId(const QString& id);

    bool CanSave() const { return !StringExtensions::IsBlank(m_title); }
    // Saves and announces the changed course; a failure is raised to the dialog, which stays open
    // and shows it.
    QCoro::Task<void> ExecuteSaveCommand();

Q_SIGNALS:
    void idChanged();

private:
    ICommandService& m_commands;
    Messenger& m_messenger;
    vellora::Course m_course;
    QString m_id;
};

} // namespace vellora

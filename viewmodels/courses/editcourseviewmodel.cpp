#include "viewmodels/courses/editcourseviewmodel.h"

#include "viewmodels/common/assignandnotify.h"
#include "viewmodels/common/coursemessages.h"
#include "viewmodels/common/messenger.h"
#include "viewmodels/schedule/schedulemessages.h"

#include "contracts/icommandservice.h"

#include <QPointer>

namespace vellora {

EditCourseViewModel::EditCourseViewModel(ICommandService& commands, Messenger& messenger, QObject* parent)
    : CourseFormViewModel([this] { return ExecuteSaveCommand(); }, [this] { return CanSave(); }, parent)
    , m_commands(commands)
    , m_messenger(messenger)
{}

void EditCourseViewModel::Reset()
{
    SetTitle(m_course.title.value_or(QString()));
    SetId(m_course.courseId.value_or(QString()));
    const QString stored = m_course.courseColor.value_or(QString());
    const std::optional<vellora::CourseColor> color = CourseColorExtensions::FromText(stored);
    SetCourseColor(color.value_or(vellora::CourseColor::FF33B5E5));
    if (!color && !stored.isEmpty()) {
        // Keeps a colour of an older version as it is until the teacher picks another.
        m_color = stored;
    }
}

void EditCourseViewModel::SetId(const QString& id)
{
    AssignAndNotify(m_id, id, this, &EditCourseViewModel::idChanged);
}

QCoro::Task<void> EditCourseViewModel::ExecuteSaveCommand()
{
    if (!CanSave()) {
        co_return;
    }
    QPointer<EditCourseViewModel> self(this);
    Messenger& messenger = m_messenger;
    // Every argument named first: GCC 12 destroys a temporary made inside an awaited call twice,
    // which freed the typed course code twice.
    const int id = m_course.id;
    const std::optional<QString> title = m_title;
    const std::optional<QString> code = m_id.isEmpty() ? std::nullopt : std::optional<QString>(m_id);
    const QString color = m_color;
    const std::optional<vellora::Course> saved = co_await m_commands.EditCourse(id, title, code, color);
    if (!saved) {
        co_return;
    }
    if (self) {
        m_course = *saved;
    }
    messenger.Send(ResetCourseMessage{*saved});
    // The agenda and the schedule show the lessons under the new title and colour.
    messenger.Send(UpdateScheduleMessage{});
}

} // namespace vellora

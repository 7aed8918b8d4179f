#include "viewmodels/courses/courseformviewmodel.h"

namespace vellora {

CourseFormViewModel::CourseFormViewModel(std::function<QCoro::Task<void>()> save,
                                         std::function<bool()> canSave, QObject* parent)
    : QObject(parent)
    , m_save(new Command(std::move(save), std::move(canSave), this))
{}

void CourseFormViewModel::SetTitle(const QString& title)
{
    if (m_title != title) {
        m_title = title;
        Q_EMIT titleChanged();
        m_save->raiseCanExecuteChanged();
    }
}

void CourseFormViewModel::SetCourseColor(vellora::CourseColor color)
{
    m_courseColor = color;
    m_color = CourseColorExtensions::StoredText(color);
    Q_EMIT courseColorChanged();
}

void CourseFormViewModel::SetCourseColorIndex(int index)
{
    if (const std::optional<vellora::CourseColor> color = CourseColorExtensions::FromIndex(index)) {
        SetCourseColor(*color);
    }
}

} // namespace vellora

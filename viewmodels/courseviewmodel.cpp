/*
 * Holds one course record and decides whether its tile is visible; SetCourse leaves the visibility
 * as it was, so UpdateVisibility has to run after a new record or a changed setting.
 */
#include "courseviewmodel.h"

#include "contracts/ivellorasettingsservice.h"

namespace vellora {

CourseViewModel::CourseViewModel(IVelloraSettingsService& settings, QObject* parent)
    : QObject(parent)
    , m_settings(settings)
{}

void CourseViewModel::SetCourse(const vellora::Course& course)
{
    m_course = course;
    Q_EMIT courseChanged();
}

void CourseViewModel::UpdateVisibility()
{
    const bool visible = !m_settings.HideCourses() || !m_course.isHidden;
    if (visible != m_isVisibleInUI) {
        m_isVisibleInUI = visible;
        Q_EMIT isVisibleInUIChanged();
    }
}

} // namespace vellora

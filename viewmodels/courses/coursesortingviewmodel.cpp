/*
 * Exposes a stored setting through its opposite without keeping a copy, and has the owning list
 * redone after a real change.
 */
#include "viewmodels/courses/coursesortingviewmodel.h"

#include "viewmodels/common/masterdetailviewmodel.h"

#include "contracts/ivellorasettingsservice.h"

namespace vellora {

CourseSortingViewModel::CourseSortingViewModel(IVelloraSettingsService& settings,
                                               MasterDetailViewModel& owner, QObject* parent)
    : QObject(parent)
    , m_settings(settings)
    , m_owner(owner)
{}

bool CourseSortingViewModel::ShowHiddenCourses() const
{
    return !m_settings.HideCourses();
}

void CourseSortingViewModel::SetShowHiddenCourses(bool show)
{
    if (show == ShowHiddenCourses()) {
        return;
    }
    // Stored before the signal and the sort, since a view answering the signal reads the setting
    // again.
    m_settings.SetHideCourses(!show);
    Q_EMIT showHiddenCoursesChanged();
    m_owner.sort();
}

} // namespace vellora

/*
 * Hands one full read of the store, and after it single added, removed or changed courses, to a
 * list model it owns. Whether hidden tiles show is kept in the settings service and not here, and
 * listeners learn of edits through the signals.
 */
#include "viewmodels/home/homecourses.h"

#include "viewmodels/courses/courselistmodel.h"

#include "contracts/icoursestore.h"
#include "contracts/ivellorasettingsservice.h"

namespace vellora {

HomeCourses::HomeCourses(ICourseStore& dataService, IVelloraSettingsService& settingsService, QObject* parent)
    : QObject(parent)
    , m_dataService(dataService)
    , m_settingsService(settingsService)
    , m_list(new CourseListModel(settingsService, this))
{}

bool HomeCourses::HasCourses() const
{
    return m_list->rowCount() > 0;
}

bool HomeCourses::HasActiveCourses() const
{
    return m_list->HasActiveCourses();
}

bool HomeCourses::HasHiddenCourses() const
{
    return m_list->HasHiddenCourses();
}

bool HomeCourses::ShowHiddenCourses() const
{
    return !m_settingsService.HideCourses();
}

void HomeCourses::SetShowHiddenCourses(std::optional<bool> show)
{
    if (show.has_value() && *show == ShowHiddenCourses()) {
        return;
    }
    // The setting holds the opposite: show true writes HideCourses false, none writes true. It is
    // written before the list and the listeners are told, so both can read the new value.
    m_settingsService.SetHideCourses(!show.value_or(false));
    Q_EMIT showHiddenCoursesChanged();
    m_list->UpdateVisibility();
    Q_EMIT changed();
}

void HomeCourses::Build()
{
    // Hidden courses are read as well, so SetShowHiddenCourses needs no new read.
    m_list->Reset(m_dataService.GetCourses(false, true));
    Q_EMIT changed();
}

void HomeCourses::Add(const Course& course)
{
    m_list->Insert(course);
    Q_EMIT changed();
}

void HomeCourses::Remove(const Course& course)
{
    if (m_list->Remove(course.id)) {
        Q_EMIT changed();
    }
}

void HomeCourses::ShowOrHide(const Course& course)
{
    if (m_list->Update(course)) {
        Q_EMIT changed();
    }
}

} // namespace vellora

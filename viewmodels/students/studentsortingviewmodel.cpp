/*
 * Turns the choices of the sorting panel into stored settings and the work that follows from them.
 * The getters read the settings service and nothing is cached here, so a value changed elsewhere
 * shows at the next read. Each setter passes its value to StoreAndNotify with the matching getter,
 * setter and signal, and goes on only when that returns true. The three name order choices then
 * share NameOrderChanged, while the course filter just has the owner sort again. Settings,
 * messenger and owner are held by reference and must outlive this object.
 */
#include "viewmodels/students/studentsortingviewmodel.h"

#include "viewmodels/common/assignandnotify.h"
#include "viewmodels/common/masterdetailviewmodel.h"
#include "viewmodels/common/messenger.h"
#include "viewmodels/students/studentmessages.h"

#include "contracts/ivellorasettingsservice.h"
#include "models/gender.h"

namespace vellora {

StudentSortingViewModel::StudentSortingViewModel(IVelloraSettingsService& settings, Messenger& messenger,
                                                 MasterDetailViewModel& owner, QObject* parent)
    : QObject(parent)
    , m_settings(settings)
    , m_messenger(messenger)
    , m_owner(owner)
{}

QList<int> StudentSortingViewModel::GenderSortingStrategies() const
{
    return {static_cast<int>(GenderSortingStrategy::Ignore),
            static_cast<int>(GenderSortingStrategy::FemaleFirst),
            static_cast<int>(GenderSortingStrategy::MaleFirst)};
}

int StudentSortingViewModel::SelectedGenderSortingStrategy() const
{
    return m_settings.GenderSortingStrategy();
}

void StudentSortingViewModel::SetSelectedGenderSortingStrategy(int strategy)
{
    // The allowed numbers are the ones offered to the view, so a strategy added to
    // GenderSortingStrategies is accepted here too. A number outside them returns before the
    // settings are touched, and no signal or message follows.
    if (!GenderSortingStrategies().contains(strategy)) {
        return;
    }
    if (StoreAndNotify(m_settings, &IVelloraSettingsService::GenderSortingStrategy,
                       &IVelloraSettingsService::SetGenderSortingStrategy, strategy, this,
                       &StudentSortingViewModel::selectedGenderSortingStrategyChanged)) {
        NameOrderChanged();
    }
}

bool StudentSortingViewModel::SortByFirstName() const
{
    return m_settings.SortByFirstName();
}

void StudentSortingViewModel::SetSortByFirstName(bool byFirstName)
{
    if (StoreAndNotify(m_settings, &IVelloraSettingsService::SortByFirstName,
                       &IVelloraSettingsService::SetSortByFirstName, byFirstName, this,
                       &StudentSortingViewModel::sortByFirstNameChanged)) {
        NameOrderChanged();
    }
}

bool StudentSortingViewModel::SortByIdFirst() const
{
    return m_settings.SortByIdFirst();
}

void StudentSortingViewModel::SetSortByIdFirst(bool idFirst)
{
    if (StoreAndNotify(m_settings, &IVelloraSettingsService::SortByIdFirst,
                       &IVelloraSettingsService::SetSortByIdFirst, idFirst, this,
                       &StudentSortingViewModel::sortByIdFirstChanged)) {
        NameOrderChanged();
    }
}

bool StudentSortingViewModel::FilterForActiveCourses() const
{
    return m_settings.FilterForActiveStudents();
}

void StudentSortingViewModel::SetFilterForActiveCourses(bool filter)
{
    if (StoreAndNotify(m_settings, &IVelloraSettingsService::FilterForActiveStudents,
                       &IVelloraSettingsService::SetFilterForActiveStudents, filter, this,
                       &StudentSortingViewModel::filterForActiveCoursesChanged)) {
        m_owner.sort();
    }
}

void StudentSortingViewModel::NameOrderChanged()
{
    // The new value is already in the settings at this point, so a receiver that reads them on
    // this message finds the new order.
    m_messenger.Send(StudentNameSortingChangedMessage{});
    m_owner.sort();
}

} // namespace vellora

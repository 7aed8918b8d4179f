/*
 * Hands out the view models of the settings areas, making each from its factory in m_areas at the
 * first read. The shared areas and the about page stay the same object from then on, while the
 * remarks list is dropped by each Init and made anew by the next read. Init also picks the first
 * tab from the navigation parameter.
 */
#include "viewmodels/settingspage/settingsviewmodel.h"

#include "viewmodels/common/responsivelayout.h"

#include "localization/resources.h"

#include <utility>

namespace vellora {

namespace {

// Made at the first read, then the same object at every later one.
template <typename T>
T* Kept(T*& kept, const std::function<T*()>& make)
{
    // The reference writes through to the caller's member. An area without a factory gives null.
    if (kept == nullptr && make) {
        kept = make();
    }
    return kept;
}

} // namespace

SettingsViewModel::SettingsViewModel(SettingsAreas areas, QObject* parent)
    : QObject(parent)
    , m_areas(std::move(areas))
{}

SettingsViewModel::~SettingsViewModel() = default;

OptionsSettingsViewModel* SettingsViewModel::OptionsSettings()
{
    return Kept(m_options, m_areas.options);
}

NotificationsSettingsViewModel* SettingsViewModel::NotificationsSettings()
{
    return Kept(m_notifications, m_areas.notifications);
}

SyncSettingsViewModel* SettingsViewModel::SyncSettings()
{
    return Kept(m_sync, m_areas.sync);
}

DebugSettingsViewModel* SettingsViewModel::DebugSettings()
{
    return Kept(m_debug, m_areas.debug);
}

ImportStudentsSettingsViewModel* SettingsViewModel::ImportStudentsSettings()
{
    return Kept(m_importStudents, m_areas.importStudents);
}

AboutSettingsViewModel* SettingsViewModel::AboutSettings()
{
    if (!m_about && m_areas.about) {
        m_about = m_areas.about();
    }
    return m_about.get();
}

EditReusableRemarksViewModel* SettingsViewModel::ReusableRemarks()
{
    if (m_reusableRemarks == nullptr && m_areas.reusableRemarks) {
        // Ownership moves from the unique_ptr to this parent, so the list dies with the page's
        // view model unless Init retires it sooner.
        m_reusableRemarks = m_areas.reusableRemarks().release();
        m_reusableRemarks->setParent(this);
    }
    return m_reusableRemarks;
}

QCoro::Task<void> SettingsViewModel::Init(QVariant parameter)
{
    if (m_reusableRemarks != nullptr) {
        // Freed once the views bound to it have followed the new list.
        EditReusableRemarksViewModel* previous = std::exchange(m_reusableRemarks, nullptr);
        // The member is already null here, so a binding that reads the property again on this
        // signal gets a fresh list and not the old one.
        Q_EMIT reusableRemarksChanged();
        previous->deleteLater();
    }
    // "Views.SyncView" gives 1; any other parameter, or none, gives 0.
    const int first = parameter.toString() == QStringLiteral("Views.SyncView") ? SyncTab : OptionsTab;
    if (first != m_initialTabIndex) {
        m_initialTabIndex = first;
        Q_EMIT initialTabIndexChanged();
    }
    co_return;
}

QString SettingsViewModel::Title() const
{
    return Resources::Settings();
}

double SettingsViewModel::cardWidth(double pageWidth, double current)
{
    return ResponsiveLayout::CardWidth(pageWidth, current);
}

} // namespace vellora

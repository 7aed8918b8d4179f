#include "viewmodels/schedule/holidayviewmodel.h"

#include "localization/resources.h"

namespace vellora {

HolidayViewModel::HolidayViewModel(std::optional<Holiday> holiday, QObject* parent)
    : QObject(parent)
    , m_holiday(std::move(holiday))
{}

QString HolidayViewModel::RegionCode() const
{
    return m_holiday ? m_holiday->regionCode.value_or(QString()) : QString();
}

QString HolidayViewModel::DisplayName() const
{
    if (!m_holiday) {
        return Resources::NoHolidays();
    }
    return HolidayExtensions::GetDisplayName(*m_holiday).value_or(QString());
}

} // namespace vellora

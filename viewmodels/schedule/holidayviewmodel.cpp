/*
 * Turns an optional Holiday into the texts of one list entry, and a stored series title into the
 * one shown. Nothing is cached: DisplayName asks RegionName, which looks the texts up anew at each
 * call.
 */
#include "viewmodels/schedule/holidayviewmodel.h"

#include "localization/holidaytexts.h"
#include "localization/resources.h"

namespace vellora {

HolidayViewModel::HolidayViewModel(std::optional<Holiday> holiday, QObject* parent)
    : QObject(parent)
    , m_holiday(std::move(holiday))
{}

HolidayViewModel::HolidayViewModel(Holiday holiday, bool withCountry, QObject* parent)
    : QObject(parent)
    , m_holiday(std::move(holiday))
    , m_withCountry(withCountry)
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
    const QString region = RegionName();
    if (!m_withCountry) {
        return region;
    }
    // A country the texts lack shows as its bare code, and a holiday without a country code puts
    // an empty string into the format.
    const QString code = m_holiday->countryCode.value_or(QString());
    return Resources::Format(Resources::HolidayRegionInCountry(), region,
                             HolidayTexts::Country(code).value_or(code));
}

QString HolidayViewModel::RegionName() const
{
    if (!m_holiday) {
        return QString();
    }
    // A code the texts lack still shows as the lists' own name for it.
    const std::optional<QString> translated = HolidayTexts::Region(m_holiday->regionCode.value_or(QString()));
    return translated ? *translated : HolidayExtensions::GetDisplayName(*m_holiday).value_or(QString());
}

QString ShownTitle(const AppointmentRule& rule, const QString& stored)
{
    // The link to a holiday decides, not the wording: a series without holidayFK keeps its title
    // even if that equals a holiday's name.
    if (!rule.holidayFK) {
        return stored;
    }
    return HolidayTexts::Title(stored).value_or(stored);
}

} // namespace vellora

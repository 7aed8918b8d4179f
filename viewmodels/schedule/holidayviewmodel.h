#pragma once

#include "models/appointmentrule.h"
#include "models/holiday.h"

#include <QObject>
#include <QString>

#include <optional>

namespace vellora {

// One entry of the holiday-region choice: a region, or no regional holidays at all.
class HolidayViewModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString regionCode READ RegionCode CONSTANT)
    Q_PROPERTY(QString displayName READ DisplayName CONSTANT)

public:
    explicit HolidayViewModel(std::optional<Holiday> holiday = std::nullopt, QObject* parent = nullptr);
    // withCountry: the name also says the region's country, for a region outside the teacher's.
    HolidayViewModel(Holiday holiday, bool withCountry, QObject* parent = nullptr);

    const std::optional<Holiday>& GetHoliday() const { return m_holiday; }
    // Empty without a region.
    QString RegionCode() const;
    // The region's name in the language of the texts (with its country when asked), or "No
    // regional holidays".
    QString DisplayName() const;
    // The region's name alone, in the language of the texts.
    QString RegionName() const;

private:
    std::optional<Holiday> m_holiday;
    bool m_withCountry = false;
};

// The title the teacher reads on an appointment of a series: a holiday of the lists is stored under
// its German name, which every device writes alike from the same region, and shows in the language
// of the texts; a title the teacher typed, and any other series' title, shows as stored.
QString ShownTitle(const AppointmentRule& rule, const QString& stored);

} // namespace vellora

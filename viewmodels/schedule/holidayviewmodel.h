#pragma once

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

    const std::optional<Holiday>& GetHoliday() const { return m_holiday; }
    // Empty without a region.
    QString RegionCode() const;
    // The region's name, or "No regional holidays".
    QString DisplayName() const;

private:
    std::optional<Holiday> m_holiday;
};

} // namespace vellora

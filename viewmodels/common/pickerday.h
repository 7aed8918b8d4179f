#pragma once

#include "common/datetime.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

#include <optional>

namespace vellora {

// The date pickers bind a day as a QDateTime at its local midnight; the view models keep it as a
// DateTime without time.
inline QDateTime PickerDateTime(const DateTime& day)
{
    return QDateTime(QDate(day.Year(), day.Month(), day.Day()), QTime(0, 0));
}

// The local calendar day the picker shows, whatever zone the value came in; none for a value that
// is no date.
inline std::optional<DateTime> PickedLocalDay(const QDateTime& value)
{
    const QDate day = value.toLocalTime().date();
    if (!day.isValid()) {
        return std::nullopt;
    }
    return DateTime(day.year(), day.month(), day.day());
}

} // namespace vellora

#pragma once

#include "models/appointmentrulerepetitionenum.h"

#include <QList>

namespace vellora {

// The repetitions an add dialog offers: Once up to and including `last`, in their stored order.
inline QList<AppointmentRuleRepetitionEnum> RepetitionsUpTo(AppointmentRuleRepetitionEnum last)
{
    QList<AppointmentRuleRepetitionEnum> values;
    for (int value = static_cast<int>(AppointmentRuleRepetitionEnum::Once); value <= static_cast<int>(last);
         ++value) {
        values.append(static_cast<AppointmentRuleRepetitionEnum>(value));
    }
    return values;
}

// The same repetitions as the numbers QML binds to.
inline QList<int> RepetitionNumbers(const QList<AppointmentRuleRepetitionEnum>& repetitions)
{
    QList<int> values;
    values.reserve(repetitions.size());
    for (const AppointmentRuleRepetitionEnum repetition : repetitions) {
        values.append(static_cast<int>(repetition));
    }
    return values;
}

} // namespace vellora

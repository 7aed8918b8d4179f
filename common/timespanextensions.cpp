#include "timespanextensions.h"

using namespace Qt::StringLiterals;

namespace vellora::TimeSpanExtensions {

namespace {

// At least two digits, the sign in front (-05), as the numeric "D2" form writes negative parts.
QString TwoDigits(int value)
{
    const QString digits = u"%1"_s.arg(value < 0 ? -value : value, 2, 10, QLatin1Char('0'));
    return value < 0 ? u"-"_s + digits : digits;
}

} // namespace

QString ToShortTimeString(const TimeSpan& span)
{
    // Whole days count into the hours: a run of 26 hours is 26h, not 02h.
    return u"%1h:%2m:%3s"_s.arg(TwoDigits(span.Days() * 24 + span.Hours()), TwoDigits(span.Minutes()),
                                TwoDigits(span.Seconds()));
}

} // namespace vellora::TimeSpanExtensions

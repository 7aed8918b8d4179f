#pragma once

#include "common/timespan.h"

namespace vellora {

enum class ToastDuration
{
    Short = 0,
    Long = 1
};

namespace ToastDurationExtensions {
// 5 seconds for Short, 9 for Long, zero for any other value.
inline TimeSpan ToTimeSpan(ToastDuration duration)
{
    switch (duration) {
    case ToastDuration::Short:
        return TimeSpan(0, 0, 5);
    case ToastDuration::Long:
        return TimeSpan(0, 0, 9);
    }
    return TimeSpan::Zero();
}
} // namespace ToastDurationExtensions

} // namespace vellora

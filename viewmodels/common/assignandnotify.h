#pragma once

#include <QObject>

#include <utility>

namespace vellora {

// A property's setter: stores `value` in `field` and emits `changed` on `owner`, only when the two
// differ by `!=`, so that a binding that writes back what it read starts no loop of notifications.
template <typename T, typename U, typename Owner, typename Signal>
void AssignAndNotify(T& field, U&& value, Owner* owner, Signal changed)
{
    if (field != value) {
        field = std::forward<U>(value);
        Q_EMIT(owner->*changed)();
    }
}

} // namespace vellora

#pragma once

#include <QObject>

#include <utility>

namespace vellora {

// A property's setter: stores `value` in `field` and emits `changed` on `owner`, only when the two
// differ by `!=`, so that a binding that writes back what it read starts no loop of notifications.
// True when it stored, so that what depends on the value (a command's can-execute) is told only of
// a real change, after the property's own notification.
template <typename T, typename U, typename Owner, typename Signal>
bool AssignAndNotify(T& field, U&& value, Owner* owner, Signal changed)
{
    if (field != value) {
        field = std::forward<U>(value);
        Q_EMIT(owner->*changed)();
        return true;
    }
    return false;
}

// A property kept in the settings: writes `value` through `set` and emits `changed` on `owner`, only
// when `get` reads another value now. True when it wrote, so that the caller can tell whom the change
// concerns.
template <typename Settings, typename Get, typename Set, typename V, typename Owner, typename Signal>
bool StoreAndNotify(Settings& settings, Get get, Set set, const V& value, Owner* owner, Signal changed)
{
    if ((settings.*get)() == value) {
        return false;
    }
    (settings.*set)(value);
    Q_EMIT(owner->*changed)();
    return true;
}

} // namespace vellora

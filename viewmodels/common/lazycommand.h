#pragma once

#include "viewmodels/common/command.h"

#include <QObject>

#include <utility>

namespace vellora {

// The command in `slot`, made at its first use as a child of `owner`: a view model builds only the
// commands its page binds, and every later call returns the same one.
template <CommandAction F>
Command* LazyCommand(Command*& slot, QObject* owner, F&& action, Command::Predicate canExecute = {})
{
    if (slot == nullptr) {
        slot = new Command(std::forward<F>(action), std::move(canExecute), owner);
    }
    return slot;
}

} // namespace vellora

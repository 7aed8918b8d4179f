#pragma once

#include "common/error.h"

#include <QString>

#include <exception>

namespace vellora {

// The text of an error as a user or the log reads it: our own errors carry it as a QString, any
// other exception as UTF-8 in what().
inline QString MessageOf(const std::exception& error)
{
    if (const auto* own = dynamic_cast<const Error*>(&error)) {
        return own->Message();
    }
    return QString::fromUtf8(error.what());
}

// The same for an error caught as a pointer; one that is no std::exception has no text of its own.
inline QString MessageOf(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return MessageOf(e);
    } catch (...) {
        return QStringLiteral("Unknown error");
    }
}

} // namespace vellora

#pragma once

#include "common/error.h"

#include <QString>

#include <cstdlib>
#include <cxxabi.h>
#include <exception>
#include <memory>
#include <typeinfo>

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

// The error's type and its text, as the log shows it below the line and a crash report names it.
inline QString TypedMessageOf(const std::exception& error)
{
    int status = 0;
    const char* mangled = typeid(error).name();
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                     std::free);
    const QString type = QString::fromUtf8(status == 0 && demangled ? demangled.get() : mangled);
    return type + QStringLiteral(": ") + MessageOf(error);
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

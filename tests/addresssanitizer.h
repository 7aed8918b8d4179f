#pragma once

// 1 in a build that checks addresses, else 0. GCC says so by __SANITIZE_ADDRESS__; clang only
// through __has_feature(address_sanitizer).
#if defined(__SANITIZE_ADDRESS__)
#define VELLORA_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VELLORA_ADDRESS_SANITIZER 1
#endif
#endif
#ifndef VELLORA_ADDRESS_SANITIZER
#define VELLORA_ADDRESS_SANITIZER 0
#endif

#include <QProcessEnvironment>
#include <QString>

namespace vellora::test {

// The environment for a child program whose own handling of a fatal signal is under test. An
// address-checking build would take the signal first, print its own report and end the child with
// exit code 1, so the child never dies of the signal as it does outside such a build.
inline QProcessEnvironment LeavingFatalSignalsToTheProgram(QProcessEnvironment environment)
{
    const QString checks = environment.value(QStringLiteral("ASAN_OPTIONS"));
    environment.insert(QStringLiteral("ASAN_OPTIONS"), (checks.isEmpty() ? QString() : checks + u':') +
                                                           QStringLiteral("handle_segv=0:handle_abort=0"));
    return environment;
}

} // namespace vellora::test

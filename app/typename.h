#pragma once

#include <QString>

#include <string_view>

namespace vellora {

// The name of a type without its namespaces ("IEmailService" for vellora::IEmailService), read from
// the compiler's own spelling of the type, so that a table keyed by contract names cannot drift
// from the types it registers.
template <typename T>
QString TypeName()
{
    // GCC and Clang spell the function with "T = <type>" followed by ';' or ']'.
    const std::string_view function = __PRETTY_FUNCTION__;
    const std::size_t start = function.find("T = ") + 4;
    std::string_view name = function.substr(start, function.find_first_of(";]", start) - start);
    if (const std::size_t scope = name.rfind("::"); scope != std::string_view::npos) {
        name.remove_prefix(scope + 2);
    }
    return QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
}

} // namespace vellora

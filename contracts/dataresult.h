#pragma once

#include "common/error.h"

#include <any>
#include <optional>
#include <utility>

namespace vellora {

// The value one event application hands back: the record, list or truth value its operation
// returned, or nothing. The command that sent the event knows which type to expect and asks for
// it; a value of any other type reads as none.
class DataResult
{
public:
    DataResult() = default;

    template <typename T>
    static DataResult Of(T value)
    {
        DataResult result;
        result.m_value = std::move(value);
        return result;
    }

    bool HasValue() const { return m_value.has_value(); }

    // The value when it is exactly a T, else null.
    template <typename T>
    const T* Get() const
    {
        return std::any_cast<T>(&m_value);
    }

    template <typename T>
    std::optional<T> As() &&
    {
        if (T* value = std::any_cast<T>(&m_value)) {
            return std::move(*value);
        }
        return std::nullopt;
    }

    template <typename T>
    std::optional<T> As() const&
    {
        if (const T* value = Get<T>()) {
            return *value;
        }
        return std::nullopt;
    }

    // The truth value; anything else, none included, is an InvalidCastError.
    bool ToBool() const
    {
        if (const bool* value = Get<bool>()) {
            return *value;
        }
        throw InvalidCastError(QStringLiteral("The result of the change is not a truth value."));
    }

private:
    std::any m_value;
};

} // namespace vellora

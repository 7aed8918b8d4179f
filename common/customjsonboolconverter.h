#pragma once

#include "jsonwriter.h"

#include <nlohmann/json_fwd.hpp>

#include <optional>

namespace vellora {

// Booleans of the record lines: written as the numbers 1 and 0; read leniently because older
// versions and other installations wrote strings and literals too.
class CustomJsonBoolConverter
{
public:
    static void Write(JsonWriter& writer, bool value) { writer.Int(value ? 1 : 0); }
    // A string is true only for "1" and "True"; a number only for 1 (it must be a 32-bit
    // integer); the literals as they are. Anything else throws JsonError.
    static bool Read(const nlohmann::json& value);
};

// The nullable isDouble of the appointment shapes: written as the literals true, false, null.
class AppointmentJsonBoolConverter
{
public:
    static void Write(JsonWriter& writer, std::optional<bool> value)
    {
        if (value)
            writer.Bool(*value);
        else
            writer.Null();
    }
    // As CustomJsonBoolConverter, and null gives the empty value.
    static std::optional<bool> Read(const nlohmann::json& value);
};

} // namespace vellora

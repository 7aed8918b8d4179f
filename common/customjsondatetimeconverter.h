#pragma once

#include "datetime.h"
#include "jsonwriter.h"

#include <nlohmann/json_fwd.hpp>

namespace vellora {

// Date-times of the record lines: "yyyy-MM-dd HH:mm:ss", the clock value unchanged (no zone, no
// fraction). Reading accepts exactly that form and yields a value of unspecified kind.
class CustomJsonDateTimeConverter
{
public:
    static constexpr QStringView Format = u"yyyy'-'MM'-'dd' 'HH':'mm':'ss";

    static QString ToText(const DateTime& value) { return value.ToString(Format); }
    static void Write(JsonWriter& writer, const DateTime& value);
    // Throws JsonError for a token that is no string or a text not in the exact form.
    static DateTime Read(const nlohmann::json& value);
};

} // namespace vellora

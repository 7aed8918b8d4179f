#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>
#include <QVariant>

#include <vector>

namespace vellora {

// One value handed to a log message template, already in its rendered form: a text renders
// without quotes, a structure (list, map) as JSON.
struct LogPropertyValue
{
    QString Rendered;
};

// Turns values into their rendered form: texts as they are, booleans "True"/"False", numbers in
// invariant form, nothing as "null", lists and maps as JSON.
LogPropertyValue ToLogValue(const QVariant& value);
inline LogPropertyValue ToLogValue(const QString& value)
{
    return {value};
}
inline LogPropertyValue ToLogValue(QStringView value)
{
    return {value.toString()};
}
inline LogPropertyValue ToLogValue(const char16_t* value)
{
    return {QString::fromUtf16(value)};
}
LogPropertyValue ToLogValue(const char* value);
LogPropertyValue ToLogValue(bool value);
LogPropertyValue ToLogValue(int value);
LogPropertyValue ToLogValue(unsigned int value);
LogPropertyValue ToLogValue(long value);
LogPropertyValue ToLogValue(unsigned long value);
LogPropertyValue ToLogValue(long long value);
LogPropertyValue ToLogValue(unsigned long long value);
LogPropertyValue ToLogValue(double value);
LogPropertyValue ToLogValue(float value);
LogPropertyValue ToLogValue(const QStringList& value);

// Renders a message template with named placeholders in braces ("Opened {FileName} in {Ms} ms").
// The values fill the placeholders in the order the names first appear; a name that appears again
// reuses its value. "{{" and "}}" stand for single braces. The capturing hints "@" and "$" in front
// of a name are accepted; alignment and format after "," or ":" are accepted and not applied. A
// placeholder without a value, and any brace text that is not a placeholder, stays as written.
class MessageTemplate
{
public:
    static QString Render(QStringView messageTemplate, const std::vector<LogPropertyValue>& values);
};

} // namespace vellora

/*
 * Turns log arguments into text and puts them into a message template with named or numbered
 * placeholders. The ToLogValue overloads do the conversion up front, so Render handles only
 * finished strings. Render walks the template once from left to right, asks PlaceholderName
 * whether a braced part is a placeholder, and copies whatever is not one as it stands.
 */
#include "messagetemplate.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QLocale>

#include <optional>

using namespace Qt::StringLiterals;

namespace vellora {

namespace {

QString Number(double value)
{
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

// The placeholder's name, when the text between the braces is one: an optional "@" or "$", then
// letters, digits and "_" (or only digits, for a positional placeholder), then an optional
// alignment or format.
std::optional<QString> PlaceholderName(QStringView inner)
{
    // The prefix is dropped, so {@User} and {User} count as the same name.
    if (!inner.isEmpty() && (inner.front() == u'@' || inner.front() == u'$')) {
        inner = inner.mid(1);
    }
    qsizetype end = 0;
    while (end < inner.size() && (inner.at(end).isLetterOrNumber() || inner.at(end) == u'_')) {
        ++end;
    }
    // "Count:000" and "Count,5" both yield "Count"; an empty text, or "a b" with its blank after
    // the name, yields none.
    if (end == 0 || (end < inner.size() && inner.at(end) != u',' && inner.at(end) != u':')) {
        return std::nullopt;
    }
    return inner.left(end).toString();
}

} // namespace

// Without this overload a string literal would convert to bool, a built-in conversion that C++
// prefers to one through a class such as QVariant.
LogPropertyValue ToLogValue(const char* value)
{
    return {QString::fromUtf8(value)};
}
LogPropertyValue ToLogValue(bool value)
{
    return {value ? u"True"_s : u"False"_s};
}
// The integer types each have an overload because a long, say, converts equally well to int, bool
// or double, and the call would be ambiguous.
LogPropertyValue ToLogValue(int value)
{
    return {QString::number(value)};
}
LogPropertyValue ToLogValue(unsigned int value)
{
    return {QString::number(value)};
}
LogPropertyValue ToLogValue(long value)
{
    return {QString::number(value)};
}
LogPropertyValue ToLogValue(unsigned long value)
{
    return {QString::number(value)};
}
LogPropertyValue ToLogValue(long long value)
{
    return {QString::number(value)};
}
LogPropertyValue ToLogValue(unsigned long long value)
{
    return {QString::number(value)};
}
LogPropertyValue ToLogValue(double value)
{
    return {Number(value)};
}
LogPropertyValue ToLogValue(float value)
{
    return {QString::number(value, 'g', QLocale::FloatingPointShortest)};
}
LogPropertyValue ToLogValue(const QStringList& value)
{
    return {
        QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(value)).toJson(QJsonDocument::Compact))};
}

// Types with a rendering of their own are sent to their overloads, so a bool in a variant reads
// "True" just like a plain one. Lists and maps become compact JSON, and the rest rely on
// QVariant's string conversion, which is empty for a type that has none.
LogPropertyValue ToLogValue(const QVariant& value)
{
    if (!value.isValid() || value.isNull()) {
        return {u"null"_s};
    }
    switch (value.typeId()) {
    case QMetaType::Bool:
        return ToLogValue(value.toBool());
    case QMetaType::Double:
        return ToLogValue(value.toDouble());
    case QMetaType::Float:
        return ToLogValue(value.toFloat());
    case QMetaType::QStringList:
        return ToLogValue(value.toStringList());
    case QMetaType::QVariantList:
        return {QString::fromUtf8(
            QJsonDocument(QJsonArray::fromVariantList(value.toList())).toJson(QJsonDocument::Compact))};
    case QMetaType::QVariantMap:
        return {QString::fromUtf8(
            QJsonDocument(QJsonObject::fromVariantMap(value.toMap())).toJson(QJsonDocument::Compact))};
    default:
        return {value.toString()};
    }
}

// Values are matched by the order in which names first appear, or by number for a numeric name.
// Inserted text is not scanned again, so braces inside a value stay as they are, and surplus
// values are ignored.
QString MessageTemplate::Render(QStringView messageTemplate, const std::vector<LogPropertyValue>& values)
{
    QString result;
    result.reserve(messageTemplate.size() + 16 * static_cast<qsizetype>(values.size()));
    QStringList names;
    qsizetype i = 0;
    while (i < messageTemplate.size()) {
        const QChar c = messageTemplate.at(i);
        // Doubled braces must be tested before placeholders: {{A}} gives the literal text {A} and
        // uses up no value.
        if (c == u'{' && i + 1 < messageTemplate.size() && messageTemplate.at(i + 1) == u'{') {
            result.append(u'{');
            i += 2;
            continue;
        }
        if (c == u'}' && i + 1 < messageTemplate.size() && messageTemplate.at(i + 1) == u'}') {
            result.append(u'}');
            i += 2;
            continue;
        }
        if (c != u'{') {
            result.append(c);
            ++i;
            continue;
        }
        const qsizetype close = messageTemplate.indexOf(u'}', i + 1);
        const qsizetype nextOpen = messageTemplate.indexOf(u'{', i + 1);
        // An opening brace with no closing one, or with another opening brace before it, is plain
        // text. In "{a {b}" the first brace is copied and {b} is still found.
        if (close < 0 || (nextOpen >= 0 && nextOpen < close)) {
            result.append(c);
            ++i;
            continue;
        }
        const QStringView token = messageTemplate.mid(i, close - i + 1);
        const std::optional<QString> name = PlaceholderName(token.mid(1, token.size() - 2));
        if (!name) {
            result.append(token);
            i = close + 1;
            continue;
        }
        // A repeated name reuses its first value: "{A} {B} {A}" with x and y gives "x y x".
        qsizetype index = names.indexOf(*name);
        if (index < 0) {
            names.append(*name);
            index = names.size() - 1;
        }
        bool positional = false;
        // A name cannot contain a minus sign, so the number is not negative. "{1} {0}" with x and
        // y gives "y x"; digits too large for an int fall back to the order of appearance.
        const int position = name->toInt(&positional);
        const size_t valueIndex = positional ? static_cast<size_t>(position) : static_cast<size_t>(index);
        if (valueIndex < values.size()) {
            result.append(values[valueIndex].Rendered);
        } else {
            // A placeholder without a value stays visible in the text, braces included.
            result.append(token);
        }
        i = close + 1;
    }
    return result;
}

} // namespace vellora

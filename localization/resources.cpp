#include "localization/resources.h"

#include "common/datetime.h"
#include "common/datetimeextensions.h"
#include "localization/texttables.h"

#include <QLocale>

using namespace Qt::StringLiterals;

namespace vellora {

QString Resources::Language()
{
    return texttables::ResourcesLanguage().Get();
}

QString Resources::Text(TextKey key)
{
    return texttables::Get(key, texttables::ResourcesLanguage().IsGerman());
}

QString Resources::FormatList(const QString& text, std::initializer_list<QString> arguments)
{
    const qsizetype length = text.size();
    QString result;
    result.reserve(length + 16);
    qsizetype index = 0;
    while (index < length) {
        const QChar current = text[index];
        const bool doubled = index + 1 < length && text[index + 1] == current;
        if ((current == u'{' || current == u'}') && doubled) {
            result.append(current);
            index += 2;
            continue;
        }
        if (current == u'{') {
            qsizetype end = index + 1;
            while (end < length && text[end].isDigit() && end - index <= 9)
                ++end;
            if (end > index + 1 && end < length && text[end] == u'}') {
                bool ok = false;
                const qsizetype number = QStringView(text).sliced(index + 1, end - index - 1).toLongLong(&ok);
                if (ok && number >= 0 && number < static_cast<qsizetype>(arguments.size())) {
                    result.append(*(arguments.begin() + number));
                    index = end + 1;
                    continue;
                }
            }
        }
        result.append(current);
        ++index;
    }
    return result;
}

namespace {

// Numbers in a text carry the locale's decimal separator but no group separators ("1234,5" in
// German), as the texts were written for.
QLocale NumberLocale()
{
    QLocale locale;
    locale.setNumberOptions(locale.numberOptions() | QLocale::OmitGroupSeparator);
    return locale;
}

// A date with its time as the short date of the locale and the program's time of day: the default
// text of a point in time ("16.12.2026 21:24" in German). A teacher reads no seconds anywhere.
QString DateAndTime(const QDate& date, const QTime& time)
{
    return DateTimeExtensions::ToNumericDate(date) + u' ' + DateTimeExtensions::ToTimeString(time);
}

} // namespace

QString Resources::FormatInteger(qlonglong value)
{
    return NumberLocale().toString(value);
}

QString Resources::FormatUnsigned(qulonglong value)
{
    return NumberLocale().toString(value);
}

QString Resources::FormatDouble(double value)
{
    return NumberLocale().toString(value, 'f', QLocale::FloatingPointShortest);
}

QString Resources::FormatArgument(QDate value)
{
    return DateTimeExtensions::ToNumericDate(value);
}

QString Resources::FormatArgument(const QDateTime& value)
{
    return DateAndTime(value.date(), value.time());
}

QString Resources::FormatArgument(const DateTime& value)
{
    const QDateTime dateTime = value.ToQDateTime();
    return DateAndTime(dateTime.date(), dateTime.time());
}

} // namespace vellora

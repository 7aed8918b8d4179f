#pragma once

#include "localization/textkeys.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringView>

#include <concepts>
#include <initializer_list>
#include <type_traits>

namespace vellora {

class DateTime;

// The texts of the user interface in English and German, one static accessor per key. An accessor
// returns the German text when Language() is exactly "de" and the English text otherwise; anything
// else ("DE", "de-DE", "fr", empty or never set) means English.
class Resources
{
public:
    // The language code last handed to LocalizedStrings::SetLanguage, unchanged; null before that.
    static QString Language();

    // The text of a key in the language of Resources.
    static QString Text(TextKey key);

    // Fills the numbered placeholders "{0}" to "{n}" of a text in order with the arguments, each
    // formatted by the current default locale. "{{" and "}}" stand for single braces; a
    // placeholder without an argument stays as written rather than failing.
    template <typename... Args>
    static QString Format(const QString& text, const Args&... args)
    {
        return FormatList(text, {FormatArgument(args)...});
    }
    static QString FormatList(const QString& text, std::initializer_list<QString> arguments);

    // How one placeholder argument is written.
    static QString FormatArgument(const QString& value) { return value; }
    static QString FormatArgument(QStringView value) { return value.toString(); }
    static QString FormatArgument(const char16_t* value) { return QString::fromUtf16(value); }
    template <std::integral T>
    requires(!std::same_as<T, bool> && !std::same_as<T, char> && !std::same_as<T, char16_t>) static QString
        FormatArgument(T value)
    {
        if constexpr (std::is_signed_v<T>)
            return FormatInteger(static_cast<qlonglong>(value));
        else
            return FormatUnsigned(static_cast<qulonglong>(value));
    }
    template <std::floating_point T>
    static QString FormatArgument(T value)
    {
        return FormatDouble(static_cast<double>(value));
    }
    static QString FormatArgument(QDate value);
    static QString FormatArgument(const QDateTime& value);
    static QString FormatArgument(const DateTime& value);

    // One accessor per key of the text tables, generated from them at build time.
#include "localization/resourceaccessors.inc"

private:
    static QString FormatInteger(qlonglong value);
    static QString FormatUnsigned(qulonglong value);
    static QString FormatDouble(double value);
};

} // namespace vellora

#pragma once

#include "germancnumbers.h"
#include "localization/localizedstrings.h"
#include "localization/resources.h"

#include <QLocale>
#include <QString>

#include <clocale>
#include <optional>

namespace vellora::test {

// Runs one test as the program runs for a German or an English user: the C library's numbers are the
// user's (QCoreApplication sets the C locale from the environment on Unix, so printf and the like
// write a decimal comma in German), Qt's default locale and the language of the texts follow it.
// Everything is put back at the end.
class ProgramLanguage
{
public:
    explicit ProgramLanguage(bool german)
        : m_previousLocale(QLocale())
        , m_previousLanguage(Resources::Language())
    {
        if (german) {
            m_germanNumbers.emplace();
        }
        QLocale::setDefault(german ? QLocale(QLocale::German, QLocale::Germany)
                                   : QLocale(QLocale::English, QLocale::UnitedStates));
        LocalizedStrings::SetLanguage(german ? QStringLiteral("de") : QStringLiteral("en"));
    }
    ~ProgramLanguage()
    {
        QLocale::setDefault(m_previousLocale);
        LocalizedStrings::SetLanguage(m_previousLanguage);
    }
    ProgramLanguage(const ProgramLanguage&) = delete;
    ProgramLanguage& operator=(const ProgramLanguage&) = delete;

    // The C library's decimal separator now in force.
    static char DecimalPoint() { return *std::localeconv()->decimal_point; }

private:
    QLocale m_previousLocale;
    QString m_previousLanguage;
    std::optional<GermanCNumbers> m_germanNumbers;
};

} // namespace vellora::test

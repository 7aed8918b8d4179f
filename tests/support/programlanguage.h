#pragma once

#include "localization/localizedstrings.h"
#include "localization/resources.h"

#include <QLocale>
#include <QString>

#include <clocale>
#include <string>

namespace vellora::test {

// Runs one test as the program runs for a German or an English user: the C library's locale is the
// user's (QCoreApplication sets it from the environment on Unix, so printf and the like write a
// decimal comma in German), Qt's default locale and the language of the texts follow it. Everything
// is put back at the end. The German locale comes with the package locales-all.
class ProgramLanguage
{
public:
    explicit ProgramLanguage(bool german)
        : m_previousLocale(QLocale())
        , m_previousLanguage(Resources::Language())
    {
        if (const char* numeric = std::setlocale(LC_NUMERIC, nullptr)) {
            m_previousNumeric = numeric;
        }
        const char* wanted = german ? "de_DE.UTF-8" : "C.UTF-8";
        m_available = std::setlocale(LC_NUMERIC, wanted) != nullptr;
        QLocale::setDefault(german ? QLocale(QLocale::German, QLocale::Germany)
                                   : QLocale(QLocale::English, QLocale::UnitedStates));
        LocalizedStrings::SetLanguage(german ? QStringLiteral("de") : QStringLiteral("en"));
    }
    ~ProgramLanguage()
    {
        std::setlocale(LC_NUMERIC, m_previousNumeric.c_str());
        QLocale::setDefault(m_previousLocale);
        LocalizedStrings::SetLanguage(m_previousLanguage);
    }
    ProgramLanguage(const ProgramLanguage&) = delete;
    ProgramLanguage& operator=(const ProgramLanguage&) = delete;

    // False when the machine lacks the locale: the test would then not run as a German user does.
    bool Available() const { return m_available; }
    // The C library's decimal separator now in force.
    static char DecimalPoint() { return *std::localeconv()->decimal_point; }

private:
    QLocale m_previousLocale;
    QString m_previousLanguage;
    std::string m_previousNumeric = "C";
    bool m_available = false;
};

} // namespace vellora::test

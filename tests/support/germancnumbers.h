#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <string>

namespace vellora::test {

// The C library's numbers of a German desktop, as the program has them when it is started under a
// German locale (the application object takes the environment's locale): printf and its kind then
// write a decimal comma. The locale is built into the build folder (VELLORA_TEST_LOCALES, made by
// localedef), so the test needs none installed on the machine. Restores the locale it found.
class GermanCNumbers
{
public:
    GermanCNumbers()
        : m_previous(std::setlocale(LC_NUMERIC, nullptr))
        , m_hadPath(qEnvironmentVariableIsSet("LOCPATH"))
        , m_path(qgetenv("LOCPATH"))
    {
        qputenv("LOCPATH", VELLORA_TEST_LOCALES);
        const bool set = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
        char text[16];
        std::snprintf(text, sizeof text, "%.1f", 0.5);
        // Without it the test would pass whatever the program writes.
        EXPECT_TRUE(set && std::string(text) == "0,5")
            << "no German numbers in the C library (locale in " << VELLORA_TEST_LOCALES << "): " << text;
    }
    ~GermanCNumbers()
    {
        std::setlocale(LC_NUMERIC, m_previous.c_str());
        if (m_hadPath) {
            qputenv("LOCPATH", m_path);
        } else {
            qunsetenv("LOCPATH");
        }
    }
    GermanCNumbers(const GermanCNumbers&) = delete;
    GermanCNumbers& operator=(const GermanCNumbers&) = delete;

private:
    std::string m_previous;
    bool m_hadPath;
    QByteArray m_path;
};

} // namespace vellora::test

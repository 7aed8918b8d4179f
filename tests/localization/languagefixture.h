#pragma once

#include "localization/localizedstrings.h"

#include <QLocale>
#include <QString>

#include <ostream>

#include <gtest/gtest.h>

// Shows texts readably in failure messages.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace vellora {

// The language and the default locale are process-wide; every test starts in English and en_US
// and leaves them so.
class LanguageFixture : public ::testing::Test
{
protected:
    void SetUp() override { Reset(); }
    void TearDown() override { Reset(); }

private:
    static void Reset()
    {
        LocalizedStrings::SetLanguage(QStringLiteral("en"));
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }
};

} // namespace vellora

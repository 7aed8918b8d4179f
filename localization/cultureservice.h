#pragma once

#include "localization/icultureservice.h"

#include <QLocale>

namespace vellora {

class CultureService : public ICultureService
{
public:
    // The language the program shows on a system of that locale when none is stored: German on a
    // German system, English on every other one, also on the culture-neutral "C" locale, so that
    // dates, times and the order of names never follow a locale the program has no texts for.
    static QString ProgramLanguage(const QLocale& system);

    void SetLanguage(const QString& code) override;
    bool IsGerman() const override;
};

} // namespace vellora

#pragma once

#include <QString>

namespace vellora {

// Switches the whole program's language: number and date formats and the texts.
class ICultureService
{
public:
    virtual ~ICultureService() = default;

    // Makes the code's locale the default of every thread and switches the texts to the code.
    // Throws ArgumentError for a code that names no known locale, changing nothing.
    virtual void SetLanguage(const QString& code) = 0;
    // Whether the default locale's language is German (not whether German texts are shown).
    virtual bool IsGerman() const = 0;
};

} // namespace vellora

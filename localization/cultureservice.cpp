#include "localization/cultureservice.h"

#include "common/error.h"
#include "localization/localizedstrings.h"

#include <QLocale>

using namespace Qt::StringLiterals;

namespace vellora {

namespace {

// The locale of a language code; the empty code is the culture-neutral "C" locale. A code that
// names no language Qt knows is refused, because QLocale would quietly fall back to "C".
QLocale LocaleFor(const QString& code)
{
    if (code.isEmpty())
        return QLocale::c();
    const QLocale locale(code);
    if (locale.language() == QLocale::C && code != u"C"_s)
        throw ArgumentError(u"Unknown language code \"%1\""_s.arg(code));
    return locale;
}

} // namespace

void CultureService::SetLanguage(const QString& code)
{
    // Build the locale before changing anything, so that a refused code leaves every setting.
    const QLocale locale = LocaleFor(code);
    QLocale::setDefault(locale);
    // The texts follow the code as given, not the locale's name: "de-AT" formats the Austrian way
    // and still shows English texts.
    LocalizedStrings::SetLanguage(code);
}

QString CultureService::ProgramLanguage(const QLocale& system)
{
    return system.language() == QLocale::German ? u"de"_s : u"en"_s;
}

bool CultureService::IsGerman() const
{
    return QLocale().language() == QLocale::German;
}

} // namespace vellora

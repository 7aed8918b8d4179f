#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

namespace vellora::HolidayTexts {

// The embedded holiday lists name their holidays, regions and countries in German; these give the
// name a teacher reads in the language of the texts. Each answers nothing for a name the lists do
// not hold, such as a title the teacher typed over a holiday's.

// The name of a holiday of the lists ("Herbstferien" reads "Autumn holidays" in English).
std::optional<QString> Title(QStringView listTitle);
// The name of a region by its code ("bayern" reads "Bavaria" in English, "Bayern" in German).
std::optional<QString> Region(QStringView regionCode);
// The name of a country by its code ("de", "at", "ch").
std::optional<QString> Country(QStringView countryCode);

// Every holiday name, region code and country code the table knows, for the check that the lists
// hold none it lacks.
QStringList KnownTitles();
QStringList KnownRegions();
QStringList KnownCountries();

} // namespace vellora::HolidayTexts

/*
 * Translates the German holiday names, region codes and country codes of the holiday lists into
 * the language the program currently shows. Three constant tables pair a name with a text key, and
 * one shared search walks a table, then has Resources fetch the text of the key it finds. Nothing
 * is cached, so a result follows the language at the moment of the call, and text fetched before a
 * switch has to be asked for again. The functions that list the known names read the same three
 * tables, so what they report is exactly what the lookups can find.
 */
#include "localization/holidaytexts.h"

#include "localization/resources.h"

#include <QStringList>

namespace vellora::HolidayTexts {

namespace {

// One row of a table: the name as the lists write it and the key of its text. Rows hold no text
// themselves, which lets the tables be built at compile time and stay the same whatever the
// language.
struct Entry
{
    // A null-terminated UTF-16 literal, which lives as long as the program. The search measures
    // its length up to the terminator and compares it code unit by code unit, so case, spaces and
    // the way an umlaut is composed all count.
    const char16_t* name;
    // Several rows may share a key: "Schulfrei" and "schulfrei" are separate rows because the
    // comparison is case-sensitive, and both lead to the same text.
    TextKey key;
};

// Names as the lists write them, exactly: a holiday whose title was changed by hand keeps it.
constexpr Entry Titles[] = {
    {u"Allerheiligen", TextKey::HolidayNameAllerheiligen},
    {u"Allerseelen", TextKey::HolidayNameAllerseelen},
    {u"Auffahrt", TextKey::HolidayNameAuffahrt},
    {u"Auffahrtsbrücke", TextKey::HolidayNameAuffahrtsbruecke},
    {u"Auffahrtsferien", TextKey::HolidayNameAuffahrtsferien},
    {u"Berchtoldstag", TextKey::HolidayNameBerchtoldstag},
    {u"Bettagsmontag", TextKey::HolidayNameBettagsmontag},
    {u"Brückentag", TextKey::HolidayNameBrueckentag},
    {u"Bruder Klaus", TextKey::HolidayNameBruderKlaus},
    {u"Buß- und Bettag", TextKey::HolidayNameBussUndBettag},
    {u"Christi Himmelfahrt", TextKey::HolidayNameChristiHimmelfahrt},
    {u"Christtag", TextKey::HolidayNameChristtag},
    {u"Eidgenössischer Bettag", TextKey::HolidayNameEidgenoessischerBettag},
    {u"Erster Weihnachtstag", TextKey::HolidayNameErsterWeihnachtstag},
    {u"Fasnachtsferien", TextKey::HolidayNameFasnachtsferien},
    {u"Fastnachtsferien", TextKey::HolidayNameFastnachtsferien},
    {u"Februarferien", TextKey::HolidayNameFebruarferien},
    {u"Februarwoche", TextKey::HolidayNameFebruarwoche},
    {u"Ferientag", TextKey::HolidayNameFerientag},
    {u"Fest der Unabhängigkeit", TextKey::HolidayNameFestDerUnabhaengigkeit},
    {u"Fronleichnam", TextKey::HolidayNameFronleichnam},
    {u"Frühjahrsferien", TextKey::HolidayNameFruehjahrsferien},
    {u"Frühlingsferien", TextKey::HolidayNameFruehlingsferien},
    {u"Genfer Bettag", TextKey::HolidayNameGenferBettag},
    {u"Gründonnerstag", TextKey::HolidayNameGruendonnerstag},
    {u"Halbjahresferien", TextKey::HolidayNameHalbjahresferien},
    {u"Halbjahrespause", TextKey::HolidayNameHalbjahrespause},
    {u"Heilige Drei Könige", TextKey::HolidayNameHeiligeDreiKoenige},
    {u"Herbstferien", TextKey::HolidayNameHerbstferien},
    {u"Himmelfahrt", TextKey::HolidayNameHimmelfahrt},
    {u"Internationaler Frauentag", TextKey::HolidayNameInternationalerFrauentag},
    {u"Jahrestag der Ausrufung der Republik", TextKey::HolidayNameJahrestagDerAusrufungDerRepublik},
    {u"Josefstag", TextKey::HolidayNameJosefstag},
    {u"Karfreitag", TextKey::HolidayNameKarfreitag},
    {u"Kirchentag", TextKey::HolidayNameKirchentag},
    {u"Kirchentag und Tag nach dem 1. Mai", TextKey::HolidayNameKirchentagUndTagNachDem1Mai},
    {u"Mariä Empfängnis", TextKey::HolidayNameMariaeEmpfaengnis},
    {u"Mariä Himmelfahrt", TextKey::HolidayNameMariaeHimmelfahrt},
    {u"Nationalfeiertag", TextKey::HolidayNameNationalfeiertag},
    {u"Neujahr", TextKey::HolidayNameNeujahr},
    {u"Näfelser Fahrt", TextKey::HolidayNameNaefelserFahrt},
    {u"Osterfeiertage", TextKey::HolidayNameOsterfeiertage},
    {u"Osterferien", TextKey::HolidayNameOsterferien},
    {u"Ostermontag", TextKey::HolidayNameOstermontag},
    {u"Ostern", TextKey::HolidayNameOstern},
    {u"Ostersonntag", TextKey::HolidayNameOstersonntag},
    {u"Peter und Paul", TextKey::HolidayNamePeterUndPaul},
    {u"Pfingsten", TextKey::HolidayNamePfingsten},
    {u"Pfingstferien", TextKey::HolidayNamePfingstferien},
    {u"Pfingstmontag", TextKey::HolidayNamePfingstmontag},
    {u"Pfingstsonntag", TextKey::HolidayNamePfingstsonntag},
    {u"Reformationsfest", TextKey::HolidayNameReformationsfest},
    {u"Reformationstag", TextKey::HolidayNameReformationstag},
    {u"Schulfrei", TextKey::HolidayNameSchulfrei},
    {u"schulfrei", TextKey::HolidayNameSchulfrei},
    {u"Schulfreier Tag", TextKey::HolidayNameSchulfreierTag},
    {u"Semesterferien", TextKey::HolidayNameSemesterferien},
    {u"Sommerferien", TextKey::HolidayNameSommerferien},
    {u"Sportferien", TextKey::HolidayNameSportferien},
    {u"St. Florian", TextKey::HolidayNameStFlorian},
    {u"St. Josef", TextKey::HolidayNameStJosef},
    {u"St. Leopold", TextKey::HolidayNameStLeopold},
    {u"St. Martin", TextKey::HolidayNameStMartin},
    {u"St. Rupert", TextKey::HolidayNameStRupert},
    {u"Staatsfeiertag", TextKey::HolidayNameStaatsfeiertag},
    {u"Stefanitag", TextKey::HolidayNameStefanitag},
    {u"Stephanstag", TextKey::HolidayNameStephanstag},
    {u"Tag der Arbeit", TextKey::HolidayNameTagDerArbeit},
    {u"Tag der Befreiung", TextKey::HolidayNameTagDerBefreiung},
    {u"Tag der Deutschen Einheit", TextKey::HolidayNameTagDerDeutschenEinheit},
    {u"Tag nach Himmelfahrt", TextKey::HolidayNameTagNachHimmelfahrt},
    {u"Tag nach dem 1. Mai", TextKey::HolidayNameTagNachDem1Mai},
    {u"Tag nach dem Reformationstag", TextKey::HolidayNameTagNachDemReformationstag},
    {u"Tag vor dem 3. Oktober", TextKey::HolidayNameTagVorDem3Oktober},
    {u"Unterrichtsfreier Tag", TextKey::HolidayNameUnterrichtsfreierTag},
    {u"Variabler Ferientag", TextKey::HolidayNameVariablerFerientag},
    {u"Weihnachten", TextKey::HolidayNameWeihnachten},
    {u"Weihnachtsferien", TextKey::HolidayNameWeihnachtsferien},
    {u"Weltkindertag", TextKey::HolidayNameWeltkindertag},
    {u"Wiederherstellung der Republik", TextKey::HolidayNameWiederherstellungDerRepublik},
    {u"Winterferien", TextKey::HolidayNameWinterferien},
    {u"Zusätzlicher Ferientag", TextKey::HolidayNameZusaetzlicherFerientag},
    {u"Zweiter Weihnachtstag", TextKey::HolidayNameZweiterWeihnachtstag},
};

// The regions of all three countries stand in one flat table, so a code has to be unique across
// them, and a lookup needs no country. Codes are matched as they are spelled here: "st.gallen" has
// a dot where others have an underscore, so "st_gallen" would find nothing. Where a canton has two
// codes, such as "bern_be_d" and "bern_be_f", each has its own text.
constexpr Entry Regions[] = {
    {u"baden_wuerttemberg", TextKey::HolidayRegionBadenWuerttemberg},
    {u"bayern", TextKey::HolidayRegionBayern},
    {u"berlin", TextKey::HolidayRegionBerlin},
    {u"brandenburg", TextKey::HolidayRegionBrandenburg},
    {u"bremen", TextKey::HolidayRegionBremen},
    {u"hamburg", TextKey::HolidayRegionHamburg},
    {u"hessen", TextKey::HolidayRegionHessen},
    {u"mecklenburg_vorpommern", TextKey::HolidayRegionMecklenburgVorpommern},
    {u"niedersachsen", TextKey::HolidayRegionNiedersachsen},
    {u"nordrhein_westfalen", TextKey::HolidayRegionNordrheinWestfalen},
    {u"rheinland_pfalz", TextKey::HolidayRegionRheinlandPfalz},
    {u"saarland", TextKey::HolidayRegionSaarland},
    {u"sachsen", TextKey::HolidayRegionSachsen},
    {u"sachsen_anhalt", TextKey::HolidayRegionSachsenAnhalt},
    {u"schleswig_holstein", TextKey::HolidayRegionSchleswigHolstein},
    {u"thueringen", TextKey::HolidayRegionThueringen},
    {u"burgenland", TextKey::HolidayRegionBurgenland},
    {u"kaernten", TextKey::HolidayRegionKaernten},
    {u"niederoesterreich", TextKey::HolidayRegionNiederoesterreich},
    {u"oberoesterreich", TextKey::HolidayRegionOberoesterreich},
    {u"salzburg", TextKey::HolidayRegionSalzburg},
    {u"steiermark", TextKey::HolidayRegionSteiermark},
    {u"tirol", TextKey::HolidayRegionTirol},
    {u"vorarlberg", TextKey::HolidayRegionVorarlberg},
    {u"wien", TextKey::HolidayRegionWien},
    {u"aargau", TextKey::HolidayRegionAargau},
    {u"appenzell_ausserrhoden", TextKey::HolidayRegionAppenzellAusserrhoden},
    {u"appenzell_innerrhoden", TextKey::HolidayRegionAppenzellInnerrhoden},
    {u"basel_land", TextKey::HolidayRegionBaselLand},
    {u"basel_stadt", TextKey::HolidayRegionBaselStadt},
    {u"bern_be_d", TextKey::HolidayRegionBernBeD},
    {u"bern_be_f", TextKey::HolidayRegionBernBeF},
    {u"freiburg_ecoles_primaires", TextKey::HolidayRegionFreiburgEcolesPrimaires},
    {u"freiburg_ecoles_secondaire", TextKey::HolidayRegionFreiburgEcolesSecondaire},
    {u"genf", TextKey::HolidayRegionGenf},
    {u"glarus", TextKey::HolidayRegionGlarus},
    {u"graubuenden", TextKey::HolidayRegionGraubuenden},
    {u"jura", TextKey::HolidayRegionJura},
    {u"luzern", TextKey::HolidayRegionLuzern},
    {u"neuenburg", TextKey::HolidayRegionNeuenburg},
    {u"nidwalden", TextKey::HolidayRegionNidwalden},
    {u"obwalden", TextKey::HolidayRegionObwalden},
    {u"schaffhausen", TextKey::HolidayRegionSchaffhausen},
    {u"schwyz", TextKey::HolidayRegionSchwyz},
    {u"solothurn", TextKey::HolidayRegionSolothurn},
    {u"st.gallen", TextKey::HolidayRegionStGallen},
    {u"tessin", TextKey::HolidayRegionTessin},
    {u"thurgau", TextKey::HolidayRegionThurgau},
    {u"uri", TextKey::HolidayRegionUri},
    {u"waadt", TextKey::HolidayRegionWaadt},
    {u"wallis", TextKey::HolidayRegionWallis},
    {u"zug", TextKey::HolidayRegionZug},
    {u"zuerich", TextKey::HolidayRegionZuerich},
};

// The codes are lower case and matched exactly, so "de" is found while "DE" gives no result.
constexpr Entry Countries[] = {
    {u"de", TextKey::HolidayCountryDe},
    {u"at", TextKey::HolidayCountryAt},
    {u"ch", TextKey::HolidayCountryCh},
};

// Searches a table from the top and returns the text of the first row whose name equals the given
// one. The array is taken by reference so that its length N is deduced, and a new row needs no
// count to be changed. With Regions and "bayern" the second row matches, and its key yields
// "Bavaria" while English is shown. If a name stood in two rows, the later one would never be
// reached.
template <std::size_t N>
std::optional<QString> Find(const Entry (&entries)[N], QStringView name)
{
    for (const Entry& entry : entries) {
        // Both sides are views, so no string is allocated for a row that doesn't match.
        if (name == QStringView(entry.name)) {
            // The text is chosen by the language of Resources, not by the locale that formats
            // dates and numbers: with "de-AT" set, the English text is returned here.
            return Resources::Text(entry.key);
        }
    }
    // An empty or null name ends here too, since no row has an empty name. The caller can thus
    // tell an unknown name from a known one and keep showing what it had.
    return std::nullopt;
}

// Collects the names of a table in row order, without their texts, so the result doesn't depend on
// the language. Names that differ only in case are listed separately, as the search treats them.
template <std::size_t N>
QStringList Names(const Entry (&entries)[N])
{
    QStringList names;
    for (const Entry& entry : entries) {
        // Copies the characters into a string of its own, so the list doesn't point into the
        // table.
        names << QString::fromUtf16(entry.name);
    }
    return names;
}

} // namespace

// The view is only read during the call and the result owns its characters, so the caller may pass
// a view of a temporary string.
std::optional<QString> Title(QStringView listTitle)
{
    return Find(Titles, listTitle);
}

// Expects the code, not the name shown: "bayern" is found, "Bayern" is not.
std::optional<QString> Region(QStringView regionCode)
{
    return Find(Regions, regionCode);
}

std::optional<QString> Country(QStringView countryCode)
{
    return Find(Countries, countryCode);
}

// Includes both spellings "Schulfrei" and "schulfrei", so a comparison with the lists has to be
// case-sensitive as well.
QStringList KnownTitles()
{
    return Names(Titles);
}

// Gives codes such as "thueringen", in the order of the table: German states first, then Austrian
// ones, then Swiss cantons.
QStringList KnownRegions()
{
    return Names(Regions);
}

QStringList KnownCountries()
{
    return Names(Countries);
}

} // namespace vellora::HolidayTexts

/*
 * Describes the holiday and repetition type records field by field and turns a holiday's region
 * code into a name for display. Each descriptor pairs stored field names with the members that
 * hold them, is built on first use and is then shared by reference. The name lookup is separate
 * from the descriptors: it reads only the region code of the holiday it is given and changes
 * nothing.
 */
#include "holiday.h"

namespace vellora {

const RecordDescriptor<Holiday>& Holiday::Descriptor()
{
    using H = Holiday;
    // The function-local static is initialised once, even when threads race to the first call, so
    // the returned reference stays valid until program exit. The two dates are the only fields
    // marked NotNull here.
    static const RecordDescriptor<H> descriptor(QStringLiteral("Holiday"), QStringLiteral("Holiday"), 0,
                                                FieldListBuilder<H>()
                                                    .String("title", &H::title)
                                                    .String("countryCode", &H::countryCode)
                                                    .String("regionCode", &H::regionCode)
                                                    .Bool("cancelsLessons", &H::cancelsLessons)
                                                    .Date("startsAt", &H::startsAt, NotNull)
                                                    .Date("endsAt", &H::endsAt, NotNull)
                                                    .Id()
                                                    .Build());
    return descriptor;
}

const RecordDescriptor<RepetitionType>& RepetitionType::Descriptor()
{
    // The type text itself carries the PrimaryKey mark, and unlike Holiday this builder chain has
    // no Id() step.
    static const RecordDescriptor<RepetitionType> descriptor(
        QStringLiteral("RepetitionType"), QStringLiteral("RepetitionType"), 0,
        FieldListBuilder<RepetitionType>().String("type", &RepetitionType::type, PrimaryKey).Build());
    return descriptor;
}

std::optional<QString> HolidayExtensions::GetDisplayName(const Holiday& holiday)
{
    struct Region
    {
        const char16_t* code;
        const char16_t* name;
    };
    // Codes from all three countries share one list and the country code is not consulted, so a
    // code must stay unique across the whole table: the scan stops at the first match.
    static constexpr Region regions[] = {
        // Germany
        {u"baden_wuerttemberg", u"Baden-Württemberg"},
        {u"bayern", u"Bayern"},
        {u"berlin", u"Berlin"},
        {u"brandenburg", u"Brandenburg"},
        {u"bremen", u"Bremen"},
        {u"hamburg", u"Hamburg"},
        {u"hessen", u"Hessen"},
        {u"mecklenburg_vorpommern", u"Mecklenburg-Vorpommern"},
        {u"niedersachsen", u"Niedersachsen"},
        {u"nordrhein_westfalen", u"Nordrhein-Westfalen"},
        {u"rheinland_pfalz", u"Rheinland-Pfalz"},
        {u"saarland", u"Saarland"},
        {u"sachsen", u"Sachsen"},
        {u"sachsen_anhalt", u"Sachsen-Anhalt"},
        {u"schleswig_holstein", u"Schleswig-Holstein"},
        {u"thueringen", u"Thüringen"},
        // Austria
        {u"burgenland", u"Burgenland"},
        {u"kaernten", u"Kärnten"},
        {u"niederoesterreich", u"Niederösterreich"},
        {u"oberoesterreich", u"Oberösterreich"},
        {u"salzburg", u"Salzburg"},
        {u"steiermark", u"Steiermark"},
        {u"tirol", u"Tirol"},
        {u"vorarlberg", u"Voralberg"},
        {u"wien", u"Wien"},
        // Switzerland
        {u"aargau", u"Aargau"},
        {u"appenzell_ausserrhoden", u"Appenzell Ausserrhoden"},
        {u"appenzell_innerrhoden", u"Appenzell Innerrhoden"},
        {u"basel_land", u"Basel-Landschaft"},
        {u"basel_stadt", u"Basel-Stadt"},
        {u"bern_be_d", u"Bern BE-d"},
        {u"bern_be_f", u"Bern BE-f"},
        {u"freiburg_ecoles_primaires", u"Freiburg Ecoles primaires (ville)"},
        {u"freiburg_ecoles_secondaire", u"Freiburg Ecoles sec. II"},
        {u"genf", u"Genf"},
        {u"glarus", u"Glarus"},
        {u"graubuenden", u"Graubünden"},
        {u"jura", u"Jura"},
        {u"luzern", u"Luzern"},
        {u"neuenburg", u"Neuenburg"},
        {u"nidwalden", u"Nidwalden"},
        {u"obwalden", u"Obwalden"},
        {u"schaffhausen", u"Schaffhausen"},
        {u"schwyz", u"Schwyz"},
        {u"solothurn", u"Solothurn"},
        {u"st.gallen", u"Sankt Gallen"},
        {u"tessin", u"Tessin"},
        {u"thurgau", u"Thurgau"},
        {u"uri", u"Uri"},
        {u"waadt", u"Waadt"},
        {u"wallis", u"Wallis"},
        {u"zug", u"Zug"},
        {u"zuerich", u"Zürich"},
    };
    // No region code gives no name, which callers can tell apart from a present code that is
    // merely not in the table.
    if (!holiday.regionCode)
        return std::nullopt;
    for (const Region& region : regions) {
        // The comparison is exact, including case and punctuation: "st.gallen" gives "Sankt
        // Gallen", while "st_gallen" matches no entry.
        if (*holiday.regionCode == QStringView(region.code))
            return QString::fromUtf16(region.name);
    }
    // A code without an entry is returned unchanged, so the caller still has some text to show.
    return holiday.regionCode;
}

} // namespace vellora

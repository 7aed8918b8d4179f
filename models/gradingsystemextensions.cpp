/*
 * Turns grades, points and category trees into grade values, texts and means. A grade travels as
 * an index into a scale's row of a static table, where index 0 is the worst grade; points become
 * such an index by way of a key's thresholds. A tree is walked from a node down to its items, and
 * each category's weighted mean passes through CalculateGrade, which may snap it to a grade of the
 * scale, before it enters the mean above. Two per-thread caches, for the last thresholds and the
 * last tree index, hold the state that changes between calls.
 */
#include "gradingsystemextensions.h"

#include "grading.h"

#include "localization/resources.h"

#include <QCollator>
#include <QHash>
#include <QVarLengthArray>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <initializer_list>
#include <string>

namespace vellora {

using namespace Qt::StringLiterals;

namespace {

// Two parallel lists: display[i] and values[i] describe the same grade, and i is the index a
// record stores. The lists run from worst to best, so a higher index is a better grade even where
// the value falls.
struct Grades
{
    QStringList display;
    QList<double> values;
};

// One row of the scale table. The macro below leaves decimals empty, and ScaleTable fills it
// before the row can be seen by a caller.
struct Scale
{
    GradingSystemEnum system;
    QString member;
    QString identifier;
    TextKey titleKey;
    Grades grades;
    // The values as decimals, converted once: rounding compares a mean with its neighbours.
    QList<Decimal> decimals;
};

// The nearest double to the number a grade's text shows ("5.7" is the double nearest 5.7).
double ValueOfText(const QString& text)
{
    // A percent text counts as its plain number: "85%" loses its sign and gives 85, not 0.85.
    QString number = text;
    if (number.endsWith(u'%'))
        number.chop(1);
    return Decimal::Parse(number).ToDouble();
}

// Grades whose values are the numbers they show.
Grades AsShown(QStringList display)
{
    Grades grades;
    for (const QString& text : display)
        grades.values.append(ValueOfText(text));
    // The texts are moved only after the loop has read them; moving them earlier would leave
    // nothing to parse.
    grades.display = std::move(display);
    return grades;
}

// Grades with values given one by one.
Grades Labeled(QStringList display, QList<double> values)
{
    // Both lists must have the same length and order, since text and value are later found by the
    // same index.
    return Grades{std::move(display), std::move(values)};
}

// The numbers from first to last in steps of 1/unitsPerOne, given in units, written without
// trailing zeros ("5.5", "5", "1.25") or, with oneDecimal, always with one decimal ("5.0").
Grades Numbers(int firstUnits, int lastUnits, int unitsPerOne, bool oneDecimal = false,
               QStringView suffix = {})
{
    QStringList display;
    // The direction follows from the two ends: Numbers(12, 2, 2) counts down from 12 halves and
    // gives "6", "5.5", "5" to "1", while Numbers(4, 24, 4) counts up from "1" by "1.25" to "6".
    const int step = lastUnits >= firstUnits ? 1 : -1;
    for (int units = firstUnits;; units += step) {
        QString text;
        // This form splits the units by ten whatever unitsPerOne says, so it fits callers that
        // pass 10: 57 units become "5.7" and 60 become "6.0".
        if (oneDecimal)
            text = QStringLiteral("%1.%2").arg(units / 10).arg(units % 10);
        else
            text = (Decimal(units) / Decimal(unitsPerOne)).Normalized().ToString();
        display.append(text + suffix.toString());
        // The last number belongs to the scale, so the loop ends after appending it; equal ends
        // give one grade.
        if (units == lastUnits)
            break;
    }
    return AsShown(std::move(display));
}

Grades Whole(int first, int last)
{
    return Numbers(first, last, 1);
}

// A base grade of a scale with tendencies: its text, its value in tenths and whether it has a
// "-" and a "+" form.
struct Tendency
{
    // The text without a sign, which may be longer than one character, as in "G6" or "5g".
    QString base;
    // Whole tenths keep the 0.3 steps in integers until the one division at the end.
    int tenths;
    bool minus;
    bool plus;
};

// "X-", "X", "X+" for each base, worst first. On falling scales "+" is 0.3 better (smaller);
// on rising scales the signs turn.
Grades Tendencies(std::initializer_list<Tendency> bases, bool rising = false)
{
    Grades grades;
    // The signed step toward a better grade. Falling, "5" at 50 tenths gives "5-" = 50 + 3 = 5.3
    // and "5+" = 50 - 3 = 4.7; rising, "B" at 30 gives "B-" = 2.7 and "B+" = 3.3.
    const int better = rising ? 3 : -3;
    auto add = [&](const QString& text, int tenths) {
        grades.display.append(text);
        // Both operands are exact doubles, so the quotient is the double nearest to tenths/10.
        grades.values.append(tenths / 10.0);
    };
    for (const Tendency& base : bases) {
        // The order minus, plain, plus keeps the list running from worst to best, which the
        // neighbour search in GetGradeIndexes depends on.
        if (base.minus)
            add(base.base + u'-', base.tenths - better);
        add(base.base, base.tenths);
        if (base.plus)
            add(base.base + u'+', base.tenths + better);
    }
    return grades;
}

// For scales whose bases all have both signs: (5, 1) gives fifteen grades, from "5-" at 5.3 to
// "1+" at 0.7.
Grades FallingTendencies(int worst, int best)
{
    Grades grades;
    for (int base = worst; base >= best; --base) {
        // An initializer list cannot grow in a loop, so each base is built by itself and appended.
        const Grades one = Tendencies({{QString::number(base), base * 10, true, true}});
        grades.display += one.display;
        grades.values += one.values;
    }
    return grades;
}

// Quarter grades between the bases (worst first): "B", "B+", then per better base "N-B", "N-",
// "N", "N+"; values fall by exactly 0.25 from firstQuarters/4.
Grades Quarters(QStringList bases, int firstQuarters)
{
    // The worst base starts the scale without a minus form, so it adds two grades and each further
    // base adds four: six bases give 22. The list of bases must not be empty.
    QStringList display{bases.first(), bases.first() + u'+'};
    for (qsizetype i = 1; i < bases.size(); ++i)
        display << bases[i] + u'-' + bases[i - 1] << bases[i] + u'-' << bases[i] << bases[i] + u'+';
    Grades grades{display, {}};
    // The value depends on the position alone. With firstQuarters 24, "6" is 24/4 = 6, "6+" 5.75,
    // "5-6" 5.5, "5-" 5.25 and "5" 5, down to "1+" at 3/4 = 0.75. Quarters are exact in binary, so
    // no rounding creeps in.
    for (qsizetype i = 0; i < display.size(); ++i)
        grades.values.append((firstQuarters - static_cast<int>(i)) / 4.0);
    return grades;
}

// The member's name yields the enum value, its text and the title key, so a new scale needs a
// TextKey named GradingSystem plus that name. Commas in the grades argument do not split it, as
// they stand inside the parentheses of a call.
#define VELLORA_SCALE(Member, identifier, grades)                                                            \
    Scale                                                                                                    \
    {                                                                                                        \
        GradingSystemEnum::Member, QStringLiteral(#Member), QStringLiteral(identifier),                      \
            TextKey::GradingSystem##Member, grades,                                                          \
        {}                                                                                                   \
    }

// The one table of the scales: number (row order), member, stored identifier, title key, grades.
const std::vector<Scale>& ScaleTable()
{
    // Built once on first use; the language guards the initialization of a local static, so
    // threads can share the table, and references into it stay valid while the program runs.
    static const std::vector<Scale> table = [] {
        std::vector<Scale> rows{
            VELLORA_SCALE(Germany1To6, "de_eins_bis_sechs", Whole(6, 1)),
            VELLORA_SCALE(Germany1To6Tendency, "de_eins_bis_sechs_mit_tendenz",
                          Tendencies({{u"6"_s, 60, false, true},
                                      {u"5"_s, 50, true, true},
                                      {u"4"_s, 40, true, true},
                                      {u"3"_s, 30, true, true},
                                      {u"2"_s, 20, true, true},
                                      {u"1"_s, 10, true, true}})),
            VELLORA_SCALE(Germany1To6QuarterGrades, "de_eins_bis_sechs_viertelnoten",
                          Quarters({u"6"_s, u"5"_s, u"4"_s, u"3"_s, u"2"_s, u"1"_s}, 24)),
            VELLORA_SCALE(Germany15Points, "de_fuenfzehn", Whole(0, 15)),
            VELLORA_SCALE(GermanyTertiary, "de_tertiaer",
                          AsShown({u"5.0"_s, u"4.0"_s, u"3.7"_s, u"3.3"_s, u"3.0"_s, u"2.7"_s, u"2.3"_s,
                                   u"2.0"_s, u"1.7"_s, u"1.3"_s, u"1.0"_s})),
            VELLORA_SCALE(GermanyDecimal, "de_dezimalnoten", Numbers(60, 10, 10, true)),
            VELLORA_SCALE(Germany1To8Decimal, "de_eins_bis_acht_dezimal", Numbers(80, 10, 10, true)),
            VELLORA_SCALE(GermanyHalf1To6, "de_eins_bis_sechs_halbe", Numbers(12, 2, 2)),
            VELLORA_SCALE(
                GermanyHamburg, "de_hamburger",
                Labeled({u"G6"_s, u"G5"_s, u"G4"_s, u"G3"_s, u"G2"_s, u"E4"_s, u"E3"_s, u"E2"_s, u"E1"_s},
                        {9, 8, 7, 6, 5, 4, 3, 2, 1})),
            VELLORA_SCALE(GermanyHamburgTendency, "de_hamburger_tendenz",
                          Tendencies({{u"G6"_s, 90, false, true},
                                      {u"G5"_s, 80, true, true},
                                      {u"G4"_s, 70, true, true},
                                      {u"G3"_s, 60, true, true},
                                      {u"G2"_s, 50, true, true},
                                      {u"E4"_s, 40, true, true},
                                      {u"E3"_s, 30, true, true},
                                      {u"E2"_s, 20, true, true},
                                      {u"E1"_s, 10, true, false}})),
            VELLORA_SCALE(Germany1To10HalfGrades, "de_eins_bis_zehn_halbe", Numbers(20, 2, 2)),
            VELLORA_SCALE(Austria1To5, "at_eins_bis_fuenf", Whole(5, 1)),
            VELLORA_SCALE(Austria1To5Tendency, "at_eins_bis_fuenf_mit_tendenz",
                          Tendencies({{u"5"_s, 50, false, true},
                                      {u"4"_s, 40, true, true},
                                      {u"3"_s, 30, true, true},
                                      {u"2"_s, 20, true, true},
                                      {u"1"_s, 10, true, true}})),
            VELLORA_SCALE(Austria1To5QuarterGrades, "at_eins_bis_fuenf_viertelnoten",
                          Quarters({u"5"_s, u"4"_s, u"3"_s, u"2"_s, u"1"_s}, 20)),
            VELLORA_SCALE(Austria1vTo5gTendency, "at_einsv_bis_fuenfg_mit_tendenz",
                          Tendencies({{u"5g"_s, 70, false, true},
                                      {u"4g"_s, 60, true, true},
                                      {u"3g"_s, 50, true, true},
                                      {u"4v"_s, 40, true, true},
                                      {u"3v"_s, 30, true, true},
                                      {u"2v"_s, 20, true, true},
                                      {u"1v"_s, 10, true, true}})),
            VELLORA_SCALE(Austria1vTo5gQuarterGrades, "at_einsv_bis_fuenfg_viertelnoten",
                          Quarters({u"5g"_s, u"4g"_s, u"3g"_s, u"4v"_s, u"3v"_s, u"2v"_s, u"1v"_s}, 28)),
            VELLORA_SCALE(Switzerland6To1, "ch_sechs_bis_eins", Whole(1, 6)),
            VELLORA_SCALE(Switzerland6To1HalfGrades, "ch_sechs_bis_eins_halbe", Numbers(2, 12, 2)),
            VELLORA_SCALE(Switzerland6To1QuarterGrades, "ch_sechs_bis_eins_viertelnoten", Numbers(4, 24, 4)),
            VELLORA_SCALE(Switzerland6To1Decimal, "ch_sechs_bis_eins_dezimal", Numbers(10, 60, 10, true)),
            VELLORA_SCALE(Percent, "de_prozente", Numbers(0, 100, 1, false, u"%")),
            VELLORA_SCALE(Germany0To20, "de_null_bis_zwanzig", Whole(0, 20)),
            VELLORA_SCALE(Germany0To15HalfGrades, "de_null_bis_fuenfzehn_halbe", Numbers(0, 30, 2)),
            VELLORA_SCALE(Germany1To5Tendency, "de_eins_bis_fuenf_mit_tendenz", FallingTendencies(5, 1)),
            VELLORA_SCALE(Germany1To7Tendency, "de_eins_bis_sieben_mit_tendenz", FallingTendencies(7, 1)),
            VELLORA_SCALE(Germany1To8Tendency, "de_eins_bis_acht_mit_tendenz", FallingTendencies(8, 1)),
            VELLORA_SCALE(Germany1To8, "de_eins_bis_acht", Whole(8, 1)),
            VELLORA_SCALE(
                GermanyVToN, "de_v_bis_n_tendenz",
                Labeled({u"n"_s, u"n+"_s, u"e-"_s, u"e"_s, u"e+"_s, u"v-"_s, u"v"_s}, {7, 6, 5, 4, 3, 2, 1})),
            VELLORA_SCALE(UsaAToF, "us_a_bis_f",
                          Labeled({u"F"_s, u"D"_s, u"C"_s, u"B"_s, u"A"_s}, {0, 1, 2, 3, 4})),
            VELLORA_SCALE(UsaAToFTendency, "us_a_bis_f_tendenz",
                          Tendencies({{u"F"_s, 0, false, false},
                                      {u"D"_s, 10, true, true},
                                      {u"C"_s, 20, true, true},
                                      {u"B"_s, 30, true, true},
                                      {u"A"_s, 40, true, true}},
                                     true)),
            VELLORA_SCALE(GreatBritainAToU, "gb_a_bis_u",
                          Labeled({u"U"_s, u"G"_s, u"F"_s, u"E"_s, u"D"_s, u"C"_s, u"B"_s, u"A"_s, u"A*"_s},
                                  {9, 8, 7, 6, 5, 4, 3, 2, 1})),
            VELLORA_SCALE(Netherlands10To1, "nl_10_bis_1", Whole(1, 10)),
            VELLORA_SCALE(Bulgaria6To1, "bg_6_bis_1", Whole(1, 6)),
            // The identifier says "minus_1" although the grades run down to "-3"; it is what
            // stored data holds.
            VELLORA_SCALE(Denmark12ToMinus3, "dk_12_bis_minus_1",
                          Labeled({u"-3"_s, u"00"_s, u"02"_s, u"4"_s, u"7"_s, u"10"_s, u"12"_s},
                                  {7, 6, 5, 4, 3, 2, 1})),
            VELLORA_SCALE(Estoria5To1, "ee_5_bis_1", Whole(1, 5)),
            VELLORA_SCALE(France20To0, "fr_20_bis_0", Whole(0, 20)),
            VELLORA_SCALE(Austria4To0, "at_4_bis_0", Numbers(0, 8, 2)),
        };
        for (std::size_t i = 0; i < rows.size(); ++i) {
            // Row 0 must hold number 1, row 1 number 2 and so on, because Find computes the row
            // from the number without searching. A row in the wrong place would silently give
            // another scale's grades, so the program ends here instead.
            if (static_cast<std::size_t>(rows[i].system) != i + 1)
                qFatal("The grading scales are out of number order");
            // Appending in the order of values makes decimals[i] the counterpart of values[i].
            for (const double value : rows[i].grades.values)
                rows[i].decimals.append(Decimal::FromDouble(value));
        }
        return rows;
    }();
    return table;
}

#undef VELLORA_SCALE

// The row of a scale, or null for Unknown and for a number outside the table, such as one cast
// from stored data. Number 37 leads to row 36. The table owns the row, so callers must not delete
// it.
const Scale* Find(GradingSystemEnum system)
{
    const auto& table = ScaleTable();
    const auto number = static_cast<int>(system);
    if (number < 1 || number > static_cast<int>(table.size()))
        return nullptr;
    return &table[static_cast<std::size_t>(number - 1)];
}

// Lets GetDisplayValues return a reference for a scale that has no row.
const QStringList& EmptyList()
{
    static const QStringList empty;
    return empty;
}

const QString& NotCalculable()
{
    static const QString message = QStringLiteral("Notenberechnung nicht möglich");
    return message;
}

// A 32-bit integer cut toward zero from a double; out-of-range values saturate rather than
// being undefined, NaN gives 0.
double TruncateToInt32(double value)
{
    if (std::isnan(value))
        return 0;
    if (value >= 2147483647.0)
        return 2147483647.0;
    if (value <= -2147483648.0)
        return -2147483648.0;
    // Converting a double outside the integer's range is undefined in C++, so the NaN and range
    // checks must stay ahead of this cast.
    return static_cast<double>(static_cast<std::int32_t>(value));
}

// The first two values stand for the direction of the whole scale, so each row must rise or fall
// throughout. A list of fewer than two values counts as falling.
bool IsRising(const QList<double>& values)
{
    return values.size() > 1 && values[1] > values[0];
}

} // namespace

// The scales in number order, taken from the table, so Unknown is not among them.
const std::vector<GradingSystemEnum>& GradingSystemExtensions::AllGradingSystems()
{
    static const std::vector<GradingSystemEnum> all = [] {
        std::vector<GradingSystemEnum> systems;
        for (const Scale& scale : ScaleTable())
            systems.push_back(scale.system);
        return systems;
    }();
    return all;
}

QString GradingSystemExtensions::GetDBId(GradingSystemEnum system)
{
    const Scale* scale = Find(system);
    return scale ? scale->identifier : QString();
}

// The way back from GetDBId. The match is exact and case-sensitive, and a text that fits no row
// gives Unknown rather than an error.
GradingSystemEnum GradingSystemExtensions::GetGradingSystem(const QString& identifier)
{
    if (identifier.isNull())
        return GradingSystemEnum::Unknown;
    for (const Scale& scale : ScaleTable()) {
        if (scale.identifier == identifier)
            return scale.system;
    }
    return GradingSystemEnum::Unknown;
}

GradingSystemEnum GradingSystemExtensions::GetGradingSystem(const std::optional<QString>& identifier)
{
    return identifier ? GetGradingSystem(*identifier) : GradingSystemEnum::Unknown;
}

QString GradingSystemExtensions::GetMemberName(GradingSystemEnum system)
{
    const Scale* scale = Find(system);
    return scale ? scale->member : QString();
}

QString GradingSystemExtensions::GetTitle(GradingSystemEnum system)
{
    const Scale* scale = Find(system);
    return scale ? Resources::Text(scale->titleKey) : QString();
}

// The title's part before the first " - ": a title of the form "X - Y - Z" gives "X". A title
// without that separator is returned whole, and an unknown scale gives a null text.
QString GradingSystemExtensions::GetCountry(GradingSystemEnum system)
{
    const QStringList pieces = GetTitle(system).split(u" - "_s, Qt::SkipEmptyParts);
    return pieces.isEmpty() ? QString() : pieces.first();
}

QString GradingSystemExtensions::GetState(GradingSystemEnum system)
{
    const QString title = GetTitle(system);
    const QString separator = GetCountry(system) + u" - "_s;
    // What follows the country is kept whole, so "X - Y - Z" gives "Y - Z". A title without the
    // separator does not contain it after the country either, and so has no state.
    const qsizetype at = title.indexOf(separator);
    return at < 0 ? QString() : title.mid(at + separator.size());
}

// The reference points into static data, so it may be kept, and an unknown scale gives an empty
// list.
const QStringList& GradingSystemExtensions::GetDisplayValues(GradingSystemEnum system)
{
    const Scale* scale = Find(system);
    return scale ? scale->grades.display : EmptyList();
}

QString GradingSystemExtensions::GetDisplayValue(GradingSystemEnum system, std::optional<int> index)
{
    // No index means the grade is still open, which is an ordinary state; an index outside the
    // scale is an error and throws. With an unknown scale the list is empty, so whatever index is
    // given throws.
    if (!index)
        return Resources::NotGradedYet();
    const QStringList& display = GetDisplayValues(system);
    if (*index < 0 || *index >= display.size())
        throw ArgumentError(
            QStringLiteral("Index was out of range. Must be non-negative and less than the size "
                           "of the collection. (Parameter 'index')"));
    return display[*index];
}

double GradingSystemExtensions::GetCalculatableValue(GradingSystemEnum system, int index)
{
    const Scale* scale = Find(system);
    // An unknown scale gives 0 whatever the index is, before the range check, so this case does
    // not throw.
    if (!scale)
        return 0;
    // An index of -1 is read as the first and therefore worst grade. GetDisplayValue has no such
    // rule and throws for it.
    if (index == -1)
        index = 0;
    const QList<double>& values = scale->grades.values;
    if (index < 0 || index >= values.size())
        throw GradeCalculationError(
            QStringLiteral("GetCalculatableValue %1 - %2").arg(scale->member).arg(index),
            QStringLiteral("Index was out of range. Must be non-negative and less than the "
                           "size of the collection. (Parameter 'index')"));
    return values[index];
}

// Compares the texts of the worst and the best grade, not their values, so the answer can differ
// from IsRising: "F" sorts after "A" and gives false for UsaAToF although its values rise from 0
// to 4.
bool GradingSystemExtensions::GetOrderAscending(GradingSystemEnum system)
{
    const QStringList& display = GetDisplayValues(system);
    if (display.isEmpty())
        return false;
    QCollator collator; // the current culture's linguistic order
    collator.setCaseSensitivity(Qt::CaseSensitive);
    return collator.compare(display.first(), display.last()) < 0;
}

// Clamps to the nearest end of the scale, which GetGradeIndexes needs for a neighbour beyond the
// worst grade. Without any grades count is 0 and the result is -1, whatever was passed.
int GradingSystemExtensions::EnsureGradingSystemLimitsOfIndex(GradingSystemEnum system, int index)
{
    const auto count = static_cast<int>(GetDisplayValues(system).size());
    if (index < 0)
        index = 0;
    if (index > count - 1)
        index = count - 1;
    return index;
}

namespace {

// A key's limits, each piece between ";" that is not empty in order, read as a threshold, or none
// where the piece cannot be read.
using Thresholds = QVarLengthArray<std::optional<float>, 16>;

Thresholds ReadThresholds(QStringView limits)
{
    Thresholds thresholds;
    qsizetype start = 0;
    // The bound includes the size itself: after a trailing ";" start equals the size, one more
    // round finds an empty piece, and the loop ends.
    while (start <= limits.size()) {
        qsizetype end = limits.indexOf(u';', start);
        if (end < 0)
            end = limits.size();
        // An empty piece takes no position, but one of blanks or unreadable text does: "90;;50"
        // has two thresholds, "90;x;50" three with a gap in the middle. The count matters, because
        // grade indexes are counted from its end.
        if (end > start) {
            // Invariant single-precision text; a piece that cannot be read is passed over and keeps
            // its position.
            QStringView piece = limits.sliced(start, end - start).trimmed();
            // from_chars accepts no leading plus, so a single one is dropped: "+5" reads as 5. A
            // second sign stays in place and makes the piece unreadable.
            if (piece.startsWith(u'+') && piece.size() > 1 && piece[1] != u'-' && piece[1] != u'+')
                piece = piece.mid(1);
            // Keys written on a device with a German number format hold a decimal comma; the key
            // editor reads it the same way (GradingKey::ParseLimits).
            QVarLengthArray<char, 32> latin;
            // Allows only the characters of a decimal number. Without this, from_chars would also
            // take words such as "inf" and "nan", and a non-ASCII character cut down to one byte
            // could pass for a digit.
            bool plain = !piece.isEmpty();
            for (const QChar c : piece) {
                const char16_t unit = c.unicode();
                plain = plain && ((unit >= u'0' && unit <= u'9') || unit == u'.' || unit == u',' ||
                                  unit == u'-' || unit == u'e' || unit == u'E' || unit == u'+');
                latin.append(unit == u',' ? '.' : static_cast<char>(unit));
            }
            float threshold = 0;
            // from_chars ignores the locale, so a key reads the same on each device: "87,5"
            // arrives as "87.5".
            const auto [at, error] = std::from_chars(latin.data(), latin.data() + latin.size(), threshold);
            // The number must fill the whole piece. "1.234,5" becomes "1.234.5", parsing stops at
            // the second point, and the piece counts as unreadable; a number too large for a float
            // does too.
            if (plain && error == std::errc() && at == latin.data() + latin.size())
                thresholds.append(threshold);
            else
                thresholds.append(std::nullopt);
        }
        start = end + 1;
    }
    return thresholds;
}

// Every item graded by points reads its key's limits: the last limits read are kept per thread.
const Thresholds& ThresholdsOf(QStringView limits)
{
    struct Last
    {
        QString limits;
        Thresholds thresholds;
        bool read = false;
    };
    thread_local Last last;
    if (!last.read || QStringView(last.limits) != limits) {
        last.thresholds = ReadThresholds(limits);
        // The text is copied because the caller's view may end with the call, while the comparison
        // above needs it next time.
        last.limits = limits.toString();
        last.read = true;
    }
    return last.thresholds;
}

} // namespace

std::optional<int> GradingSystemExtensions::CalculateGradeIndexFromPoints(QStringView limits, bool usePercent,
                                                                          int maxPoints, float points)
{
    // NaN compares false with each threshold; as 0 it is graded like a piece of work without
    // points.
    if (std::isnan(points))
        points = 0;
    // A percentage of nothing is no percentage: a key without maximum points reaches no grade
    // (dividing would make every positive number of points the best grade).
    if (usePercent && maxPoints <= 0)
        return std::nullopt;
    // Multiplying before dividing keeps whole percentages exact: 7 of 25 points is 700 / 25 = 28.
    // For a key in plain points the maximum plays no part.
    const float reached = usePercent ? points * 100.0f / static_cast<float>(maxPoints) : points;
    const Thresholds& thresholds = ThresholdsOf(limits);
    const auto count = static_cast<int>(thresholds.size());
    // Limits are expected from best to worst, since the first one reached decides. With "90;75;50"
    // and 32 of 40 points in percent, reached is 80: 90 fails, 75 holds at i = 1, and the index is
    // 3 - 1 - 1 = 1. A gap is skipped but still counts, so the other limits keep their grades.
    for (int i = 0; i < count; ++i) {
        if (thresholds[i] && reached >= *thresholds[i])
            return count - 1 - i;
    }
    // Reached when the points lie below each readable limit or when the key has none.
    return std::nullopt;
}

std::optional<int> GradingSystemExtensions::CalculateGradeIndexFromPoints(const GradingKey& key,
                                                                          int maxPoints, float points)
{
    // The text made by value_or lives until the call returns, so the view taken of it stays valid.
    // A key without limits becomes an empty text and reaches no grade.
    return CalculateGradeIndexFromPoints(key.limits.value_or(QString()), key.usePercent, maxPoints, points);
}

namespace {

// The index that points reach, when it is a grade of the scale: a key with more thresholds than
// the scale has grades (written for another scale) reaches no grade rather than failing.
std::optional<int> ReachedGrade(GradingSystemEnum system, const GradingKey& key, int maxPoints, float points)
{
    const std::optional<int> index =
        GradingSystemExtensions::CalculateGradeIndexFromPoints(key, maxPoints, points);
    // This check also keeps the two callers below from passing an index that throws. An unknown
    // scale has no grades, so points never reach one there.
    if (!index || *index >= GradingSystemExtensions::GetDisplayValues(system).size())
        return std::nullopt;
    return index;
}

} // namespace

double GradingSystemExtensions::CalculateGradeFromPoints(GradingSystemEnum system, const GradingKey& key,
                                                         int maxPoints, float points)
{
    const std::optional<int> index = ReachedGrade(system, key, maxPoints, points);
    // NaN says that no grade was reached; GetGradeValue turns it into NoGrade for the callers that
    // build means.
    return index ? GetCalculatableValue(system, *index) : std::numeric_limits<double>::quiet_NaN();
}

QString GradingSystemExtensions::CalculateDisplayGradeFromPoints(GradingSystemEnum system,
                                                                 const GradingKey& key, int maxPoints,
                                                                 float points)
{
    const std::optional<int> index = ReachedGrade(system, key, maxPoints, points);
    return index ? GetDisplayValue(system, index) : QStringLiteral("?");
}

int GradingSystemExtensions::GetMaxPoints(const GradingCriteria& node, const GradingKey* key)
{
    // The node's own maximum wins over the key's, even when it is 0. With neither, the result is
    // 0, and a percentage key then reaches no grade.
    if (node.gradingKeyMaxPoints)
        return *node.gradingKeyMaxPoints;
    return key ? key->maxPoints.value_or(0) : 0;
}

double GradingSystemExtensions::GetGradeValue(GradingSystemEnum system, const GradingCriteria& node,
                                              const GradingKey* key, const GradingRecord* record)
{
    if (!record)
        return NoGrade;
    // The node decides which field of the record counts: with a grading key the points, otherwise
    // the grade index. The other field is ignored even when it is filled.
    if (node.UsesGradingKey()) {
        if (!record->Points || !key)
            return NoGrade;
        // Points that reach no threshold are "no grade" for the item, so that every caller (and
        // every category mean above it) sees one marker rather than NaN.
        const double value = CalculateGradeFromPoints(system, *key, GetMaxPoints(node, key), *record->Points);
        return std::isnan(value) ? NoGrade : value;
    }
    // An index outside the scale throws here rather than counting as no grade.
    return record->grade ? GetCalculatableValue(system, *record->grade) : NoGrade;
}

QString GradingSystemExtensions::GetDisplayValue(GradingSystemEnum system, const GradingCriteria* node,
                                                 const GradingKey* key, const GradingRecord* record)
{
    // A node without a key shows its stored grade, and an open grade has its own text there. A
    // missing record is different: it falls through to "?".
    if (node && record && !node->UsesGradingKey())
        return GetDisplayValue(system, record->grade);
    if (node && record && key) {
        // Record and key are both present here, so missing points mean that the work is not graded
        // yet, not that the grade is unknown.
        if (!record->Points)
            return Resources::NotGradedYet();
        return CalculateDisplayGradeFromPoints(system, *key, GetMaxPoints(*node, key), *record->Points);
    }
    return QStringLiteral("?");
}

namespace {

// A category's weighted mean, child by child.
class WeightedMean
{
public:
    // Children without a grade take their weight with them. Grade 1 with weight 2 and grade 4 with
    // weight 1 give 6 / 3 = 2, and an ungraded child of weight 5 beside them changes nothing.
    void Add(int weight, double grade)
    {
        // NaN (points that reach no grade) is left out like "no grade", so it cannot poison the mean.
        if (GradingSystemExtensions::IsNoGrade(grade) || std::isnan(grade))
            return;
        m_counted = true;
        m_sum += weight * grade;
        m_totalWeight += weight;
    }

    double Result(GradingSystemEnum system, GradeCalculationBehavior behavior, int roundingMode) const
    {
        // Without a positive total weight there is nothing to divide by, for instance when each
        // graded child has weight 0. CalculateGrade relies on this check for its denominator.
        if (!m_counted || !(m_totalWeight > 0))
            return GradingSystemExtensions::NoGrade;
        return GradingSystemExtensions::CalculateGrade(system, behavior, roundingMode, m_sum, m_totalWeight);
    }

private:
    double m_sum = 0;
    double m_totalWeight = 0;
    bool m_counted = false;
};

// Deeper than any teacher's tree: a walk this deep has met a circle of parents.
constexpr int DeepestTree = 256;

[[noreturn]] void ThrowCircle(const GradingCriteria& node)
{
    throw GradeCalculationError(
        QStringLiteral("The grading node %1 lies in a circle of parents.").arg(node.id));
}

double Cumulative(GradingSystemEnum system, const GradingCriteria& node, bool useOverwritten,
                  GradingTreeSource& source, GradeCalculationBehavior behavior, int roundingMode,
                  const GradingKey* key, int depth = 0)
{
    // Parents that form a circle would recurse until the stack ran out; the depth limit turns that
    // into an error that names a node.
    if (depth > DeepestTree)
        ThrowCircle(node);
    // Asked for before the kind of node is known, so a list-based source reports a missing or
    // repeated node even where its record would not be used.
    const GradingRecord* record = source.GetGradingRecord(node);
    if (!node.isCategory)
        return GradingSystemExtensions::GetGradeValue(system, node, key, record);
    // The teacher's overwritten grade replaces the calculation.
    if (useOverwritten && record && record->grade)
        return GradingSystemExtensions::GetCalculatableValue(system, *record->grade);
    WeightedMean mean;
    // Below the starting node overwritten grades are honoured whatever the caller chose, hence the
    // true. Each child brings its own key, and its result has already been rounded by the
    // behavior, so rounding builds up level by level. A category without graded children gives
    // NoGrade and drops out of the mean above.
    for (const auto& [child, childKey] : source.GetChildren(node))
        mean.Add(child->weight,
                 Cumulative(system, *child, true, source, behavior, roundingMode, childKey, depth + 1));
    return mean.Result(system, behavior, roundingMode);
}

[[noreturn]] void ThrowNotOnceInList(const GradingCriteria& node)
{
    throw GradeCalculationError(
        QStringLiteral("The grading node %1 needs exactly one entry in the list.").arg(node.id));
}

// The list form's look-ups, indexed once per call.
class TripleSource : public GradingTreeSource
{
public:
    // The source keeps a view of the list, so the list and the nodes, keys and records it points
    // to must outlive it. Each entry needs a non-null Criteria.
    explicit TripleSource(std::span<const GradingNodeTriple> triples)
        : m_triples(triples)
    {
        for (qsizetype i = 0; i < static_cast<qsizetype>(triples.size()); ++i) {
            const GradingCriteria& criteria = *triples[static_cast<std::size_t>(i)].Criteria;
            // A repeated id is marked -1 and stays so for further copies. That is also the default
            // of the look-up below, so absent and repeated nodes end in the same error.
            m_byId.insert(criteria.id, m_byId.contains(criteria.id) ? -1 : i);
            // Positions are appended in list order, so the children are added up in that order, as
            // in the dense form.
            if (criteria.gradingcriteriaFK)
                m_children[*criteria.gradingcriteriaFK].append(i);
        }
    }

    const GradingRecord* GetGradingRecord(const GradingCriteria& node) override
    {
        const qsizetype index = m_byId.value(node.id, -1);
        if (index < 0)
            ThrowNotOnceInList(node);
        return m_triples[static_cast<std::size_t>(index)].Record;
    }

    std::vector<std::pair<const GradingCriteria*, const GradingKey*>>
    GetChildren(const GradingCriteria& node) override
    {
        std::vector<std::pair<const GradingCriteria*, const GradingKey*>> children;
        for (const qsizetype index : m_children.value(node.id)) {
            const GradingNodeTriple& triple = m_triples[static_cast<std::size_t>(index)];
            children.emplace_back(triple.Criteria, triple.Key);
        }
        return children;
    }

private:
    std::span<const GradingNodeTriple> m_triples;
    QHash<std::int32_t, qsizetype> m_byId;
    QHash<std::int32_t, QList<qsizetype>> m_children;
};

// The same look-ups as TripleSource for the usual list, whose ids lie close together (one course's
// tree): a table indexed by id and each node's children as one run of an array, built without
// hashing and, for a tree of usual size, without allocating. The performance grid computes every
// cell of a row from the row's list, so the index is built once per cell.
class DenseTripleIndex
{
public:
    // Both markers are negative, so a caller that needs a real position tests for less than 0.
    static constexpr int Missing = -1;
    static constexpr int Repeated = -2;

    // The index of the list, kept per thread for the next call: the performance grid computes every
    // cell of a row from the same list, and an index depends on nothing but the ids and parents,
    // which are compared first.
    static const DenseTripleIndex& Of(std::span<const GradingNodeTriple> triples)
    {
        // Build overwrites this one object, so a reference from an earlier call describes the new
        // list afterwards. A calculation must be done with it before another list is indexed on
        // the thread.
        thread_local DenseTripleIndex last;
        if (!last.Describes(triples))
            last.Build(triples);
        return last;
    }

private:
    bool Describes(std::span<const GradingNodeTriple> triples) const
    {
        if (!m_built || triples.size() != m_ids.size())
            return false;
        // Records, weights and keys are not compared because the index does not hold them; they
        // are read from the current list during the walk. A changed grade therefore needs no
        // rebuild, while a moved node does.
        for (std::size_t i = 0; i < triples.size(); ++i) {
            const GradingCriteria& criteria = *triples[i].Criteria;
            if (criteria.id != m_ids[i] || ParentOf(criteria) != m_parentIds[i])
                return false;
        }
        return true;
    }

    static std::int64_t ParentOf(const GradingCriteria& criteria)
    {
        return criteria.gradingcriteriaFK ? *criteria.gradingcriteriaFK : NoParent;
    }

    void Build(std::span<const GradingNodeTriple> triples)
    {
        m_built = true;
        // An earlier list may have been too widely spread, so the flag starts afresh with each
        // build.
        m_usable = true;
        const auto count = static_cast<int>(triples.size());
        // Filled before the spread is judged, so that Describes also recognizes an unusable list
        // and does not build it again for each call.
        m_ids.resize(triples.size());
        m_parentIds.resize(triples.size());
        m_positions.clear();
        m_firstChild.clear();
        m_nextSibling.clear();
        // An empty list stays usable: the position table is empty, each look-up gives Missing, and
        // the caller throws.
        if (count == 0)
            return;
        // Ids and parents read once into contiguous arrays; the passes below work on these.
        std::int64_t lowest = triples.front().Criteria->id;
        // Held in 64 bits so that the distance between two extreme 32-bit ids cannot overflow.
        std::int64_t highest = lowest;
        for (std::size_t i = 0; i < triples.size(); ++i) {
            const GradingCriteria& criteria = *triples[i].Criteria;
            m_ids[i] = criteria.id;
            m_parentIds[i] = ParentOf(criteria);
            lowest = std::min<std::int64_t>(lowest, criteria.id);
            highest = std::max<std::int64_t>(highest, criteria.id);
        }
        // Bounds the table by the length of the list: ten entries allow a distance up to 103,
        // hence at most 104 slots. Wider ids are left to TripleSource, which hashes them.
        if (highest - lowest >= 4 * static_cast<std::int64_t>(count) + 64) {
            m_usable = false;
            return;
        }
        m_lowest = lowest;
        // One slot per id from the lowest to the highest. The ids 12, 10, 15 make six slots: slot
        // 2 holds position 0, slot 0 position 1 and slot 5 position 2, and the rest stay Missing.
        m_positions.assign(static_cast<std::size_t>(highest - lowest + 1), Missing);
        for (int i = 0; i < count; ++i) {
            int& slot = m_positions[static_cast<std::size_t>(m_ids[static_cast<std::size_t>(i)] - m_lowest)];
            // The second entry with an id turns its slot to Repeated, and a third leaves it so.
            slot = slot == Missing ? i : Repeated;
        }
        // Each node's children as a chain in list order, linked from the back.
        m_firstChild.assign(triples.size(), Missing);
        m_nextSibling.assign(triples.size(), Missing);
        // Putting each child in front of the chain while going backward yields list order. For
        // children at 2 and 5 of one parent, 5 becomes first, then 2 is placed before it with 5 as
        // its next. The positions must be complete by now, since a parent may stand after its
        // child.
        for (int i = count - 1; i >= 0; --i) {
            const std::int64_t parentId = m_parentIds[static_cast<std::size_t>(i)];
            // NoParent is sorted out first, because subtracting m_lowest from the smallest 64-bit
            // number could overflow in PositionOf.
            const int parent = parentId == NoParent ? Missing : PositionOf(parentId);
            // A parent that is absent or repeated gets no chain, so such a child is not visited
            // from above.
            if (parent >= 0) {
                m_nextSibling[static_cast<std::size_t>(i)] = m_firstChild[static_cast<std::size_t>(parent)];
                m_firstChild[static_cast<std::size_t>(parent)] = i;
            }
        }
    }

public:
    // Takes a position in the list, not an id, and gives a negative number when there are no
    // children. It may be called only on a usable index, as the chains are empty otherwise.
    int FirstChild(int position) const { return m_firstChild[static_cast<std::size_t>(position)]; }
    int NextSibling(int position) const { return m_nextSibling[static_cast<std::size_t>(position)]; }

    bool Usable() const { return m_usable; }

    // The node's position in the list, Missing or Repeated.
    int PositionOf(std::int64_t id) const
    {
        // A parent id may lie outside the ids of the list, so the slot is checked at both ends
        // before the table is read.
        const std::int64_t slot = id - m_lowest;
        if (slot < 0 || slot >= static_cast<std::int64_t>(m_positions.size()))
            return Missing;
        return m_positions[static_cast<std::size_t>(slot)];
    }

private:
    // Lies outside the range of 32-bit ids, so it cannot be mistaken for a parent.
    static constexpr std::int64_t NoParent = std::numeric_limits<std::int64_t>::min();

    bool m_built = false;
    bool m_usable = true;
    std::int64_t m_lowest = 0;
    // This list and the parent ids describe the indexed list, one entry per position, and are what
    // Describes compares.
    std::vector<std::int32_t> m_ids;
    std::vector<std::int64_t> m_parentIds;
    // Indexed by id minus m_lowest, whereas the two chain lists after it are indexed by position.
    std::vector<int> m_positions;
    std::vector<int> m_firstChild;
    std::vector<int> m_nextSibling;
};

// Cumulative over a DenseTripleIndex: the same steps in the same order, the node at position.
double DenseCumulative(GradingSystemEnum system, const GradingCriteria& node, const GradingRecord* record,
                       int position, bool useOverwritten, std::span<const GradingNodeTriple> triples,
                       const DenseTripleIndex& index, GradeCalculationBehavior behavior, int roundingMode,
                       const GradingKey* key, int depth = 0)
{
    // As in Cumulative, this comes first: a node that is its own parent appears in its own chain
    // and would be visited without end.
    if (depth > DeepestTree)
        ThrowCircle(node);
    if (!node.isCategory)
        return GradingSystemExtensions::GetGradeValue(system, node, key, record);
    if (useOverwritten && record && record->grade)
        return GradingSystemExtensions::GetCalculatableValue(system, *record->grade);
    WeightedMean mean;
    // The chain gives positions, so node, record and key come straight from the list without a
    // look-up by id.
    for (int child = index.FirstChild(position); child >= 0; child = index.NextSibling(child)) {
        const GradingNodeTriple& triple = triples[static_cast<std::size_t>(child)];
        // A repeated child has Repeated in its slot instead of its own position. Throwing here
        // matches what TripleSource does when it is asked for that child's record.
        if (index.PositionOf(triple.Criteria->id) != child)
            ThrowNotOnceInList(*triple.Criteria);
        mean.Add(triple.Criteria->weight,
                 DenseCumulative(system, *triple.Criteria, triple.Record, child, true, triples, index,
                                 behavior, roundingMode, triple.Key, depth + 1));
    }
    return mean.Result(system, behavior, roundingMode);
}

} // namespace

double GradingSystemExtensions::GetCumulativeGrade(GradingSystemEnum system, const GradingCriteria& node,
                                                   bool useOverwritten, GradingTreeSource& source,
                                                   GradeCalculationBehavior behavior, int roundingMode,
                                                   const GradingKey* key)
{
    return Cumulative(system, node, useOverwritten, source, behavior, roundingMode, key);
}

double GradingSystemExtensions::GetCumulativeGrade(GradingSystemEnum system, const GradingCriteria& node,
                                                   bool useOverwritten,
                                                   std::span<const GradingNodeTriple> triples,
                                                   GradeCalculationBehavior behavior, int roundingMode,
                                                   const GradingKey* key)
{
    // Looked up once at the start and handed down, so the recursion does not compare the list
    // again at each node.
    const DenseTripleIndex& index = DenseTripleIndex::Of(triples);
    if (index.Usable()) {
        const int position = index.PositionOf(node.id);
        if (position < 0)
            ThrowNotOnceInList(node);
        // The starting node's record comes from the list, but its key comes from the caller;
        // further down both come from the list.
        return DenseCumulative(system, node, triples[static_cast<std::size_t>(position)].Record, position,
                               useOverwritten, triples, index, behavior, roundingMode, key);
    }
    // For widely spread ids the walk gives the same result by way of hash tables built for this
    // one call.
    TripleSource source(triples);
    return Cumulative(system, node, useOverwritten, source, behavior, roundingMode, key);
}

double GradingSystemExtensions::CalculateGrade(GradingSystemEnum system, GradeCalculationBehavior behavior,
                                               int roundingMode, double numerator, double denominator)
{
    // The division is done in decimals and only then turned into a double, which gives the
    // rounding steps below the nearest double to a short decimal quotient. The denominator must
    // not be 0.
    const double q = (Decimal::FromDouble(numerator) / Decimal::FromDouble(denominator)).ToDouble();
    // The rounding steps below multiply the double on purpose: 2.675 × 100 is 267.5 in double
    // arithmetic (2.68), 1.005 × 100 is 100.49999999999999 (1.00); stored grades depend on it.
    switch (behavior) {
    case GradeCalculationBehavior::Exact:
        return q;
    case GradeCalculationBehavior::Round100:
        // From about 9e15 on a double has no fraction left, so larger quotients pass unchanged, as
        // does NaN. Halves are rounded away from zero.
        return std::abs(q) < 1e16 ? std::round(q * 100) / 100 : q;
    case GradeCalculationBehavior::Round10:
        return std::abs(q) < 1e16 ? std::round(q * 10) / 10 : q;
    case GradeCalculationBehavior::Trunc100:
        // Cuts instead of rounding: 2.679 becomes 267 and then 2.67. On a scale where smaller is
        // better this favours the better grade.
        return TruncateToInt32(q * 100) / 100;
    case GradeCalculationBehavior::Trunc10:
        return TruncateToInt32(q * 10) / 10;
    case GradeCalculationBehavior::Trunc:
        return std::trunc(q);
    case GradeCalculationBehavior::RoundGrade:
        // Snaps the mean to a grade and returns that grade's value, not its index: 3.4 on
        // Germany1To6 gives 3.
        return GetCalculatableValue(system, GetRoundedGrade(system, roundingMode, q));
    case GradeCalculationBehavior::RoundUpGrade:
        // Up means toward the better grade, not the larger number: 2.3 on Germany1To6 gives 2. A
        // mean with a fraction that is itself a grade, such as 2.5 on a scale of halves, stays,
        // because both neighbours are then that grade. A whole mean follows the caller's rounding
        // mode.
        return GetCalculatableValue(
            system,
            GetRoundedGrade(system, std::fmod(q, 1.0) != 0 ? GradeRoundingMode::Better : roundingMode, q));
    case GradeCalculationBehavior::RoundDownGrade:
        return GetCalculatableValue(
            system,
            GetRoundedGrade(system, std::fmod(q, 1.0) != 0 ? GradeRoundingMode::Worse : roundingMode, q));
    }
    // Reached for a behavior number outside the enum, which then gets the plain quotient.
    return numerator / denominator;
}

// Finds the grades on both sides of a value as {better, worse}; a value that is a grade gives its
// index twice.
std::pair<int, int> GradingSystemExtensions::GetGradeIndexes(GradingSystemEnum system, double value)
{
    const Scale* scale = Find(system);
    if (!scale || std::isnan(value))
        throw GradeCalculationError(NotCalculable());
    const QList<double>& values = scale->grades.values;
    const bool rising = IsRising(values);
    const auto count = static_cast<int>(values.size());
    std::optional<std::pair<int, int>> found;
    // Goes from worst to best and stops at the first grade that is equal or better. For 3.4 on
    // Germany1To6 that is 3 at c = 3, so the pair is {3, 2}, the grades 3 and 4.
    for (int c = 0; c < count && !found; ++c) {
        // Comparing doubles for equality works because the table holds the nearest double to each
        // decimal, so a quotient of 2.7 meets the 2.7 of a "3+".
        if (values[c] == value)
            found = std::pair{c, c};
        else if (rising ? values[c] > value : values[c] < value)
            found = std::pair{c, c - 1};
    }
    if (!found) {
        // The value lies beyond the best grade. On a falling scale that counts as the best grade,
        // so 0.5 on Germany1To6 gives 1, but on a rising scale it is an error, such as 6.5 on
        // Switzerland6To1.
        if (rising || !(value < values.last()))
            throw GradeCalculationError(NotCalculable());
        found = std::pair{count - 1, count - 1};
    }
    // A value worse than the worst grade was paired with -1: 6.5 on Germany1To6 gives {0, -1}, and
    // clamping makes it {0, 0}.
    return {EnsureGradingSystemLimitsOfIndex(system, found->first),
            EnsureGradingSystemLimitsOfIndex(system, found->second)};
}

namespace {

// Decimal::FromDouble(GetCalculatableValue(system, index)), converted once per scale.
Decimal CalculatableDecimal(GradingSystemEnum system, int index)
{
    // Called first because it throws for an index outside the scale, before decimals is read with
    // it.
    const double value = GradingSystemExtensions::GetCalculatableValue(system, index);
    const Scale* scale = Find(system);
    if (!scale)
        return Decimal::FromDouble(value);
    // Treats -1 as the first grade, just as GetCalculatableValue does, so both speak of the same
    // grade.
    return scale->decimals[index == -1 ? 0 : index];
}

} // namespace

GradeNeighbourValues GradingSystemExtensions::GetValues(GradingSystemEnum system, int better, int worse,
                                                        double value)
{
    GradeNeighbourValues result;
    // Distances are taken in decimals so that ties are real ties: 2.85 lies exactly 0.15 from both
    // 3 and 2.7, which binary fractions cannot promise.
    const Decimal x = Decimal::FromDouble(value);
    result.BetterValue = CalculatableDecimal(system, better);
    result.WorseValue = CalculatableDecimal(system, worse);
    result.BetterDistance = (x - result.BetterValue).Abs();
    result.WorseDistance = (x - result.WorseValue).Abs();
    return result;
}

int GradingSystemExtensions::GetRoundedGrade(GradingSystemEnum system, int roundingMode, double value)
{
    switch (roundingMode) {
    case GradeRoundingMode::NearestTiesToLarger:
    case GradeRoundingMode::NearestTiesToBetter: {
        // A value that is a grade gives one index twice and equal distances, so it passes through
        // the tie rules below without changing.
        const auto [better, worse] = GetGradeIndexes(system, value);
        const GradeNeighbourValues v = GetValues(system, better, worse, value);
        if (v.BetterDistance < v.WorseDistance)
            return better;
        if (v.WorseDistance < v.BetterDistance)
            return worse;
        // On a tie, 2.5 on Germany1To6 lies between 2 and 3: ties to better give 2, ties to larger
        // give 3. On a rising scale the better grade is also the larger, so both modes agree.
        if (roundingMode == GradeRoundingMode::NearestTiesToBetter)
            return better;
        return v.BetterValue > v.WorseValue ? better : worse;
    }
    case GradeRoundingMode::Better:
        // The directional modes ignore the distance: 2.9 on Germany1To6 gives 2 for better and 3
        // for worse.
        return GetGradeIndexes(system, value).first;
    case GradeRoundingMode::Worse:
        return GetGradeIndexes(system, value).second;
    default:
        // No caller passes another mode; the value itself, rounded half to even, is the index.
        return static_cast<int>(TruncateToInt32(std::nearbyint(value)));
    }
}

QString GradingSystemExtensions::GetDisplayGrade(GradingSystemEnum system, int roundingMode, double value)
{
    // These values mark the absence of a grade, so they must be caught before the neighbour
    // search, which throws for NaN.
    if (IsNoGrade(value) || std::isnan(value) || value == -std::numeric_limits<double>::infinity())
        return Resources::NotGradedYet();
    return GetDisplayValue(system, GetRoundedGrade(system, roundingMode, value));
}

double GradingSystemExtensions::GetWeightedGrade(GradingSystemEnum system, GradeCalculationBehavior behavior,
                                                 int roundingMode, std::span<const WeightedGrade> children)
{
    // Uses the same accumulator as the tree walk, so given the same child grades and weights both
    // come to the same mean. The grades are values here, not indexes.
    WeightedMean mean;
    for (const WeightedGrade& child : children)
        mean.Add(child.Weight, child.Grade);
    return mean.Result(system, behavior, roundingMode);
}

// A new behavior needs an entry here and a case in CalculateGrade, GetLocalizedString and
// GetGradeFormat; without one they fall back to the plain quotient or a null text.
const std::vector<GradeCalculationBehavior>& GradeCalculationBehaviorExtensions::AllBehaviors()
{
    static const std::vector<GradeCalculationBehavior> all{
        GradeCalculationBehavior::Exact,          GradeCalculationBehavior::Round100,
        GradeCalculationBehavior::Round10,        GradeCalculationBehavior::Trunc100,
        GradeCalculationBehavior::Trunc10,        GradeCalculationBehavior::Trunc,
        GradeCalculationBehavior::RoundGrade,     GradeCalculationBehavior::RoundUpGrade,
        GradeCalculationBehavior::RoundDownGrade,
    };
    return all;
}

QString GradeCalculationBehaviorExtensions::GetLocalizedString(GradeCalculationBehavior behavior)
{
    switch (behavior) {
    case GradeCalculationBehavior::Exact:
        return Resources::GradeCalculationBehaviorExact();
    case GradeCalculationBehavior::Round100:
        return Resources::GradeCalculationBehaviorRound100();
    case GradeCalculationBehavior::Round10:
        return Resources::GradeCalculationBehaviorRound10();
    case GradeCalculationBehavior::Trunc100:
        return Resources::GradeCalculationBehaviorTrunc100();
    case GradeCalculationBehavior::Trunc10:
        return Resources::GradeCalculationBehaviorTrunc10();
    case GradeCalculationBehavior::Trunc:
        return Resources::GradeCalculationBehaviorTrunc();
    case GradeCalculationBehavior::RoundGrade:
        return Resources::GradeCalculationBehaviorRoundGrade();
    case GradeCalculationBehavior::RoundUpGrade:
        return Resources::GradeCalculationBehaviorRoundUpGrade();
    case GradeCalculationBehavior::RoundDownGrade:
        return Resources::GradeCalculationBehaviorRoundDownGrade();
    }
    return {};
}

// The pattern returned here is matched word for word by FormatGrade, so the two must change
// together.
QString GradeCalculationBehaviorExtensions::GetGradeFormat(GradeCalculationBehavior behavior)
{
    switch (behavior) {
    case GradeCalculationBehavior::Round10:
    case GradeCalculationBehavior::Trunc10:
        return QStringLiteral("{0:0.0}");
    case GradeCalculationBehavior::Trunc:
        return QStringLiteral("{0:0}");
    // Exact is shown with two decimals as well, so the text can be shorter than the value that is
    // used in calculations.
    case GradeCalculationBehavior::Exact:
    case GradeCalculationBehavior::Round100:
    case GradeCalculationBehavior::Trunc100:
    case GradeCalculationBehavior::RoundGrade:
    case GradeCalculationBehavior::RoundUpGrade:
    case GradeCalculationBehavior::RoundDownGrade:
        return QStringLiteral("{0:0.00}");
    }
    return {};
}

QString GradeCalculationBehaviorExtensions::FormatGrade(const QString& format, double value,
                                                        const QLocale& locale)
{
    // Stays -1 for a pattern that is not known, which then gives a null text instead of a guess.
    int decimals = -1;
    if (format == u"{0:0.00}")
        decimals = 2;
    else if (format == u"{0:0.0}")
        decimals = 1;
    else if (format == u"{0:0}")
        decimals = 0;
    // "No grade" has no number to show (its text would be 309 digits long).
    if (decimals < 0 || GradingSystemExtensions::IsNoGrade(value) || std::isnan(value) ||
        value == -std::numeric_limits<double>::infinity())
        return {};
    // Positive infinity and very large numbers are left to the locale's own formatting and do not
    // go through Decimal.
    if (!std::isfinite(value) || std::abs(value) >= 1e28)
        return locale.toString(value, 'f', decimals);
    // Number formats read the value to 15 significant digits, so 2.675 shows as 2.68 although the
    // double lies just below 2.675.
    const Decimal rounded = Decimal::FromDouble(value).Round(decimals, MidpointRounding::AwayFromZero);
    // The sign is set aside so that padding deals with digits alone. For -1.5 with two decimals,
    // "1.5" has one decimal, gets one zero to become "1.50", and ends as "-1,50" in a locale with
    // a decimal comma.
    QString text = rounded.Abs().ToString();
    if (decimals > 0) {
        const qsizetype point = text.indexOf(u'.');
        const qsizetype have = point < 0 ? 0 : text.size() - point - 1;
        if (point < 0)
            text += u'.';
        // Rounding has left no more than the wanted number of decimals, so the number of zeros is
        // not negative.
        text += QString(decimals - have, u'0');
        // The point is exchanged after the padding, because the steps above look for ".".
        text.replace(text.indexOf(u'.'), 1, locale.decimalPoint());
    }
    if (rounded.IsNegative())
        text.prepend(locale.negativeSign());
    return text;
}

} // namespace vellora

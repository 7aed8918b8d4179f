/*
 * Measures CSV reading at three levels: a whole student list through the parser service, one very
 * long line through the engine's field splitting, and a header's search for repeated names. Inputs
 * are built before the timed loops, so their cost stays out of the results. Each benchmark runs
 * with two arguments, which pick the delimiter or the input size, and reports items per second so
 * that its two runs can be compared.
 */
#include "common/csvparserservice.h"

#include <QString>

#include <benchmark/benchmark.h>

#include <qcoro/qcorotask.h>

using namespace vellora;
using namespace Qt::StringLiterals;

namespace {

constexpr int RowCount = 10'000;

// A student list of 12 columns with Windows line ends, as teachers export it; texts that may hold
// the separator (names, address, remark) are quoted.
QString StudentList(QChar delimiter)
{
    const QString d(delimiter);
    const QStringList header{u"Vorname"_s, u"Nachname"_s, u"Adresse"_s,    u"Geburtsdatum"_s,
                             u"Email"_s,   u"Telefon"_s,  u"Geschlecht"_s, u"Schülernummer"_s,
                             u"Klasse"_s,  u"Mutter"_s,   u"Vater"_s,      u"Bemerkung"_s};
    QString text = header.join(d) + u"\r\n"_s;
    // A rough 160 characters a row, to spare repeated regrowth while appending; a longer text
    // still fits, as the string grows.
    text.reserve(RowCount * 160);
    for (int i = 0; i < RowCount; ++i) {
        // Row 13, for example, gets the date 14.02.2013, the number S-000013 and the class 10b.
        const QStringList fields{
            u"\"Anna-Lena %1\""_s.arg(i),
            u"\"Müller%1Berg\""_s.arg(d),
            u"\"Hauptstraße %1%2 12345 Musterstadt\""_s.arg(i % 200).arg(d),
            u"%1.%2.20%3"_s.arg(1 + i % 28, 2, 10, QLatin1Char('0'))
                .arg(1 + i % 12, 2, 10, QLatin1Char('0'))
                .arg(10 + i % 5),
            u"anna%1@example.org"_s.arg(i),
            u"+49 30 %1"_s.arg(1000000 + i),
            QString::number(i % 3),
            u"S-%1"_s.arg(i, 6, 10, QLatin1Char('0')),
            u"%1%2"_s.arg(5 + i % 8).arg(QChar(u'a' + i % 4)),
            u"\"Maria Müller\""_s,
            u"\"Jan Berg\""_s,
            u"\"Bringt Material mit%1 sehr aufmerksam\""_s.arg(d),
        };
        text += fields.join(d) + u"\r\n"_s;
    }
    return text;
}

void BM_CsvParseStudentList(benchmark::State& state)
{
    const QChar delimiter = state.range(0) == 0 ? QChar(u';') : QChar(u',');
    state.SetLabel(state.range(0) == 0 ? "semicolon" : "comma");
    const QString text = StudentList(delimiter);
    CSVParserService parser;
    // Detected from the text once, outside the timing; the row check in the loop then also covers
    // a wrong detection.
    parser.SetDelimiter(ICSVParserService::DetectDelimiter(text));
    for (auto _ : state) {
        CsvParseResult result = QCoro::waitFor(parser.Parse(text));
        // RowCount leaves out the header line, so the result must hold data rows only. A mismatch
        // ends the run with an error instead of timing a faulty parse.
        if (result.Rows.size() != RowCount || result.DroppedRowCount != 0) {
            state.SkipWithError("unexpected row count");
            break;
        }
        benchmark::DoNotOptimize(result);
    }
    state.SetItemsProcessed(state.iterations() * RowCount);
}
BENCHMARK(BM_CsvParseStudentList)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// One line of many fields, every thousandth quoted: the time per field must not grow with the line.
void BM_CsvWideLine(benchmark::State& state)
{
    QString line;
    for (int i = 0; i < state.range(0); ++i) {
        // Field 999 becomes "q,999" in quotes: its inner comma must not split it.
        line += (i % 1000 == 999 ? u"\"q,%1\","_s : u"v%1,"_s).arg(i);
    }
    line += u"\r"_s;
    CSVParserEngine engine;
    for (auto _ : state) {
        benchmark::DoNotOptimize(engine.ExtractFields(u',', u'"', line));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    // A QString's size counts UTF-16 units of two bytes each.
    state.SetBytesProcessed(state.iterations() * line.size() * 2);
}
BENCHMARK(BM_CsvWideLine)->Arg(10'000)->Arg(200'000)->Unit(benchmark::kMillisecond)->UseRealTime();

// A header of many distinct column names, checked for names equal under the collator.
void BM_CsvWideHeader(benchmark::State& state)
{
    QStringList names;
    for (int i = 0; i < state.range(0); ++i) {
        names << u"Spalte %1"_s.arg(i);
    }
    for (auto _ : state) {
        // Built anew on each pass, so construction is timed with the search. No name repeats, so
        // no early match can shorten it.
        CsvColumns columns(names);
        benchmark::DoNotOptimize(columns.DuplicateName());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_CsvWideHeader)->Arg(1'000)->Arg(64'000)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

/*
 * Checks workbook export end to end: a workbook is filled through the service's interfaces, saved
 * to a temporary directory and parsed back from the file into JSON, so the expectations concern
 * what was written and not the objects in memory. Save is a coroutine and has to be awaited before
 * the file is read. Cells are addressed from 1, so (2, 3) is C2, while the calls that take a
 * single row or column index count from 0. Other tests look at sheet naming, index limits, UTF-8
 * conversion, cell order and failed saves.
 */
#include "await.h"
#include "germancnumbers.h"
#include "spreadsheetreader.h"

#include "platform/excelservice.h"
#include "platform/excelworkbook.h"
#include "platform/excelworksheet.h"
#include "platform/localfilewrapper.h"

#include "common/error.h"
#include "contracts/platformerrors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <variant>

using namespace Qt::StringLiterals;
using vellora::test::Await;

namespace vellora {
namespace {

// The result has the keys sheets, cells, merges, widths and heights. Cells are keyed as "s!A1";
// widths and heights are grouped by sheet, then by column letter or by row number as text.
QJsonObject ReadBack(const QString& path)
{
    return test::ReadSpreadsheet(path);
}

// googletest builds a new fixture for each test, so each gets its own directory and a file such as
// old.xlsx cannot meet those of another test.
class Spreadsheet : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(scratch.isValid()); }

    QString Path(const QString& name) const { return scratch.path() + u'/' + name; }

    QTemporaryDir scratch;
    ExcelService service;
};

TEST_F(Spreadsheet, SavedWorkbookReadsBackWithCellsFormatsSheetsAndMerges)
{
    auto workbook = service.CreateWorkbook(u"Course book"_s);
    // Entry 10 is replaced before C2 uses it, and the fill of C2 is expected as FF33B5E5, the
    // colour set here. Entry 15 is left alone, and A3 shows its preset grey, FF808080.
    workbook->SetPaletteColor(10, 0xFF33B5E5);

    IExcelWorksheet& first = workbook->GetOrCreateWorksheet(u"Course book"_s);
    first.SetText(1, 1, u"Maths 7b Course book"_s);
    first.SetBold(1, 1, true);
    first.SetText(2, 1, u"Topic"_s);
    first.SetText(2, 2, u"=1+1"_s);
    first.SetNumber(2, 3, 2.5);
    first.SetDateTime(3, 1, DateTime(2024, 3, 31));
    first.SetText(3, 2, u"Ünïcödé"_s);
    first.SetWrapText(3, 2, true);
    // Formats C3 before it has a text, so the format has to survive the SetText that follows.
    // Despite the name, the file shows a rotation of 90 degrees and horizontal centring.
    first.SetVerticalAlignment(3, 3);
    first.SetText(3, 3, u"Rotated"_s);
    first.SetStrikethrough(2, 1, true);
    first.SetFontColor(2, 1, 0xFF0000);
    first.SetIndentLevel(2, 2, 2);
    first.SetHorizontalAlignment(2, 3, ExcelHorizontalAlignment::Left);
    first.SetBackground(*workbook, 2, 3, 10);
    first.SetBackground(*workbook, 3, 1, 15);
    // The used range is three columns wide by now because of C2 and C3, so row index 0 merges as
    // A1:C1 although A1 holds the only text in that row.
    first.MergeUsedRangeRow(0);
    first.SetColumnWidth(1, 50);
    first.SetVerticalAlignmentTop(0);
    first.IncreaseRowHeight(0, 20);
    first.IncreaseColumnWidth(0, 20);

    IExcelWorksheet& second = workbook->GetOrCreateWorksheet(u"Attendance"_s);
    second.SetText(1, 1, u"Legend"_s);
    second.SetText(1, 4, u"end"_s);
    second.MergeRange(1, 1, 1, 3);

    const QString path = Path(u"export.xlsx"_s);
    LocalFileWrapper file(path);
    Await(workbook->Save(file));
    workbook->Close();

    const QJsonObject book = ReadBack(path);
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    // The order counts: sheets are listed as they were created.
    EXPECT_EQ(book[u"sheets"_s].toArray(), (QJsonArray{u"Course book"_s, u"Attendance"_s}));
    const QJsonObject cells = book[u"cells"_s].toObject();
    // A missing cell gives an empty object, whose value reads as an empty string, 0 or false, so
    // the expectation fails instead of the program crashing.
    auto cell = [&](const char* name) { return cells[QString::fromLatin1(name)].toObject(); };

    EXPECT_EQ(cell("Course book!A1")[u"value"_s].toString(), u"Maths 7b Course book"_s);
    EXPECT_TRUE(cell("Course book!A1")[u"bold"_s].toBool());
    EXPECT_EQ(cell("Course book!A1")[u"vertical"_s].toString(), u"top"_s);
    EXPECT_EQ(cell("Course book!B2")[u"value"_s].toString(), u"=1+1"_s) << "text stays text";
    EXPECT_EQ(cell("Course book!B2")[u"indent"_s].toDouble(), 2.0);
    EXPECT_EQ(cell("Course book!C2")[u"value"_s].toDouble(), 2.5);
    EXPECT_EQ(cell("Course book!C2")[u"horizontal"_s].toString(), u"left"_s);
    EXPECT_EQ(cell("Course book!C2")[u"fill"_s].toString(), u"FF33B5E5"_s);
    EXPECT_TRUE(cell("Course book!A2")[u"strike"_s].toBool());
    EXPECT_EQ(cell("Course book!A2")[u"color"_s].toString(), u"FFFF0000"_s);
    EXPECT_TRUE(cell("Course book!A3")[u"date"_s].toBool());
    EXPECT_EQ(cell("Course book!A3")[u"value"_s].toString(), u"2024-03-31T00:00:00"_s);
    EXPECT_EQ(cell("Course book!A3")[u"fill"_s].toString(), u"FF808080"_s);
    EXPECT_EQ(cell("Course book!B3")[u"value"_s].toString(), u"Ünïcödé"_s);
    EXPECT_TRUE(cell("Course book!B3")[u"wrap"_s].toBool());
    EXPECT_EQ(cell("Course book!C3")[u"rotation"_s].toInt(), 90);
    EXPECT_EQ(cell("Course book!C3")[u"horizontal"_s].toString(), u"center"_s);
    EXPECT_EQ(cell("Attendance!A1")[u"value"_s].toString(), u"Legend"_s);

    const QJsonObject merges = book[u"merges"_s].toObject();
    EXPECT_EQ(merges[u"Course book"_s].toArray(), QJsonArray{u"A1:C1"_s});
    EXPECT_EQ(merges[u"Attendance"_s].toArray(), QJsonArray{u"A1:C1"_s});
    const QJsonObject widths = book[u"widths"_s].toObject()[u"Course book"_s].toObject();
    // Widths are compared within 0.72, not exactly. 50 was set outright on B, while A grew by 20
    // from the usual 8.43, giving 28.43.
    EXPECT_NEAR(widths[u"B"_s].toDouble(), 50.0, 0.72);
    EXPECT_NEAR(widths[u"A"_s].toDouble(), 28.43, 0.72);
    // The usual 15 points plus the 20 added. Rows are keyed by their number from 1, so index 0 is
    // found under "1".
    EXPECT_EQ(book[u"heights"_s].toObject()[u"Course book"_s].toObject()[u"1"_s].toDouble(), 35.0);
}

// A German desktop gives the C library decimal commas; the file format has its own notation
// whatever the program's language: numbers, times of day, column widths, row heights and the page
// margins every sheet carries. Each workbook is saved on a worker thread, as the export does.
TEST_F(Spreadsheet, NumbersAreWrittenInTheFormatsNotationUnderAGermanLocale)
{
    const test::GermanCNumbers german;
    auto workbook = service.CreateWorkbook(u"Noten"_s);
    IExcelWorksheet& sheet = workbook->GetOrCreateWorksheet(u"Noten"_s);
    sheet.SetText(1, 1, u"Anna"_s);
    sheet.SetNumber(1, 2, 56.07);
    sheet.SetNumber(1, 3, -0.5);
    sheet.SetNumber(1, 4, 1234567.25);
    // Noon makes the stored day number fractional: spreadsheets count days, so this is 45382.5,
    // and a decimal comma would spoil the date as well.
    sheet.SetDateTime(2, 1, DateTime(2024, 3, 31, 12, 0, 0));
    sheet.IncreaseColumnWidth(0, 20);
    sheet.IncreaseRowHeight(0, 20);
    workbook->GetOrCreateWorksheet(u"Zweite"_s).SetNumber(1, 1, 0.25);

    const QString path = Path(u"german.xlsx"_s);
    LocalFileWrapper file(path);
    Await(workbook->Save(file));
    workbook->Close();

    const QJsonObject book = ReadBack(path);
    ASSERT_EQ(book[u"sheets"_s].toArray(), (QJsonArray{u"Noten"_s, u"Zweite"_s}));
    const QJsonObject cells = book[u"cells"_s].toObject();
    EXPECT_EQ(cells[u"Noten!B1"_s].toObject()[u"value"_s].toDouble(), 56.07);
    EXPECT_EQ(cells[u"Noten!C1"_s].toObject()[u"value"_s].toDouble(), -0.5);
    EXPECT_EQ(cells[u"Noten!D1"_s].toObject()[u"value"_s].toDouble(), 1234567.25);
    EXPECT_EQ(cells[u"Noten!A2"_s].toObject()[u"value"_s].toString(), u"2024-03-31T12:00:00"_s);
    EXPECT_EQ(cells[u"Zweite!A1"_s].toObject()[u"value"_s].toDouble(), 0.25);
    EXPECT_NEAR(book[u"widths"_s].toObject()[u"Noten"_s].toObject()[u"A"_s].toDouble(), 28.43, 0.72);
    EXPECT_EQ(book[u"heights"_s].toObject()[u"Noten"_s].toObject()[u"1"_s].toDouble(), 35.0);
}

TEST_F(Spreadsheet, FirstSheetIsNamedByTheCallerOrByTheLibraryDefault)
{
    // With an empty name the library's own Sheet1 is there from the start, and asking for it by
    // name finds it rather than adding a second: the count stays 1.
    auto unnamed = service.CreateWorkbook(QString());
    EXPECT_EQ(unnamed->WorksheetCount(), 1);
    EXPECT_EQ(unnamed->GetOrCreateWorksheet(u"Sheet1"_s).Name(), u"Sheet1"_s);
    EXPECT_EQ(unnamed->WorksheetCount(), 1);

    auto named = service.CreateWorkbook(u"Attendance"_s);
    IExcelWorksheet& again = named->GetOrCreateWorksheet(u"Attendance"_s);
    EXPECT_EQ(&again, &named->GetOrCreateWorksheet(u"Attendance"_s));
    EXPECT_EQ(named->WorksheetCount(), 1);
    named->GetOrCreateWorksheet(u"Grades overview"_s);
    EXPECT_EQ(named->WorksheetCount(), 2);

    // Unlike GetOrCreateWorksheet, CreateWorksheet refuses a name already taken. It also refuses a
    // slash, and 32 characters, one more than the 31 that Excel allows.
    EXPECT_THROW(named->CreateWorksheet(u"Attendance"_s), ArgumentError);
    EXPECT_THROW(named->CreateWorksheet(u"a/b"_s), ArgumentError);
    EXPECT_THROW(named->CreateWorksheet(QString(32, u'x')), ArgumentError);
}

TEST_F(Spreadsheet, ColumnAndRowIndexesCountWithinTheUsedRange)
{
    auto workbook = service.CreateWorkbook(u"s"_s);
    IExcelWorksheet& sheet = workbook->GetOrCreateWorksheet(u"s"_s);
    sheet.SetText(1, 1, u"a"_s);
    // Cells A1 and B2 make the used range two by two, so 0 and 1 are the valid indexes for the
    // Increase calls below and 2 is just past the end.
    sheet.SetText(2, 2, u"b"_s);
    EXPECT_EQ(sheet.UsedRange().ColumnCount(), 2);

    // Setting a width or an alignment may go beyond the used range, and does not widen it, as the
    // last check shows.
    EXPECT_NO_THROW(sheet.SetColumnWidth(2, 40));
    EXPECT_NO_THROW(sheet.SetVerticalAlignmentTop(5));
    EXPECT_THROW(sheet.IncreaseColumnWidth(2, 20), IndexOutOfRangeError);
    EXPECT_THROW(sheet.IncreaseRowHeight(2, 20), IndexOutOfRangeError);
    EXPECT_THROW(sheet.SetBackground(*workbook, 1, 1, 56), IndexOutOfRangeError);
    EXPECT_THROW(workbook->SetPaletteColor(-1, 0), IndexOutOfRangeError);
    EXPECT_EQ(sheet.UsedRange().ColumnCount(), 2);
}

// The sheet keeps its texts in UTF-8 itself; the bytes are those QString::toUtf8 gives, a lone
// half of a surrogate pair included.
TEST(SpreadsheetTexts, AreKeptInTheUtf8OfQString)
{
    // A character above U+FFFF, such as U+1D49C, takes two char16_t units; the lone cases leave
    // one of such a pair without its partner. In the last entry the first high half stays alone
    // and the second pairs up.
    const char16_t* cases[] = {u"",
                               u"plain",
                               u"\u00dcn\u00ef c\u00f6d\u00e9 \u20ac",
                               u"\U0001D49C and \U0001F600",
                               u"lone high at the end \xD800",
                               u"\xDC00 lone low first",
                               u"high \xD83D before a letter",
                               u"two highs \xD83D\xD83D\xDE00"};
    for (const char16_t* c : cases) {
        const QString text =
            QString::fromUtf16(c, static_cast<qsizetype>(std::char_traits<char16_t>::length(c)));
        std::string out = "before ";
        ExcelWorksheet::AppendUtf8(out, text);
        EXPECT_EQ(out, "before " + text.toUtf8().toStdString()) << text.toStdString();
    }
}

// Cells written out of their order, written over with longer and shorter texts or with values of
// another kind, read back as written last; a save keeps the cells of the moment it was called
// while the sheet is written on.
TEST_F(Spreadsheet, CellsReadBackAsWrittenLastInAnyOrder)
{
    auto workbook = service.CreateWorkbook(u"s"_s);
    IExcelWorksheet& sheet = workbook->GetOrCreateWorksheet(u"s"_s);
    // Applied from top to bottom, so for a place listed twice the later entry counts: B1 goes from
    // a long text to "short", A3 from a text to 2.5, A1 from 7 to a text.
    const struct
    {
        int row;
        int column;
        std::variant<QString, double> value;
    } writes[] = {
        {3, 3, u"last cell first"_s},
        {1, 2, u"a long text at first"_s},
        {1, 2, u"short"_s},
        {2, 1, u"x"_s},
        {2, 1, u"longer than before"_s},
        {1, 1, 7.0},
        {1, 1, u"text over a number"_s},
        {3, 1, u"number next"_s},
        {3, 1, 2.5},
        {2, 3, u"Zo\u00eb \U0001F600"_s},
        {3, 2, u"middle"_s},
        {1, 3, QString()},
    };
    for (const auto& w : writes) {
        if (const auto* text = std::get_if<QString>(&w.value)) {
            sheet.SetText(w.row, w.column, *text);
        } else {
            sheet.SetNumber(w.row, w.column, std::get<double>(w.value));
        }
    }
    EXPECT_EQ(sheet.UsedRange().FirstRow, 1);
    EXPECT_EQ(sheet.UsedRange().LastRow, 3);
    EXPECT_EQ(sheet.UsedRange().ColumnCount(), 3);
    // The writer hands the cells on in this order, which fixes the order of the file's texts.
    const auto inOrder = [&sheet] {
        const ExcelSheetData& data = dynamic_cast<ExcelWorksheet&>(sheet).Data();
        QList<std::pair<int, int>> places;
        for (const ExcelRow& row : data.Rows) {
            for (const ExcelCell& cell : row.Cells) {
                places << std::pair{row.Row, cell.Column};
            }
        }
        // Pairs compare by row first, then by column. No equal neighbours in a sorted list means
        // that no cell is stored twice.
        return std::is_sorted(places.begin(), places.end()) &&
               std::adjacent_find(places.begin(), places.end()) == places.end();
    };
    EXPECT_TRUE(inOrder());

    const QString path = Path(u"order.xlsx"_s);
    LocalFileWrapper file(path);
    // Save has to have taken its copy of the cells by the time it returns the task: the writes
    // below come before the wait and must not reach this file.
    QCoro::Task<void> saving = workbook->Save(file);
    sheet.SetText(1, 2, u"after the save was called"_s);
    // The new row is written in the column order 1, 3, 2, so the last text has to be slotted in
    // between the other two to keep the cells sorted.
    sheet.SetText(4, 1, u"a new row"_s);
    sheet.SetText(4, 3, u"end of the new row"_s);
    sheet.SetText(4, 2, u"middle of the new row"_s);
    Await(std::move(saving));
    EXPECT_TRUE(inOrder());

    const QJsonObject cells = ReadBack(path)[u"cells"_s].toObject();
    const std::pair<const char*, QJsonValue> expected[] = {
        {"s!A1", u"text over a number"_s},  {"s!B1", u"short"_s}, {"s!A2", u"longer than before"_s},
        {"s!C2", u"Zo\u00eb \U0001F600"_s}, {"s!A3", 2.5},        {"s!B3", u"middle"_s},
        {"s!C3", u"last cell first"_s},
    };
    for (const auto& [name, value] : expected) {
        EXPECT_EQ(cells[QString::fromLatin1(name)].toObject()[u"value"_s], value) << name;
    }
    EXPECT_FALSE(cells.contains(u"s!A4"_s)) << "written after the save was called";

    LocalFileWrapper again(Path(u"again.xlsx"_s));
    Await(workbook->Save(again));
    const QJsonObject later = ReadBack(Path(u"again.xlsx"_s))[u"cells"_s].toObject();
    EXPECT_EQ(later[u"s!B1"_s].toObject()[u"value"_s], u"after the save was called"_s);
    EXPECT_EQ(later[u"s!A4"_s].toObject()[u"value"_s], u"a new row"_s);
    EXPECT_EQ(later[u"s!C3"_s].toObject()[u"value"_s], u"last cell first"_s);
}

TEST_F(Spreadsheet, AFailedSaveKeepsTheOldFile)
{
    // Awaited, and on the caller's thread as a worker saves.
    const struct
    {
        const char* name;
        std::function<void(IExcelWorkbook&, LocalFileWrapper&)> save;
    } ways[] = {
        {"awaited", [](IExcelWorkbook& workbook, LocalFileWrapper& file) { Await(workbook.Save(file)); }},
        {"blocking",
         [](IExcelWorkbook& workbook, LocalFileWrapper& file) { workbook.SaveBlocking(file.Path()); }},
    };
    for (const auto& way : ways) {
        const QString path = Path(u"old.xlsx"_s);
        {
            // The scope closes the file, so its bytes are written out before the save starts.
            // Opening for writing also empties what the previous way left.
            QFile old(path);
            ASSERT_TRUE(old.open(QIODevice::WriteOnly));
            old.write("previous export");
        }
        auto workbook = service.CreateWorkbook(u"s"_s);
        // SetText accepts the 40000 characters; the format's limit of 32767 makes itself felt only
        // at the save.
        workbook->GetOrCreateWorksheet(u"s"_s).SetText(1, 1, QString(40000, u'x')); // beyond a cell's limit
        LocalFileWrapper file(path);
        EXPECT_THROW(way.save(*workbook, file), IoError) << way.name;
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::ReadOnly));
        EXPECT_EQ(old.readAll(), QByteArray("previous export")) << way.name;
        // Hidden files count too, so a half-written temporary file left beside the old one would
        // make this 2.
        EXPECT_EQ(QDir(scratch.path()).entryList(QDir::Files | QDir::Hidden).size(), 1) << way.name;

        workbook->Close();
        EXPECT_THROW(workbook->GetOrCreateWorksheet(u"s"_s), InvalidOperationError) << way.name;
    }
}

} // namespace
} // namespace vellora

/*
 * Covers CSV reading at two levels: CSVParserEngine, which cuts a text into records and a record
 * into fields, and CSVParserService, which applies delimiter, quote and header settings to a whole
 * text. Service tests mostly go through ParseNow, which waits for the asynchronous Parse and hands
 * back the rows and a count of dropped lines. The engine's field counts matter to the service, as
 * a line becomes a row when it has as many fields as the header has columns. Malformed text ends
 * the parse with a CsvParseError that carries a line number.
 */
#include "common/csvparserservice.h"
#include "scopedlocale.h"
#include "waitfor.h"

#include <gtest/gtest.h>

using namespace vellora;
using namespace Qt::StringLiterals;

namespace {

// Blocks until the parse task ends; an error raised inside the task is thrown again here, which
// the tests that catch CsvParseError rely on.
CsvParseResult ParseNow(CSVParserService& parser, const QString& text)
{
    return test::WaitFor(parser.Parse(text));
}

QStringList ValuesOf(const CsvRow& row)
{
    return row.Values();
}

} // namespace

TEST(CSVParserEngine, SplitsLinesOfTheDialect)
{
    struct Case
    {
        const char* name;
        QString line;
        QStringList fields;
    };
    // A delimiter outside quotes separates two fields, so "a,b," has three and "," two. A lone CR
    // yields one empty field but an empty string none, and the service's row matching depends on
    // that difference. A quote in mid-field is the exception: ab"cd",x gives four fields, with an
    // empty one after cd.
    const Case cases[] = {
        {"plain", u"a,b,c\r"_s, {u"a"_s, u"b"_s, u"c"_s}},
        {"empty middle field", u"a,,c\r"_s, {u"a"_s, u""_s, u"c"_s}},
        {"trailing delimiter before CR", u"a,b,\r"_s, {u"a"_s, u"b"_s, u""_s}},
        {"trailing delimiter without CR", u"a,b,"_s, {u"a"_s, u"b"_s, u""_s}},
        {"quoted field and trailing delimiter without CR", u"\"a\","_s, {u"a"_s, u""_s}},
        {"quoted field and trailing delimiter before CR", u"\"a\",\r"_s, {u"a"_s, u""_s}},
        {"only a delimiter", u","_s, {u""_s, u""_s}},
        {"quoted field holds the delimiter", u"\"x,y\",z\r"_s, {u"x,y"_s, u"z"_s}},
        {"quote inside a field ends it", u"ab\"cd\",x\r"_s, {u"ab"_s, u"cd"_s, u""_s, u"x"_s}},
        {"quoted last field without CR", u"a,\"b\""_s, {u"a"_s, u"b"_s}},
        {"quoted last field with CR", u"a,\"b c\"\r"_s, {u"a"_s, u"b c"_s}},
        {"quoted empty field", u"\"\",b\r"_s, {u""_s, u"b"_s}},
        {"only a carriage return", u"\r"_s, {u""_s}},
        {"empty line", u""_s, {}},
        {"blanks stay", u" a , b \r"_s, {u" a "_s, u" b "_s}},
    };
    // One engine serves all cases, so state kept from one line would spoil the next.
    CSVParserEngine engine;
    for (const auto& c : cases) {
        EXPECT_EQ(engine.ExtractFields(u',', u'"', c.line), c.fields) << c.name;
    }
    EXPECT_EQ(engine.ExtractFields(u';', u'"', u"a;\"b;c\";d,e\r"),
              (QStringList{u"a"_s, u"b;c"_s, u"d,e"_s}));
    // With the apostrophe as quote character, a double quote is plain text and needs no partner.
    EXPECT_EQ(engine.ExtractFields(u',', u'\'', u"'a,b',\"c\r"), (QStringList{u"a,b"_s, u"\"c"_s}));
}

// A quoted field as spreadsheets write it: it may hold the delimiter, quote characters written
// twice and line breaks. Text after the closing quote belongs to the same field.
TEST(CSVParserEngine, QuotedFieldsHoldQuotesAndLineBreaks)
{
    struct Case
    {
        const char* name;
        QString line;
        QStringList fields;
    };
    // Inside quotes a pair stands for one quote character and a single one closes the field. In
    // "Anna ""Ani""" the three at the end are thus a pair plus the closing quote, and four in a
    // row hold just one character.
    const Case cases[] = {
        {"doubled quotes", u"\"Anna \"\"Ani\"\"\",Berg\r"_s, {u"Anna \"Ani\""_s, u"Berg"_s}},
        {"only a doubled quote", u"\"\"\"\",x\r"_s, {u"\""_s, u"x"_s}},
        {"doubled quote ends the last field", u"a,\"b\"\"\"\r"_s, {u"a"_s, u"b\""_s}},
        {"doubled quote and delimiter", u"\"x,\"\"y\"\"\",z"_s, {u"x,\"y\""_s, u"z"_s}},
        {"line feed", u"\"Weg 1\n12345 Köln\",x\r"_s, {u"Weg 1\n12345 Köln"_s, u"x"_s}},
        {"CR LF becomes a line feed", u"\"a\r\nb\r\n\",c\r"_s, {u"a\nb\n"_s, u"c"_s}},
        {"line break in the last field", u"a,\"b\nc\"\r"_s, {u"a"_s, u"b\nc"_s}},
        {"text after the closing quote", u"\"a\" b,c\r"_s, {u"a b"_s, u"c"_s}},
    };
    CSVParserEngine engine;
    for (const auto& c : cases) {
        EXPECT_EQ(engine.ExtractFields(u',', u'"', c.line), c.fields) << c.name;
    }
    EXPECT_EQ(engine.ExtractFields(u';', u'\'', u"'it''s; a\nb';c\r"),
              (QStringList{u"it's; a\nb"_s, u"c"_s}));
}

TEST(CSVParserEngine, MissingClosingQuoteIsAnError)
{
    CSVParserEngine engine;
    for (const QString& line : {u"\"abc\r"_s, u"a,\"b,c"_s, u"\""_s}) {
        EXPECT_THROW(engine.ExtractFields(u',', u'"', line), CsvParseError) << line.toStdString();
    }
}

// Both used to take time growing with the square of their input (a quote searched for in the rest of
// the line once per field; every column name compared with every earlier one), so a file this wide
// took hours; now it takes moments.
TEST(CSVParserEngine, VeryWideLinesAndHeadersAreReadInOnePass)
{
    // Each thousandth field is quoted and holds a comma: i = 999 adds "q,999". Every piece ends
    // with a delimiter, so the final CR leaves one more empty field, 200001 in all.
    constexpr int Count = 200000;
    QString line;
    QStringList names;
    for (int i = 0; i < Count; ++i) {
        line += (i % 1000 == 999 ? u"\"q,%1\","_s : u"v%1,"_s).arg(i);
        names << u"Column %1"_s.arg(i);
    }
    line += u"\r"_s;
    CSVParserEngine engine;
    const QStringList fields = engine.ExtractFields(u',', u'"', line);
    ASSERT_EQ(fields.size(), Count + 1);
    EXPECT_EQ(fields[998], u"v998"_s);
    EXPECT_EQ(fields[999], u"q,999"_s);
    EXPECT_EQ(fields[Count - 1], u"q,%1"_s.arg(Count - 1));

    EXPECT_EQ(CsvColumns(names).DuplicateName(), std::nullopt);
    // Both added names repeat earlier ones apart from case. The answer is the first repeat in list
    // order, in its own spelling, so "column 17" wins although Column 5 comes before Column 17.
    names << u"column 17"_s << u"COLUMN 5"_s;
    EXPECT_EQ(CsvColumns(names).DuplicateName(), u"column 17"_s);
}

TEST(CSVParserEngine, ExtractRecordsKeepsEmptyPieces)
{
    // Three line feeds give four pieces, the last one empty. The CR stays on its piece and is left
    // to ExtractFields. The pieces are views, so the text must outlive them.
    const QList<QStringView> pieces = CSVParserEngine::ExtractRecords(u'\n', u"a\r\n\nb\r\n");
    ASSERT_EQ(pieces.size(), 4);
    EXPECT_EQ(pieces[0], u"a\r");
    EXPECT_EQ(pieces[1], u"");
    EXPECT_EQ(pieces[2], u"b\r");
    EXPECT_EQ(pieces[3], u"");
}

TEST(CSVParserService, ParsesAStudentListWithWindowsLineEnds)
{
    CSVParserService parser;
    parser.SetDelimiter(u';');
    // The blank line and the empty piece after the final line end count neither as rows nor as
    // dropped. Ben's line ends in a delimiter, which supplies the third, empty field it needs to
    // match the header.
    const QString text = u"Vorname;Nachname;Geburtsdatum\r\n"
                         u"Anna;\"Müller; Berg\";01.02.2010\r\n"
                         u"Ben;Schulz;\r\n"
                         u"\r\n"
                         u"Clara;Ortiz;03.04.2011"_s +
                         u"\r\n"_s; // the student import appends a line end
    const CsvParseResult result = ParseNow(parser, text);
    ASSERT_EQ(result.Rows.size(), 3);
    EXPECT_EQ(result.DroppedRowCount, 0);
    EXPECT_EQ(result.Rows[0].Keys(), (QStringList{u"Vorname"_s, u"Nachname"_s, u"Geburtsdatum"_s}));
    EXPECT_EQ(ValuesOf(result.Rows[0]), (QStringList{u"Anna"_s, u"Müller; Berg"_s, u"01.02.2010"_s}));
    EXPECT_EQ(ValuesOf(result.Rows[1]), (QStringList{u"Ben"_s, u"Schulz"_s, u""_s}));
    EXPECT_EQ(ValuesOf(result.Rows[2]), (QStringList{u"Clara"_s, u"Ortiz"_s, u"03.04.2011"_s}));
}

// A record ends at a line feed outside quotes: a quoted address over two lines is one field, and an
// error names the file's line where its record starts.
TEST(CSVParserService, RecordsSpanLinesInsideQuotes)
{
    CSVParserService parser;
    parser.SetDelimiter(u';');
    const QString text = u"Vorname;Nachname;Adresse\r\n"
                         u"Jörg;Müller;\"Hauptstraße 5\n12345 Köln\"\r\n"
                         u"\"Anna \"\"Ani\"\"\";Berg;\"Weg 1;\r\nHinterhaus\"\r\n"
                         u"Tom;Test;\r\n"_s;
    const CsvParseResult result = ParseNow(parser, text);
    ASSERT_EQ(result.Rows.size(), 3);
    EXPECT_EQ(result.DroppedRowCount, 0);
    EXPECT_EQ(ValuesOf(result.Rows[0]),
              (QStringList{u"Jörg"_s, u"Müller"_s, u"Hauptstraße 5\n12345 Köln"_s}));
    EXPECT_EQ(ValuesOf(result.Rows[1]), (QStringList{u"Anna \"Ani\""_s, u"Berg"_s, u"Weg 1;\nHinterhaus"_s}));
    EXPECT_EQ(ValuesOf(result.Rows[2]), (QStringList{u"Tom"_s, u"Test"_s, u""_s}));

    try {
        ParseNow(parser, u"a;b\r\n\"x\ny\";1\r\n1;2\r\n\"open;2\r\n3;4\r\n"_s);
        ADD_FAILURE() << "no error";
    } catch (const CsvParseError& error) {
        EXPECT_EQ(error.LineNumber(), 5) << error.what();
    }
}

TEST(CSVParserService, RowsLookUpColumnsIgnoringCase)
{
    for (const QString& locale : {u"en_US"_s, u"de_DE"_s}) {
        ScopedLocale culture(locale);
        CSVParserService parser;
        const CsvParseResult result = ParseNow(parser, u"FirstName,ÄRGER,\"Quoted\"\r\nAnna,x,y\r\n"_s);
        ASSERT_EQ(result.Rows.size(), 1);
        const CsvRow& row = result.Rows[0];
        EXPECT_EQ(row.Value(u"firstname"), u"Anna"_s);
        EXPECT_EQ(row[u"FIRSTNAME"], u"Anna"_s);
        EXPECT_EQ(row.Value(u"ärger"), u"x"_s);
        // The header row is split without quote handling, so the quotes stay in the name.
        EXPECT_EQ(row.Value(u"\"quoted\""), u"y"_s);
        EXPECT_FALSE(row.Contains(u"Quoted"));
        // For an unknown column Value gives no value while the index operator throws, so callers
        // choose by whether the column may be absent.
        EXPECT_EQ(row.Value(u"LastName"), std::nullopt);
        EXPECT_THROW(row[u"LastName"], ArgumentError);
    }
}

// The dialect drops lines whose field count differs from the header's; the caller learns how many.
TEST(CSVParserService, CountsDroppedRowsButNotBlankLines)
{
    CSVParserService parser;
    const QString text = u"a,b,c\r\n"
                         u"1,2\r\n"     // too few
                         u"1,2,3\r\n"   // fits
                         u"1,2,3,4\r\n" // too many
                         u"\r\n"        // blank
                         u"   \r\n"     // blank
                         u"4,5,6\r\n"_s;
    const CsvParseResult result = ParseNow(parser, text);
    ASSERT_EQ(result.Rows.size(), 2);
    EXPECT_EQ(ValuesOf(result.Rows[0]), (QStringList{u"1"_s, u"2"_s, u"3"_s}));
    EXPECT_EQ(ValuesOf(result.Rows[1]), (QStringList{u"4"_s, u"5"_s, u"6"_s}));
    EXPECT_EQ(result.DroppedRowCount, 2);
}

TEST(CSVParserService, EdgeCasesOfHeaderAndLines)
{
    struct Case
    {
        const char* name;
        bool hasHeader;
        QString text;
        qsizetype rows;
        int dropped;
    };
    // A line that fits becomes a row even when blank: with one column, the lone CR has one empty
    // field and fits. Without a header there are no columns, so lines with no fields fit: in the
    // text a,b / empty / c the empty line and the empty piece at the end give 2 rows, while "a,b"
    // and "c" are dropped.
    const Case cases[] = {
        {"a line of only CR fits a one-column header", true, u"Name\n\r\nBob\n"_s, 2, 0},
        {"header only", true, u"a,b\r\n"_s, 0, 0},
        {"empty text", true, u""_s, 0, 0},
        {"no line feed at all", true, u"a,b"_s, 0, 0},
        {"LF line ends", true, u"a,b\nx,y\nz\n"_s, 1, 1},
        {"LF line ends keep an empty last field", true, u"a,b,c\nx,y,\n,,\n"_s, 2, 0},
        {"a last line without line end keeps it too", true, u"a,b\r\nx,"_s, 1, 0},
        {"without header only empty lines yield rows", false, u"a,b\n\nc\n"_s, 2, 2},
        {"header trailing blanks are trimmed", true, u"a,b \t\r\n1,2\r\n"_s, 1, 0},
    };
    for (const auto& c : cases) {
        // A new parser per case keeps the header setting of one case out of the next.
        CSVParserService parser;
        parser.SetHasHeaderRow(c.hasHeader);
        const CsvParseResult result = ParseNow(parser, c.text);
        EXPECT_EQ(result.Rows.size(), c.rows) << c.name;
        EXPECT_EQ(result.DroppedRowCount, c.dropped) << c.name;
    }
    CSVParserService parser;
    const CsvParseResult trimmed = ParseNow(parser, u"a,b \t\r\n1,2\r\n"_s);
    EXPECT_EQ(trimmed.Rows[0].Keys(), (QStringList{u"a"_s, u"b"_s}));
}

TEST(CSVParserService, MalformedTextFailsTheWholeParse)
{
    struct Case
    {
        const char* name;
        QString text;
        int line;
    };
    const Case cases[] = {
        {"missing closing quote", u"a,b\r\n1,2\r\n\"open,3\r\n"_s, 3},
        {"names equal but for case, once a line fits", u"Name,NAME\r\n1\r\n1,2\r\n"_s, 3},
        {"umlaut names equal but for case", u"Straße,STRASSE,Äpfel,äpfel\r\n1,2,3,4\r\n"_s, 2},
    };
    for (const auto& c : cases) {
        CSVParserService parser;
        try {
            ParseNow(parser, c.text);
            ADD_FAILURE() << c.name << ": no error";
        } catch (const CsvParseError& error) {
            EXPECT_EQ(error.LineNumber(), c.line) << c.name << ": " << error.what();
        }
    }
    // Equal names do no harm while no line fits them.
    CSVParserService parser;
    EXPECT_EQ(ParseNow(parser, u"Name,name\r\n1\r\n"_s).DroppedRowCount, 1);
}

TEST(CSVParserService, ParsesOffTheCallingThreadAndKeepsItsSettings)
{
    CSVParserService parser;
    parser.SetDelimiter(u';');
    parser.SetQuoteCharacter(u'\'');
    const CsvParseResult first = ParseNow(parser, u"a;b\r\n'x;y';z\r\n"_s);
    ASSERT_EQ(first.Rows.size(), 1);
    EXPECT_EQ(ValuesOf(first.Rows[0]), (QStringList{u"x;y"_s, u"z"_s}));
    EXPECT_EQ(parser.Delimiter(), u';');
    EXPECT_EQ(parser.QuoteCharacter(), u'\'');
    EXPECT_TRUE(parser.HasHeaderRow());
    // Settings hold over several parses, but the header belongs to the latest one: after this
    // second parse the field names are c and d, not a and b.
    const CsvParseResult second = ParseNow(parser, u"c;d\r\n1;2\r\n"_s);
    ASSERT_EQ(second.Rows.size(), 1);
    EXPECT_EQ(second.Rows[0].Value(u"D"), u"2"_s);
    EXPECT_EQ(parser.LoadFieldNamesFromHeaderRow(), (QStringList{u"c"_s, u"d"_s}));
}

// The separator comes from the header line alone; a semicolon in the data does not decide it.
TEST(CSVParserService, DetectsTheDelimiterFromTheHeaderLine)
{
    struct Case
    {
        QString text;
        QChar expected;
    };
    // The character found more often in the header wins: two semicolons against one comma in the
    // third case, two commas against one semicolon in the fourth. With neither, as in "Name" or an
    // empty text, the comma is the default.
    const Case cases[] = {
        {u"Vorname;Nachname;Adresse\r\nAnna;Berg;Weg 1"_s, u';'},
        {u"Firstname,Lastname,Address\r\nAnna,Berg,\"Flat 2; Main St\"\r\n"_s, u','},
        {u"Name;Adresse, Ort;Telefon\r\n"_s, u';'},
        {u"Name,Adresse; Ort,Telefon\r\n"_s, u','},
        {u"Name\r\nA;B\r\n"_s, u','},
        {u""_s, u','},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ICSVParserService::DetectDelimiter(c.text), c.expected) << c.text.toStdString();
    }
}

/*
 * Checks how the bytes of a class list in CSV form become student rows: decoding the text,
 * matching English and German column names, reading fields and dates, and dropping rows of
 * students who exist already. The tests of reading go through ReadFile, which decodes the bytes,
 * runs the asynchronous reader to its end and returns the parsed file or throws the reader's
 * error. Expected rows are built with Row and With and compared whole, together with the number of
 * skipped lines. The application language and the default QLocale are shared by the whole process,
 * so the tests that change them set them again afterwards. Two tests drive an installed
 * spreadsheet program and are skipped where there is none.
 */
#include "viewmodels/students/studentcsvimport.h"
#include "waitfor.h"

#include "common/csvparserservice.h"
#include "localization/localizedstrings.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <qcoro/qcorotask.h>

#include <gtest/gtest.h>

#include <exception>

using namespace Qt::StringLiterals;

namespace vellora::test {
namespace {

// Decodes and parses in one step, as a plain blocking call. An exception is caught inside the
// coroutine, kept as an exception_ptr and thrown again here, so EXPECT_THROW can see the reader's
// own exception type. The optional is filled whenever no failure was kept, which is what makes the
// last dereference valid.
StudentImportFile ReadFile(const QByteArray& bytes)
{
    CSVParserService parser;
    std::optional<StudentImportFile> file;
    std::exception_ptr failure;
    // The coroutine reaches parser, file and bytes through the lambda's captures. The lambda is a
    // temporary that lives until the end of this full expression, so the call and the wait have to
    // stay in one statement; a task kept for later would resume with dangling captures.
    vellora::test::WaitFor([&]() -> QCoro::Task<void> {
        try {
            file = co_await StudentCsvImport::Read(parser, StudentCsvImport::DecodeText(bytes));
        } catch (...) {
            failure = std::current_exception();
        }
    }());
    if (failure) {
        std::rethrow_exception(failure);
    }
    return *file;
}

// Fields other than the two names keep their defaults. Since whole rows are compared, a case whose
// file fills a further column has to set that field in its expected row too.
StudentImportRow Row(const QString& first, const QString& last)
{
    StudentImportRow row;
    row.FirstName = first;
    row.LastName = last;
    return row;
}

// One CSV file and what must come out of it. A case that leaves out skipped expects 0, so it also
// checks that no line was counted as left out.
struct FileCase
{
    const char* name;
    const char* language;
    QByteArray bytes;
    QList<StudentImportRow> rows;
    int skipped = 0;
};

// Runs only for the TEST_P cases: the plain TEST(ImportFile, ...) tests below share the name but
// derive from ::testing::Test, so they get no TearDown. Setting English again keeps a German case
// from changing what later tests in this process see.
class ImportFile : public ::testing::TestWithParam<FileCase>
{
protected:
    void TearDown() override { LocalizedStrings::SetLanguage(u"en"_s); }
};

TEST_P(ImportFile, ReadsTheRowsOfTheFile)
{
    const FileCase& c = GetParam();
    // Set before the read, because the cases pair files of one language with the application set
    // to the other: the column names of both have to be known under either.
    LocalizedStrings::SetLanguage(QString::fromLatin1(c.language));
    const StudentImportFile file = ReadFile(c.bytes);
    EXPECT_EQ(file.Rows, c.rows);
    EXPECT_EQ(file.SkippedLineCount, c.skipped);
}

// Takes the row by value and returns the changed copy, so a case can set one more field within its
// braces. A pointer to member picks the field, for example &StudentImportRow::Id with "7".
StudentImportRow With(StudentImportRow row, auto member, const QString& value)
{
    row.*member = value;
    return row;
}

// The last argument names each test after its case, so names must be unique and hold only letters,
// digits and underscores. A byte-order mark stands in a literal of its own because a hex escape
// takes in every hex digit after it: the f of firstname would become part of \xBF. In
// WrongFieldCountsCounted, "Tom" has one field and "Eva,Nagel,extra" three where the header has
// two, which gives 2; the empty line and the line of blanks add nothing. A column called name
// serves as last name only where no lastname column exists, so X is ignored in LastNameBeforeName.
INSTANTIATE_TEST_SUITE_P(
    Students, ImportFile,
    ::testing::Values(
        FileCase{"Plain",
                 "en",
                 "firstname,lastname\nAnna,Berg\nTom,Bergmann",
                 {Row(u"Anna"_s, u"Berg"_s), Row(u"Tom"_s, u"Bergmann"_s)}},
        FileCase{"ByteOrderMark",
                 "en",
                 "\xEF\xBB\xBF"
                 "firstname,lastname\r\nAnna,Berg\r\n",
                 {Row(u"Anna"_s, u"Berg"_s)}},
        FileCase{
            "LetterCaseOfColumnNames", "en", "FirstName;LASTNAME\nAnna;Berg", {Row(u"Anna"_s, u"Berg"_s)}},
        // Blanks, hyphens, underscores and quotes in a column name do not count: a spreadsheet
        // writes its headers as the teacher typed them.
        FileCase{
            "LeadingBlankInColumnName", "en", " firstname,lastname\nAnna,Berg", {Row(u"Anna"_s, u"Berg"_s)}},
        FileCase{"EnglishSpreadsheetHeaders",
                 "en",
                 "First name,Last name,E-Mail,Phone,Student_ID\r\nAnna,Berg,a@b.de,0151,7\r\n",
                 {[] {
                     StudentImportRow row = Row(u"Anna"_s, u"Berg"_s);
                     row.Email = u"a@b.de"_s;
                     row.Phone = u"0151"_s;
                     return row;
                 }()}},
        FileCase{"GermanSpreadsheetHeadersUnderEnglish",
                 "en",
                 "Vorname;Nachname;E-Mail;Schul-ID\r\nJörg;Müßig;j@m.de;12\r\n",
                 {[] {
                     // The hyphens of E-Mail and Schul-ID drop out before the names are compared,
                     // and the German names are found although the language is English. The
                     // semicolon is taken as the delimiter without being told.
                     StudentImportRow row = Row(u"Jörg"_s, u"Müßig"_s);
                     row.Email = u"j@m.de"_s;
                     row.Id = u"12"_s;
                     return row;
                 }()}},
        FileCase{"EnglishSpreadsheetHeadersUnderGerman",
                 "de",
                 "First Name,Last Name\nAnna,Berg",
                 {Row(u"Anna"_s, u"Berg"_s)}},
        FileCase{"QuotedHeaderNames",
                 "en",
                 "\"First name\",\"Last name\"\n\"Anna\",\"Berg\"",
                 {Row(u"Anna"_s, u"Berg"_s)}},
        FileCase{"NameWithoutLastName", "en", "firstname,name\nAnna,Berg", {Row(u"Anna"_s, u"Berg"_s)}},
        FileCase{
            "LastNameBeforeName", "en", "name,firstname,lastname\nX,Anna,Berg", {Row(u"Anna"_s, u"Berg"_s)}},
        FileCase{"EmptyFirstNameKept", "en", "firstname,lastname\n,Berg", {Row(u""_s, u"Berg"_s)}},
        FileCase{
            "QuotedDelimiterKept",
            "en",
            "firstname,lastname,address\nAnna,Berg,\"Main Street 5, Springfield\"",
            {With(Row(u"Anna"_s, u"Berg"_s), &StudentImportRow::Address, u"Main Street 5, Springfield"_s)}},
        FileCase{"SemicolonInAddressOfCommaFile",
                 "en",
                 "firstname,lastname,address\nAnna,Berg,Hauptstr. 5; Haus 2",
                 {With(Row(u"Anna"_s, u"Berg"_s), &StudentImportRow::Address, u"Hauptstr. 5; Haus 2"_s)}},
        FileCase{"WrongFieldCountsCounted",
                 "en",
                 "firstname,lastname\nAnna,Berg\nTom\nEva,Nagel,extra\n\n  \nUlf,Ohm",
                 {Row(u"Anna"_s, u"Berg"_s), Row(u"Ulf"_s, u"Ohm"_s)},
                 2},
        FileCase{"EnglishFileUnderGerman",
                 "de",
                 "firstname,lastname,id\nAnna,Berg,7",
                 {With(Row(u"Anna"_s, u"Berg"_s), &StudentImportRow::Id, u"7"_s)}},
        FileCase{
            "GermanFileUnderEnglish",
            "en",
            "Vorname;Nachname;Adresse;Telefon;Email;Geschlecht;Schul-Id\nAnna;Berg;Weg 1;0151;a@b.de;w;9",
            {[] {
                // The columns stand in another order than in the other cases, so a field filled by
                // position instead of by column name would show up here.
                StudentImportRow row = Row(u"Anna"_s, u"Berg"_s);
                row.Address = u"Weg 1"_s;
                row.Phone = u"0151"_s;
                row.Email = u"a@b.de"_s;
                row.Gender = u"w"_s;
                row.Id = u"9"_s;
                return row;
            }()}},
        FileCase{"EmptyLastFieldWithBareLineFeeds",
                 "en",
                 "firstname,lastname,phone\nAnna,Berg,\nTom,Test,\"\"",
                 {With(Row(u"Anna"_s, u"Berg"_s), &StudentImportRow::Phone, u""_s),
                  With(Row(u"Tom"_s, u"Test"_s), &StudentImportRow::Phone, u""_s)}},
        // The empty rows under a class list, as a spreadsheet saves them: delimiters only. They are
        // no students and no line left out; a row with values but no name is left out and counted.
        FileCase{"DelimiterOnlyRowsOfASpreadsheet",
                 "de",
                 "\xEF\xBB\xBF"
                 "Vorname;Nachname;E-Mail\r\nJörg;Bäcker;j@b.de\r\n;;\r\n ; ;\r\n;;\r\n",
                 {With(Row(u"Jörg"_s, u"Bäcker"_s), &StudentImportRow::Email, u"j@b.de"_s)}},
        FileCase{"RowWithoutANameLeftOut",
                 "en",
                 "firstname,lastname,email\nAnna,Berg,\n,,tom@example.com\n,Ohm,",
                 {With(Row(u"Anna"_s, u"Berg"_s), &StudentImportRow::Email, u""_s),
                  With(Row(u""_s, u"Ohm"_s), &StudentImportRow::Email, u""_s)},
                 1},
        FileCase{"NoKnownColumn", "en", "given,family\nAnna,Berg", {}},
        FileCase{"Umlauts", "de", "vorname,nachname\nJörg,Müßig", {Row(u"Jörg"_s, u"Müßig"_s)}}),
    [](const auto& info) { return std::string(info.param.name); });

// What a spreadsheet writes as "CSV (UTF-8)" or, on "ANSI", as Windows-1252; a byte-order mark is
// taken off. Bytes that are no UTF-8 are never replaced by U+FFFD.
TEST(ImportFile, DecodesUtf8OrWindows1252)
{
    struct Case
    {
        const char* name;
        QByteArray bytes;
        QString text;
    };
    // The encoding is chosen for the text as a whole. In "J\xC3\xB6rg M\xFCller" the first two
    // high bytes are a valid UTF-8 ö, but \xFC is not valid there, so everything is read as
    // Windows-1252: C3 gives Ã, B6 gives ¶ and FC gives ü. The same happens to "Caf\xC3", whose
    // lead byte has no byte following it. The five bytes that Windows-1252 leaves unassigned
    // become the control characters of the same value, so no byte is lost.
    const Case cases[] = {
        {"ASCII", "firstname", u"firstname"_s},
        {"UTF-8",
         "M\xC3\xBCller \xC5\xA0"
         "ebek \xE2\x82\xAC",
         u"Müller Šebek €"_s},
        {"UTF-8 with byte-order mark",
         "\xEF\xBB\xBF"
         "M\xC3\xBCller",
         u"Müller"_s},
        {"only a byte-order mark", "\xEF\xBB\xBF", u""_s},
        {"Windows-1252", "M\xFCller", u"Müller"_s},
        {"Windows-1252 beyond Latin-1",
         "\x8A"
         "ebek \x84Zur Post\x93 \x80 \x9C",
         u"Šebek „Zur Post“ € œ"_s},
        {"bytes Windows-1252 leaves free", "\x81\x8D\x8F\x90\x9D", u"\u0081\u008D\u008F\u0090\u009D"_s},
        {"one byte that is no UTF-8 decides", "J\xC3\xB6rg M\xFCller", u"JÃ¶rg Müller"_s},
        {"a sequence cut short", "Caf\xC3", u"CafÃ"_s},
    };
    for (const Case& c : cases) {
        // The name is streamed because all cases share this one line; without it a failure would
        // not tell which case it was.
        EXPECT_EQ(StudentCsvImport::DecodeText(c.bytes), c.text) << c.name;
    }
}

// Files a spreadsheet wrote from studentlists/classlist.fods, in both delimiters and both encodings.
QByteArray FileBytes(const QString& path)
{
    QFile file(path);
    // EXPECT rather than ASSERT, since ASSERT returns without a value and so cannot stand in a
    // function that returns one. A file that does not open is reported here by its path, and the
    // caller goes on with empty bytes.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
}

// The same file as another spreadsheet writes it on "CSV UTF-8": a byte-order mark first and every
// record ended by CR LF, while a line break inside a quoted cell stays a bare line feed.
QByteArray WithWindowsLineEnds(const QByteArray& bytes, bool byteOrderMark)
{
    // Expects input whose records end in a bare line feed; one that has CR LF already would get a
    // second CR. Working on bytes is right for both encodings, because neither uses the byte of a
    // quote or a line feed as part of another character.
    QByteArray result = byteOrderMark ? QByteArray("\xEF\xBB\xBF") : QByteArray();
    bool quoted = false;
    for (const char c : bytes) {
        // Each quote flips the state, so a doubled quote inside a cell flips it twice and leaves
        // it as it was. For a cell such as "Hauptstraße 5, line feed, 12345 Köln" the state is
        // true at the line feed, which therefore stays bare, while the one that ends the record
        // gets its CR.
        quoted ^= c == '"';
        if (c == '\n' && !quoted) {
            result += '\r';
        }
        result += c;
    }
    return result;
}

// The content of classlist.fods as the import has to return it, the same for every delimiter and
// encoding. The cells are chosen to be hard: a line break, quotes within a name, a comma and a
// semicolon in one address, and letters and quote marks that Windows-1252 has but Latin-1 lacks. A
// change to the spreadsheet has to be made here and in the saved CSV files as well.
QList<StudentImportRow> ClassListRows()
{
    StudentImportRow jorg = Row(u"Jörg"_s, u"Müller"_s);
    jorg.Address = u"Hauptstraße 5\n12345 Köln"_s;
    jorg.Phone = u"0151 234"_s;
    StudentImportRow anna = Row(u"Anna \"Ani\""_s, u"Šebek"_s);
    anna.Address = u"Café „Zur Post“; Hinterhaus, 2. Stock"_s;
    anna.Phone = u""_s;
    StudentImportRow tom = Row(u"Tom"_s, u"Test"_s);
    tom.Address = u"Weg 1"_s;
    tom.Phone = u"030 1234"_s;
    return {jorg, anna, tom};
}

// Each entry is part of a file name, classlist-<form>.csv, and its ending is read too: the test
// below adds a byte-order mark only to forms that end in utf8.
const char* const ClassListForms[] = {"comma-utf8", "semicolon-utf8", "comma-windows1252",
                                      "semicolon-windows1252"};

TEST(ImportFile, ReadsClassListsAsSpreadsheetsWriteThem)
{
    const QDir lists(QStringLiteral(VELLORA_STUDENT_LISTS_DIR));
    for (const char* form : ClassListForms) {
        const QByteArray bytes =
            FileBytes(lists.filePath(u"classlist-%1.csv"_s.arg(QLatin1StringView(form))));
        // Every stored file is read twice, once as it is and once with Windows line ends made in
        // memory, so four files cover eight forms.
        for (const bool windows : {false, true}) {
            const QByteArray written =
                windows ? WithWindowsLineEnds(bytes, QByteArray(form).endsWith("utf8")) : bytes;
            const StudentImportFile file = ReadFile(written);
            EXPECT_EQ(file.Rows, ClassListRows()) << form << (windows ? " with CR LF" : "");
            EXPECT_EQ(file.SkippedLineCount, 0) << form;
        }
    }
}

// Where the spreadsheet program is installed, the files are made anew from the spreadsheet.
TEST(ImportFile, ReadsClassListsTheSpreadsheetProgramWritesNow)
{
    const QString program = QStandardPaths::findExecutable(u"soffice"_s);
    if (program.isEmpty()) {
        GTEST_SKIP() << "no spreadsheet program to write the files";
    }
    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    const QString source = QStringLiteral(VELLORA_STUDENT_LISTS_DIR "/classlist.fods");
    // Pairs the name of a form with the export options that produce it. The first two numbers are
    // character codes, 44 for the comma, 59 for the semicolon and 34 for the double quote; the
    // third selects the encoding.
    const std::pair<const char*, const char*> filters[] = {
        {"comma-utf8", "44,34,76"},
        {"semicolon-utf8", "59,34,76"},
        {"comma-windows1252", "44,34,1"},
        {"semicolon-windows1252", "59,34,1"},
    };
    for (const auto& [form, options] : filters) {
        // Each form gets its own folder because the program names its output after the source:
        // every round writes a classlist.csv, and in a shared folder a later round could read the
        // file of an earlier one.
        const QString out = scratch.filePath(QLatin1StringView(form));
        QProcess convert;
        // The profile lies in the scratch folder, so the run neither uses nor changes the profile
        // of the person running the tests. The arguments go as a list without a shell, which keeps
        // the filter name with its blanks in one piece.
        convert.start(program,
                      {u"-env:UserInstallation=file://"_s + scratch.filePath(u"profile"_s), u"--headless"_s,
                       u"--convert-to"_s, u"csv:Text - txt - csv (StarCalc):"_s + QLatin1StringView(options),
                       u"--outdir"_s, out, source});
        // Waits up to two minutes, as the first start also has to create the profile. The result
        // is false on a timeout and also if the program could not be started.
        ASSERT_TRUE(convert.waitForFinished(120000)) << form;
        const QByteArray bytes = FileBytes(QDir(out).filePath(u"classlist.csv"_s));
        const StudentImportFile file = ReadFile(bytes);
        EXPECT_EQ(file.Rows, ClassListRows()) << form << ": " << bytes.toStdString();
        EXPECT_EQ(file.SkippedLineCount, 0) << form;
    }
}

// A class list typed into the spreadsheet program, its birthdays as the teacher types them in
// English and in German, and saved as CSV: the program writes each birthday as its locale's
// default date shows it, with a two-digit year, and each empty row as delimiters only.
TEST(ImportFile, ReadsTheBirthdaysTheSpreadsheetProgramWritesInEachLanguage)
{
    const QString program = QStandardPaths::findExecutable(u"soffice"_s);
    if (program.isEmpty()) {
        GTEST_SKIP() << "no spreadsheet program to write the files";
    }
    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    struct Case
    {
        const char* locale;
        // The filter options of the typed list and of the saved file: delimiter, quote, UTF-8,
        // first line, and for the typed list the language its dates are read in.
        const char* typedOptions;
        const char* savedOptions;
        QByteArray typed;
    };
    // Both lists hold the same two students, with the dates typed month first in one and day first
    // in the other. The row of delimiters between them must yield neither a student nor a skipped
    // line.
    const Case cases[] = {
        {"C.UTF-8", "44,34,76,1,,1033", "44,34,76,1",
         "Vorname,Nachname,Geburtsdatum\nJörg,Müller,3/15/2012\n,,\nÄnne,Öztürk,9/1/1998\n"},
        {"de_DE.UTF-8", "59,34,76,1,,1031", "59,34,76,1",
         "Vorname;Nachname;Geburtsdatum\nJörg;Müller;15.03.2012\n;;\nÄnne;Öztürk;01.09.1998\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale);
        const QString folder = scratch.filePath(QLatin1StringView(c.locale));
        ASSERT_TRUE(QDir().mkpath(folder));
        QFile typed(folder + u"/klasse.csv"_s);
        ASSERT_TRUE(typed.open(QIODevice::WriteOnly));
        typed.write(c.typed);
        // Closing writes out what QFile still buffers; the program started below reads the file
        // from disk and could otherwise find it incomplete.
        typed.close();
        QProcess convert;
        // Starts from the environment of the test process, because setProcessEnvironment replaces
        // the whole of it and the program still needs the rest, such as PATH. Only the child gets
        // the other locale; LC_ALL takes precedence over LANG and over the single LC_ variables.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"LANG"_s, QLatin1StringView(c.locale));
        environment.insert(u"LC_ALL"_s, QLatin1StringView(c.locale));
        convert.setProcessEnvironment(environment);
        // The output goes to a subfolder because it carries the same name as the input,
        // klasse.csv, and would otherwise be written over it.
        convert.start(program,
                      {u"-env:UserInstallation=file://"_s + scratch.filePath(u"profile"_s), u"--headless"_s,
                       u"--infilter=CSV:"_s + QLatin1StringView(c.typedOptions), u"--convert-to"_s,
                       u"csv:Text - txt - csv (StarCalc):"_s + QLatin1StringView(c.savedOptions),
                       u"--outdir"_s, folder + u"/saved"_s, typed.fileName()});
        ASSERT_TRUE(convert.waitForFinished(120000));
        const QByteArray bytes = FileBytes(folder + u"/saved/klasse.csv"_s);
        StudentImportRow jorg = Row(u"Jörg"_s, u"Müller"_s);
        jorg.Birthday = DateTime(2012, 3, 15);
        StudentImportRow anne = Row(u"Änne"_s, u"Öztürk"_s);
        // The saved file has only 98 as the year. Read as 2098 it would lie after today, so 1998
        // is expected, while the 12 of the other student stays 2012.
        anne.Birthday = DateTime(1998, 9, 1);
        const StudentImportFile file = ReadFile(bytes);
        EXPECT_EQ(file.Rows, (QList<StudentImportRow>{jorg, anne})) << bytes.toStdString();
        EXPECT_EQ(file.SkippedLineCount, 0);
    }
}

// A file without the name columns keeps its header, so the teacher can be told what it names.
TEST(ImportFile, KeepsTheHeaderOfAFileWithoutNameColumns)
{
    const StudentImportFile wrong = ReadFile("Given,Family\r\nAnna,Berg\r\n");
    EXPECT_FALSE(wrong.HasNameColumns);
    // The names come back as the file spells them, capitals included, and not in the simplified
    // form used for matching.
    EXPECT_EQ(wrong.Header, (QStringList{u"Given"_s, u"Family"_s}));
    // A header with no lines under it is a valid, empty list: the name columns are there, only the
    // rows are missing.
    const StudentImportFile headerOnly = ReadFile("firstname,lastname\n");
    EXPECT_TRUE(headerOnly.HasNameColumns);
    EXPECT_TRUE(headerOnly.Rows.isEmpty());
}

TEST(ImportFile, RepeatedColumnNameIsInvalid)
{
    // FirstName repeats firstname because letter case does not count in column names, so it would
    // be unclear which column holds the value.
    EXPECT_THROW(ReadFile("firstname,lastname,FirstName\nAnna,Berg,Eva"), CsvParseError);
    // The quote before Anna is never closed, so the rest of the file belongs to one unfinished
    // cell. This is reported by the same exception type as the repeated column.
    EXPECT_THROW(ReadFile("firstname,lastname\n\"Anna,Berg"), CsvParseError);
}

struct BirthdayCase
{
    const char* text;
    std::optional<DateTime> birthday;
};

TEST(ImportFile, BirthdaysInTheFileFormsWhateverTheLanguage)
{
    // The separator decides the order: slashes mean month first and dots day first, so 3.1.2010 is
    // 3 January. 23/04/2009 would need a month 23 and gives no birthday; it is not tried again
    // with the day first. The same goes for 30 February. An unreadable or empty birthday leaves
    // only that field unset, and the student is still read.
    const BirthdayCase cases[] = {
        {"04/23/2009", DateTime(2009, 4, 23)},
        {"23.04.2009", DateTime(2009, 4, 23)},
        {"2009-04-23", DateTime(2009, 4, 23)},
        {"2009-04-23 00:00:00.000", DateTime(2009, 4, 23)},
        {"3.1.2010", DateTime(2010, 1, 3)},
        {"soon", std::nullopt},
        {"02/30/2009", std::nullopt},
        {"", std::nullopt},
        {"23/04/2009", std::nullopt},
        // A spreadsheet's default date: a two-digit year, never one after today.
        {"04/23/09", DateTime(2009, 4, 23)},
        {"23.04.09", DateTime(2009, 4, 23)},
        {"09/01/98", DateTime(1998, 9, 1)},
        {"1.9.98", DateTime(1998, 9, 1)},
        {"02/30/09", std::nullopt},
    };
    for (const char* locale : {"en_US", "de_DE"}) {
        // A default-constructed QLocale is a copy of the current default, so this keeps the
        // setting that is put back after the cases of this locale.
        const QLocale previous;
        QLocale::setDefault(QLocale(QString::fromLatin1(locale)));
        for (const BirthdayCase& c : cases) {
            const StudentImportFile file =
                ReadFile(QByteArray("firstname,lastname,birthday\nAnna,Berg,") + c.text);
            // ASSERT, because the next line reads Rows[0] and must not run on an empty list.
            ASSERT_EQ(file.Rows.size(), 1);
            EXPECT_EQ(file.Rows[0].Birthday, c.birthday) << locale << " " << c.text;
        }
        QLocale::setDefault(previous);
    }
    // The second birthday column counts only without the first.
    const StudentImportFile german = ReadFile("firstname,lastname,Geburtsdatum\nAnna,Berg,23.04.2009");
    EXPECT_EQ(german.Rows[0].Birthday, DateTime(2009, 4, 23));
}

TEST(ImportFile, DropsRowsOfExistingStudentsOnly)
{
    // Only the names are set, so they alone have to be enough for the match.
    Student existing;
    existing.firstName = u"Anna"_s;
    existing.lastName = u"Berg"_s;
    // Names are compared exactly: "anna berg" in small letters and "Berg " with a blank at its end
    // are other students and stay. The two equal Tom rows stay as well, since rows are checked
    // against existing students and not against each other.
    const QList<StudentImportRow> rows{Row(u"Anna"_s, u"Berg"_s), Row(u"anna"_s, u"berg"_s),
                                       Row(u"Tom"_s, u"Test"_s), Row(u"Tom"_s, u"Test"_s),
                                       Row(u"Anna"_s, u"Berg "_s)};
    EXPECT_EQ(StudentCsvImport::WithoutExisting(rows, {existing}),
              (QList<StudentImportRow>{Row(u"anna"_s, u"berg"_s), Row(u"Tom"_s, u"Test"_s),
                                       Row(u"Tom"_s, u"Test"_s), Row(u"Anna"_s, u"Berg "_s)}));
    EXPECT_EQ(StudentCsvImport::WithoutExisting(rows, {}), rows);
}

} // namespace
} // namespace vellora::test

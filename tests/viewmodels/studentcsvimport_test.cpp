/*
 * Feeds CSV bytes through the decoding and reading of StudentCsvImport and compares the rows, the
 * skipped lines and the header that come out. ReadFile turns the asynchronous read into a plain
 * call that returns the file or throws, and the tests of file contents build on it. Tables cover
 * column names, delimiters and birthday forms under different languages and locales. A last test
 * compares imported rows with existing students and needs no file.
 */
#include "viewmodels/students/studentcsvimport.h"

#include "common/csvparserservice.h"
#include "localization/localizedstrings.h"

#include <QLocale>

#include <qcoro/qcorotask.h>

#include <gtest/gtest.h>

#include <exception>

using namespace Qt::StringLiterals;

namespace vellora::test {
namespace {

StudentImportFile ReadFile(const QByteArray& bytes)
{
    CSVParserService parser;
    std::optional<StudentImportFile> file;
    std::exception_ptr failure;
    // The lambda object lives until waitFor returns, so the coroutine can use its captured
    // references for as long as it runs.
    QCoro::waitFor([&]() -> QCoro::Task<void> {
        try {
            file = co_await StudentCsvImport::Read(parser, StudentCsvImport::DecodeText(bytes));
        } catch (...) {
            // Carried out of the coroutine and thrown again below, so that callers can check for
            // CsvParseError as with an ordinary function.
            failure = std::current_exception();
        }
    }());
    if (failure) {
        std::rethrow_exception(failure);
    }
    // Holds a value here: if the read had thrown, the line above would have left the function.
    return *file;
}

// Sets the two names only; a case that expects more fields adds them through With or in a lambda.
StudentImportRow Row(const QString& first, const QString& last)
{
    StudentImportRow row;
    row.FirstName = first;
    row.LastName = last;
    return row;
}

struct FileCase
{
    const char* name;
    const char* language;
    // Raw bytes, so a case can carry a byte order mark. Its literal is split after \xBF because
    // the f of "firstname" would otherwise be read as a further hex digit.
    QByteArray bytes;
    QList<StudentImportRow> rows;
    // Zero unless a case names it, so the other cases also check that no line was dropped.
    int skipped = 0;
};

class ImportFile : public ::testing::TestWithParam<FileCase>
{
protected:
    void TearDown() override { LocalizedStrings::SetLanguage(u"en"_s); }
};

TEST_P(ImportFile, ReadsTheRowsOfTheFile)
{
    const FileCase& c = GetParam();
    // Set before reading, since the cases show that German and English column names are understood
    // under either language.
    LocalizedStrings::SetLanguage(QString::fromLatin1(c.language));
    const StudentImportFile file = ReadFile(c.bytes);
    EXPECT_EQ(file.Rows, c.rows);
    EXPECT_EQ(file.SkippedLineCount, c.skipped);
}

// Returns a changed copy, so calls can be nested in the table. The member is passed as a pointer
// to member, such as &StudentImportRow::Address.
StudentImportRow With(StudentImportRow row, auto member, const QString& value)
{
    row.*member = value;
    return row;
}

// In WrongFieldCountsCounted the header has two columns, so "Tom" with one field and
// "Eva,Nagel,extra" with three are skipped and counted, while the empty and the blank line are
// passed over uncounted and Ulf is still read. A "name" column serves as the last name only where
// no "lastname" exists: in LastNameBeforeName the X is ignored although it comes first. A
// semicolon inside a comma file stays part of the address.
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
                     // The Id is left unset on purpose in this row: the 7 under "Student_ID" is
                     // not expected to arrive in it.
                     StudentImportRow row = Row(u"Anna"_s, u"Berg"_s);
                     row.Email = u"a@b.de"_s;
                     row.Phone = u"0151"_s;
                     return row;
                 }()}},
        FileCase{"GermanSpreadsheetHeadersUnderEnglish",
                 "en",
                 "Vorname;Nachname;E-Mail;Schul-ID\r\nJörg;Müßig;j@m.de;12\r\n",
                 {[] {
                     // Unlike the case above, "Schul-ID" does fill the Id, here with English as
                     // the program's language.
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
                // All seven German columns are recognised under English, with semicolons as the
                // delimiter.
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
        FileCase{"NoKnownColumn", "en", "given,family\nAnna,Berg", {}},
        FileCase{"Umlauts", "de", "vorname,nachname\nJörg,Müßig", {Row(u"Jörg"_s, u"Müßig"_s)}}),
    [](const auto& info) { return std::string(info.param.name); });

// A file without the name columns keeps its header, so the teacher can be told what it names.
TEST(ImportFile, KeepsTheHeaderOfAFileWithoutNameColumns)
{
    const StudentImportFile wrong = ReadFile("Given,Family\r\nAnna,Berg\r\n");
    // The data row does not matter: without known name columns the file is reported as unusable,
    // and no exception is thrown.
    EXPECT_FALSE(wrong.HasNameColumns);
    // The names keep their capitals, though case is ignored when columns are matched.
    EXPECT_EQ(wrong.Header, (QStringList{u"Given"_s, u"Family"_s}));
    const StudentImportFile headerOnly = ReadFile("firstname,lastname\n");
    // Tells an empty but proper file from a wrong one; both have no rows.
    EXPECT_TRUE(headerOnly.HasNameColumns);
    EXPECT_TRUE(headerOnly.Rows.isEmpty());
}

TEST(ImportFile, RepeatedColumnNameIsInvalid)
{
    // "FirstName" and "firstname" are the same column once case is ignored. The read fails instead
    // of choosing between Anna and Eva.
    EXPECT_THROW(ReadFile("firstname,lastname,FirstName\nAnna,Berg,Eva"), CsvParseError);
    // A quote that is never closed fails the whole file too.
    EXPECT_THROW(ReadFile("firstname,lastname\n\"Anna,Berg"), CsvParseError);
}

struct BirthdayCase
{
    const char* text;
    // Empty if the text is not a date in one of the accepted forms.
    std::optional<DateTime> birthday;
};

TEST(ImportFile, BirthdaysInTheFileFormsWhateverTheLanguage)
{
    // The separator decides the order: with slashes the month comes first, with dots the day. So
    // "3.1.2010" is 3 January, while "23/04/2009" would need a month 23 and gives no date.
    // "02/30/2009" has the right form but names a day that does not exist.
    const BirthdayCase cases[] = {
        {"04/23/2009", DateTime(2009, 4, 23)}, {"23.04.2009", DateTime(2009, 4, 23)},
        {"2009-04-23", DateTime(2009, 4, 23)}, {"2009-04-23 00:00:00.000", DateTime(2009, 4, 23)},
        {"3.1.2010", DateTime(2010, 1, 3)},    {"soon", std::nullopt},
        {"02/30/2009", std::nullopt},          {"", std::nullopt},
        {"23/04/2009", std::nullopt},
    };
    for (const char* locale : {"en_US", "de_DE"}) {
        // A QLocale built without arguments copies the current default, which is put back after
        // the inner loop.
        const QLocale previous;
        QLocale::setDefault(QLocale(QString::fromLatin1(locale)));
        for (const BirthdayCase& c : cases) {
            const StudentImportFile file =
                ReadFile(QByteArray("firstname,lastname,birthday\nAnna,Berg,") + c.text);
            // Text that is no date costs only the birthday and not the row. An assertion is used
            // because the next line reads the first row.
            ASSERT_EQ(file.Rows.size(), 1);
            EXPECT_EQ(file.Rows[0].Birthday, c.birthday) << locale << " " << c.text;
        }
        QLocale::setDefault(previous);
    }
    // The second birthday column counts only without the first.
    const StudentImportFile german = ReadFile("firstname,lastname,Geburtsdatum\nAnna,Berg,23.04.2009");
    // The German column name alone is enough to fill the birthday.
    EXPECT_EQ(german.Rows[0].Birthday, DateTime(2009, 4, 23));
}

TEST(ImportFile, DropsRowsOfExistingStudentsOnly)
{
    Student existing;
    existing.firstName = u"Anna"_s;
    existing.lastName = u"Berg"_s;
    // Only the first row equals the existing student. "anna" differs in case and "Berg " in its
    // trailing blank, so both stay. The two equal Toms stay as well, since rows are compared with
    // the existing students and not with each other.
    const QList<StudentImportRow> rows{Row(u"Anna"_s, u"Berg"_s), Row(u"anna"_s, u"berg"_s),
                                       Row(u"Tom"_s, u"Test"_s), Row(u"Tom"_s, u"Test"_s),
                                       Row(u"Anna"_s, u"Berg "_s)};
    EXPECT_EQ(StudentCsvImport::WithoutExisting(rows, {existing}),
              (QList<StudentImportRow>{Row(u"anna"_s, u"berg"_s), Row(u"Tom"_s, u"Test"_s),
                                       Row(u"Tom"_s, u"Test"_s), Row(u"Anna"_s, u"Berg "_s)}));
    // Without existing students the rows come back unchanged and in the same order.
    EXPECT_EQ(StudentCsvImport::WithoutExisting(rows, {}), rows);
}

} // namespace
} // namespace vellora::test

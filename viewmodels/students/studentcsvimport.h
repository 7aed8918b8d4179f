#pragma once

#include "common/datetime.h"
#include "common/icsvparserservice.h"
#include "models/student.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <optional>

namespace vellora {

// One usable line of a student import file.
struct StudentImportRow
{
    QString FirstName;
    QString LastName;
    std::optional<QString> Id;
    std::optional<QString> Address;
    std::optional<QString> Email;
    std::optional<QString> Phone;
    // The gender letter as written; the store maps it.
    std::optional<QString> Gender;
    std::optional<DateTime> Birthday;

    bool operator==(const StudentImportRow&) const = default;
};

// What a student import file holds.
struct StudentImportFile
{
    // The lines with a first and a last name column, in file order.
    QList<StudentImportRow> Rows;
    // Lines left out because their number of fields differs from the header's, or because they
    // hold values but no name. Lines of delimiters only count as blank lines, not as left out.
    int SkippedLineCount = 0;
    // The column names of the file's first line, as written.
    QStringList Header;
    // Whether the header has a first-name and a last-name (or name) column.
    bool HasNameColumns = false;
};

// Reading student import files: the header names the columns, in the program's current language or
// in the other one, as a spreadsheet writes them: letter case, blanks, hyphens and underscores do
// not count ("First name" is "firstname", "E-Mail" is "email").
namespace StudentCsvImport {

// The text of the file's bytes, without a byte-order mark: read as UTF-8 when the whole file is
// valid UTF-8, else as Windows-1252.
QString DecodeText(const QByteArray& bytes);
// Parses the text with the delimiter its header line uses. Fails with CsvParseError for a quoted
// field without its closing quote or a header that names a column twice.
QCoro::Task<StudentImportFile> Read(ICSVParserService& parser, QString text);
// The rows of a parsed file whose first line names `header`; none when it lacks the first-name or
// the last-name (or name) column. Without a header the first row's column names count.
StudentImportFile RowsOf(const CsvParseResult& parsed, const QStringList& header = {});
// Tells which columns a file must and may have, and which its first line names.
QString ExpectedColumnsText(const QStringList& header);
// The rows whose first and last name (exactly, case-sensitive) no existing student has. Rows of the
// same file are not compared with each other.
QList<StudentImportRow> WithoutExisting(const QList<StudentImportRow>& rows, const QList<Student>& existing);

} // namespace StudentCsvImport

} // namespace vellora

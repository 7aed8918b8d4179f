/*
 * Turns the bytes of a student CSV file into import rows, in the order DecodeText, Read, RowsOf
 * and then WithoutExisting. Columns are found by their localized names in either language, so a
 * file with German headers can be read while the program runs in English. Rows lacking a first or
 * last name column are left out, and the other values stay optional. WithoutExisting then drops
 * the rows whose names are already stored.
 */
#include "studentcsvimport.h"

#include "localization/resources.h"
#include "localization/resourcesinstance.h"

#include <QSet>

using namespace Qt::StringLiterals;

namespace vellora {

namespace {

// The names a column may have: the current language's first, then the other language's.
QStringList ColumnNames(const QString& key)
{
    const ResourcesInstance& texts = ResourcesInstance::Instance();
    const bool german = Resources::Language() == u"de"_s;
    QStringList names{(german ? texts.ResourcesDictionary_de() : texts.ResourcesDictionary_en()).value(key)};
    const QString other =
        (german ? texts.ResourcesDictionary_en() : texts.ResourcesDictionary_de()).value(key);
    if (!other.isEmpty() && !names.contains(other)) {
        names.append(other);
    }
    return names;
}

// The value of the first column of these keys that the row has.
std::optional<QString> Lookup(const CsvRow& row, std::initializer_list<QStringList> columnSets)
{
    // The sets are tried in the order given and the names within a set in theirs. The test asks
    // whether the optional holds a value, so an empty string in it ends the search as well.
    for (const QStringList& names : columnSets) {
        for (const QString& name : names) {
            if (std::optional<QString> value = row.Value(name)) {
                return value;
            }
        }
    }
    return std::nullopt;
}

// Built once for each RowsOf call, so the dictionaries are not searched again for every row and
// the names follow the language set at that moment.
struct Columns
{
    QStringList firstName = ColumnNames(u"CSVImportStudentFirstName"_s);
    QStringList lastName = ColumnNames(u"CSVImportStudentLastName"_s);
    QStringList name = ColumnNames(u"CSVImportStudentName"_s);
    QStringList id = ColumnNames(u"CSVImportStudentId"_s);
    QStringList birthday = ColumnNames(u"CSVImportStudentBirthday"_s);
    QStringList birthdayDate = ColumnNames(u"CSVImportStudentBirthdayDate"_s);
    QStringList address = ColumnNames(u"CSVImportStudentAddress"_s);
    QStringList email = ColumnNames(u"CSVImportStudentEmail"_s);
    QStringList phone = ColumnNames(u"CSVImportStudentPhone"_s);
    QStringList gender = ColumnNames(u"CSVImportStudentGender"_s);
};

} // namespace

QString StudentCsvImport::DecodeText(const QByteArray& bytes)
{
    QString text = QString::fromUtf8(bytes);
    // A byte order mark left here would become part of the first column's name, and that column
    // would no longer match a known name.
    if (text.startsWith(QChar(0xFEFF))) {
        text.remove(0, 1);
    }
    return text;
}

QCoro::Task<StudentImportFile> StudentCsvImport::Read(ICSVParserService& parser, QString text)
{
    // The delimiter is detected and set before Parse, because the text is moved away on the next
    // line.
    parser.SetDelimiter(ICSVParserService::DetectDelimiter(text));
    QCoro::Task<CsvParseResult> parsing = parser.Parse(std::move(text));
    const CsvParseResult parsed = co_await std::move(parsing);
    co_return RowsOf(parsed);
}

StudentImportFile StudentCsvImport::RowsOf(const CsvParseResult& parsed)
{
    const Columns columns;
    StudentImportFile file;
    file.SkippedLineCount = parsed.DroppedRowCount;
    for (const CsvRow& row : parsed.Rows) {
        const std::optional<QString> firstName = Lookup(row, {columns.firstName});
        // The plain name column stands in for a missing last name column: a file with only a first
        // name and a name column gives its name as LastName.
        const std::optional<QString> lastName = Lookup(row, {columns.lastName, columns.name});
        // Rows left out here are not added to SkippedLineCount, which holds only the parser's own
        // dropped rows.
        if (!firstName || !lastName) {
            continue;
        }
        StudentImportRow student;
        student.FirstName = *firstName;
        student.LastName = *lastName;
        student.Id = Lookup(row, {columns.id});
        // Only the first birthday column found counts, even when its value is no date.
        if (const std::optional<QString> birthday = Lookup(row, {columns.birthday, columns.birthdayDate})) {
            student.Birthday = StudentExtensions::ParseImportedBirthday(*birthday);
        }
        student.Address = Lookup(row, {columns.address});
        student.Email = Lookup(row, {columns.email});
        student.Phone = Lookup(row, {columns.phone});
        student.Gender = Lookup(row, {columns.gender});
        file.Rows.append(std::move(student));
    }
    return file;
}

// Compares first and last name together, exactly and with case, and looks at neither id nor
// birthday. Two rows with the same new name are both kept, since the set holds only stored
// students.
QList<StudentImportRow> StudentCsvImport::WithoutExisting(const QList<StudentImportRow>& rows,
                                                          const QList<Student>& existing)
{
    QSet<std::pair<QString, QString>> names;
    names.reserve(existing.size());
    for (const Student& student : existing) {
        // A stored student without one of the names counts as having an empty one, so he matches a
        // row whose value there is empty.
        names.insert({student.firstName.value_or(QString()), student.lastName.value_or(QString())});
    }
    QList<StudentImportRow> kept;
    for (const StudentImportRow& row : rows) {
        if (!names.contains({row.FirstName, row.LastName})) {
            kept.append(row);
        }
    }
    return kept;
}

} // namespace vellora

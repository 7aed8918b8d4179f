#include "viewmodels/students/studentcsvimport.h"

#include "common/stringextensions.h"

#include "localization/resources.h"
#include "localization/resourcesinstance.h"

#include <QSet>
#include <QStringDecoder>

#include <algorithm>
#include <utility>
#include <vector>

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

// A column name as a teacher's spreadsheet may write it: "First name", "First_Name", "E-Mail",
// "Schul-ID" and a name in quotes all stand for the table's "firstname", "email" and "schul-id".
QString Normalized(QStringView name)
{
    QString key;
    key.reserve(name.size());
    for (const QChar c : name) {
        if (!c.isSpace() && c != u'-' && c != u'_' && c != u'.' && c != u'"') {
            key.append(c);
        }
    }
    return key.toCaseFolded();
}

// Where in a row each known column stands; all rows of a parse share their columns.
class ColumnIndex
{
public:
    explicit ColumnIndex(const QStringList& header)
    {
        for (qsizetype i = 0; i < header.size(); ++i) {
            m_positions.emplace_back(Normalized(header[i]), i);
        }
    }

    // The position of the first column of these names that the header has.
    std::optional<qsizetype> Find(std::initializer_list<QStringList> columnSets) const
    {
        for (const QStringList& names : columnSets) {
            for (const QString& name : names) {
                const QString key = Normalized(name);
                for (const auto& [column, position] : m_positions) {
                    if (column == key) {
                        return position;
                    }
                }
            }
        }
        return std::nullopt;
    }

private:
    std::vector<std::pair<QString, qsizetype>> m_positions;
};

std::optional<QString> ValueAt(const CsvRow& row, std::optional<qsizetype> position)
{
    if (!position || *position >= row.Count()) {
        return std::nullopt;
    }
    return row.Values().at(*position);
}

bool IsBlankRow(const CsvRow& row)
{
    const QStringList& values = row.Values();
    return std::all_of(values.cbegin(), values.cend(),
                       [](const QString& value) { return StringExtensions::IsBlank(value); });
}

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

// The column names of the header line as the parser splits them.
QStringList HeaderNames(const QString& text, QChar delimiter)
{
    QString line = text.section(u'\n', 0, 0);
    if (line.endsWith(u'\r')) {
        line.chop(1);
    }
    line = line.trimmed();
    return line.isEmpty() ? QStringList() : line.split(delimiter);
}

} // namespace

QString StudentCsvImport::DecodeText(const QByteArray& bytes)
{
    QByteArrayView data(bytes);
    if (data.startsWith("\xEF\xBB\xBF")) {
        data = data.sliced(3);
    }
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    QString text = utf8.decode(data);
    if (!utf8.hasError()) {
        return text;
    }
    // Not UTF-8: spreadsheets save "ANSI" text in Windows-1252, whose umlauts UTF-8 would turn into
    // replacement characters. Its bytes 0x80 to 0x9F differ from Latin-1; the five it leaves free
    // stand for the control characters of their number, as Windows reads them.
    static constexpr char16_t High[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                          0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                          0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                          0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
    text.resize(data.size());
    for (qsizetype i = 0; i < data.size(); ++i) {
        const auto byte = static_cast<unsigned char>(data[i]);
        text[i] = QChar(byte >= 0x80 && byte < 0xA0 ? High[byte - 0x80] : char16_t(byte));
    }
    return text;
}

QCoro::Task<StudentImportFile> StudentCsvImport::Read(ICSVParserService& parser, QString text)
{
    const QChar delimiter = ICSVParserService::DetectDelimiter(text);
    parser.SetDelimiter(delimiter);
    const QStringList header = HeaderNames(text, delimiter);
    QCoro::Task<CsvParseResult> parsing = parser.Parse(std::move(text));
    const CsvParseResult parsed = co_await std::move(parsing);
    StudentImportFile file = RowsOf(parsed, header);
    co_return file;
}

StudentImportFile StudentCsvImport::RowsOf(const CsvParseResult& parsed, const QStringList& header)
{
    const Columns columns;
    StudentImportFile file;
    file.SkippedLineCount = parsed.DroppedRowCount;
    file.Header = header.isEmpty() && !parsed.Rows.isEmpty() ? parsed.Rows.first().Keys() : header;
    const ColumnIndex index(file.Header);
    const std::optional<qsizetype> firstName = index.Find({columns.firstName});
    const std::optional<qsizetype> lastName = index.Find({columns.lastName, columns.name});
    file.HasNameColumns = firstName && lastName;
    if (!file.HasNameColumns) {
        return file;
    }
    const std::optional<qsizetype> id = index.Find({columns.id});
    // Only the first birthday column found counts, even when its value is no date.
    const std::optional<qsizetype> birthday = index.Find({columns.birthday, columns.birthdayDate});
    const std::optional<qsizetype> address = index.Find({columns.address});
    const std::optional<qsizetype> email = index.Find({columns.email});
    const std::optional<qsizetype> phone = index.Find({columns.phone});
    const std::optional<qsizetype> gender = index.Find({columns.gender});
    for (const CsvRow& row : parsed.Rows) {
        StudentImportRow student;
        student.FirstName = ValueAt(row, firstName).value_or(QString());
        student.LastName = ValueAt(row, lastName).value_or(QString());
        // A row without any name is no student: a spreadsheet writes the empty rows below a class
        // list as delimiters only (";;;"), which pass as blank lines; a row that holds other values
        // but no name is left out and counted, so the teacher hears of it.
        if (StringExtensions::IsBlank(student.FirstName) && StringExtensions::IsBlank(student.LastName)) {
            if (!IsBlankRow(row)) {
                ++file.SkippedLineCount;
            }
            continue;
        }
        student.Id = ValueAt(row, id);
        if (const std::optional<QString> text = ValueAt(row, birthday)) {
            student.Birthday = StudentExtensions::ParseImportedBirthday(*text);
        }
        student.Address = ValueAt(row, address);
        student.Email = ValueAt(row, email);
        student.Phone = ValueAt(row, phone);
        student.Gender = ValueAt(row, gender);
        file.Rows.append(std::move(student));
    }
    return file;
}

QString StudentCsvImport::ExpectedColumnsText(const QStringList& header)
{
    const Columns columns;
    const auto quoted = [](const QStringList& names) { return u'"' + names.first() + u'"'; };
    QStringList optional;
    for (const QStringList* names : {&columns.id, &columns.birthday, &columns.address, &columns.email,
                                     &columns.phone, &columns.gender}) {
        optional << quoted(*names);
    }
    return Resources::Format(Resources::CSVImportStudentExpectedColumns(), quoted(columns.firstName),
                             quoted(columns.lastName) + u" / "_s + quoted(columns.name),
                             optional.join(u", "_s), header.join(u", "_s));
}

QList<StudentImportRow> StudentCsvImport::WithoutExisting(const QList<StudentImportRow>& rows,
                                                          const QList<Student>& existing)
{
    QSet<std::pair<QString, QString>> names;
    names.reserve(existing.size());
    for (const Student& student : existing) {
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

#include "csvparserservice.h"

#include "common/runonworker.h"

using namespace Qt::StringLiterals;

namespace vellora {

namespace {

bool IsBlank(QStringView line)
{
    return line.trimmed().isEmpty();
}

// The row of a record's fields, or nothing when their number differs from the number of columns.
std::optional<CsvRow> RowOf(const CsvColumns& columns, QStringList fields)
{
    if (fields.size() != columns.Count()) {
        return std::nullopt;
    }
    if (const auto& duplicate = columns.DuplicateName()) {
        throw CsvParseError(u"The column name \"%1\" appears twice in the header row"_s.arg(*duplicate));
    }
    return CsvRow(columns, std::move(fields));
}

} // namespace

QChar ICSVParserService::DetectDelimiter(QStringView headerLine)
{
    const qsizetype end = headerLine.indexOf(u'\n');
    const QStringView line = end < 0 ? headerLine : headerLine.first(end);
    const qsizetype semicolons = line.count(u';');
    const qsizetype commas = line.count(u',');
    return semicolons > 0 && semicolons >= commas ? QChar(u';') : QChar(u',');
}

QCoro::Task<CsvParseResult> CSVParserService::Parse(QString text)
{
    m_text = text;
    // The worker parses its own copy of the settings and the text, so nothing here is shared
    // with the calling thread while it runs. The task is made in a statement of its own: GCC 12
    // destroys temporaries of a co_await full-expression twice.
    QCoro::Task<CsvParseResult> work =
        RunOnWorker([worker = *this, text = std::move(text)]() mutable { return worker.ParseText(text); });
    co_return co_await std::move(work);
}

CsvParseResult CSVParserService::ParseText(const QString& text)
{
    m_text = text;
    const QStringList names = m_hasHeaderRow ? LoadFieldNamesFromHeaderRow() : QStringList();
    return ParseRows(names);
}

QStringList CSVParserService::LoadFieldNamesFromHeaderRow() const
{
    const qsizetype end = m_text.indexOf(u'\n');
    QStringView line = end < 0 ? QStringView(m_text) : QStringView(m_text).first(end);
    while (!line.isEmpty() && line.back().isSpace()) {
        line.chop(1);
    }
    QStringList names;
    for (const QStringView name : CSVParserEngine::ExtractRecords(m_delimiter, line)) {
        names.append(name.toString());
    }
    return names;
}

CsvParseResult CSVParserService::ParseRows(const QStringList& names)
{
    const CsvColumns columns(names);
    const QStringView text(m_text);
    CsvParseResult result;
    qsizetype position = 0;
    // The file's line where the record being read begins; a quoted field may span lines.
    int line = 1;
    if (m_hasHeaderRow) {
        // The header is the first line as it stands, split without quote handling.
        const qsizetype end = text.indexOf(u'\n');
        if (end < 0) {
            return result;
        }
        position = end + 1;
        line = 2;
    }
    for (;;) {
        qsizetype length = 0;
        std::optional<CsvRow> row;
        try {
            row = RowOf(columns, m_engine.ExtractFields(m_delimiter, m_quoteCharacter, text.sliced(position),
                                                        &length));
        } catch (const CsvParseError& error) {
            throw CsvParseError(error.Message(), line);
        }
        const QStringView record = text.sliced(position, length);
        if (row) {
            result.Rows.append(std::move(*row));
        } else if (!IsBlank(record)) {
            ++result.DroppedRowCount;
        }
        if (!record.endsWith(u'\n')) {
            return result;
        }
        position += length;
        line += static_cast<int>(record.count(u'\n'));
    }
}

std::optional<CsvRow> CSVParserService::ParseLineIntoDictionary(const CsvColumns& columns, QStringView line)
{
    return RowOf(columns, ParseLine(line));
}

QStringList CSVParserService::ParseLine(QStringView line)
{
    return m_engine.ExtractFields(m_delimiter, m_quoteCharacter, line);
}

} // namespace vellora

#pragma once

#include "csvparserengine.h"
#include "icsvparserservice.h"

namespace vellora {

// Turns a delimited text into rows keyed by the header's column names. The header row (the first
// line) is split at the delimiter without quote handling; the records after it go through
// CSVParserEngine, where a quoted field may span lines; records whose field count differs from the
// header's yield no row.
class CSVParserService final : public ICSVParserService
{
public:
    CSVParserService() = default;

    QChar Delimiter() const override { return m_delimiter; }
    void SetDelimiter(QChar delimiter) override { m_delimiter = delimiter; }
    QChar QuoteCharacter() const override { return m_quoteCharacter; }
    void SetQuoteCharacter(QChar quoteCharacter) override { m_quoteCharacter = quoteCharacter; }
    bool HasHeaderRow() const override { return m_hasHeaderRow; }
    void SetHasHeaderRow(bool hasHeaderRow) override { m_hasHeaderRow = hasHeaderRow; }

    QCoro::Task<CsvParseResult> Parse(QString text) override;

    // The steps of a parse, run in order on the calling thread by ParseText.
    CsvParseResult ParseText(const QString& text);
    // The column names of the first line: white space at its end removed, split at the delimiter.
    QStringList LoadFieldNamesFromHeaderRow() const;
    CsvParseResult ParseRows(const QStringList& names);
    // The row of one record, or nothing when its field count differs from the number of columns.
    // Throws CsvParseError when the row fits but two column names are equal.
    std::optional<CsvRow> ParseLineIntoDictionary(const CsvColumns& columns, QStringView line);
    // The fields of the record that `line` starts with.
    QStringList ParseLine(QStringView line);

private:
    QChar m_delimiter = u',';
    QChar m_quoteCharacter = u'"';
    bool m_hasHeaderRow = true;
    QString m_text;
    CSVParserEngine m_engine;
};

} // namespace vellora

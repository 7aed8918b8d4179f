#pragma once

// The contract of the CSV parser. It moves to contracts/ with the other service interfaces.

#include "csvrow.h"
#include "error.h"

#include <QChar>
#include <QList>
#include <QString>
#include <QStringView>

#include <qcoro/qcorotask.h>

namespace vellora {

// A delimited text that cannot be read: a quoted field without its closing quote character, or
// two header names that are equal when case is ignored. No rows are returned then.
class CsvParseError : public FormatError
{
public:
    explicit CsvParseError(const QString& message, int lineNumber = 0)
        : FormatError(lineNumber > 0 ? QStringLiteral("Line %1: %2").arg(lineNumber).arg(message) : message)
        , m_lineNumber(lineNumber)
    {}
    // The 1-based line of the file, 0 when not known.
    int LineNumber() const noexcept { return m_lineNumber; }

private:
    int m_lineNumber = 0;
};

struct CsvParseResult
{
    // One row per data line whose field count matches the header's, in file order.
    QList<CsvRow> Rows;
    // Data lines left out because their field count differs from the header's, so the caller can
    // tell the user. Blank lines (nothing but white space) are left out without being counted.
    int DroppedRowCount = 0;
};

class ICSVParserService
{
public:
    virtual ~ICSVParserService() = default;

    virtual QChar Delimiter() const = 0;
    virtual void SetDelimiter(QChar delimiter) = 0;
    virtual QChar QuoteCharacter() const = 0;
    virtual void SetQuoteCharacter(QChar quoteCharacter) = 0;
    virtual bool HasHeaderRow() const = 0;
    virtual void SetHasHeaderRow(bool hasHeaderRow) = 0;

    // Parses on a worker thread. Throws CsvParseError (through the task) when the text is malformed.
    // One object runs one parse at a time.
    virtual QCoro::Task<CsvParseResult> Parse(QString text) = 0;

    // The delimiter of a file, judged by its header line alone (the text up to the first line feed):
    // ";" when the line holds more semicolons than commas or as many, but at least one; else ",".
    // A semicolon further down, say in an address, does not decide the file's dialect.
    static QChar DetectDelimiter(QStringView headerLine);
};

} // namespace vellora

#pragma once

#include <QChar>
#include <QList>
#include <QStringList>
#include <QStringView>

namespace vellora {

// Splits the records of a delimited file into fields, as spreadsheets write them: a record ends at
// a line feed; a field that starts with the quote character runs to the next lone quote character,
// may hold the delimiter, line breaks (CR LF is kept as a line feed) and the quote character written
// twice; text after the closing quote still belongs to the field. A quote character inside an
// unquoted field ends that field. Carriage returns are removed from the unquoted end of a record's
// last field.
class CSVParserEngine
{
public:
    // The pieces of the text between separators, empty pieces included. The views point into `text`.
    static QList<QStringView> ExtractRecords(QChar separator, QStringView text);

    // The fields of the first record of `text`: up to its first line feed outside a quoted field.
    // An empty record has none. `consumed`, when given, receives the length of the record with its
    // line feed. Throws CsvParseError when a quoted field has no closing quote character.
    QStringList ExtractFields(QChar delimiter, QChar quoteCharacter, QStringView text,
                              qsizetype* consumed = nullptr);

    // Appends the fields of the record that `text` starts with to `fields`; returns the length of
    // the record with its line feed.
    qsizetype AnalyzeField(QStringList& fields, QStringView text) const;

private:
    QChar m_delimiter = u',';
    QChar m_quoteCharacter = u'"';
};

} // namespace vellora

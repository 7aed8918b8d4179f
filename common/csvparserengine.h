#pragma once

#include <QChar>
#include <QList>
#include <QStringList>
#include <QStringView>

namespace vellora {

// Splits the lines of a delimited file into fields. The dialect: a field may be enclosed in quote
// characters, with no way to write the quote character inside; the character right after a
// closing quote is skipped; line feeds and carriage returns are removed from a line's last field.
class CSVParserEngine
{
public:
    // The pieces of the text between separators, empty pieces included. The views point into `text`.
    static QList<QStringView> ExtractRecords(QChar separator, QStringView text);

    // The fields of one line; an empty line has none. Throws CsvParseError when a quoted field has
    // no closing quote character.
    QStringList ExtractFields(QChar delimiter, QChar quoteCharacter, QStringView line);

    // Appends the fields of the rest of a line to `fields`.
    void AnalyzeField(QStringList& fields, QStringView text) const;

private:
    QChar m_delimiter = u',';
    QChar m_quoteCharacter = u'"';
};

} // namespace vellora

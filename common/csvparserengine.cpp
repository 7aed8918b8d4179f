#include "csvparserengine.h"

#include "icsvparserservice.h"

using namespace Qt::StringLiterals;

namespace vellora {

QList<QStringView> CSVParserEngine::ExtractRecords(QChar separator, QStringView text)
{
    QList<QStringView> pieces;
    qsizetype start = 0;
    for (;;) {
        const qsizetype end = text.indexOf(separator, start);
        if (end < 0) {
            pieces.append(text.mid(start));
            return pieces;
        }
        pieces.append(text.mid(start, end - start));
        start = end + 1;
    }
}

QStringList CSVParserEngine::ExtractFields(QChar delimiter, QChar quoteCharacter, QStringView line)
{
    m_delimiter = delimiter;
    m_quoteCharacter = quoteCharacter;
    QStringList fields;
    if (!line.isEmpty()) {
        AnalyzeField(fields, line);
    }
    return fields;
}

void CSVParserEngine::AnalyzeField(QStringList& fields, QStringView text) const
{
    while (!text.isEmpty()) {
        const qsizetype delimiter = text.indexOf(m_delimiter);
        const qsizetype quote = text.indexOf(m_quoteCharacter);
        if (delimiter < 0 && quote < 0) {
            // The normal end of a line: the last field loses its line-end characters.
            QString last = text.toString();
            last.remove(u'\n');
            last.remove(u'\r');
            fields.append(last);
            return;
        }
        if (quote < 0 || (delimiter >= 0 && delimiter < quote)) {
            fields.append(text.first(delimiter).toString());
            text = text.sliced(delimiter + 1);
            continue;
        }
        if (quote > 0) {
            // A quote inside a field ends the field; the quote itself is dropped.
            fields.append(text.first(quote).toString());
            text = text.sliced(quote + 1);
            continue;
        }
        const qsizetype closing = text.indexOf(m_quoteCharacter, 1);
        if (closing < 0) {
            throw CsvParseError(u"A quoted field has no closing quote character"_s);
        }
        fields.append(text.sliced(1, closing - 1).toString());
        // The character after the closing quote (the delimiter or the line's carriage return) is
        // skipped; with at most one character left the line ends here.
        if (closing + 2 >= text.size()) {
            return;
        }
        text = text.sliced(closing + 2);
    }
}

} // namespace vellora

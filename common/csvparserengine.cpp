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

void CSVParserEngine::AnalyzeField(QStringList& fields, QStringView line) const
{
    // The next delimiter and the next quote are each searched once and kept until the parse has
    // passed them: searching the rest of the line again for every field made a long line of many
    // fields take time growing with the square of its length.
    qsizetype position = 0;
    qsizetype nextDelimiter = -2; // -2: not searched yet; -1: none in the rest of the line
    qsizetype nextQuote = -2;
    const auto next = [&](qsizetype& found, QChar character) {
        if (found != -1 && found < position) {
            found = line.indexOf(character, position);
        }
        return found;
    };
    // Set when the parse has just passed a delimiter: a field follows it, empty when the line ends
    // there ("a,b," has three fields whether the line ended in CR LF or a bare LF).
    bool fieldFollows = false;
    while (position < line.size()) {
        const qsizetype delimiter = next(nextDelimiter, m_delimiter);
        const qsizetype quote = next(nextQuote, m_quoteCharacter);
        if (delimiter < 0 && quote < 0) {
            // The normal end of a line: the last field loses its line-end characters.
            QString last = line.sliced(position).toString();
            last.remove(u'\n');
            last.remove(u'\r');
            fields.append(last);
            return;
        }
        if (quote < 0 || (delimiter >= 0 && delimiter < quote)) {
            fields.append(line.sliced(position, delimiter - position).toString());
            position = delimiter + 1;
            fieldFollows = true;
            continue;
        }
        if (quote > position) {
            // A quote inside a field ends the field; the quote itself is dropped.
            fields.append(line.sliced(position, quote - position).toString());
            position = quote + 1;
            fieldFollows = false;
            continue;
        }
        const qsizetype closing = line.indexOf(m_quoteCharacter, position + 1);
        if (closing < 0) {
            throw CsvParseError(u"A quoted field has no closing quote character"_s);
        }
        nextQuote = closing;
        fields.append(line.sliced(position + 1, closing - position - 1).toString());
        // The character after the closing quote (the delimiter or the line's carriage return) is
        // skipped.
        position = closing + 2;
        fieldFollows = closing + 1 < line.size() && line[closing + 1] == m_delimiter;
    }
    if (fieldFollows) {
        fields.append(QString());
    }
}

} // namespace vellora

#include "csvparserengine.h"

#include "icsvparserservice.h"

#include <algorithm>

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

QStringList CSVParserEngine::ExtractFields(QChar delimiter, QChar quoteCharacter, QStringView text,
                                           qsizetype* consumed)
{
    m_delimiter = delimiter;
    m_quoteCharacter = quoteCharacter;
    QStringList fields;
    const qsizetype length = AnalyzeField(fields, text);
    if (consumed) {
        *consumed = length;
    }
    return fields;
}

namespace {

// Appends a piece of a quoted field; a line break written as CR LF becomes a line feed.
void AppendQuoted(QString& field, QStringView piece)
{
    if (!piece.contains(u'\r')) {
        field.append(piece);
        return;
    }
    for (qsizetype i = 0; i < piece.size(); ++i) {
        if (!(piece[i] == u'\r' && i + 1 < piece.size() && piece[i + 1] == u'\n')) {
            field.append(piece[i]);
        }
    }
}

} // namespace

qsizetype CSVParserEngine::AnalyzeField(QStringList& fields, QStringView text) const
{
    // The next delimiter, quote and line feed are each searched once and kept until the parse has
    // passed them, so a long record of many fields takes time in proportion to its length.
    const qsizetype size = text.size();
    qsizetype position = 0;
    qsizetype nextDelimiter = -2; // -2: not searched yet; -1: none in the rest of the text
    qsizetype nextQuote = -2;
    qsizetype nextLineFeed = -2;
    const auto next = [&](qsizetype& found, QChar character) {
        if (found != -1 && found < position) {
            found = text.indexOf(character, position);
        }
        return found < 0 ? size : found;
    };
    QString field;
    // Where the unquoted end of the field begins: carriage returns there belong to the line end.
    qsizetype unquotedFrom = 0;
    // Whether a field is still to be appended when the record ends: not at the record's very start,
    // nor right after a quote that ended an unquoted field; but after a delimiter, since "a,b," has
    // three fields.
    bool fieldOpen = false;
    bool atFieldStart = true;
    const auto endField = [&](bool anotherFollows) {
        fields.append(field);
        field.clear();
        unquotedFrom = 0;
        fieldOpen = anotherFollows;
        atFieldStart = true;
    };
    while (position < size) {
        const QChar c = text[position];
        if (c == u'\n') {
            ++position;
            break;
        }
        if (c == m_delimiter) {
            endField(true);
            ++position;
            continue;
        }
        if (c == m_quoteCharacter && !atFieldStart) {
            // A quote inside an unquoted field ends the field; the quote itself is dropped.
            endField(false);
            ++position;
            continue;
        }
        fieldOpen = true;
        atFieldStart = false;
        if (c == m_quoteCharacter) {
            // A quoted field runs to the next lone quote; two quotes in a row stand for one.
            ++position;
            for (;;) {
                const qsizetype closing = next(nextQuote, m_quoteCharacter);
                if (closing == size) {
                    throw CsvParseError(u"A quoted field has no closing quote character"_s);
                }
                AppendQuoted(field, text.sliced(position, closing - position));
                position = closing + 1;
                if (position < size && text[position] == m_quoteCharacter) {
                    field.append(m_quoteCharacter);
                    ++position;
                    continue;
                }
                break;
            }
            unquotedFrom = field.size();
            continue;
        }
        const qsizetype end = std::min({next(nextDelimiter, m_delimiter), next(nextQuote, m_quoteCharacter),
                                        next(nextLineFeed, QChar(u'\n'))});
        if (field.isEmpty()) {
            field = text.sliced(position, end - position).toString();
        } else {
            field.append(text.sliced(position, end - position));
        }
        position = end;
    }
    if (fieldOpen) {
        // The normal end of a record: the last field loses the line end's carriage return.
        qsizetype kept = unquotedFrom;
        for (qsizetype i = unquotedFrom; i < field.size(); ++i) {
            if (field[i] != u'\r') {
                field[kept++] = field[i];
            }
        }
        field.truncate(kept);
        fields.append(field);
    }
    return position;
}

} // namespace vellora

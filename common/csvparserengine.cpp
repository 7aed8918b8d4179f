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
    // passed them, so a long record of many fields takes time in proportion to its length. Outside
    // quotes a delimiter or quote is looked for no further than the line's end: the text handed in
    // is the rest of the file, and a search to its end for a quote the file does not have made each
    // record cost as much as the whole file.
    const qsizetype size = text.size();
    qsizetype position = 0;
    struct NextOf
    {
        QChar character;
        bool searched = false;
        bool found = false;
        // Where the character is, or, when not found, how far the search looked.
        qsizetype at = 0;
    };
    NextOf nextDelimiter{m_delimiter};
    NextOf nextQuote{m_quoteCharacter};
    NextOf nextLineFeed{QChar(u'\n')};
    // The next place of the character at or after the position and before limit, or limit.
    const auto next = [&](NextOf& n, qsizetype limit) {
        const bool kept = n.searched && n.at >= position && (n.found || n.at >= limit);
        if (!kept) {
            const qsizetype hit = text.sliced(position, limit - position).indexOf(n.character);
            n.searched = true;
            n.found = hit >= 0;
            n.at = n.found ? position + hit : limit;
        }
        return n.found ? std::min(n.at, limit) : limit;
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
                const qsizetype closing = next(nextQuote, size);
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
        const qsizetype lineEnd = next(nextLineFeed, size);
        const qsizetype end = std::min(next(nextDelimiter, lineEnd), next(nextQuote, lineEnd));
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

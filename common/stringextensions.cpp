/*
 * Small stateless text helpers: filtering characters, splitting, choosing between texts and
 * merging them. Each returns a new value and leaves its input alone, and a search or choice that
 * finds nothing gives an empty text instead of an error. Size formatting is passed on to
 * FileSizeFormatProvider.
 */
#include "stringextensions.h"

#include "filesizeformatprovider.h"

using namespace Qt::StringLiterals;

namespace vellora::StringExtensions {

QString RemoveSpecialCharacters(QStringView text)
{
    QString result;
    result.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        // Other characters are dropped without a replacement, so "Größe-1" becomes "Gröe1".
        const bool keep = (u >= u'0' && u <= u'9') || (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z') ||
                          u == u'.' || u == u'_' || u == u' ' || u == u'\u00E4' || u == u'\u00F6' ||
                          u == u'\u00FC';
        if (keep) {
            result.append(c);
        }
    }
    return result;
}

QStringList ToLines(QStringView text)
{
    QStringList lines;
    qsizetype start = 0;
    const qsizetype size = text.size();
    for (qsizetype i = 0; i <= size; ++i) {
        // The pass at i == size closes the last line. In "a\r\nb" the "\r" ends "a"; at "\n" the
        // piece is empty and skipped, which is why a pair counts as one break.
        if (i == size || text[i] == u'\n' || text[i] == u'\r') {
            if (i > start) {
                lines.append(text.mid(start, i - start).toString());
            }
            start = i + 1;
        }
    }
    return lines;
}

QString ToFileSize(std::uint64_t bytes)
{
    return FileSizeFormatProvider::Format(u"fs", bytes);
}

QString From(QStringView text, QStringView marker)
{
    const qsizetype index = text.indexOf(marker);
    if (index < 0) {
        return u""_s;
    }
    return text.mid(index + marker.size()).toString();
}

QString LastSeparatedPart(QStringView text, QStringView separators)
{
    // Searches from the end: with "a/b//" and "/", the two empty pieces at the end are skipped and
    // "b" is returned.
    qsizetype end = text.size();
    while (end > 0) {
        qsizetype start = end;
        while (start > 0 && !separators.contains(text[start - 1])) {
            --start;
        }
        if (start < end) {
            return text.mid(start, end - start).toString();
        }
        end = start - 1; // skip the separator of an empty piece
    }
    return u""_s;
}

QString LongerString(const QString& first, const QString& second)
{
    // Only null counts as missing here; an empty text that is not null is compared by its length.
    if (first.isNull()) {
        return second;
    }
    if (second.isNull()) {
        return first;
    }
    return second.size() > first.size() ? second : first;
}

QString GetFirstNotEmptyString(std::initializer_list<QString> texts)
{
    for (const QString& text : texts) {
        if (!text.isEmpty()) {
            return text;
        }
    }
    return u""_s;
}

QString GetFirstNotEmptyString(const QStringList& texts)
{
    for (const QString& text : texts) {
        if (!text.isEmpty()) {
            return text;
        }
    }
    return u""_s;
}

QString CleanFileName(QStringView text)
{
    static constexpr QStringView forbidden = u"\"<>|:*?\\/";
    QString result;
    result.reserve(text.size());
    for (const QChar c : text) {
        if (c.unicode() >= 0x20 && !forbidden.contains(c)) {
            result.append(c);
        }
    }
    return result;
}

std::optional<QString> MergedText(const std::optional<QString>& first, const std::optional<QString>& second)
{
    // An empty first gives way only to a second that exists; if there is none, the next test
    // returns the empty first, so "empty" does not turn into "none".
    if (!first || (first->isEmpty() && second))
        return second;
    // Equal texts end here too, because a text contains itself; merging the same text again
    // therefore adds nothing.
    if (!second || second->isEmpty() || first->contains(*second))
        return first;
    if (second->contains(*first))
        return second;
    return *first + u'\n' + *second;
}

bool IsBlank(QStringView text)
{
    return text.trimmed().isEmpty();
}

} // namespace vellora::StringExtensions

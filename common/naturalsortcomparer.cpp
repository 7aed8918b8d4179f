#include "naturalsortcomparer.h"

#include <QLocale>

#include <limits>
#include <optional>

namespace vellora {

namespace {

bool IsAsciiDigit(QChar c)
{
    return c.unicode() >= u'0' && c.unicode() <= u'9';
}

// Only runs of ASCII digits can be parts that parse as numbers; those too large for 32 bits
// compare as text.
std::optional<int> AsInt32(const QString& part)
{
    if (part.isEmpty() || !IsAsciiDigit(part.front())) {
        return std::nullopt;
    }
    qint64 value = 0;
    for (const QChar c : part) {
        value = value * 10 + (c.unicode() - u'0');
        if (value > std::numeric_limits<qint32>::max()) {
            return std::nullopt;
        }
    }
    return static_cast<int>(value);
}

// The text without blanks, split into the pieces between digit runs and the digit runs themselves;
// a text beginning or ending with digits has an empty first or last piece.
QStringList Split(const QString& text)
{
    QString compact = text;
    compact.remove(u' ');
    QStringList parts;
    qsizetype start = 0;
    qsizetype i = 0;
    const qsizetype size = compact.size();
    while (i < size) {
        if (!IsAsciiDigit(compact[i])) {
            ++i;
            continue;
        }
        qsizetype end = i;
        while (end < size && IsAsciiDigit(compact[end])) {
            ++end;
        }
        parts.append(compact.sliced(start, i - start));
        parts.append(compact.sliced(i, end - i));
        start = end;
        i = end;
    }
    parts.append(compact.sliced(start));
    return parts;
}

} // namespace

NaturalSortComparer::NaturalSortComparer(Order order)
    : m_ascending(order == Order::Ascending)
    , m_collator(QLocale())
{
    m_collator.setCaseSensitivity(Qt::CaseSensitive);
}

const QStringList& NaturalSortComparer::PartsOf(const QString& text)
{
    auto it = m_cache.find(text);
    if (it == m_cache.end()) {
        it = m_cache.insert(text, Split(text));
    }
    return it.value();
}

int NaturalSortComparer::CompareParts(const QString& x, const QString& y) const
{
    const std::optional<int> a = AsInt32(x);
    const std::optional<int> b = AsInt32(y);
    if (a && b) {
        return *a < *b ? -1 : (*a > *b ? 1 : 0);
    }
    return m_collator.compare(x, y);
}

int NaturalSortComparer::Compare(const QString& x, const QString& y)
{
    if (x == y) {
        return 0;
    }
    // Copies: looking up the second text may grow the cache.
    const QStringList xParts = PartsOf(x);
    const QStringList yParts = PartsOf(y);
    const int sign = m_ascending ? 1 : -1;
    const qsizetype common = std::min(xParts.size(), yParts.size());
    for (qsizetype i = 0; i < common; ++i) {
        if (xParts[i] != yParts[i]) {
            return sign * CompareParts(xParts[i], yParts[i]);
        }
    }
    if (yParts.size() > xParts.size()) {
        return sign;
    }
    if (xParts.size() > yParts.size()) {
        return -sign;
    }
    return 0;
}

} // namespace vellora

#pragma once

#include <QCollator>
#include <QHash>
#include <QString>
#include <QStringList>

namespace vellora {

// Orders texts with numbers in them naturally: "a2" before "a10", "item 9" before "item10".
// Blanks are removed, the rest is split into runs of ASCII digits and the text between them; runs
// that fit a 32-bit integer compare as numbers, other parts culture-aware (current culture at
// construction), case-sensitive. A text whose parts are a prefix of another's sorts after it
// ("abc" after "abc1"). Keeps a cache of split texts, so one comparer serves one thread.
class NaturalSortComparer
{
public:
    enum class Order
    {
        Ascending,
        Descending
    };

    explicit NaturalSortComparer(Order order = Order::Ascending);

    // Negative, 0 or positive, as x sorts before, with or after y. No call operator on purpose: an
    // int-returning one would slip into std::sort as a boolean predicate.
    int Compare(const QString& x, const QString& y);

private:
    const QStringList& PartsOf(const QString& text);
    int CompareParts(const QString& x, const QString& y) const;

    bool m_ascending = true;
    QCollator m_collator;
    QHash<QString, QStringList> m_cache;
};

} // namespace vellora

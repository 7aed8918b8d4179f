#include "csvrow.h"

#include "error.h"

#include <QCollator>
#include <QLocale>

#include <algorithm>
#include <numeric>
#include <vector>

using namespace Qt::StringLiterals;

namespace vellora {

struct CsvColumns::Data
{
    QStringList names;
    QCollator collator;
    std::optional<QString> duplicate;

    bool Equal(QStringView a, QStringView b) const { return a == b || collator.compare(a, b) == 0; }
};

namespace {

// The first name equal to an earlier one under the collator. Names are compared through their sort
// keys, sorted once, so a header of many thousand columns is not compared pair by pair.
std::optional<QString> FirstDuplicate(const QStringList& names, const QCollator& collator)
{
    std::vector<QCollatorSortKey> keys;
    keys.reserve(std::size_t(names.size()));
    for (const QString& name : names) {
        keys.push_back(collator.sortKey(name));
    }
    std::vector<qsizetype> order(keys.size());
    std::iota(order.begin(), order.end(), qsizetype{0});
    // Stable: equal names keep their column order, so each name that follows an equal one is a
    // later column than it.
    std::stable_sort(order.begin(), order.end(),
                     [&](qsizetype a, qsizetype b) { return keys[a].compare(keys[b]) < 0; });
    std::optional<qsizetype> first;
    for (std::size_t k = 1; k < order.size(); ++k) {
        if (keys[order[k]].compare(keys[order[k - 1]]) == 0 && (!first || order[k] < *first)) {
            first = order[k];
        }
    }
    return first ? std::optional<QString>(names[*first]) : std::nullopt;
}

} // namespace

CsvColumns::CsvColumns()
    : CsvColumns(QStringList())
{}

CsvColumns::CsvColumns(QStringList names)
{
    auto data = std::make_shared<Data>();
    data->names = std::move(names);
    data->collator = QCollator(QLocale());
    data->collator.setCaseSensitivity(Qt::CaseInsensitive);
    // The collator sets itself up on first use; do it here, before other threads may read it.
    data->collator.compare(u"a"_s, u"A"_s);
    data->duplicate = FirstDuplicate(data->names, data->collator);
    d = std::move(data);
}

const QStringList& CsvColumns::Names() const
{
    return d->names;
}

const std::optional<QString>& CsvColumns::DuplicateName() const
{
    return d->duplicate;
}

qsizetype CsvColumns::IndexOf(QStringView name) const
{
    for (qsizetype i = 0; i < d->names.size(); ++i) {
        if (d->names[i] == name) {
            return i;
        }
    }
    for (qsizetype i = 0; i < d->names.size(); ++i) {
        if (d->Equal(d->names[i], name)) {
            return i;
        }
    }
    return -1;
}

CsvRow::CsvRow(CsvColumns columns, QStringList values)
    : m_columns(std::move(columns))
    , m_values(std::move(values))
{
    Q_ASSERT(m_values.size() == m_columns.Count());
}

std::optional<QString> CsvRow::Value(QStringView key) const
{
    const qsizetype index = m_columns.IndexOf(key);
    if (index < 0) {
        return std::nullopt;
    }
    return m_values[index];
}

QString CsvRow::operator[](QStringView key) const
{
    const qsizetype index = m_columns.IndexOf(key);
    if (index < 0) {
        throw ArgumentError(u"The row has no column \"%1\""_s.arg(key));
    }
    return m_values[index];
}

} // namespace vellora

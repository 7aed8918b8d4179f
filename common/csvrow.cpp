#include "csvrow.h"

#include "error.h"

#include <QCollator>
#include <QLocale>

using namespace Qt::StringLiterals;

namespace vellora {

struct CsvColumns::Data
{
    QStringList names;
    QCollator collator;
    std::optional<QString> duplicate;

    bool Equal(QStringView a, QStringView b) const { return a == b || collator.compare(a, b) == 0; }
};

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
    for (qsizetype i = 1; i < data->names.size() && !data->duplicate; ++i) {
        for (qsizetype j = 0; j < i; ++j) {
            if (data->Equal(data->names[i], data->names[j])) {
                data->duplicate = data->names[i];
                break;
            }
        }
    }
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

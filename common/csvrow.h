#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include <memory>
#include <optional>

class QCollator;

namespace vellora {

// The column names of one parsed file. Names compare culture-aware under the culture current when
// the columns were made, ignoring case, so "FirstName" is found as "firstname". Shared by every row
// of a parse; safe to read from several threads.
class CsvColumns
{
public:
    CsvColumns();
    explicit CsvColumns(QStringList names);

    const QStringList& Names() const;
    qsizetype Count() const { return Names().size(); }
    // The position of the column of that name, or -1.
    qsizetype IndexOf(QStringView name) const;
    // The first name that equals an earlier one under the comparison, if any.
    const std::optional<QString>& DuplicateName() const;

private:
    struct Data;
    std::shared_ptr<const Data> d;
};

// One data line of a file: the field of each column, in column order.
class CsvRow
{
public:
    // `values` holds one field per column.
    CsvRow(CsvColumns columns, QStringList values);

    qsizetype Count() const { return m_values.size(); }
    const QStringList& Keys() const { return m_columns.Names(); }
    const QStringList& Values() const { return m_values; }
    bool Contains(QStringView key) const { return m_columns.IndexOf(key) >= 0; }
    std::optional<QString> Value(QStringView key) const;
    // Throws ArgumentError when the row has no such column.
    QString operator[](QStringView key) const;

private:
    CsvColumns m_columns;
    QStringList m_values;
};

} // namespace vellora

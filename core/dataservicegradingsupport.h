#pragma once

#include "dataservice.h"
#include "storeerrors.h"
#include "tablemapping.h"

#include <QList>
#include <QString>
#include <QVariantList>

namespace vellora::grading_detail {

// The synchronous connection; the store must be open.
DbConnection& SyncConnection(const DataService& service);

// The row with that key, read from the database; RecordNotFoundError when there is none.
template <class T>
T ReadById(const DataService& service, int id)
{
    std::optional<T> row = TableMapping::Get<T>(SyncConnection(service), id);
    if (!row) {
        throw RecordNotFoundError(QStringLiteral("%1 %2 does not exist").arg(T::Descriptor().Name()).arg(id));
    }
    return std::move(*row);
}

// The rows of the record's table whose column equals the value, read from the database, so that
// rows written earlier in the same batch are seen.
template <class T>
QList<T> ReadWhere(const DataService& service, const QString& column, const QVariant& value)
{
    return TableMapping::Query<T>(SyncConnection(service),
                                  QStringLiteral("SELECT * FROM \"%1\" WHERE \"%2\" = ? ORDER BY id")
                                      .arg(TableMapping::TableOf(T::Descriptor()), column),
                                  {value});
}

// The "NewGradeName" text of the current language filled with a title.
QString NewGradeName(const QString& title);

} // namespace vellora::grading_detail

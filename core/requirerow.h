#pragma once

#include "dbconnection.h"
#include "storeerrors.h"
#include "tablemapping.h"

#include "contracts/platformerrors.h"

#include <QVariant>

namespace vellora {

// The row of the record's table with that key; RecordNotFoundError when there is none.
template <class T>
T RequireRow(DbConnection& connection, int id)
{
    std::optional<T> row = TableMapping::Get<T>(connection, QVariant(id));
    if (!row) {
        throw RecordNotFoundError(
            QStringLiteral("There is no %1 with the id %2.").arg(T::Descriptor().Name()).arg(id));
    }
    return std::move(*row);
}

} // namespace vellora

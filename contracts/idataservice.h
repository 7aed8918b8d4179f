#pragma once

#include "contracts/dataresult.h"

#include "models/event.h"

#include <QList>

#include <qcoro/qcorotask.h>

namespace vellora {

// What the command service needs of the store: apply one event record and hand back what the
// operation that applied it returned.
class IDataService
{
public:
    virtual ~IDataService() = default;

    // Applies the record in its own transaction. Fails with the error of the application; the
    // store is then as it was before.
    virtual QCoro::Task<DataResult> AddEvent(Event record) = 0;
    // Applies the records in order in one transaction: all of them or, when one fails, none. Hands
    // back what each application returned, in the order of the records.
    virtual QCoro::Task<QList<DataResult>> AddEvents(QList<Event> records) = 0;
};

} // namespace vellora

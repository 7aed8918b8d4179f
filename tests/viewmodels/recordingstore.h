#pragma once

#include "common/error.h"
#include "contracts/idataservice.h"
#include "core/dataservice.h"

#include <QString>
#include <QStringList>

namespace vellora::test {

// The store as the command service sees it: records the type of every change event and fails the
// next one when told to, as a locked database would.
class RecordingStore final : public IDataService
{
public:
    explicit RecordingStore(DataService& data)
        : m_data(data)
    {}

    QStringList types;
    bool failNext = false;

    QCoro::Task<DataResult> AddEvent(Event record) override
    {
        // The full type name's last part ("AttendanceUpdated" of "V1+AttendanceUpdated"), enough to tell the
        // changes apart.
        types << record.type.value_or(QString()).section(u'+', -1);
        if (failNext) {
            failNext = false;
            throw Error(QStringLiteral("database is locked"));
        }
        co_return co_await m_data.AddEvent(std::move(record));
    }
    QCoro::Task<QList<DataResult>> AddEvents(QList<Event> records) override
    {
        co_return co_await m_data.AddEvents(std::move(records));
    }

private:
    DataService& m_data;
};

} // namespace vellora::test

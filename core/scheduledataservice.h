/*
 * Provides the non-blocked appointments as aggregates, built from a DataService it refers to
 * without owning, which must therefore outlive it.
 */
#pragma once

#include "dataservice.h"

#include "contracts/ischeduledataservice.h"

namespace vellora {

class ScheduleDataService final : public IScheduleDataService
{
public:
    explicit ScheduleDataService(DataService& data);

    QList<std::shared_ptr<const AppointmentAggregate>> GetAllNotBlockedAppointments() override;

private:
    DataService& m_data;
};

} // namespace vellora

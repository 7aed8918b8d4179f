#pragma once

#include <QString>

#include <qcoro/qcorotask.h>

namespace vellora {

// Shows an address in the system's map application.
class IMapService
{
public:
    virtual ~IMapService() = default;

    // The address may hold line breaks; they become commas.
    virtual QCoro::Task<void> Search(QString address) = 0;
};

} // namespace vellora

#pragma once

#include <QString>

#include <qcoro/qcorotask.h>

namespace vellora {

// Offers a phone call.
class ICallService
{
public:
    virtual ~ICallService() = default;

    virtual QCoro::Task<void> Call(QString phoneNumber, QString displayName) = 0;
};

} // namespace vellora

#pragma once

#include "contracts/istoragefilewrapper.h"

#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <vector>

namespace vellora {

// Opens a new mail in the system's mail program.
class IEmailService
{
public:
    virtual ~IEmailService() = default;

    virtual QCoro::Task<void> Send(QString address, QString subject) = 0;
    virtual QCoro::Task<void> Send(QString address) = 0;
    // A new mail with attached files; not available on the desktop.
    virtual QCoro::Task<void> Send(QString subject, QString body,
                                   std::vector<IStorageFileWrapper*> attachments) = 0;
    // One mail to all, each distinct address once, in blind copy.
    virtual QCoro::Task<void> Send(QStringList addresses) = 0;
};

} // namespace vellora

/*
 * On Linux, puts the zone file's path into TZ and then has tzset() read it; elsewhere it does
 * nothing.
 */
#include "localtimezone.h"

#include <QByteArray>
#include <QtGlobal>

#include <ctime>

namespace vellora {

void ReadLocalTimeZoneOnce()
{
#if defined(Q_OS_LINUX)
    if (qEnvironmentVariableIsSet("TZ")) {
        return;
    }
    qputenv("TZ", QByteArrayLiteral(":/etc/localtime"));
    tzset();
#endif
}

} // namespace vellora

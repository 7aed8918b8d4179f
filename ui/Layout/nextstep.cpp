/*
 * Emits due through the event loop once QML completes the object.
 */
#include "nextstep.h"

namespace vellora {

void NextStep::componentComplete()
{
    QMetaObject::invokeMethod(this, &NextStep::due, Qt::QueuedConnection);
}

} // namespace vellora

#pragma once

#include "common/error.h"

#include <QString>

namespace vellora {

// Work that was called off before it ended (by the user, or its owner went): a cancelled task,
// not a failed one.
class OperationCanceledError : public Error
{
public:
    using Error::Error;
    OperationCanceledError()
        : Error(QStringLiteral("The operation was canceled."))
    {}
};

} // namespace vellora

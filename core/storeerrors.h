#pragma once

#include "common/error.h"

namespace vellora {

// A row that an operation of the store reads by its key and must not miss is not there; the
// operation's batch is rolled back.
class RecordNotFoundError : public Error
{
public:
    using Error::Error;
};

} // namespace vellora

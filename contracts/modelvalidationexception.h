#pragma once

#include "common/error.h"

namespace vellora {

// A record that fails its check while the tables are written into a sync folder; the message is
// the check's own text.
class ModelValidationException : public Error
{
public:
    using Error::Error;
};

} // namespace vellora

#pragma once

#include "model.h"

namespace vellora {

// A key and value row describing the database ("schema", "id", "is_e").
class Metadata : public Model
{
    VELLORA_RECORD(Metadata)
public:
    std::optional<QString> title;
    std::optional<QString> content;
};

} // namespace vellora

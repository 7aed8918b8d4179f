#pragma once

namespace vellora {

// What to do when a file of the wanted name exists already. The numbers are stored by callers.
enum class CreationCollisionOption
{
    GenerateUniqueName = 0,
    ReplaceExisting = 1,
    FailIfExists = 2,
    OpenIfExists = 3,
};

} // namespace vellora

#pragma once

namespace vellora {

// Stored as its number.
enum class Gender
{
    Undefined = 0,
    Female = 1,
    Male = 2
};

// How student lists place genders (a user setting).
enum class GenderSortingStrategy
{
    Ignore = 0,
    FemaleFirst = 1,
    MaleFirst = 2
};

} // namespace vellora

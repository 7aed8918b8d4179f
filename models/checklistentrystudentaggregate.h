#pragma once

#include "checklist.h"
#include "student.h"

#include <optional>

namespace vellora {

// A checklist entry with its student; none for an entry that belongs to no student (a to-do item).
class ChecklistEntryStudentAggregate
{
public:
    ChecklistEntry Entry;
    std::optional<vellora::Student> Student;
};

} // namespace vellora

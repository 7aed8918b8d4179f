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

// A database or sync file of a data model newer than this program knows: reading it would drop
// what the newer version stored, so it is refused before anything changes.
class NewerDataModelError : public Error
{
public:
    explicit NewerDataModelError(int version);
    int Version() const { return m_version; }

private:
    int m_version;
};

} // namespace vellora

#pragma once

#include "recorddescriptor.h"

#include <QString>

#include <cstdint>

namespace vellora {

// The outcome of a record's check before it is exported or imported. valid: the record passes.
// Not valid but tolerated: defective, yet written to sync files (and skipped on import). Both
// false: the record stops the export or import; message says why.
struct ModelValidity
{
    bool valid = true;
    bool tolerated = false;
    QString message;
};

// Base of every table record: an integer key assigned by the database (0 until then).
class Model
{
public:
    std::int32_t id = 0;

    Model() = default;
    Model(const Model&) = default;
    Model& operator=(const Model&) = default;
    virtual ~Model() = default;

    virtual const RecordType& Type() const = 0;

    // Walks the fields from the record's own to the base's and stops at the first required one
    // that holds no value; then refuses a negative id.
    virtual ModelValidity IsValid() const;

    bool operator==(const Model&) const = default;
};

namespace ModelExtensions {
// The import rank of the record's exact type; 0 for no record.
int GetUpdateOrder(const Model* record);
} // namespace ModelExtensions

} // namespace vellora

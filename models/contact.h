#pragma once

#include "model.h"

namespace vellora {

// An e-mail address or phone number of a student.
class Contact : public Model
{
    VELLORA_RECORD(Contact)
public:
    std::int32_t studentFK = 0;
    // For whom the address or number is (a parent, for example).
    std::optional<QString> contactName;
    std::optional<QString> contactContent;
    // "mail" or "phone".
    std::optional<QString> contactType;

    // A contact without a name (written by old versions) is tolerated: a sync import skips it
    // and says so, rather than failing on the table's NOT NULL column.
    ModelValidity IsValid() const override;
};

} // namespace vellora

/*
 * Describes a student's contact entries to the record layer and lets nameless ones pass as
 * tolerated.
 */
#include "contact.h"

namespace vellora {

const RecordDescriptor<Contact>& Contact::Descriptor()
{
    static const RecordDescriptor<Contact> descriptor(
        QStringLiteral("Contact"), QStringLiteral("Contact"), 2,
        FieldListBuilder<Contact>()
            .Int("studentFK", &Contact::studentFK, NotNull)
            .String("contactName", &Contact::contactName)
            .String("contactContent", &Contact::contactContent)
            .String("contactType", &Contact::contactType, NotNull)
            .Id()
            .Build());
    return descriptor;
}

ModelValidity Contact::IsValid() const
{
    // Only a null name is handled here, ahead of the general check; an empty name goes on to
    // Model::IsValid().
    if (!contactName)
        return {false, true, QString()};
    return Model::IsValid();
}

} // namespace vellora

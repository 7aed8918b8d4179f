/*
 * Describes the key and value rows as a record type with title, content and id, built once on
 * first use.
 */
#include "metadata.h"

namespace vellora {

const RecordDescriptor<Metadata>& Metadata::Descriptor()
{
    // A row without a title fails IsValid, while an empty title passes; content may be null.
    static const RecordDescriptor<Metadata> descriptor(QStringLiteral("Metadata"), QStringLiteral("Metadata"),
                                                       0,
                                                       FieldListBuilder<Metadata>()
                                                           .String("title", &Metadata::title, NotNull)
                                                           .String("content", &Metadata::content)
                                                           .Id()
                                                           .Build());
    return descriptor;
}

} // namespace vellora

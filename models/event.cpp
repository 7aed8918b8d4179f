/*
 * Describes the event record's fields for storage and JSON and gives its text form.
 */
#include "event.h"

namespace vellora {

const RecordDescriptor<Event>& Event::Descriptor()
{
    // Built on the first call and shared by all later ones. The member source is left out on
    // purpose: it is no field of the record, so whatever works from the descriptor doesn't see it.
    static const RecordDescriptor<Event> descriptor(QStringLiteral("Event"), QStringLiteral("Event"), 0,
                                                    FieldListBuilder<Event>()
                                                        .String("guid", &Event::guid, NotNull)
                                                        .String("type", &Event::type, NotNull)
                                                        .String("content", &Event::content, NotNull)
                                                        .Date("createdAt", &Event::createdAt, NotNull)
                                                        .String("hash", &Event::hash, NotNull)
                                                        .String("parentHash", &Event::parentHash, NotNull)
                                                        .Id()
                                                        .Build());
    return descriptor;
}

QString Event::ToString() const
{
    // An unset type or content becomes empty text, but the spaces around it stay.
    return QStringLiteral("Event: ") + Descriptor().FullName() + u' ' + type.value_or(QString()) + u' ' +
           content.value_or(QString());
}

} // namespace vellora

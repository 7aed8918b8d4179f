#include "seat.h"

namespace vellora {

const RecordDescriptor<Seat>& Seat::Descriptor()
{
    static const RecordDescriptor<Seat> descriptor(
        QStringLiteral("Seat"), std::nullopt, 0,
        FieldListBuilder<Seat>()
            .Int("courseMembershipFK", &Seat::courseMembershipFK, NotNull)
            .Int("column", &Seat::column)
            .Int("row", &Seat::row)
            .Id()
            .Build());
    return descriptor;
}

} // namespace vellora

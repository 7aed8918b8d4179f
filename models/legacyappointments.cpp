/*
 * Describes the appointment and appointment-rule rows of older data models field by field, so that
 * generic code can read, check and write them through their descriptors. A later version puts its
 * own field first and then takes over the whole list of the version before it, so id stays last.
 * The versions share the table names Appointment and AppointmentRule; only the type name tells
 * them apart.
 */
#include "legacyappointments.h"

#include "appointment.h"

namespace vellora {

// Of the four NotNull fields only repetitiontypeFK can hold no value, so it is the only one
// Model::IsValid can report as missing. The two dates and repetitions are plain members that
// always hold something.
const RecordDescriptor<AppointmentRuleUntilDataModel10>& AppointmentRuleUntilDataModel10::Descriptor()
{
    using R = AppointmentRuleUntilDataModel10;
    // There must be one object per type: RecordDescriptor compares the address of the record's
    // Type() with its own and throws ArgumentError when they differ. The static also keeps
    // references and pointers to it valid.
    static const RecordDescriptor<R> descriptor(QStringLiteral("AppointmentRuleUntilDataModel10"),
                                                QStringLiteral("AppointmentRule"), 0,
                                                FieldListBuilder<R>()
                                                    .Int("courseFK", &R::courseFK)
                                                    .String("title", &R::title)
                                                    .String("room", &R::room)
                                                    .String("description", &R::description)
                                                    .Date("startsAt", &R::startsAt, NotNull)
                                                    .Date("endsAt", &R::endsAt, NotNull)
                                                    .String("repetitiontypeFK", &R::repetitiontypeFK, NotNull)
                                                    .Int("repetitions", &R::repetitions, NotNull)
                                                    .Bool("cancelsLessons", &R::cancelsLessons)
                                                    .Int("holidayFK", &R::holidayFK)
                                                    .Id()
                                                    .Build());
    return descriptor;
}

// A record of this class is refused by the data model 10 descriptor although it derives from that
// class, because the type check is exact.
const RecordDescriptor<AppointmentRuleUntilDataModel15>& AppointmentRuleUntilDataModel15::Descriptor()
{
    using R = AppointmentRuleUntilDataModel15;
    // Inherit copies the base's eleven fields behind isDouble, so courseFK moves from index 0 to 1
    // and id from 10 to 11. Look indexes up per descriptor and never carry them over.
    static const RecordDescriptor<R> descriptor(QStringLiteral("AppointmentRuleUntilDataModel15"),
                                                QStringLiteral("AppointmentRule"), 0,
                                                FieldListBuilder<R>()
                                                    .Bool("isDouble", &R::isDouble)
                                                    .Inherit(AppointmentRuleUntilDataModel10::Descriptor())
                                                    .Build());
    return descriptor;
}

// A cancellation or room without a value passes the check. No NotNull field here is nullable, so
// IsValid can only fail on a negative id.
const RecordDescriptor<AppointmentUntilDataModel10>& AppointmentUntilDataModel10::Descriptor()
{
    using A = AppointmentUntilDataModel10;
    static const RecordDescriptor<A> descriptor(QStringLiteral("AppointmentUntilDataModel10"),
                                                QStringLiteral("Appointment"), 0,
                                                FieldListBuilder<A>()
                                                    .Int("appointmentruleFK", &A::appointmentruleFK, NotNull)
                                                    .Int("generation", &A::generation, NotNull)
                                                    .String("cancellation", &A::cancellation)
                                                    .String("room", &A::room)
                                                    .Date("startsAt", &A::startsAt, NotNull)
                                                    .Date("endsAt", &A::endsAt, NotNull)
                                                    .String("descriptionShort", &A::descriptionShort)
                                                    .String("descriptionLong", &A::descriptionLong)
                                                    .String("preparations", &A::preparations)
                                                    .Id()
                                                    .Build());
    return descriptor;
}

const RecordDescriptor<AppointmentUntilDataModel11>& AppointmentUntilDataModel11::Descriptor()
{
    using A = AppointmentUntilDataModel11;
    // Here isDouble may be null and has the literal true/false/null form, unlike the plain Bool of
    // the rule. Calling the base's Descriptor() inside the initializer makes sure its list exists
    // before it is copied.
    static const RecordDescriptor<A> descriptor(QStringLiteral("AppointmentUntilDataModel11"),
                                                QStringLiteral("Appointment"), 0,
                                                FieldListBuilder<A>()
                                                    .LiteralBool("isDouble", &A::isDouble)
                                                    .Inherit(AppointmentUntilDataModel10::Descriptor())
                                                    .Build());
    return descriptor;
}

// The chain gives oneNotePage, isDouble, then the ten fields of data model 10. A field added to an
// older version therefore shows up here too.
const RecordDescriptor<AppointmentUntilDataModel15>& AppointmentUntilDataModel15::Descriptor()
{
    using A = AppointmentUntilDataModel15;
    static const RecordDescriptor<A> descriptor(QStringLiteral("AppointmentUntilDataModel15"),
                                                QStringLiteral("Appointment"), 0,
                                                FieldListBuilder<A>()
                                                    .String("oneNotePage", &A::oneNotePage)
                                                    .Inherit(AppointmentUntilDataModel11::Descriptor())
                                                    .Build());
    return descriptor;
}

// Also takes an AppointmentRuleUntilDataModel15, which inherits both dates.
bool AppointmentRuleExtensions::LegacyIsAllDay(const AppointmentRuleUntilDataModel10& rule)
{
    return AppointmentExtensions::LegacyIsAllDay(rule.startsAt, rule.endsAt);
}

} // namespace vellora

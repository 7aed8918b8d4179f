/*
 * Describes appointment rules, appointments and lesson-blocking rows to the record layer and holds
 * the few model methods that are too long for the headers. Each Descriptor() pairs field names
 * with member pointers and adds values computed by the record's own inline methods, so a reader of
 * the descriptor sees stored and derived values side by side. The remaining functions are
 * independent: they read only their arguments or their own object and change nothing.
 */
#include "appointment.h"

#include "appointmentrule.h"

#include "common/error.h"

namespace vellora {

namespace {

// Gives the computed bool columns below one common way to turn a method's result into the
// FieldValue their lambdas return.
FieldValue Flag(bool value)
{
    return FieldValue(value);
}

} // namespace

const RecordDescriptor<AppointmentRule>& AppointmentRule::Descriptor()
{
    using R = AppointmentRule;
    // Built on the first call and kept for the life of the program, so the returned reference
    // stays valid. The two computed values have no member behind them: they follow courseFK,
    // frequency and the two days. A weekly rule (frequency 4) running from March to June therefore
    // reports IsMultipleDays as false.
    static const RecordDescriptor<R> descriptor(
        QStringLiteral("AppointmentRule"), QStringLiteral("AppointmentRule"), 5,
        FieldListBuilder<R>()
            .Int("courseFK", &R::courseFK)
            .String("title", &R::title)
            .String("room", &R::room)
            .String("description", &R::description)
            .Date("firstDay", &R::firstDay, NotNull)
            .Date("lastDay", &R::lastDay, NotNull)
            .Time("startTime", &R::startTime, NotNull)
            .Time("endTime", &R::endTime, NotNull)
            .Int("frequency", &R::frequency, NotNull)
            .Bool("cancelsLessons", &R::cancelsLessons)
            .Int("holidayFK", &R::holidayFK)
            .Bool("isDouble", &R::isDouble)
            .Bool("isAllDay", &R::isAllDay, NotNull)
            .String("color", &R::color)
            .ComputedValue("IsLessonRule", FieldKind::Bool, [](const R& r) { return Flag(r.IsLessonRule()); })
            .ComputedValue("IsMultipleDays", FieldKind::Bool,
                           [](const R& r) { return Flag(r.IsMultipleDays()); })
            .Id()
            .Build());
    return descriptor;
}

const RecordDescriptor<Appointment>& Appointment::Descriptor()
{
    using A = Appointment;
    // Unlike the rule's value of the same name, IsMultipleDays here compares just the two days,
    // because an appointment has no frequency. The two DateTime values add the time of day to the
    // day, so 3 May with an endTime of 09:30 gives 3 May 09:30.
    static const RecordDescriptor<A> descriptor(
        QStringLiteral("Appointment"), QStringLiteral("Appointment"), 6,
        FieldListBuilder<A>()
            .Int("appointmentruleFK", &A::appointmentruleFK, NotNull)
            .String("cancellation", &A::cancellation)
            .String("room", &A::room)
            .Date("firstDay", &A::firstDay, NotNull)
            .Date("lastDay", &A::lastDay, NotNull)
            .Time("startTime", &A::startTime, NotNull)
            .Time("endTime", &A::endTime, NotNull)
            .String("descriptionShort", &A::descriptionShort)
            .String("descriptionLong", &A::descriptionLong)
            .String("preparations", &A::preparations)
            .LiteralBool("isDouble", &A::isDouble)
            .String("oneNotePage", &A::oneNotePage)
            .Bool("isCancelled", &A::isCancelled, NotNull)
            .Bool("isAllDay", &A::isAllDay, NotNull)
            .Bool("isDisconnected", &A::isDisconnected, NotNull)
            .Int("courseFK", &A::courseFK)
            .Int("holidayFK", &A::holidayFK)
            .Bool("cancelsLessons", &A::cancelsLessons)
            .String("color", &A::color)
            .ComputedValue("IsMultipleDays", FieldKind::Bool,
                           [](const A& a) { return Flag(a.IsMultipleDays()); })
            .ComputedValue("IsLesson", FieldKind::Bool, [](const A& a) { return Flag(a.IsLesson()); })
            .ComputedValue("FirstDayWithTime", FieldKind::DateTime,
                           [](const A& a) { return FieldValue(a.FirstDayWithTime()); })
            .ComputedValue("LastDayWithTime", FieldKind::DateTime,
                           [](const A& a) { return FieldValue(a.LastDayWithTime()); })
            .ComputedValue("HasLessonPlan", FieldKind::Bool,
                           [](const A& a) { return Flag(a.HasLessonPlan()); })
            .Id()
            .Build());
    return descriptor;
}

const RecordDescriptor<BlockerEvents>& BlockerEvents::Descriptor()
{
    using B = BlockerEvents;
    // There is no Id() step, since this type does not derive from Model; a row points to its
    // appointment and rule through the two id fields.
    static const RecordDescriptor<B> descriptor(
        QStringLiteral("BlockerEvents"), QStringLiteral("BlockerEvents"), 0,
        FieldListBuilder<B>()
            .Int("appointmentId", &B::appointmentId)
            .Int("appointmentRuleId", &B::appointmentRuleId)
            .Date("firstDay", &B::firstDay)
            .Date("lastDay", &B::lastDay)
            .Time("startTime", &B::startTime)
            .Time("endTime", &B::endTime)
            .String("title", &B::title)
            .ComputedValue("FirstDayWithTime", FieldKind::DateTime,
                           [](const B& b) { return FieldValue(b.FirstDayWithTime()); })
            .ComputedValue("LastDayWithTime", FieldKind::DateTime,
                           [](const B& b) { return FieldValue(b.LastDayWithTime()); })
            .Build());
    return descriptor;
}

// Needs a course first: plan texts on an appointment without one do not count.
bool Appointment::HasLessonPlan() const
{
    if (!courseFK)
        return false;
    // Walks over pointers so that the four optional texts are not copied. One filled text is
    // enough; null and empty ones are skipped, while a text of a single space counts as filled.
    for (const auto* text : {&descriptionShort, &descriptionLong, &preparations, &oneNotePage}) {
        if (*text && !(*text)->isEmpty())
            return true;
    }
    return false;
}

bool AppointmentExtensions::LegacyIsAllDay(const DateTime& start, const DateTime& end)
{
    // The remainder of the ticks by a full day is the time of day, so zero means midnight. 1 March
    // 00:00 to 2 March 00:00 passes; the same midnight twice fails on the strict comparison, and
    // an end at 23:59 fails on the remainder.
    return start.Ticks() % TimeSpan::TicksPerDay == 0 && end.Ticks() % TimeSpan::TicksPerDay == 0 &&
           start < end;
}

QString MoveLessonsResult::ErrorMessage() const
{
    // This check must stay ahead of the rethrow, because std::rethrow_exception with a null
    // pointer is undefined behaviour.
    if (!m_error)
        return QString();
    // Rethrowing is the way to get at the type behind an exception_ptr. The handler for
    // vellora::Error stands before the general one so that its own Message() wins. Something
    // thrown that matches neither gives an empty text, so an empty message does not prove success;
    // Outcome() and Error() tell that.
    try {
        std::rethrow_exception(m_error);
    } catch (const vellora::Error& error) {
        return error.Message();
    } catch (const std::exception& error) {
        return QString::fromUtf8(error.what());
    } catch (...) {
        return QString();
    }
}

bool AppointmentRuleRepetitionExtensions::IsWeeklyRepeating(AppointmentRuleRepetitionEnum repetition)
{
    const int value = static_cast<int>(repetition);
    // Relies on the weekly values being numbered without gaps: 4 (EveryWeek) and 7
    // (EveryFourWeeks) pass, 3 (EveryWorkDay) and 8 (EveryMonth) do not. Renumbering the enum
    // means changing these bounds too.
    return value >= 4 && value <= 7;
}

AppointmentRuleRepetitionEnum
AppointmentRuleRepetitionExtensions::GetAppointmentRuleRepetition(const std::optional<QString>& name)
{
    if (!name)
        return AppointmentRuleRepetitionEnum::Unknown;
    struct Entry
    {
        QStringView name;
        AppointmentRuleRepetitionEnum repetition;
    };
    // EveryThreeWeeks and EveryFourWeeks have no old name here, so this lookup cannot return them.
    static constexpr Entry entries[] = {
        {u"REPEAT_NONE", AppointmentRuleRepetitionEnum::Once},
        {u"REPEAT_DAILY", AppointmentRuleRepetitionEnum::EveryDay},
        {u"REPEAT_WORKDAILY", AppointmentRuleRepetitionEnum::EveryWorkDay},
        {u"REPEAT_WEEKLY", AppointmentRuleRepetitionEnum::EveryWeek},
        {u"REPEAT_BIWEEKLY", AppointmentRuleRepetitionEnum::EveryTwoWeeks},
        {u"REPEAT_MONTHLY", AppointmentRuleRepetitionEnum::EveryMonth},
        {u"REPEAT_YEARLY", AppointmentRuleRepetitionEnum::EveryYear},
    };
    for (const Entry& entry : entries) {
        // The comparison is exact and case-sensitive: "REPEAT_BIWEEKLY" gives EveryTwoWeeks,
        // "repeat_biweekly" falls through to Unknown.
        if (entry.name == *name)
            return entry.repetition;
    }
    return AppointmentRuleRepetitionEnum::Unknown;
}

} // namespace vellora

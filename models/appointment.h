#pragma once

#include "model.h"

namespace vellora {

// One occurrence of an appointment rule, with its own changes and, for a lesson, the lesson plan.
class Appointment : public Model
{
    VELLORA_RECORD(Appointment)
public:
    std::int32_t appointmentruleFK = 0;
    std::optional<QString> cancellation;
    std::optional<QString> room;
    DateTime firstDay;
    DateTime lastDay;
    TimeSpan startTime;
    TimeSpan endTime;
    std::optional<QString> descriptionShort;
    std::optional<QString> descriptionLong;
    std::optional<QString> preparations;
    // None: the rule's isDouble applies.
    std::optional<bool> isDouble;
    std::optional<QString> oneNotePage;
    bool isCancelled = false;
    bool isAllDay = false;
    bool isDisconnected = false;
    std::optional<std::int32_t> courseFK;
    std::optional<std::int32_t> holidayFK;
    // None: the rule's cancelsLessons applies.
    std::optional<bool> cancelsLessons;
    std::optional<QString> color;

    bool IsMultipleDays() const { return firstDay < lastDay; }
    bool IsLesson() const { return courseFK.has_value(); }
    DateTime FirstDayWithTime() const { return firstDay + startTime; }
    DateTime LastDayWithTime() const { return lastDay + endTime; }
    bool HasLessonPlan() const;
    // From the midnight of firstDay (inclusive) to LastDayWithTime (exclusive).
    bool HitsDate(const DateTime& date) const { return !(firstDay > date) && date < LastDayWithTime(); }
};

namespace AppointmentExtensions {
// Both points at midnight and the start strictly before the end.
bool LegacyIsAllDay(const DateTime& start, const DateTime& end);
} // namespace AppointmentExtensions

// A row of the database view of the appointments that block lessons.
class BlockerEvents
{
    VELLORA_PLAIN_RECORD(BlockerEvents)
public:
    std::int32_t appointmentId = 0;
    std::int32_t appointmentRuleId = 0;
    DateTime firstDay;
    DateTime lastDay;
    TimeSpan startTime;
    TimeSpan endTime;
    std::optional<QString> title;

    DateTime FirstDayWithTime() const { return firstDay + startTime; }
    DateTime LastDayWithTime() const { return lastDay + endTime; }
};

// The result of moving lesson plans one lesson later or earlier.
class MoveLessonsResult
{
public:
    // 1 moved, 2 no free lesson found to take the plans, 0 failed (see Error).
    MoveLessonsResult(int outcome, std::exception_ptr error)
        : m_outcome(outcome)
        , m_error(std::move(error))
    {}
    int Outcome() const { return m_outcome; }
    const std::exception_ptr& Error() const { return m_error; }
    // The message of Error, or the empty text.
    QString ErrorMessage() const;

private:
    int m_outcome;
    std::exception_ptr m_error;
};

} // namespace vellora

/*
 * Builds the messages that carry more than plain fields and keeps the time of the last seating
 * plan update for the whole process. The time sits behind a mutex, so messages may be made and the
 * time read on different threads.
 */
#include "viewmodels/shell/shellmessages.h"

#include <mutex>

namespace vellora {

namespace {

std::mutex& SeatingPlanMutex()
{
    // Created on first use, which C++ makes safe across threads.
    static std::mutex mutex;
    return mutex;
}

std::optional<DateTime>& LastSeatingPlanUpdate()
{
    static std::optional<DateTime> value;
    return value;
}

} // namespace

SeatingPlanUpdatedMessage::SeatingPlanUpdatedMessage()
{
    const std::scoped_lock lock(SeatingPlanMutex());
    // Only this default constructor records the time; copying a message leaves it unchanged.
    LastSeatingPlanUpdate() = DateTime::Now();
}

std::optional<DateTime> SeatingPlanUpdatedMessage::SeatingPlanUpdate()
{
    const std::scoped_lock lock(SeatingPlanMutex());
    return LastSeatingPlanUpdate();
}

StudentGradeChangedMessage::StudentGradeChangedMessage(GradingCriteria criteria,
                                                       std::vector<Student> students,
                                                       std::optional<vellora::Appointment> appointment,
                                                       int kind)
    : Criteria(std::move(criteria))
    , Students(std::move(students))
    , Appointment(std::move(appointment))
    , Kind(kind)
{}

// Wraps the one student in a list, so receivers have only Students to read in either case.
StudentGradeChangedMessage::StudentGradeChangedMessage(GradingCriteria criteria, Student student,
                                                       std::optional<vellora::Appointment> appointment,
                                                       int kind)
    : StudentGradeChangedMessage(std::move(criteria), std::vector<Student>{std::move(student)},
                                 std::move(appointment), kind)
{}

} // namespace vellora

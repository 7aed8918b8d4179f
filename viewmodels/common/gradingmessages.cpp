/*
 * Builds the message that grades of a lesson changed, for several students or for one; either way
 * the receiver reads a list.
 */
#include "viewmodels/common/gradingmessages.h"

#include <utility>

namespace vellora {

// The member Appointment hides the type of that name here, hence the qualified parameter type.
StudentGradeChangedMessage::StudentGradeChangedMessage(GradingCriteria criteria,
                                                       std::vector<Student> students,
                                                       std::optional<vellora::Appointment> appointment,
                                                       int kind)
    : Criteria(std::move(criteria))
    , Students(std::move(students))
    , Appointment(std::move(appointment))
    , Kind(kind)
{}

// Delegates with a list of one, so Students has size 1.
StudentGradeChangedMessage::StudentGradeChangedMessage(GradingCriteria criteria, Student student,
                                                       std::optional<vellora::Appointment> appointment,
                                                       int kind)
    : StudentGradeChangedMessage(std::move(criteria), std::vector<Student>{std::move(student)},
                                 std::move(appointment), kind)
{}

} // namespace vellora

/*
 * Keeps the list of record types and maps between them and sync file names. A file name loses its
 * ending, the rest is looked up among the type names, and the descriptor found gives access to the
 * fields. SyncFileName goes the opposite way.
 */
#include "modelserializercontext.h"

#include "appointment.h"
#include "appointmentrule.h"
#include "attendance.h"
#include "checklist.h"
#include "contact.h"
#include "course.h"
#include "event.h"
#include "grading.h"
#include "holiday.h"
#include "legacyappointments.h"
#include "metadata.h"
#include "remarkstatus.h"
#include "seat.h"
#include "student.h"

namespace vellora::ModelSerializerContext {

// The pointers refer to the static descriptors and stay valid while the program runs. Some
// entries, such as RepetitionType, are no Model, so ask IsModel() before CreateModel, which throws
// for them.
const std::vector<const RecordType*>& RecordTypes()
{
    // A new record type must be added here, or neither lookup finds it. The position is not the
    // import rank; that is UpdateOrder().
    static const std::vector<const RecordType*> types{
        &Appointment::Descriptor(),
        &AppointmentRule::Descriptor(),
        &AppointmentRuleUntilDataModel10::Descriptor(),
        &AppointmentRuleUntilDataModel15::Descriptor(),
        &AppointmentUntilDataModel10::Descriptor(),
        &AppointmentUntilDataModel11::Descriptor(),
        &AppointmentUntilDataModel15::Descriptor(),
        &Attendance::Descriptor(),
        &AttendanceRemark::Descriptor(),
        &AttendanceStatus::Descriptor(),
        &BlockerEvents::Descriptor(),
        &Checklist::Descriptor(),
        &ChecklistEntry::Descriptor(),
        &Contact::Descriptor(),
        &Course::Descriptor(),
        &CourseAncestry::Descriptor(),
        &CourseMembership::Descriptor(),
        &CourseUntilDataModel10::Descriptor(),
        &Event::Descriptor(),
        &ExamsDueInAppointment::Descriptor(),
        &GradingCriteria::Descriptor(),
        &GradingCriteriaUntilDataModel16::Descriptor(),
        &GradingKey::Descriptor(),
        &GradingRecord::Descriptor(),
        &GradingRecordUntilDataModel16::Descriptor(),
        &GradingRecordUntilDataModel17::Descriptor(),
        &GradingSystem::Descriptor(),
        &Holiday::Descriptor(),
        &Metadata::Descriptor(),
        &RemarkStatus::Descriptor(),
        &RepetitionType::Descriptor(),
        &Seat::Descriptor(),
        &Student::Descriptor(),
        &StudentUntilDataModel12::Descriptor(),
        &StudentUntilDataModel6::Descriptor(),
    };
    return types;
}

const RecordType* FindType(QStringView name)
{
    for (const RecordType* type : RecordTypes()) {
        // Compares the type name, not the table name, which several versions share. Case matters:
        // "course" does not find "Course".
        if (type->Name() == name)
            return type;
    }
    return nullptr;
}

const RecordType* FindTypeForSyncFile(QStringView fileName)
{
    const QStringView suffix = u".json";
    if (!fileName.endsWith(suffix))
        return nullptr;
    // The check above guarantees the ending is there to cut: "Course.json" has 11 characters, less
    // 5 leaves "Course".
    return FindType(fileName.chopped(suffix.size()));
}

QString SyncFileName(const RecordType& type)
{
    return type.Name() + QStringLiteral(".json");
}

} // namespace vellora::ModelSerializerContext

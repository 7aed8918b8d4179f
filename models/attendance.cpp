/*
 * Describes attendance records to the record layer, decides which incomplete ones are tolerated,
 * and copies, compares and merges them. A status is held in the record as a text and turned into
 * its enum value by GetAttendanceStatus wherever the logic has to judge it. The Statuses table is
 * the single source for that conversion and for the title, acronym and icons of each status. Since
 * a null or unknown text reads as Present, the merge and note checks treat such a record as a
 * plain presence.
 */
#include "attendance.h"

#include "common/stringextensions.h"

#include "localization/resources.h"

namespace vellora {

const RecordDescriptor<Attendance>& Attendance::Descriptor()
{
    using A = Attendance;
    // attendancestatusFK is marked NotNull although its member is an optional, so a record in
    // memory can lack a value the column requires; IsValid() deals with that case. IsNew is listed
    // as NotMapped because it has no column.
    static const RecordDescriptor<A> descriptor(
        QStringLiteral("Attendance"), QStringLiteral("Attendance"), 7,
        FieldListBuilder<A>()
            .Int("appointmentFK", &A::appointmentFK, NotNull)
            .Int("coursemembershipFK", &A::coursemembershipFK, NotNull)
            .String("attendancestatusFK", &A::attendancestatusFK, NotNull)
            .String("remark", &A::remark)
            .Bool("materialsMissing", &A::materialsMissing, NotNull)
            .Bool("homeworkMissing", &A::homeworkMissing, NotNull)
            .Int("minutesLate", &A::minutesLate, NotNull)
            .Bool("IsNew", &A::IsNew, NotMapped)
            .Id()
            .Build());
    return descriptor;
}

const RecordDescriptor<AttendanceStatus>& AttendanceStatus::Descriptor()
{
    // The identifier text itself is the key here, so there is no Id() step.
    static const RecordDescriptor<AttendanceStatus> descriptor(
        QStringLiteral("AttendanceStatus"), QStringLiteral("AttendanceStatus"), 0,
        FieldListBuilder<AttendanceStatus>()
            .String("attendanceStatus", &AttendanceStatus::attendanceStatus, PrimaryKey)
            .Build());
    return descriptor;
}

const RecordDescriptor<AttendanceRemark>& AttendanceRemark::Descriptor()
{
    static const RecordDescriptor<AttendanceRemark> descriptor(
        QStringLiteral("AttendanceRemark"), QStringLiteral("AttendanceRemark"), 11,
        FieldListBuilder<AttendanceRemark>()
            .Int("attendanceFK", &AttendanceRemark::attendanceFK, NotNull)
            .Int("remarkStatusFK", &AttendanceRemark::remarkStatusFK, NotNull)
            .Id()
            .Build());
    return descriptor;
}

ModelValidity Attendance::IsValid() const
{
    // The only required field that can be empty is the status, and a missing status is
    // tolerated; it is checked before the key, as for every record.
    if (!attendancestatusFK)
        return {false, true, QString()};
    ModelValidity result = Model::IsValid();
    // A membership of 0 is downgraded to tolerated just when the general check found nothing
    // worse. A hard failure from Model::IsValid() passes through unchanged, and its message is
    // kept in both cases.
    if ((result.valid || result.tolerated) && coursemembershipFK == 0)
        return {false, true, result.message};
    return result;
}

bool AttendanceExtensions::HasNoteOfItsOwn(const Attendance& attendance)
{
    // The status is compared as an enum value, so null and unknown texts count as Present and are
    // no note by themselves. A null remark is treated like an empty one.
    return AttendanceStatusExtensions::GetAttendanceStatus(attendance.attendancestatusFK) !=
               AttendanceStatusEnum::Present ||
           attendance.homeworkMissing || attendance.materialsMissing ||
           !attendance.remark.value_or(QString()).isEmpty();
}

// Leaves the target's IsNew as it was. The id is copied too, so the target afterwards stands for
// the same stored row as the source. A new stored field has to be added here by hand, or Merge()
// loses it as well.
Attendance& AttendanceExtensions::Assign(Attendance& target, const Attendance& source)
{
    target.appointmentFK = source.appointmentFK;
    target.attendancestatusFK = source.attendancestatusFK;
    target.coursemembershipFK = source.coursemembershipFK;
    target.homeworkMissing = source.homeworkMissing;
    target.id = source.id;
    target.materialsMissing = source.materialsMissing;
    target.minutesLate = source.minutesLate;
    target.remark = source.remark;
    return target;
}

Attendance AttendanceExtensions::Merge(const Attendance& first, const Attendance& second, bool& changed)
{
    Attendance result;
    // Starting from a copy of first gives the result first's id, lesson and membership; second can
    // contribute only the fields handled below. IsNew stays false.
    Assign(result, first);
    changed = false;
    using AttendanceStatusExtensions::GetAttendanceStatus;
    // Second's status is taken only if first reads as Present and second does not. With "late" in
    // first and "unexcused_absent" in second, the result stays "late".
    if (GetAttendanceStatus(result.attendancestatusFK) == AttendanceStatusEnum::Present &&
        GetAttendanceStatus(second.attendancestatusFK) != AttendanceStatusEnum::Present) {
        result.attendancestatusFK = second.attendancestatusFK;
        changed = true;
    }
    // Two bools that differ mean exactly one is true, so setting true is the same as joining them
    // with "or". changed is set even if first already had the flag.
    if (first.homeworkMissing != second.homeworkMissing) {
        result.homeworkMissing = true;
        changed = true;
    }
    if (first.materialsMissing != second.materialsMissing) {
        result.materialsMissing = true;
        changed = true;
    }
    // The longer delay wins: 5 and 10 minutes give 10.
    if (first.minutesLate != second.minutesLate) {
        result.minutesLate = std::max(first.minutesLate, second.minutesLate);
        changed = true;
    }
    // Compares the optionals themselves, so a null remark and an empty one count as different and
    // set changed.
    if (first.remark != second.remark) {
        // The repair merges duplicates with this: what the teacher wrote in either stays.
        result.remark = StringExtensions::MergedText(first.remark, second.remark);
        changed = true;
    }
    return result;
}

namespace {

// The title and acronym are stored as functions, so the resource texts are fetched when asked for
// and not during static initialization.
struct StatusTexts
{
    AttendanceStatusEnum status;
    const char16_t* identifier;
    QString (*title)();
    QString (*acronym)();
    char16_t icon;
    const char16_t* modifier;
};

// Rows are found by searching, so their order is free. Each needs a title function, which
// GetTitle() calls unchecked; acronym may be null, as it is for Present.
const StatusTexts Statuses[] = {
    {AttendanceStatusEnum::Present, u"present", &Resources::RemarksAttending, nullptr, 0xE77B, u""},
    {AttendanceStatusEnum::Missing, u"unexcused_absent", &Resources::RemarksMissingNoExcuse,
     &Resources::ReportAttendanceAcronymMissing, 0xE77B, u"?"},
    {AttendanceStatusEnum::Excused, u"excused_absent", &Resources::RemarksExcused,
     &Resources::ReportAttendanceAcronymExcused, 0xE77B, u"E"},
    {AttendanceStatusEnum::Late, u"late", &Resources::RemarksLate, &Resources::ReportAttendanceAcronymLate,
     0xE823, u"?"},
    {AttendanceStatusEnum::ExcusedLate, u"excused_late", &Resources::RemarksExcusedLate,
     &Resources::ReportAttendanceAcronymLateExcused, 0xE823, u"E"},
};

// The result points into the static table and must not be freed. It is null for a number cast to
// the enum without a row here, so callers check it.
const StatusTexts* Find(AttendanceStatusEnum status)
{
    for (const StatusTexts& entry : Statuses) {
        if (entry.status == status)
            return &entry;
    }
    return nullptr;
}

} // namespace

// An undefined value gives an empty text, which GetAttendanceStatus() would read back as Present.
QString AttendanceStatusExtensions::GetDBId(AttendanceStatusEnum status)
{
    const StatusTexts* entry = Find(status);
    return entry ? QString::fromUtf16(entry->identifier) : QString();
}

AttendanceStatusEnum AttendanceStatusExtensions::GetAttendanceStatus(const std::optional<QString>& identifier)
{
    if (!identifier)
        return AttendanceStatusEnum::Present;
    for (const StatusTexts& entry : Statuses) {
        // Exact and case-sensitive: "late" gives Late, but "Late" ends up as Present.
        if (*identifier == QStringView(entry.identifier))
            return entry.status;
    }
    return AttendanceStatusEnum::Present;
}

QString AttendanceStatusExtensions::GetTitle(AttendanceStatusEnum status)
{
    const StatusTexts* entry = Find(status);
    return entry ? entry->title() : QString();
}

QString AttendanceStatusExtensions::GetReportAcronym(AttendanceStatusEnum status)
{
    const StatusTexts* entry = Find(status);
    // Needs both checks: an undefined status has no row, and Present has a row without an acronym
    // function.
    return entry && entry->acronym ? entry->acronym() : QString();
}

QString AttendanceStatusExtensions::GetIcon(AttendanceStatusEnum status)
{
    const StatusTexts* entry = Find(status);
    return entry ? QString(QChar(entry->icon)) : QString();
}

QString AttendanceStatusExtensions::GetModifierIcon(AttendanceStatusEnum status)
{
    const StatusTexts* entry = Find(status);
    // Present has an empty modifier in its row, so it gives the same empty text as an undefined
    // status.
    return entry ? QString::fromUtf16(entry->modifier) : QString();
}

} // namespace vellora

/*
 * Counts the lessons of one course and, for one membership, the absences, late arrivals and
 * missing homework or material in them. Take gathers the lists and ids into a Source, and Count
 * works from that Source alone without going back to the stores. CountStringInPercent turns a
 * count into display text with its share.
 */
#include "viewmodels/students/attendancecounters.h"

#include <QHash>
#include <QLocale>

#include <cstdint>

using namespace Qt::StringLiterals;

namespace vellora {

AttendanceCounters::Source
AttendanceCounters::Source::Take(const StoreReads<AppointmentReads, AttendanceReads>& data,
                                 std::int32_t courseId, std::optional<std::int32_t> membershipId)
{
    Source source;
    source.appointments = data.appointments->AppointmentList();
    source.rules = data.appointments->AppointmentRuleList();
    source.attendances = data.attendances->AttendanceList();
    source.courseId = courseId;
    source.membershipId = membershipId;
    return source;
}

AttendanceCounters AttendanceCounters::Count(const Source& source)
{
    AttendanceCounters counters;
    // The course's rules with their double-lesson flag, then its lessons with their own flag.
    QHash<std::int32_t, bool> ruleIsDouble;
    // A list that is not there counts as empty, so the counters stay at zero.
    if (source.rules) {
        for (const AppointmentRule& rule : *source.rules) {
            if (rule.courseFK == source.courseId) {
                ruleIsDouble.insert(rule.id, rule.isDouble);
            }
        }
    }
    QHash<std::int32_t, bool> lessonIsDouble;
    if (source.appointments) {
        for (const Appointment& appointment : *source.appointments) {
            // A lesson is tied to its course only through its rule; one whose rule belongs to
            // another course is left out.
            const auto rule = ruleIsDouble.constFind(appointment.appointmentruleFK);
            if (rule == ruleIsDouble.cend()) {
                continue;
            }
            // The lesson's own flag wins over its rule's, even when it is false: a lesson set to
            // single under a double rule weighs 1.
            const bool isDouble = appointment.isDouble.value_or(*rule);
            lessonIsDouble.insert(appointment.id, isDouble);
            // Three lessons, one of them double, give a LessonCount of 3 and a WeightedLessonCount
            // of 4.
            ++counters.LessonCount;
            counters.WeightedLessonCount += isDouble ? 2 : 1;
        }
    }
    // Without a membership the result holds the lesson counts alone.
    if (!source.membershipId || !source.attendances) {
        return counters;
    }
    for (const Attendance& attendance : *source.attendances) {
        if (attendance.coursemembershipFK != *source.membershipId) {
            continue;
        }
        // Only attendances of lessons counted above go on, which keeps both halves of the result
        // on the same lessons.
        const auto lesson = lessonIsDouble.constFind(attendance.appointmentFK);
        if (lesson == lessonIsDouble.cend()) {
            continue;
        }
        // Absences weigh a double lesson as 2, while being late, homework and material count once
        // per attendance.
        const int weight = *lesson ? 2 : 1;
        switch (AttendanceStatusExtensions::GetAttendanceStatus(attendance.attendancestatusFK)) {
        case AttendanceStatusEnum::Missing:
            counters.MissingNoExcuseCount += weight;
            break;
        case AttendanceStatusEnum::Excused:
            counters.MissingWithExcuseCount += weight;
            break;
        case AttendanceStatusEnum::Late:
            ++counters.LateCount;
            break;
        case AttendanceStatusEnum::ExcusedLate:
            ++counters.LateExcusedCount;
            break;
        case AttendanceStatusEnum::Present:
            break;
        }
        // Stands outside the switch, so it counts for every status, present included.
        if (attendance.homeworkMissing) {
            ++counters.NoHomeworkCount;
        }
        if (attendance.materialsMissing) {
            ++counters.NoMaterialCount;
        }
        counters.Attendances.append(attendance);
    }
    return counters;
}

QString AttendanceCounters::CountStringInPercent(int count, int lessonCount)
{
    // Also keeps the division below from a zero lessonCount.
    if (lessonCount < 1 || count < 1) {
        return u"0"_s;
    }
    // Rounded half away from zero, exactly, in integers (both are positive).
    const std::int64_t hundredfold = static_cast<std::int64_t>(count) * 100;
    // 1 of 8 gives (200 + 8) / 16 = 13, from 12.5; 1 of 300 gives (200 + 300) / 600 = 0, shown as
    // "1 (0%)".
    const std::int64_t percent =
        (2 * hundredfold + lessonCount) / (2 * static_cast<std::int64_t>(lessonCount));
    const QLocale locale;
    return u"%1 (%2%)"_s.arg(locale.toString(count), locale.toString(percent));
}

} // namespace vellora

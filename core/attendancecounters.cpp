/*
 * Counts a course's lessons and a membership's attendances from the lists that a Source holds. The
 * lessons are settled first, through the rules of the course, and an attendance counts only if its
 * lesson is among them. Count does this for one source and also lists the attendances; CountEach
 * does it for many, reading shared lists once, and gives numbers only. Both work on their
 * arguments alone and keep nothing between calls. CountStringInPercent turns a count into text for
 * display.
 */
#include "core/attendancecounters.h"

#include "common/idslots.h"

#include <QHash>
#include <QLocale>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

using namespace Qt::StringLiterals;

namespace vellora {

AttendanceCounters::Source
AttendanceCounters::Source::Take(const StoreReads<AppointmentReads, AttendanceReads>& data,
                                 std::int32_t courseId, std::optional<std::int32_t> membershipId)
{
    // The shared pointers keep the lists alive as long as the Source lives. The counting below
    // takes a null list as an empty one.
    Source source;
    source.appointments = data.appointments->AppointmentList();
    source.rules = data.appointments->AppointmentRuleList();
    source.attendances = data.attendances->AttendanceList();
    source.courseId = courseId;
    source.membershipId = membershipId;
    return source;
}

namespace {

// The course's lessons with whether each is a double lesson, and the counts of lessons.
struct CourseLessons
{
    // Keyed by appointment id. Being in here is also what marks a lesson as one of this course, so
    // Add needs no second look at the rules.
    QHash<std::int32_t, bool> lessonIsDouble;
    int lessonCount = 0;
    int weightedLessonCount = 0;
};

// An appointment is tied to its course through its rule, so the rules are gathered first. Without
// the rules no lesson is found and both counts stay 0.
CourseLessons LessonsOf(const AttendanceCounters::Source& source)
{
    CourseLessons lessons;
    // The course's rules with their double-lesson flag, then its lessons with their own flag.
    QHash<std::int32_t, bool> ruleIsDouble;
    if (source.rules) {
        for (const AppointmentRule& rule : *source.rules) {
            if (rule.courseFK == source.courseId) {
                ruleIsDouble.insert(rule.id, rule.isDouble);
            }
        }
    }
    if (source.appointments) {
        for (const Appointment& appointment : *source.appointments) {
            const auto rule = ruleIsDouble.constFind(appointment.appointmentruleFK);
            if (rule == ruleIsDouble.cend()) {
                continue;
            }
            // The lesson's own flag wins over its rule's, in both directions; the rule decides
            // only when the lesson has none. Three lessons of which one is double give a
            // lessonCount of 3 and a weightedLessonCount of 4.
            const bool isDouble = appointment.isDouble.value_or(*rule);
            lessons.lessonIsDouble.insert(appointment.id, isDouble);
            ++lessons.lessonCount;
            lessons.weightedLessonCount += isDouble ? 2 : 1;
        }
    }
    return lessons;
}

AttendanceCounters Begin(const CourseLessons& lessons)
{
    AttendanceCounters counters;
    counters.LessonCount = lessons.lessonCount;
    counters.WeightedLessonCount = lessons.weightedLessonCount;
    return counters;
}

// Counts the attendance, and lists it unless only the counts are asked for.
void Add(AttendanceCounters& counters, const CourseLessons& lessons, const Attendance& attendance, bool list)
{
    const auto lesson = lessons.lessonIsDouble.constFind(attendance.appointmentFK);
    if (lesson == lessons.lessonIsDouble.cend()) {
        return;
    }
    // The weight goes into the two absence counts, to match WeightedLessonCount. Lateness,
    // homework and materials count one per attendance, even in a double lesson.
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
    // Independent of the status above: an attendance marked present or late can still add to these
    // two counts.
    if (attendance.homeworkMissing) {
        ++counters.NoHomeworkCount;
    }
    if (attendance.materialsMissing) {
        ++counters.NoMaterialCount;
    }
    if (list) {
        counters.Attendances.append(attendance);
    }
}

} // namespace

AttendanceCounters AttendanceCounters::Count(const Source& source)
{
    const CourseLessons lessons = LessonsOf(source);
    AttendanceCounters counters = Begin(lessons);
    // The lesson counts are already set here, so a student without a membership still gets the
    // course's totals, with zero absences.
    if (!source.membershipId || !source.attendances) {
        return counters;
    }
    for (const Attendance& attendance : *source.attendances) {
        if (attendance.coursemembershipFK == *source.membershipId) {
            Add(counters, lessons, attendance, true);
        }
    }
    return counters;
}

QList<AttendanceCounters> AttendanceCounters::CountEach(const QList<const Source*>& sources,
                                                        const Picked& picked)
{
    QList<AttendanceCounters> result(sources.size());
    // The lessons of each distinct course and lists, and per attendance list the sources that
    // read it, by membership.
    std::vector<std::pair<const Source*, std::shared_ptr<const CourseLessons>>> lessonsOf;
    // Runs parallel to sources and result: the same index i means the same source in all three.
    std::vector<std::shared_ptr<const CourseLessons>> lessonsOfSource(
        static_cast<std::size_t>(sources.size()));
    // Two parallel lists per attendance list: a membership id, and at the same position the
    // indexes of the sources that ask for it. If sources 0 and 2 have membership 7 and source 1
    // has 9, this holds {7, 9} and {{0, 2}, {1}}.
    QHash<const ChunkedList<Attendance>*, std::pair<QList<std::int32_t>, QList<QList<qsizetype>>>> readers;
    for (qsizetype i = 0; i < sources.size(); ++i) {
        const Source& source = *sources[i];
        std::shared_ptr<const CourseLessons> lessons;
        for (const auto& [other, known] : lessonsOf) {
            // Compares the list pointers, not their contents. Sources taken from different states
            // of the store therefore never share lessons.
            if (other->appointments == source.appointments && other->rules == source.rules &&
                other->courseId == source.courseId) {
                lessons = known;
                break;
            }
        }
        if (!lessons) {
            lessons = std::make_shared<const CourseLessons>(LessonsOf(source));
            lessonsOf.emplace_back(&source, lessons);
        }
        lessonsOfSource[static_cast<std::size_t>(i)] = lessons;
        result[i] = Begin(*lessons);
        // A null answer from picked sends the source to the shared pass below. An empty list does
        // not: it means there is nothing to count.
        if (const QList<const Attendance*>* own = picked && source.membershipId ? picked(source) : nullptr) {
            for (const Attendance* attendance : *own) {
                Add(result[i], *lessons, *attendance, false);
            }
        } else if (source.membershipId && source.attendances) {
            auto& [ids, indexes] = readers[source.attendances.get()];
            const auto known = std::find(ids.cbegin(), ids.cend(), *source.membershipId);
            if (known == ids.cend()) {
                ids.append(*source.membershipId);
                indexes.append(QList<qsizetype>{i});
            } else {
                indexes[known - ids.cbegin()].append(i);
            }
        }
    }
    for (auto list = readers.cbegin(); list != readers.cend(); ++list) {
        // The slot must be the id's position in list->first, because it indexes list->second. A
        // negative slot means that no source asked for this membership.
        const IdSlots positions(list->first);
        for (const Attendance& attendance : *list.key()) {
            const int slot = positions.SlotOf(attendance.coursemembershipFK);
            if (slot < 0) {
                continue;
            }
            for (const qsizetype i : list->second[slot]) {
                Add(result[i], *lessonsOfSource[static_cast<std::size_t>(i)], attendance, false);
            }
        }
    }
    return result;
}

QString AttendanceCounters::CountStringInPercent(int count, int lessonCount)
{
    // Also keeps the division below from a zero divisor.
    if (lessonCount < 1 || count < 1) {
        return u"0"_s;
    }
    // Rounded half away from zero, exactly, in integers (both are positive).
    const std::int64_t hundredfold = static_cast<std::int64_t>(count) * 100;
    // Adding half the divisor before dividing does the rounding. 1 of 8 is 12.5 percent: (200 + 8)
    // / 16 gives 13. The 64-bit type keeps a large count from overflowing when multiplied.
    const std::int64_t percent =
        (2 * hundredfold + lessonCount) / (2 * static_cast<std::int64_t>(lessonCount));
    const QLocale locale;
    return u"%1 (%2%)"_s.arg(locale.toString(count), locale.toString(percent));
}

} // namespace vellora

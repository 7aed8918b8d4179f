#pragma once

#include "models/appointment.h"
#include "models/appointmentrule.h"
#include "models/attendance.h"

#include "common/chunkedlist.h"
#include "contracts/storereads.h"

#include <QList>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace vellora {

// The attendance counts of one student in one course, computed from copies of the store's lists so
// that the counting can run on any thread.
struct AttendanceCounters
{
    // The lists the counting reads; taken on the store's thread, read on any.
    struct Source
    {
        std::shared_ptr<const QList<Appointment>> appointments;
        std::shared_ptr<const QList<AppointmentRule>> rules;
        std::shared_ptr<const ChunkedList<Attendance>> attendances;
        std::int32_t courseId = 0;
        // None: the student is no member of the course and has no attendance in it.
        std::optional<std::int32_t> membershipId;

        // The store's lists as they are now; cheap, the lists are shared, not copied.
        static Source Take(const StoreReads<AppointmentReads, AttendanceReads>& data, std::int32_t courseId,
                           std::optional<std::int32_t> membershipId);
    };

    // Every lesson of the course, past or future, cancelled or not.
    int LessonCount = 0;
    // The same lessons with a double lesson counted twice: the base of the absence shares, whose
    // counts weigh a double lesson twice too.
    int WeightedLessonCount = 0;
    int MissingNoExcuseCount = 0;
    int MissingWithExcuseCount = 0;
    int LateCount = 0;
    int LateExcusedCount = 0;
    int NoHomeworkCount = 0;
    int NoMaterialCount = 0;
    // The attendances counted: those whose lesson still exists. Count fills it; CountEach, whose
    // callers need the counts only, leaves it empty rather than copy every attendance of a course.
    QList<Attendance> Attendances;

    // An attendance whose lesson is gone counts nowhere.
    static AttendanceCounters Count(const Source& source);
    // Count of each source, in order; the lessons and the attendances that several sources share
    // (the students of one course) are read once rather than once per source. picked may hand
    // out a source's attendances of its membership, already taken from its list in the list's
    // order, so that the list is not read again; null where it has none.
    using Picked = std::function<const QList<const Attendance*>*(const Source&)>;
    static QList<AttendanceCounters> CountEach(const QList<const Source*>& sources,
                                               const Picked& picked = {});

    // "0" without lessons or without a count; else the count and its rounded share, "1 (13%)".
    static QString CountStringInPercent(int count, int lessonCount);
};

} // namespace vellora

#pragma once

#include "models/appointment.h"
#include "models/appointmentrule.h"
#include "models/course.h"
#include "models/grading.h"

#include "common/datetime.h"

#include "contracts/storereads.h"

#include <QList>
#include <QString>

#include <memory>
#include <optional>

namespace vellora {

// The store's lists the agenda reads, taken together at one moment. The lists are immutable, so a
// worker thread reads them while the store goes on changing, and two sources taken before and
// after a change that did not touch them share the same lists.
struct AgendaSource
{
    std::shared_ptr<const QList<Appointment>> appointments;
    std::shared_ptr<const QList<AppointmentRule>> rules;
    std::shared_ptr<const QList<Course>> courses;
    std::shared_ptr<const QList<BlockerEvents>> blockers;
    std::shared_ptr<const QList<ExamsDueInAppointment>> exams;

    static AgendaSource Take(const StoreReads<CourseReads, AppointmentReads, GradingReads>& data);
    // The same lists: an agenda built from either is the same.
    bool SameLists(const AgendaSource& other) const;
};

// One lesson or appointment of a day, with what its row shows.
struct AgendaEntry
{
    Appointment appointment;
    AppointmentRule rule;
    std::optional<Course> course;
    // A criterion is graded in this lesson; the title of the first one.
    bool hasGrades = false;
    QString gradeTitle;

    bool operator==(const AgendaEntry&) const = default;
};

struct AgendaPlanDay
{
    DateTime day;
    QList<AgendaEntry> entries;

    bool operator==(const AgendaPlanDay&) const = default;
};

namespace AgendaPlan {

constexpr int Days = 30;

// The days from today (00:00) on, Days of them, that hold a lesson or appointment, each with its
// entries: lessons inside a blocker left out, an entry spanning several days under each of them,
// all-day entries first, then by start time, entries equal in both in the store's order. Reads
// nothing but the source, so it runs on any thread.
QList<AgendaPlanDay> Build(const AgendaSource& source, const DateTime& today);

} // namespace AgendaPlan

} // namespace vellora

#include "viewmodels/home/agendaplan.h"

#include "core/lessonblocking.h"

#include <QHash>

#include <algorithm>
#include <array>

namespace vellora {

AgendaSource AgendaSource::Take(const StoreReads<CourseReads, AppointmentReads, GradingReads>& data)
{
    return AgendaSource{data.appointments->AppointmentList(), data.appointments->AppointmentRuleList(),
                        data.courses->CourseList(), data.appointments->BlockerEventList(),
                        data.grading->ExamList()};
}

bool AgendaSource::SameLists(const AgendaSource& other) const
{
    return appointments == other.appointments && rules == other.rules && courses == other.courses &&
           blockers == other.blockers && exams == other.exams;
}

namespace AgendaPlan {

QList<AgendaPlanDay> Build(const AgendaSource& source, const DateTime& today)
{
    const DateTime first = today.Date();
    const DateTime end = first.AddDays(Days);

    QHash<int, const AppointmentRule*> rules;
    for (const AppointmentRule& rule : *source.rules) {
        rules.insert(rule.id, &rule);
    }
    QHash<int, const Course*> courses;
    for (const Course& course : *source.courses) {
        courses.insert(course.id, &course);
    }
    QHash<int, const ExamsDueInAppointment*> exams;
    for (const ExamsDueInAppointment& exam : *source.exams) {
        // The first graded criterion names the lesson's grades, as the store answers it.
        if (!exams.contains(exam.appointmentId)) {
            exams.insert(exam.appointmentId, &exam);
        }
    }

    std::array<QList<AgendaEntry>, Days> days;
    for (const Appointment& appointment : *source.appointments) {
        // An entry is on each day from its first day's midnight up to (not including) its end.
        if (appointment.LastDayWithTime() <= first || !(appointment.firstDay < end)) {
            continue;
        }
        const auto rule = rules.constFind(appointment.appointmentruleFK);
        if (rule == rules.constEnd() || LessonBlocking::IsHidden(appointment, **rule, *source.blockers)) {
            continue;
        }
        AgendaEntry entry{appointment, **rule, std::nullopt, false, QString()};
        // The series names the course, as the store's own lookup does.
        if (const std::optional<std::int32_t> courseId = (*rule)->courseFK) {
            if (const Course* course = courses.value(*courseId)) {
                entry.course = *course;
            }
        }
        if (const ExamsDueInAppointment* exam = exams.value(appointment.id)) {
            entry.hasGrades = true;
            entry.gradeTitle = exam->criteriaTitle.value_or(QString());
        }
        // Under each of its days, also a period of whole days (a class trip, a holiday): listed
        // under its first day only, it was gone from the agenda on the days it still went on.
        for (int i = 0; i < Days; ++i) {
            if (appointment.HitsDate(first.AddDays(i))) {
                days[static_cast<std::size_t>(i)].append(entry);
            }
        }
    }

    QList<AgendaPlanDay> plan;
    for (int i = 0; i < Days; ++i) {
        QList<AgendaEntry>& entries = days[static_cast<std::size_t>(i)];
        if (entries.isEmpty()) {
            continue;
        }
        std::stable_sort(entries.begin(), entries.end(), [](const AgendaEntry& a, const AgendaEntry& b) {
            if (a.rule.isAllDay != b.rule.isAllDay) {
                return a.rule.isAllDay;
            }
            return a.appointment.startTime < b.appointment.startTime;
        });
        plan.append(AgendaPlanDay{first.AddDays(i), std::move(entries)});
    }
    return plan;
}

} // namespace AgendaPlan

} // namespace vellora

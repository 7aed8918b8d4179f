/*
 * Builds the tree of current courses with their terms, and a reduced tree per student, and keeps
 * both until the watched tables change. Both tree getters first drop stale answers, then return
 * the cached tree or build and store it. A student's tree is cut from the general one, so building
 * it also fills the general cache. Term titles come from one helper, which uses periods gathered
 * in a single pass or reads one course's own.
 */
#include "coursedataservice.h"

#include "storelookups.h"

#include "common/datetimeextensions.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace vellora {

CourseDataService::CourseDataService(DataService& data, std::function<QString(const QString& key)> text)
    : m_data(data)
    , m_text(std::move(text))
{}

// Has to run before either cache is read; both are dropped together because the student trees are
// built from the general one.
void CourseDataService::DropStaleAnswers()
{
    if (m_watch.Changed(m_data.Tables())) {
        CourseTree.reset();
        StudentCourseTrees.clear();
    }
}

// Student trees already built stay cached, and callers holding the old tree keep it alive through
// their shared pointer.
void CourseDataService::ClearCourseTree()
{
    CourseTree.reset();
}

void CourseDataService::ClearStudentCourseTrees()
{
    StudentCourseTrees.clear();
}

namespace {

// The first start and the last end of a course's appointments.
struct Period
{
    std::optional<DateTime> first;
    std::optional<DateTime> last;
};

// The periods of every course in one pass over the appointments, for a tree that titles each of
// its terms by its period: read course by course, each term went through all of the school's
// appointments.
QHash<std::int32_t, Period> PeriodsOfCourses(const MemoryTables& tables)
{
    // An appointment names only its rule, so this map leads from rule to course; rules without a
    // course are left out and their appointments skipped below.
    QHash<std::int32_t, std::int32_t> courseOfRule;
    for (const AppointmentRule& rule : *tables.appointmentRules.Get()) {
        if (rule.courseFK) {
            courseOfRule.insert(rule.id, *rule.courseFK);
        }
    }
    QHash<std::int32_t, Period> periods;
    for (const Appointment& a : *tables.appointments.Get()) {
        const auto course = courseOfRule.constFind(a.appointmentruleFK);
        if (course == courseOfRule.cend()) {
            continue;
        }
        Period& period = periods[*course];
        const DateTime first = a.firstDay + a.startTime;
        const DateTime last = a.lastDay + a.endTime;
        // With lessons on 1 September 08:00 to 08:45 and 3 September 10:00 to 10:45, the period
        // runs from 1 September 08:00 to 3 September 10:45, in whatever order they are read.
        if (!period.first || first < *period.first) {
            period.first = first;
        }
        if (!period.last || last > *period.last) {
            period.last = last;
        }
    }
    return periods;
}

// "Running course" for a course's last term, else the days of its period; the periods of all
// courses when read already, else the course's own is read.
QString TermTitle(const DataService& data, const std::function<QString(const QString& key)>& text,
                  const Course& course, const QHash<std::int32_t, Period>* periods)
{
    if (data.IsLastTerm(course)) {
        const QString key = u"CourseTermCurrent"_s;
        return text ? text(key) : u"Running course"_s;
    }
    Period period;
    if (periods != nullptr) {
        // A course without appointments has no entry; value() then gives an empty period, and the
        // title stays empty.
        period = periods->value(course.id);
    } else {
        data.GetPeriod(course, period.first, period.last);
    }
    const std::optional<DateTime>& first = period.first;
    const std::optional<DateTime>& last = period.last;
    if (!first) {
        return QString();
    }
    QString title = DateTimeExtensions::ToDayStringLong(*first, false);
    // The dash needs a day before it and an end after it; without an end the title is the first
    // day alone.
    if (!title.isEmpty() && last) {
        title += u" - "_s;
    }
    if (last) {
        title += DateTimeExtensions::ToDayStringLong(*last, false);
    }
    return title;
}

} // namespace

QString CourseDataService::GetTermTitle(const Course& course) const
{
    return TermTitle(m_data, m_text, course, nullptr);
}

std::shared_ptr<const CourseTreeAggregate> CourseDataService::GetCourseTree()
{
    DropStaleAnswers();
    if (CourseTree) {
        return CourseTree;
    }
    const MemoryTables& tables = m_data.Tables();
    const auto courses = tables.courses.Get();
    const QHash<std::int32_t, Period> periods = PeriodsOfCourses(tables);
    auto tree = std::make_shared<CourseTreeAggregate>();
    for (const Course& course : *tables.currentCourses.Get()) {
        auto chain = std::make_shared<CourseAggregate>();
        chain->Course = course;
        chain->TermTitle = TermTitle(m_data, m_text, course, &periods);
        for (std::int32_t termId : StoreLookups::GetTermIds(tables, course.id)) {
            // The chain's own course is used as it is; other ids are looked up, and one that is
            // not found is left out of the chain.
            const auto termCourse =
                termId == course.id ? std::optional(course) : StoreLookups::FindById(*courses, termId);
            if (!termCourse) {
                continue;
            }
            auto term = std::make_shared<CourseAggregate>();
            term->Course = *termCourse;
            term->TermTitle = TermTitle(m_data, m_text, *termCourse, &periods);
            chain->Terms.push_back(std::move(term));
        }
        tree->Courses.push_back(std::move(chain));
    }
    // From here on the tree is shared as const, so it must be complete before it is stored.
    CourseTree = tree;
    return CourseTree;
}

std::shared_ptr<const CourseTreeAggregate> CourseDataService::GetCourseTree(const Student& student)
{
    DropStaleAnswers();
    if (const auto cached = StudentCourseTrees.constFind(student.id);
        cached != StudentCourseTrees.constEnd()) {
        return *cached;
    }
    const MemoryTables& tables = m_data.Tables();
    std::vector<std::int32_t> ids;
    for (const Course& course : *tables.courses.Get()) {
        if (m_data.GetCourseMembership(course.id, student.id)) {
            ids.push_back(course.id);
        }
    }
    const std::shared_ptr<const CourseTreeAggregate> all = GetCourseTree();
    auto tree = std::make_shared<CourseTreeAggregate>();
    for (const auto& chain : all->GetRunningMemberCourses(ids)) {
        // A new aggregate is made because the chain belongs to the shared general tree, where one
        // student's membership must not be written.
        auto memberChain = std::make_shared<CourseAggregate>();
        memberChain->Course = chain->Course;
        memberChain->Terms = all->GetTerms(chain->Course.id, ids);
        memberChain->TermTitle = GetTermTitle(chain->Course);
        memberChain->IsMember = m_data.GetCourseMembership(chain->Course.id, student.id).has_value();
        tree->Courses.push_back(std::move(memberChain));
    }
    StudentCourseTrees.insert(student.id, tree);
    return tree;
}

} // namespace vellora

/*
 * Finds courses in trees made of chains of terms. A tree asks its chains in order, and each chain
 * answers with itself or one of its direct terms, so the first match wins. The list queries turn
 * course ids into shared aggregates, and a student's aggregate passes lookups on to a tree of its
 * own.
 */
#include "courseaggregate.h"

#include "common/error.h"

#include <QStringList>

#include <algorithm>

namespace vellora {

// Only one level of Terms is searched. The result is a borrowed pointer, valid no longer than the
// aggregate it points to.
const CourseAggregate* CourseAggregate::GetCourse(std::int32_t courseId) const
{
    if (Course.id == courseId)
        return this;
    for (const auto& term : Terms) {
        if (term->Course.id == courseId)
            return term.get();
    }
    return nullptr;
}

const CourseAggregate* CourseTreeAggregate::GetCourse(std::int32_t courseId) const
{
    for (const auto& chain : Courses) {
        if (const CourseAggregate* found = chain->GetCourse(courseId))
            return found;
    }
    return nullptr;
}

std::vector<std::shared_ptr<CourseAggregate>>
CourseTreeAggregate::GetRunningMemberCourses(const std::vector<std::int32_t>& courseIds) const
{
    std::vector<std::shared_ptr<CourseAggregate>> result;
    for (const std::int32_t courseId : courseIds) {
        const auto chain = std::find_if(Courses.begin(), Courses.end(), [&](const auto& candidate) {
            return candidate->GetCourse(courseId) != nullptr;
        });
        // Chains are compared by pointer, so one with terms 5 and 6 is added for id 6 and skipped
        // for id 5. An id in no chain adds nothing.
        if (chain != Courses.end() && std::find(result.begin(), result.end(), *chain) == result.end())
            result.push_back(*chain);
    }
    return result;
}

std::vector<std::shared_ptr<CourseAggregate>>
CourseTreeAggregate::GetTerms(std::int32_t headCourseId, const std::vector<std::int32_t>& courseIds) const
{
    std::shared_ptr<CourseAggregate> head;
    for (const auto& chain : Courses) {
        if (chain->Course.id != headCourseId)
            continue;
        // The scan goes on after the first hit so that a second chain with the same head is
        // noticed.
        if (head)
            throw InvalidOperationError(
                QStringLiteral("More than one chain is headed by course %1.").arg(headCourseId));
        head = chain;
    }
    if (!head)
        throw InvalidOperationError(QStringLiteral("No chain is headed by course %1.").arg(headCourseId));
    std::vector<std::shared_ptr<CourseAggregate>> result;
    for (const std::int32_t courseId : courseIds) {
        const auto term = std::find_if(head->Terms.begin(), head->Terms.end(), [&](const auto& candidate) {
            return candidate->Course.id == courseId;
        });
        // An id outside the chain is skipped without an error; an id listed twice gives its term
        // twice.
        if (term != head->Terms.end())
            result.push_back(*term);
    }
    return result;
}

QString CourseTreeAggregate::ToString() const
{
    QStringList titles;
    for (const auto& chain : Courses)
        titles.append(chain->ToString());
    return titles.join(u';');
}

bool StudentCourseAggregate::IsActive() const
{
    // Both conditions must hold for the same chain, and the flags of its terms are not looked at.
    // Without chains the result is false.
    return std::any_of(CourseTree.Courses.begin(), CourseTree.Courses.end(),
                       [](const auto& chain) { return chain->IsMember && !chain->Course.isHidden; });
}

QString StudentCourseAggregate::ToString() const
{
    return (Student ? Student->ToString() : QString()) + QStringLiteral(" -> ") + CourseTree.ToString();
}

} // namespace vellora

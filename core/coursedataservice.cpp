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

void CourseDataService::DropStaleAnswers()
{
    if (m_watch.Changed(m_data.Tables())) {
        CourseTree.reset();
        StudentCourseTrees.clear();
    }
}

void CourseDataService::ClearCourseTree()
{
    CourseTree.reset();
}

void CourseDataService::ClearStudentCourseTrees()
{
    StudentCourseTrees.clear();
}

QString CourseDataService::GetTermTitle(const Course& course) const
{
    if (m_data.IsLastTerm(course)) {
        const QString key = u"CourseTermCurrent"_s;
        return m_text ? m_text(key) : u"Running course"_s;
    }
    std::optional<DateTime> first;
    std::optional<DateTime> last;
    m_data.GetPeriod(course, first, last);
    if (!first) {
        return QString();
    }
    QString title = DateTimeExtensions::ToDayStringLong(*first, false);
    if (!title.isEmpty() && last) {
        title += u" - "_s;
    }
    if (last) {
        title += DateTimeExtensions::ToDayStringLong(*last, false);
    }
    return title;
}

std::shared_ptr<const CourseTreeAggregate> CourseDataService::GetCourseTree()
{
    DropStaleAnswers();
    if (CourseTree) {
        return CourseTree;
    }
    const MemoryTables& tables = m_data.Tables();
    const auto courses = tables.courses.Get();
    auto tree = std::make_shared<CourseTreeAggregate>();
    for (const Course& course : *tables.currentCourses.Get()) {
        auto chain = std::make_shared<CourseAggregate>();
        chain->Course = course;
        chain->TermTitle = GetTermTitle(course);
        for (std::int32_t termId : StoreLookups::GetTermIds(tables, course.id)) {
            const auto termCourse =
                termId == course.id ? std::optional(course) : StoreLookups::FindById(*courses, termId);
            if (!termCourse) {
                continue;
            }
            auto term = std::make_shared<CourseAggregate>();
            term->Course = *termCourse;
            term->TermTitle = GetTermTitle(*termCourse);
            chain->Terms.push_back(std::move(term));
        }
        tree->Courses.push_back(std::move(chain));
    }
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

/*
 * Creates, continues, edits, hides and deletes courses, and answers lookups on courses and
 * memberships. Events reach the methods through the handlers registered first; changes go out
 * through InsertObject, UpdateObject and DeleteObject, while lookups mostly search the tables held
 * in m_tables. Each term is a course row of its own, and CourseAncestry rows link a term to the
 * one before it: ContinueCourse writes such a link, and GetTerms, GetRootCourse and IsLastTerm
 * follow them. A new course has to be inserted before its students, grading tree, grading keys and
 * link, because these refer to its id.
 */
#include "dataservice.h"
#include "eventdispatch.h"

#include "contracts/modelfactory.h"
#include "contracts/v1.h"

#include "models/gradingsystemextensions.h"

#include "localization/resources.h"

#include <QSet>

using namespace Qt::StringLiterals;

namespace vellora {

// Adding and importing share AddCourse; a plain addition passes no source course and switches both
// imports off. The three deletions return nothing, while the other handlers hand back the row
// their method returns.
void RegisterCourseEvents(EventDispatch& d)
{
    d.On<V1::CourseAdded>([](DataService& s, const V1::CourseAdded& e) {
        return s.AddCourse(e.Title, e.Color, std::nullopt, e.GradingSystem, false, false);
    });
    d.On<V1::CourseImported>([](DataService& s, const V1::CourseImported& e) {
        return s.AddCourse(e.Title, e.Color, e.ImportCourseId, e.GradingSystem, e.ImportStudents,
                           e.ImportGradingTree);
    });
    d.On<V1::CourseDeleted>(
        [](DataService& s, const V1::CourseDeleted& e) { s.DeleteCourse(e.CourseId, e.DeleteStudents); });
    // Two ids with different meanings: CourseId is the key of the row, while Id is the course code
    // that the user can change.
    d.On<V1::CourseEdited>([](DataService& s, const V1::CourseEdited& e) {
        return s.EditCourse(e.CourseId, e.Title, e.Id, e.Color);
    });
    d.On<V1::CourseHidden>(
        [](DataService& s, const V1::CourseHidden& e) { return s.HideCourse(e.CourseId); });
    d.On<V1::CourseShown>([](DataService& s, const V1::CourseShown& e) { return s.ShowCourse(e.CourseId); });
    d.On<V1::CourseContinued>(
        [](DataService& s, const V1::CourseContinued& e) { return s.ContinueCourse(e.CourseId); });
    d.On<V1::TermDeleted>([](DataService& s, const V1::TermDeleted& e) { s.DeleteTerm(e.CourseId); });
    d.On<V1::CourseRemarksChanged>([](DataService& s, const V1::CourseRemarksChanged& e) {
        return s.ChangeCourseRemarks(e.CourseId, e.StudentId, e.Remarks);
    });
    d.On<V1::CoursesDeleted>([](DataService& s, const V1::CoursesDeleted& e) {
        s.DeleteCourses(e.CourseIds.value_or(QList<int>()));
    });
    d.On<V1::CourseRemarkUpdated>([](DataService& s, const V1::CourseRemarkUpdated& e) {
        return s.UpdateCourseRemark(e.CourseMembershipId, e.Remark);
    });
}

// Gives the new course either a copy of the source's grading tree and keys or the default tree,
// never both. With a copied tree gradingSystem is ignored, because the scale comes from the
// source. Importing students alone still leads to the default tree.
Course DataService::AddCourse(const std::optional<QString>& title, const std::optional<QString>& color,
                              std::optional<int> importCourseId, int gradingSystem, bool importStudents,
                              bool importGradingTree)
{
    Course course;
    course.title = title;
    course.courseColor = color;
    InsertObject(course);
    if (importCourseId) {
        if (importStudents) {
            const auto memberships = m_tables.courseMemberships.Get();
            // Walking the students instead of the memberships adds each student once, even if the
            // source course holds two membership rows for the same one.
            for (const Student& student : *m_tables.students.Get()) {
                const bool member = std::any_of(memberships->begin(), memberships->end(), [&](const auto& m) {
                    return m.courseFK == *importCourseId && m.studentFK == student.id;
                });
                if (member) {
                    AddStudentToCourse(course.id, student.id);
                }
            }
        }
        if (importGradingTree) {
            const std::optional<Course> source = GetCourse(*importCourseId);
            if (!source) {
                throw RecordNotFoundError(u"Course %1 not found"_s.arg(*importCourseId));
            }
            CopyGradingTree(*source, course);
            CopyGradingKeys(*source, course);
            return course;
        }
    }
    CreateDefaultGradingTree(course, static_cast<GradingSystemEnum>(gradingSystem));
    return course;
}

// Builds a tree of seven nodes on one scale: the final score at the top, participation and written
// exams below it, and four kinds of contribution below participation. Each parent is inserted
// before its children, which need its id.
void DataService::CreateDefaultGradingTree(const Course& course, GradingSystemEnum gradingSystem)
{
    const QString scale = GradingSystemExtensions::GetDBId(gradingSystem);
    const ModelFactory factory;
    GradingCriteria root = factory.CreateRootGradingCriteria(course.id, scale, 1);
    root.title = Resources::FinalScore();
    InsertObject(root);
    // Returns the inserted node so that its id can serve as the parent of the next level, as it
    // does for participation.
    const auto child = [&](const QString& title, int parentId) {
        GradingCriteria node = factory.CreateChildGradingCriteria(scale, parentId, true, 1);
        node.title = title;
        InsertObject(node);
        return node;
    };
    const GradingCriteria participation = child(Resources::Participation(), root.id);
    child(Resources::Tests(), participation.id);
    child(Resources::Homework(), participation.id);
    child(Resources::OralParticipation(), participation.id);
    child(Resources::Presentations(), participation.id);
    child(Resources::WrittenExams(), root.id);
}

// Copies the root and the categories below it, level by level. A node that is not a category is
// left out together with everything under it, since the copying does not descend into it. A source
// without a root is an error, so callers need a course that already has a tree.
GradingCriteria DataService::CopyGradingTree(const Course& source, const Course& target)
{
    const std::optional<GradingCriteria> root = GetFinalScoreCriteria(source);
    if (!root) {
        throw RecordNotFoundError(u"Course %1 has no grading tree"_s.arg(source.id));
    }
    GradingCriteria newRoot;
    // Only the root is given the course key; the copies below it belong to the course through
    // their chain of parents.
    newRoot.courseFK = target.id;
    newRoot.gradingsystemFK = root->gradingsystemFK;
    newRoot.weight = root->weight;
    newRoot.title = root->title;
    newRoot.isCategory = true;
    InsertObject(newRoot);
    const auto nodes = m_tables.gradingCriterias.Get();
    for (const GradingCriteria& node : *nodes) {
        // Children are matched by the id of the source node. The copies hang under new ids, so
        // they cannot be taken for source nodes.
        if (node.gradingcriteriaFK == root->id && node.isCategory) {
            CopyGradingCriteria(node, newRoot);
        }
    }
    return newRoot;
}

// Copies one category and then calls itself for the categories below it, with the fresh copy as
// their parent. It ends at nodes that have no categories under them. The copy must be inserted
// first, as its children store its id.
void DataService::CopyGradingCriteria(const GradingCriteria& node, const GradingCriteria& newParent)
{
    GradingCriteria copy;
    copy.gradingcriteriaFK = newParent.id;
    copy.gradingsystemFK = node.gradingsystemFK;
    copy.isCategory = node.isCategory;
    copy.weight = node.weight;
    copy.title = node.title;
    copy.description = node.description;
    InsertObject(copy);
    const auto nodes = m_tables.gradingCriterias.Get();
    for (const GradingCriteria& child : *nodes) {
        if (child.gradingcriteriaFK == node.id && child.isCategory) {
            CopyGradingCriteria(child, copy);
        }
    }
}

// Takes over only the keys on the scale of the source's final score. If that scale is A and the
// source has keys for A and B, the target gets the keys for A. Missing texts are written as empty
// ones and a missing maximum as 0.
void DataService::CopyGradingKeys(const Course& source, const Course& target)
{
    const std::optional<GradingCriteria> root = GetFinalScoreCriteria(source);
    const std::optional<QString> scale = root ? root->gradingsystemFK : std::nullopt;
    for (const GradingKey& key : *m_tables.gradingKeys.Get()) {
        if (key.courseFK != source.id || key.gradingSystemFK != scale) {
            continue;
        }
        InsertGradingKey(target.id, scale.value_or(QString()), key.name.value_or(QString()),
                         key.limits.value_or(QString()), key.maxPoints.value_or(0), key.usePercent,
                         static_cast<GradingKeyType>(key.type));
    }
}

// Starts a new term as a separate course row with the same students, categories and grading keys,
// and leaves the old row unchanged. The hidden flag is not taken over.
Course DataService::ContinueCourse(int courseId)
{
    const Course old = ReadByKey<Course>(courseId);
    Course course;
    course.title = old.title;
    course.courseId = old.courseId;
    course.courseColor = old.courseColor;
    course.demoData = old.demoData;
    InsertObject(course);
    for (const Student& student : GetStudents(old.id)) {
        AddStudentToCourse(course.id, student.id);
    }
    CopyGradingTree(old, course);
    CopyGradingKeys(old, course);
    // The newer course goes into courseId and the older into parentId. Continuing course 4 as
    // course 9 stores 9 with parent 4, from which GetTerms builds the order 4, 9. Here courseId is
    // a row id, unlike the field of the same name in Course, which holds the course code.
    CourseAncestry link;
    link.courseId = course.id;
    link.parentId = old.id;
    InsertObject(link);
    return course;
}

// Title and colour apply to all terms of the course, the course code only to the term that was
// edited.
Course DataService::EditCourse(int courseId, const std::optional<QString>& title,
                               const std::optional<QString>& courseCode, const std::optional<QString>& color)
{
    Course course = ReadByKey<Course>(courseId);
    course.title = title;
    course.courseId = courseCode;
    course.courseColor = color;
    for (Course term : GetTerms(courseId)) {
        term.title = title;
        term.courseColor = color;
        UpdateObject(term);
    }
    // Has to stay behind the loop. The loop also covers the edited course, through a copy that
    // still holds the old code, and writing that copy last would bring the old code back.
    UpdateObject(course);
    return course;
}

// Only this term is hidden; other terms of the same course keep their own flag. GetCourses leaves
// hidden courses out unless it is asked to include them.
Course DataService::HideCourse(int courseId)
{
    Course course = ReadByKey<Course>(courseId);
    course.isHidden = true;
    UpdateObject(course);
    return course;
}

Course DataService::ShowCourse(int courseId)
{
    Course course = ReadByKey<Course>(courseId);
    course.isHidden = false;
    UpdateObject(course);
    return course;
}

// Deletes all terms of the course, whichever of them is named, and on request the students who
// belong to no other course. For a chain of 4 and 9, a student in both is deleted, while one in 9
// and 12 stays.
void DataService::DeleteCourse(int courseId, bool deleteStudents)
{
    const QList<Course> terms = GetTerms(courseId);
    // The ids of all terms are needed before the first student is judged, or membership in another
    // term of this course would count as belonging elsewhere.
    QSet<int> chain;
    for (const Course& term : terms) {
        chain.insert(term.id);
    }
    const auto memberships = m_tables.courseMemberships.Get();
    QSet<int> deleted;
    for (const Course& term : terms) {
        if (deleteStudents) {
            for (const Student& student : GetStudents(term.id)) {
                // A student who also belongs to a course outside this chain stays: deleting the
                // course must not take that other course's student records with it.
                const bool elsewhere =
                    std::any_of(memberships->begin(), memberships->end(), [&](const auto& m) {
                        return m.studentFK == student.id && !chain.contains(m.courseFK);
                    });
                // A student usually appears in several terms of the chain; the set keeps them from
                // being deleted a second time.
                if (!elsewhere && !deleted.contains(student.id)) {
                    deleted.insert(student.id);
                    DeleteObject(student);
                }
            }
        }
        DeleteObject(term);
    }
}

// Deletes just the listed rows, without following the chain of terms and without touching students
// as DeleteCourse can. An id that is no longer in the database is passed over, not reported.
void DataService::DeleteCourses(const QList<int>& courseIds)
{
    for (const int id : courseIds) {
        if (const auto course = TableMapping::Get<Course>(Sync(), QVariant(id))) {
            DeleteObject(*course);
        }
    }
}

// Deletes this one term, where DeleteCourse would take the whole chain.
void DataService::DeleteTerm(int courseId)
{
    DeleteObject(ReadByKey<Course>(courseId));
}

// The remark belongs to the membership, not to the student, so the membership row is what gets
// written although the student is returned. A missing remark clears the stored one.
Student DataService::ChangeCourseRemarks(int courseId, int studentId, const std::optional<QString>& remark)
{
    const Course course = ReadByKey<Course>(courseId);
    Student student = ReadByKey<Student>(studentId);
    QList<CourseMembership> rows = TableMapping::Query<CourseMembership>(
        Sync(), u"SELECT * FROM \"CourseMembership\" WHERE \"courseFK\" = ? AND \"studentFK\" = ?"_s,
        {course.id, student.id});
    // Exactly one membership is required: with none there is nothing to write to, and with two it
    // would be unclear which one is meant.
    if (rows.size() != 1) {
        throw RecordNotFoundError(u"Student %1 is not in course %2"_s.arg(studentId).arg(courseId));
    }
    rows.first().remark = remark;
    UpdateObject(rows.first());
    return student;
}

CourseMembership DataService::UpdateCourseRemark(int courseMembershipId, const std::optional<QString>& remark)
{
    CourseMembership membership = ReadByKey<CourseMembership>(courseMembershipId);
    membership.remark = remark;
    UpdateObject(membership);
    return membership;
}

// An unknown id gives an empty result, so callers such as AddCourse decide for themselves whether
// that is an error.
std::optional<Course> DataService::GetCourse(int id) const
{
    for (const Course& course : *m_tables.courses.Get()) {
        if (course.id == id) {
            return course;
        }
    }
    return std::nullopt;
}

// The first flag chooses between two prepared tables, the second only filters the chosen one. The
// order of the courses is that of the table.
QList<Course> DataService::GetCourses(bool allTerms, bool includeHidden) const
{
    const auto list = allTerms ? m_tables.courses.Get() : m_tables.currentCourses.Get();
    if (includeHidden) {
        return *list;
    }
    QList<Course> shown;
    for (const Course& course : *list) {
        if (!course.isHidden) {
            shown.append(course);
        }
    }
    return shown;
}

std::optional<CourseMembership> DataService::GetCourseMembership(int courseId, int studentId) const
{
    for (const CourseMembership& m : *m_tables.courseMemberships.Get()) {
        if (m.courseFK == courseId && m.studentFK == studentId) {
            return m;
        }
    }
    return std::nullopt;
}

QList<CourseMembership> DataService::GetCourseMemberships(int courseId) const
{
    QList<CourseMembership> result;
    for (const CourseMembership& m : *m_tables.courseMemberships.Get()) {
        if (m.courseFK == courseId) {
            result.append(m);
        }
    }
    return result;
}

// Returns the chain of terms from oldest to newest, with the given course in its place. It walks
// back through the parents, adds the course itself and then walks forward. With 9 following 4 and
// 12 following 9, asking for 9 gives 4, 9, 12, and asking for 4 or 12 gives the same list.
QList<Course> DataService::GetTerms(int courseId)
{
    const auto links = m_tables.courseAncestries.Get();
    // The pointer leads into the table held by links, so it is valid only as long as links is.
    const auto find = [&](auto matches) -> const CourseAncestry* {
        const auto found = std::find_if(links->begin(), links->end(), matches);
        return found == links->end() ? nullptr : &*found;
    };
    QList<Course> terms;
    int c = courseId;
    // A broken file could hold a cycle; each course is visited once.
    QSet<int> seen{courseId};
    while (const CourseAncestry* link = find([&](const CourseAncestry& a) { return a.courseId == c; })) {
        if (seen.contains(link->parentId)) {
            break;
        }
        seen.insert(link->parentId);
        // A linked course that is not in the table is left out of the result, but the walk goes on
        // past it to the terms beyond.
        if (const auto parent = GetCourse(link->parentId)) {
            terms.prepend(*parent);
        }
        c = link->parentId;
    }
    terms.append(ReadByKey<Course>(courseId));
    c = courseId;
    // Follows the first link that names the course as parent. If a course was continued twice,
    // only that one branch is returned.
    while (const CourseAncestry* link = find([&](const CourseAncestry& a) { return a.parentId == c; })) {
        // The set is shared with the walk back. If 4 and 9 name each other as parent, asking for 9
        // finds 4 on the way back, and this test then stops the walk forward, leaving 4, 9.
        if (seen.contains(link->courseId)) {
            break;
        }
        seen.insert(link->courseId);
        if (const auto next = GetCourse(link->courseId)) {
            terms.append(*next);
        }
        c = link->courseId;
    }
    return terms;
}

// Follows the parents to the oldest term. A course without a parent gives an empty result, not
// itself: with 9 following 4, course 9 leads to 4 and course 4 to nothing. Callers have to treat
// empty as the course being its own start.
std::optional<Course> DataService::GetRootCourse(const Course& course) const
{
    const auto links = m_tables.courseAncestries.Get();
    std::optional<int> root;
    int c = course.id;
    QSet<int> seen{c};
    for (;;) {
        const auto link = std::find_if(links->begin(), links->end(),
                                       [&](const CourseAncestry& a) { return a.courseId == c; });
        if (link == links->end() || seen.contains(link->parentId)) {
            break;
        }
        seen.insert(link->parentId);
        root = c = link->parentId;
    }
    return root ? GetCourse(*root) : std::nullopt;
}

// True as long as no link names the course as parent, so also for a course that was never
// continued.
bool DataService::IsLastTerm(const Course& course) const
{
    const auto links = m_tables.courseAncestries.Get();
    return std::none_of(links->begin(), links->end(),
                        [&](const CourseAncestry& a) { return a.parentId == course.id; });
}

std::optional<Course> DataService::GetCourse(const AppointmentRule& rule) const
{
    return rule.courseFK ? GetCourse(*rule.courseFK) : std::nullopt;
}

// Goes from the appointment to its rule and from there to the course. The result is empty if
// either step finds nothing.
std::optional<Course> DataService::GetCourse(const Appointment& appointment) const
{
    const auto rule = GetAppointmentRule(appointment);
    return rule ? GetCourse(*rule) : std::nullopt;
}

// Filters the list from GetCourses, which therefore settles the order and the treatment of older
// terms and hidden courses. Two memberships in one course still give it once.
QList<Course> DataService::GetCourses(const Student& student, bool allTerms, bool includeHidden) const
{
    QSet<int> courses;
    for (const CourseMembership& m : *m_tables.courseMemberships.Get()) {
        if (m.studentFK == student.id) {
            courses.insert(m.courseFK);
        }
    }
    QList<Course> result;
    for (const Course& course : GetCourses(allTerms, includeHidden)) {
        if (courses.contains(course.id)) {
            result.append(course);
        }
    }
    return result;
}

// Unlike the lookup by course and student, this one throws if nothing matches, so it is meant for
// ids that are known to exist.
CourseMembership DataService::GetCourseMembership(int id) const
{
    for (const CourseMembership& m : *m_tables.courseMemberships.Get()) {
        if (m.id == id) {
            return m;
        }
    }
    throw InvalidOperationError(u"Sequence contains no matching element"_s);
}

QList<CourseMembership> DataService::GetCourseMemberships(const Student& student) const
{
    QList<CourseMembership> result;
    for (const CourseMembership& m : *m_tables.courseMemberships.Get()) {
        if (m.studentFK == student.id) {
            result.append(m);
        }
    }
    return result;
}

} // namespace vellora

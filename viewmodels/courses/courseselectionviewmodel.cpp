/*
 * Turns a student's course tree into selectable entries, one per chain with its terms as children.
 * Init builds the entries and selects the first; later selections go through SetSelectedCourse,
 * which keeps the entries' marks in step with the selection. Choosing an entry only sends a
 * message: the mark moves when SetSelectedCourse or UpdateCourseSelection is called.
 */
#include "viewmodels/courses/courseselectionviewmodel.h"

#include "viewmodels/common/assignandnotify.h"
#include "viewmodels/common/lazycommand.h"
#include "viewmodels/common/messenger.h"
#include "viewmodels/common/objectlist.h"
#include "viewmodels/students/studentmessages.h"

#include "common/error.h"

using namespace Qt::StringLiterals;

namespace vellora {

CourseTermViewModel::CourseTermViewModel(Messenger* messenger, std::shared_ptr<const CourseAggregate> entry,
                                         QObject* parent)
    : QObject(parent)
    , m_messenger(messenger)
    , m_entry(std::move(entry))
{}

void CourseTermViewModel::SetIsSelected(bool selected)
{
    AssignAndNotify(m_isSelected, selected, this, &CourseTermViewModel::isSelectedChanged);
}

Command* CourseTermViewModel::SelectCourseTermCommand()
{
    return LazyCommand(m_select, this, [this] {
        if (m_messenger != nullptr) {
            m_messenger->Send(StudentDetailSelectedCourseChangedMessage{m_entry->Course});
        }
    });
}

QVariantList CourseTermViewModel::TermObjects() const
{
    return ObjectList(m_terms);
}

CourseSelectionViewModel::CourseSelectionViewModel(Messenger* messenger, QObject* parent)
    : QObject(parent)
    , m_messenger(messenger)
{}

void CourseSelectionViewModel::Init(const StudentCourseAggregate& studentCourse)
{
    // Checked before anything is built, so a throw leaves the current entries and selection as
    // they were.
    if (!studentCourse.Student) {
        throw ArgumentError(u"studentCourse"_s);
    }
    QList<CourseTermViewModel*> courses;
    for (const std::shared_ptr<CourseAggregate>& chain : studentCourse.CourseTree.Courses) {
        auto* entry = new CourseTermViewModel(m_messenger, chain, this);
        for (const std::shared_ptr<CourseAggregate>& term : chain->Terms) {
            // A term is a child object of its chain's entry and is deleted with it. It never
            // enters m_courses, so selecting a chain does not touch its mark.
            entry->AddTerm(new CourseTermViewModel(m_messenger, term, entry));
        }
        courses << entry;
    }
    // The old entries stay alive until the signals below are out, so listeners can switch to the
    // new ones first. It also means a new entry cannot share the old selection's address, which
    // SetSelectedCourse would take for no change.
    const QList<CourseTermViewModel*> old = std::exchange(m_courses, courses);
    Q_EMIT activeCoursesChanged();
    SetSelectedCourse(m_courses.isEmpty() ? nullptr : m_courses.first());
    for (CourseTermViewModel* entry : old) {
        entry->deleteLater();
    }
}

void CourseSelectionViewModel::SetSelectedCourse(CourseTermViewModel* course)
{
    if (!AssignAndNotify(m_selected, course, this, &CourseSelectionViewModel::selectedCourseChanged)) {
        return;
    }
    for (CourseTermViewModel* entry : std::as_const(m_courses)) {
        entry->SetIsSelected(entry == course);
    }
}

void CourseSelectionViewModel::UpdateCourseSelection(const vellora::Course& course)
{
    // With chains whose courses are 4 and 9, id 9 selects the second entry, while id 7 matches
    // none and changes nothing.
    for (CourseTermViewModel* entry : std::as_const(m_courses)) {
        if (entry->Course().id == course.id) {
            SetSelectedCourse(entry);
            return;
        }
    }
}

QVariantList CourseSelectionViewModel::ActiveCourseObjects() const
{
    return ObjectList(m_courses);
}

} // namespace vellora

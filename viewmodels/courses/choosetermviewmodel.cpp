/*
 * Lists the terms of one class and, on confirmation, sends a message naming the chosen one. Init()
 * fills the list and picks the term the dialog was opened for; index and object setters both end
 * in SetSelectedIndex(), which refreshes the confirm command. Whether a student was given decides
 * which message goes out.
 */
#include "viewmodels/courses/choosetermviewmodel.h"

#include "viewmodels/common/assignandnotify.h"

#include "viewmodels/common/coursemessages.h"
#include "viewmodels/common/messenger.h"
#include "viewmodels/courses/coursetermtexts.h"
#include "viewmodels/courses/courseviewmodel.h"
#include "viewmodels/students/studentmessages.h"

using namespace Qt::StringLiterals;

namespace vellora {

ChooseTermViewModel::ChooseTermViewModel(ICourseStore& data, IVelloraSettingsService& settings,
                                         Messenger& messenger, QObject* parent)
    : QObject(parent)
    , m_data(data)
    , m_settings(settings)
    , m_messenger(messenger)
{
    m_confirm = new Command(
        [this]() {
            if (const CourseViewModel* chosen = SelectedTerm()) {
                if (m_student) {
                    m_messenger.Send(SelectStudentTermMessage{*m_student, chosen->Course()});
                } else {
                    m_messenger.Send(SelectCourseTermMessage{m_course, chosen->Course()});
                }
            }
        },
        [this] {
            const CourseViewModel* chosen = SelectedTerm();
            return chosen != nullptr && chosen->CourseId() != m_course.id;
        },
        this);
}

// The student is set last because the other Init() clears it; that clearing keeps a reused dialog
// from naming an earlier student.
void ChooseTermViewModel::Init(const Course& course, const Student& student)
{
    Init(course);
    m_student = student;
}

void ChooseTermViewModel::Init(const Course& course)
{
    m_course = course;
    m_student.reset();
    qDeleteAll(m_terms);
    m_terms.clear();
    int selected = -1;
    for (const Course& term : m_data.GetTerms(course.id)) {
        auto* entry = new CourseViewModel(m_settings, this);
        entry->SetTermTextSource(m_data);
        entry->SetCourse(term);
        entry->UpdateVisibility();
        // Only the first match counts: for terms 4, 7 and 9 opened for 7 this gives 1, and without
        // a match it stays -1.
        if (selected < 0 && term.id == course.id) {
            selected = static_cast<int>(m_terms.size());
        }
        m_terms << entry;
    }
    // No result of the loop equals -2, so the assignment below counts as a change and signals even
    // for an unchanged index. The terms property shares that signal and would otherwise keep
    // showing deleted entries.
    m_selectedIndex = -2;
    SetSelectedIndex(selected);
}

QStringList ChooseTermViewModel::TermTitles() const
{
    QStringList titles;
    for (const CourseViewModel* term : m_terms) {
        titles << term->DisplayTitle() + u" - "_s + CourseTermTexts::TermTitleText(m_data, term->Course());
    }
    return titles;
}

CourseViewModel* ChooseTermViewModel::SelectedTerm() const
{
    return m_selectedIndex >= 0 && m_selectedIndex < m_terms.size() ? m_terms.at(m_selectedIndex) : nullptr;
}

QObject* ChooseTermViewModel::SelectedTermObject() const
{
    return SelectedTerm();
}

void ChooseTermViewModel::SetSelectedTermObject(QObject* term)
{
    // A null or foreign object casts to null, which is not in the list, so the index is -1 and the
    // choice stays.
    const qsizetype index = m_terms.indexOf(qobject_cast<CourseViewModel*>(term));
    if (index >= 0) {
        SetSelectedIndex(static_cast<int>(index));
    }
}

void ChooseTermViewModel::SetSelectedIndex(int index)
{
    if (AssignAndNotify(m_selectedIndex, index, this, &ChooseTermViewModel::selectedTermChanged)) {
        m_confirm->raiseCanExecuteChanged();
    }
}

} // namespace vellora

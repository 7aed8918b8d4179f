/*
 * Backs a dialog that creates a course, either empty or copied from an existing one. The inputs
 * are a title, a colour and a grading system. Entering import mode loads the existing courses
 * once, selects the first and takes over its grading system, and each later selection does the
 * same. Saving goes through the command service and announces the new course over the messenger,
 * while an error ends in a message box. Save can run only with a non-blank title and a known
 * grading system, so the setters that affect this refresh the save command.
 */
#include "viewmodels/courses/addcourseviewmodel.h"

#include "common/stringextensions.h"

#include "viewmodels/common/assignandnotify.h"
#include "viewmodels/common/coursemessages.h"
#include "viewmodels/common/messenger.h"
#include "viewmodels/courses/courseviewmodel.h"

#include "common/error.h"
#include "common/naturalsortcomparer.h"
#include "contracts/icommandservice.h"
#include "contracts/imessageboxservice.h"
#include "localization/resources.h"
#include "models/gradingsystemextensions.h"

#include <QCollator>
#include <QPointer>

#include <algorithm>

namespace vellora {

// The base class receives the save callbacks before the references below are bound, so it may only
// store them during construction, not call them.
AddCourseViewModel::AddCourseViewModel(StoreReads<CourseReads, GradingReads> data, ICommandService& commands,
                                       IMessageBoxService& messageBoxes, IVelloraSettingsService& settings,
                                       Messenger& messenger, QObject* parent)
    : CourseFormViewModel([this] { return Save(); }, [this] { return CanSave(); }, parent)
    , m_data(data)
    , m_commands(commands)
    , m_messageBoxes(messageBoxes)
    , m_settings(settings)
    , m_messenger(messenger)
{
    for (GradingSystemEnum system : GradingSystemExtensions::AllGradingSystems()) {
        m_gradingSystems << system;
    }
    // Sorted by displayed title in the collator's locale order. This order fixes what an index
    // means: GradingSystemTitles and SetGradingSystemIndex both rely on it, so the list must not
    // be rearranged later.
    QCollator collator;
    std::stable_sort(m_gradingSystems.begin(), m_gradingSystems.end(), [&collator](auto x, auto y) {
        return collator.compare(GradingSystemExtensions::GetTitle(x), GradingSystemExtensions::GetTitle(y)) <
               0;
    });
    // The dialog closes itself on its second button; nothing else is to be undone.
    m_cancelSave = new Command([]() {}, {}, this);
    m_importFromCourse = new Command([this]() { EnterImportMode(); }, {}, this);
    m_cancelImportFromCourse = new Command([this]() { LeaveImportMode(); }, {}, this);
    SetCourseColor(vellora::CourseColor::FF33B5E5);
}

QStringList AddCourseViewModel::GradingSystemTitles() const
{
    QStringList titles;
    for (GradingSystemEnum system : m_gradingSystems) {
        titles << GradingSystemExtensions::GetTitle(system);
    }
    return titles;
}

// Notifies even when the value is unchanged. The save command is refreshed because Unknown blocks
// saving.
void AddCourseViewModel::SetGradingSystem(GradingSystemEnum system)
{
    m_gradingSystem = system;
    Q_EMIT gradingSystemChanged();
    m_save->raiseCanExecuteChanged();
}

// An index outside the list, such as -1 for no choice, selects Unknown and thereby disables
// saving.
void AddCourseViewModel::SetGradingSystemIndex(int index)
{
    SetGradingSystem(index >= 0 && index < m_gradingSystems.size() ? m_gradingSystems.at(index)
                                                                   : GradingSystemEnum::Unknown);
}

// Asks the store on every call, whereas Courses keeps its first result.
bool AddCourseViewModel::IsImportPossible() const
{
    return !m_data.courses->GetCourses(true, false).isEmpty();
}

void AddCourseViewModel::SetIsInImportFromCourseMode(bool importMode)
{
    // The mode is stored before a course is selected, because SetSelectedImportCourse copies the
    // grading system only while import mode is on.
    if (!AssignAndNotify(m_importMode, importMode, this, &AddCourseViewModel::modeChanged)) {
        return;
    }
    if (importMode) {
        const QList<CourseViewModel*>& courses = Courses();
        SetSelectedImportCourse(courses.isEmpty() ? nullptr : courses.first());
    }
}

// Built on first use and then kept, so pointers and indexes handed out stay valid for the life of
// this object, which owns the entries as their parent. A course stored later does not appear.
// Courses without a title sort as if the title were empty.
const QList<CourseViewModel*>& AddCourseViewModel::Courses()
{
    if (!m_courses) {
        QList<Course> records = m_data.courses->GetCourses(false, false);
        NaturalSortComparer order;
        std::stable_sort(records.begin(), records.end(), [&order](const Course& x, const Course& y) {
            return order.Compare(x.title.value_or(QString()), y.title.value_or(QString())) < 0;
        });
        QList<CourseViewModel*> courses;
        for (const Course& record : std::as_const(records)) {
            auto* course = new CourseViewModel(m_settings, this);
            course->SetCourse(record);
            course->UpdateVisibility();
            courses << course;
        }
        m_courses = std::move(courses);
    }
    return *m_courses;
}

QStringList AddCourseViewModel::CourseTitles()
{
    QStringList titles;
    for (const CourseViewModel* course : Courses()) {
        titles << course->DisplayLongTitle();
    }
    return titles;
}

GradingSystemEnum AddCourseViewModel::GradingSystemOf(const CourseViewModel& course) const
{
    const std::optional<GradingCriteria> root = m_data.grading->GetFinalScoreCriteria(course.Course());
    // A course without a final score has no grading system to copy: the teacher chooses one.
    return root ? GradingSystemExtensions::GetGradingSystem(root->gradingsystemFK)
                : GradingSystemEnum::Unknown;
}

void AddCourseViewModel::SetSelectedImportCourse(CourseViewModel* course)
{
    if (!AssignAndNotify(m_selectedImportCourse, course, this,
                         &AddCourseViewModel::selectedImportCourseChanged)) {
        return;
    }
    // Clearing the selection leaves the grading system as it was. A course without a final score
    // sets it to Unknown, so saving stays disabled until one is chosen by hand.
    if (m_importMode && course != nullptr) {
        SetGradingSystem(GradingSystemOf(*course));
    }
}

int AddCourseViewModel::SelectedImportCourseIndex() const
{
    // Does not trigger loading: until Courses has been read, or with nothing selected, the answer
    // is -1.
    return m_courses && m_selectedImportCourse ? m_courses->indexOf(m_selectedImportCourse) : -1;
}

void AddCourseViewModel::SetSelectedImportCourseIndex(int index)
{
    const QList<CourseViewModel*>& courses = Courses();
    // An index out of range is ignored and the current selection stays, unlike
    // SetGradingSystemIndex, where it resets the choice.
    if (index >= 0 && index < courses.size()) {
        SetSelectedImportCourse(courses.at(index));
    }
}

void AddCourseViewModel::SetImportStudents(bool importStudents)
{
    AssignAndNotify(m_importStudents, importStudents, this, &AddCourseViewModel::importStudentsChanged);
}

void AddCourseViewModel::SetImportGradeTree(bool importGradeTree)
{
    if (AssignAndNotify(m_importGradeTree, importGradeTree, this,
                        &AddCourseViewModel::importGradeTreeChanged)) {
        // Listeners to the mode signal are told as well, so they hear of this option and of import
        // mode through one signal.
        Q_EMIT modeChanged();
        m_save->raiseCanExecuteChanged();
    }
}

void AddCourseViewModel::EnterImportMode()
{
    SetIsInImportFromCourseMode(true);
    const QList<CourseViewModel*>& courses = Courses();
    // Has an effect when import mode was already on: the mode setter then returns early, and this
    // puts the selection back to the first course.
    SetSelectedImportCourse(courses.isEmpty() ? nullptr : courses.first());
    SetImportStudents(true);
    SetImportGradeTree(true);
    m_save->raiseCanExecuteChanged();
}

// Resets the selection and both import options, but keeps the grading system taken over from the
// course.
void AddCourseViewModel::LeaveImportMode()
{
    SetIsInImportFromCourseMode(false);
    if (m_selectedImportCourse != nullptr) {
        m_selectedImportCourse = nullptr;
        Q_EMIT selectedImportCourseChanged();
    }
    SetImportStudents(false);
    SetImportGradeTree(false);
}

bool AddCourseViewModel::CanSave() const
{
    return !StringExtensions::IsBlank(m_title) && m_gradingSystem != GradingSystemEnum::Unknown;
}

QCoro::Task<void> AddCourseViewModel::Save()
{
    // Checked again here, so a direct call with incomplete input does nothing.
    if (!CanSave()) {
        co_return;
    }
    // Taken as locals before the first suspension, so the code after it does not touch this
    // object, which may be gone once the dialog has closed.
    Messenger& messenger = m_messenger;
    IMessageBoxService& messageBoxes = m_messageBoxes;
    bool failed = false;
    QString failure;
    try {
        std::optional<Course> added;
        // Import mode without a selected course, as when none exist, falls through to creating an
        // ordinary course.
        if (m_importMode && m_selectedImportCourse != nullptr) {
            added = co_await m_commands.ImportCourse(m_selectedImportCourse->CourseId(), m_title, m_color,
                                                     static_cast<int>(m_gradingSystem), m_importStudents,
                                                     m_importGradeTree);
        } else {
            added = co_await m_commands.AddCourse(m_title, m_color, static_cast<int>(m_gradingSystem));
        }
        // An empty result sends no message and shows no error.
        if (added) {
            messenger.Send(CourseAddedMessage{*added});
        }
    } catch (const Error& error) {
        // The failure is only recorded here because C++ does not allow co_await inside a catch
        // handler; the box is shown after the block. Exceptions other than Error pass on to the
        // caller.
        failed = true;
        failure = error.Message();
    }
    if (failed) {
        co_await messageBoxes.ShowAsync(Resources::Format(Resources::AddCourseErrorDescription(), failure),
                                        Resources::AddCourseError());
    }
}

} // namespace vellora

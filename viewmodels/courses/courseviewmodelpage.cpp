// The students of a course, its grading keys and the commands that change its students and terms.
#include "viewmodels/courses/courseviewmodel.h"

#include "viewmodels/common/commands.h"
#include "viewmodels/common/coursemessages.h"
#include "viewmodels/common/icontentdialogservice.h"
#include "viewmodels/common/messenger.h"
#include "viewmodels/common/objectlist.h"
#include "viewmodels/common/shellmessages.h"
#include "viewmodels/coursemembers/studentincourseviewmodel.h"
#include "viewmodels/courses/addstudenttocourseviewmodel.h"
#include "viewmodels/courses/choosetermviewmodel.h"
#include "viewmodels/courses/neighbourrows.h"
#include "viewmodels/courses/studentperformanceviewmodel.h"
#include "viewmodels/courses/studentspickerviewmodel.h"
#include "viewmodels/students/studentmessages.h"
#include "viewmodels/students/studentviewmodel.h"

#include "common/runonworker.h"
#include "contracts/icommandservice.h"
#include "contracts/inavigationservice.h"
#include "localization/resources.h"
#include "viewmodels/common/dialogtemplates.h"

#include <QHash>
#include <QPointer>
#include <QSet>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace vellora {

void CourseViewModel::SetDialogs(CourseViewModelDialogs dialogs)
{
    m_dialogs = std::move(dialogs);
    // These three commands depend on the factories just replaced, so their buttons have to ask
    // again whether they can execute.
    m_addStudent->raiseCanExecuteChanged();
    m_importStudents->raiseCanExecuteChanged();
    m_exportToExcel->raiseCanExecuteChanged();
}

// ---- Students -----------------------------------------------------------------------------------

namespace {

// Where a student goes into a list kept in the order: after every entry that does not come after
// him, so that equal students keep the order in which they joined.
template <typename Entry, typename Record>
qsizetype SortedPlace(const QList<Entry*>& list, const Student& student, const StudentComparer& order,
                      Record record)
{
    // The binary search needs a list already sorted by the same order. With Anna, Ben and Dora
    // listed, a second Ben who compares equal to the first gets place 2, between Ben and Dora; a
    // student after Dora gets place 3, the end of the list.
    const auto place =
        std::upper_bound(list.cbegin(), list.cend(), student,
                         [&](const Student& s, const Entry* e) { return order(s, record(e)); });
    return place - list.cbegin();
}

const Student& RecordOf(const StudentInCourseViewModel* entry)
{
    return entry->GetStudent();
}

const Student& RecordOfRow(const StudentPerformanceViewModel* row)
{
    return row->StudentRecord();
}

} // namespace

// Each row gets a student view model of its own, separate from the entry in m_students, so a
// change to a student has to be written to both lists. It needs m_services, which holds for the
// callers here: they run only after LoadStudentRows has passed its check for the services.
StudentPerformanceViewModel* CourseViewModel::MakeStudentRow(const Student& student,
                                                             const StudentAttendanceCounts* counts)
{
    // A student of this course: a tap on the row opens him in this course.
    StudentInCourseViewModel* studentViewModel = MakeStudentInCourse(student);
    auto* row = new StudentPerformanceViewModel(m_services->dataService, m_course, studentViewModel, this);
    if (counts) {
        row->ApplyCounts(*counts);
    } else {
        row->Reload();
    }
    return row;
}

QCoro::Task<void> CourseViewModel::LoadStudentRows(bool reload)
{
    if (!m_services || (m_rowsLoaded && !reload)) {
        co_return;
    }
    // The view model can be destroyed while the coroutine waits, so after each co_await the
    // pointer is checked before a member is touched.
    QPointer<CourseViewModel> self(this);
    co_await LoadStudents();
    if (!self) {
        co_return;
    }
    // One pass over the year's attendances for all rows, where each row alone would make one, and
    // their counting, on a worker: on the GUI thread they held the course list's pane some 5 ms.
    QList<int> members;
    // The worker gets plain ids, because the student view models belong to the GUI thread and the
    // list may change while it counts.
    members.reserve(m_students.size());
    for (const StudentInCourseViewModel* student : std::as_const(m_students)) {
        members << student->GetStudent().id;
    }
    // The reads and the course are copied into the lambda, so the worker never goes through this
    // object, which may be gone before it finishes.
    const StoreReads<AttendanceReads> data = m_services->dataService;
    const vellora::Course course = m_course;
    // Named: GCC 12 destroys temporaries made inside a co_await expression twice.
    QCoro::Task<QHash<int, StudentAttendanceCounts>> counting = RunOnWorker([data, course, members] {
        const QHash<int, QList<Attendance>> noteworthy =
            data.attendances->GetAttendancesWithRelevantInfo(course);
        QHash<int, StudentAttendanceCounts> counts;
        for (const int student : members) {
            // A student without noteworthy attendances gets an empty list from value() and so
            // still has an entry in the result. An id missing from the result therefore means that
            // the student was not a member when the count began.
            counts.insert(student, StudentAttendanceCounts::Of(data, noteworthy.value(student)));
        }
        return counts;
    });
    const QHash<int, StudentAttendanceCounts> counts = co_await std::move(counting);
    if (!self) {
        co_return;
    }
    // Taken after the last wait, so that when two loads overlap, the later one also collects the
    // rows the earlier one made.
    const QList<StudentPerformanceViewModel*> previous = m_studentRows;
    m_studentRows.clear();
    for (const StudentInCourseViewModel* student : std::as_const(m_students)) {
        // A student who joined while the worker counted counts his own.
        const auto found = counts.constFind(student->GetStudent().id);
        m_studentRows.append(
            MakeStudentRow(student->GetStudent(), found != counts.constEnd() ? &*found : nullptr));
    }
    // Set before the signal, because HasStudentRows reads it: until then it reports true, and for
    // a course without students it turns false only now.
    m_rowsLoaded = true;
    Q_EMIT studentRowsChanged();
    // The old rows go after the views have been told of the new list, and through deleteLater, as
    // a view may still be using one in the current event.
    for (StudentPerformanceViewModel* row : previous) {
        row->deleteLater();
    }
}

// Applies one student message to both lists. Changed replaces the record inside the existing
// entries and ends there; Removed takes the student out; every other kind is handled as joining.
// The student list is settled and announced before the rows, which are touched only once they have
// been loaded.
void CourseViewModel::OnStudentChanged(const Student& student, int kind)
{
    if (kind == StudentChangedMessage::Changed) {
        for (StudentInCourseViewModel* entry : std::as_const(m_students)) {
            if (entry->Id() == student.id) {
                entry->SetStudent(student);
            }
        }
        for (StudentPerformanceViewModel* row : std::as_const(m_studentRows)) {
            if (row->StudentId() == student.id) {
                row->Student()->SetStudent(student);
            }
        }
        return;
    }
    // A list being read reads again; a loaded one changes in place.
    ++m_studentsGeneration;
    const StudentComparer order = StudentOrder();
    const auto sameStudent = [&](const auto* entry) { return entry->GetStudent().id == student.id; };
    if (kind == StudentChangedMessage::Removed) {
        if (const auto found = std::find_if(m_students.begin(), m_students.end(), sameStudent);
            found != m_students.end()) {
            StudentInCourseViewModel* entry = *found;
            m_students.erase(found);
            // Deleted later, since the views still hold the entry until AnnounceStudents tells
            // them of the shorter list.
            entry->deleteLater();
        }
    } else if (m_studentsLoaded && std::none_of(m_students.cbegin(), m_students.cend(), sameStudent)) {
        m_students.insert(SortedPlace(m_students, student, order, &RecordOf), MakeStudentInCourse(student));
    }
    AnnounceStudents();
    if (!m_rowsLoaded) {
        return;
    }
    const auto found =
        std::find_if(m_studentRows.begin(), m_studentRows.end(),
                     [&](const StudentPerformanceViewModel* row) { return row->StudentId() == student.id; });
    if (kind == StudentChangedMessage::Removed) {
        if (found != m_studentRows.end()) {
            StudentPerformanceViewModel* row = *found;
            m_studentRows.erase(found);
            // Sent between erasing and deleting, so that views let go of the row while it still
            // exists.
            Q_EMIT studentRowsChanged();
            row->deleteLater();
        }
        return;
    }
    if (found != m_studentRows.end()) {
        return; // already listed
    }
    // No counts are passed, so the new row reads this one student's attendances itself.
    m_studentRows.insert(SortedPlace(m_studentRows, student, order, &RecordOfRow), MakeStudentRow(student));
    Q_EMIT studentRowsChanged();
}

// The counterpart of OnStudentChanged for several students joining at once. The ids already listed
// are gathered in a set first, which spares a search through the list for each newcomer, and the
// signals wait until all are in place.
void CourseViewModel::OnStudentsAdded(const QList<Student>& students)
{
    ++m_studentsGeneration;
    const StudentComparer order = StudentOrder();
    // The listed students stay as they are; the new ones go to their places, and each list changes
    // once however many joined.
    QSet<int> listed;
    if (m_studentsLoaded) {
        for (const StudentInCourseViewModel* entry : std::as_const(m_students)) {
            listed.insert(entry->Id());
        }
        for (const Student& student : students) {
            if (!listed.contains(student.id)) {
                // Adding the id at once also drops repeats within the message: with 4 listed and
                // 4, 7, 7 arriving, only one entry for 7 is made.
                listed.insert(student.id);
                m_students.insert(SortedPlace(m_students, student, order, &RecordOf),
                                  MakeStudentInCourse(student));
            }
        }
    }
    AnnounceStudents();
    if (!m_rowsLoaded) {
        return;
    }
    // The rows are checked against their own ids, since they are loaded separately and may hold
    // other students than m_students.
    QSet<int> rows;
    for (const StudentPerformanceViewModel* row : std::as_const(m_studentRows)) {
        rows.insert(row->StudentId());
    }
    bool grew = false;
    for (const Student& student : students) {
        if (!rows.contains(student.id)) {
            rows.insert(student.id);
            m_studentRows.insert(SortedPlace(m_studentRows, student, order, &RecordOfRow),
                                 MakeStudentRow(student));
            grew = true;
        }
    }
    // Views are left alone when every student who arrived already had a row.
    if (grew) {
        Q_EMIT studentRowsChanged();
    }
}

QVariantList CourseViewModel::StudentRowObjects() const
{
    return ObjectList(m_studentRows);
}

// ---- Commands of the page -----------------------------------------------------------------------

void CourseViewModel::RefreshTermCommands()
{
    m_continueCourse->raiseCanExecuteChanged();
    m_chooseTerm->raiseCanExecuteChanged();
    m_deleteTerm->raiseCanExecuteChanged();
}

QCoro::Task<void> CourseViewModel::AddStudent()
{
    // The services are copied into the coroutine, so that what follows a wait does not need this
    // view model. The dialog is likewise owned by the coroutine and lives until the command has
    // finished with it.
    const CourseViewModelServices services = *m_services;
    const std::unique_ptr<AddStudentToCourseViewModel> dialog = m_dialogs.addStudent(m_course);
    co_await Commands::AddStudentCommandExecute(*dialog, services.dialogService, services.messenger);
}

// Lets the user pick students by name or a whole course, adds them to this course and announces
// each one added. The course id and the services are copied up front because the picker may
// outlast this view model.
QCoro::Task<void> CourseViewModel::ImportStudents()
{
    QPointer<CourseViewModel> self(this);
    const CourseViewModelServices services = *m_services;
    const int courseId = m_course.id;
    services.messenger.Send(AddStudentStartedMessage{});
    // Marks the picker as open and has the import button ask again whether it can execute; Reopen
    // below undoes both.
    m_isPickerOpen = true;
    m_importStudents->raiseCanExecuteChanged();
    // The flag is cleared however the picker ends, also after a failure.
    struct Reopen
    {
        // A guarded pointer, because the destructor runs when the coroutine ends, possibly after
        // the view model has gone.
        QPointer<CourseViewModel> viewModel;
        ~Reopen()
        {
            if (viewModel) {
                viewModel->m_isPickerOpen = false;
                viewModel->m_importStudents->raiseCanExecuteChanged();
            }
        }
    } reopen{self};

    const std::unique_ptr<StudentsPickerViewModel> dialog = m_dialogs.studentsPicker();
    StudentsPickerViewModel* picker = dialog.get();
    // The request points to the picker and its save command without owning them, so the dialog
    // must stay alive until ShowAsync has returned.
    DialogRequest request(dialog.get(), Resources::ImportStudents(), StudentTemplates::StudentsPicker,
                          Resources::Choose(), picker != nullptr ? picker->SaveCommand() : nullptr,
                          Resources::Cancel());
    const int result = co_await services.dialogService.ShowAsync(request);
    // Only result 1 goes on to add students; any other result leaves the course unchanged.
    if (result != 1 || picker == nullptr) {
        co_return;
    }
    QList<int> ids;
    if (picker->Mode() == StudentImportMode::ByName) {
        for (const StudentViewModel* student : picker->SelectedStudents()) {
            ids << student->Id();
        }
    } else if (picker->Mode() == StudentImportMode::ByCourse) {
        // Choosing a course takes all its students as stored now; without a chosen course the ids
        // stay empty and nothing is added.
        if (const std::optional<vellora::Course> source = picker->SelectedCourse()) {
            for (const Student& student : services.dataService.students->GetStudents(source->id)) {
                ids << student.id;
            }
        }
    } else {
        co_return;
    }
    if (ids.isEmpty()) {
        co_return;
    }
    const std::optional<QList<std::pair<vellora::Course, Student>>> added =
        co_await services.commandService.AddStudentsToCourse(courseId, ids);
    // Messages follow what the command reports as added, not what was picked. No result at all is
    // treated as an empty list, so nothing is announced.
    for (const auto& [course, student] : added.value_or(QList<std::pair<vellora::Course, Student>>())) {
        services.messenger.Send(StudentChangedMessage{student, course, StudentChangedMessage::Added});
    }
}

QCoro::Task<void> CourseViewModel::ContinueCourse()
{
    const CourseViewModelServices services = *m_services;
    const int courseId = m_course.id;
    const int result = co_await services.dialogService.ShowConfirmationDialog(
        Resources::ContinueCourse(), Resources::ContinueCourseDescription(),
        Resources::ContinueCourseButtonCommand(), Resources::Cancel());
    if (result != 1) {
        co_return;
    }
    const std::optional<vellora::Course> next = co_await services.commandService.ContinueCourse(courseId);
    // Without a new term the page stays where it is, but the terms message is still sent.
    if (next) {
        services.navigationService.NavigateToCourse(next->id, QString(), true);
    }
    services.messenger.Send(TermsChangedMessage{});
}

QCoro::Task<void> CourseViewModel::ChooseTerm()
{
    const CourseViewModelServices services = *m_services;
    // The chooser lives in the coroutine's frame and the request only points to it, so the wait
    // below must end before it goes out of scope. The result is ignored because the choice is
    // carried out by the chooser's ConfirmCommand.
    ChooseTermViewModel chooser(*services.dataService.courses, m_settings, services.messenger);
    chooser.Init(m_course);
    DialogRequest request(&chooser, Resources::ChooseTerm(), CourseTemplates::ChooseTerm, Resources::Choose(),
                          chooser.ConfirmCommand(), Resources::Cancel());
    co_await services.dialogService.ShowAsync(request);
}

QCoro::Task<void> CourseViewModel::DeleteTerm()
{
    const CourseViewModelServices services = *m_services;
    // Copied before the question, so that the term deleted is the one asked about even if this
    // view model gets another course or is destroyed meanwhile.
    const vellora::Course course = m_course;
    const int result = co_await services.dialogService.ShowConfirmationDialog(
        Resources::DeleteTerm(),
        Resources::Format(Resources::DeleteTermDescription(), DisplayCourseTermTitle()), Resources::Delete(),
        Resources::Cancel());
    if (result != 1) {
        co_return;
    }
    // The root is looked up before the deletion, while the term is still in the store to be traced
    // back. Without a root the term's own id stands in for it.
    const std::optional<vellora::Course> root = services.dataService.courses->GetRootCourse(course);
    co_await services.commandService.DeleteTerm(course.id);
    // Read after the deletion, so the list holds the remaining terms: if 11 and 12 are left once
    // 13 is deleted, the page moves to 12. With none left there is no navigation.
    const QList<vellora::Course> terms = services.dataService.courses->GetTerms(root ? root->id : course.id);
    if (!terms.isEmpty()) {
        services.navigationService.NavigateToCourse(terms.last().id, QString(), true);
    }
    services.messenger.Send(TermsChangedMessage{});
}

// ---- Grading keys -------------------------------------------------------------------------------

GradingKeysViewModel* CourseViewModel::GradingKeys()
{
    if (m_gradingKeys == nullptr && m_gradingFactories.gradingKeys) {
        std::unique_ptr<GradingKeysViewModel> keys = m_gradingFactories.gradingKeys();
        // The course has to be set before UpdateGradingKeys, which fills the keys for it.
        // Ownership passes from the unique_ptr to this object as Qt parent only after both calls,
        // so an exception in either frees the half-made keys and leaves the member null for
        // another try.
        keys->SetCourse(m_course);
        keys->UpdateGradingKeys();
        m_gradingKeys = keys.release();
        m_gradingKeys->setParent(this);
    }
    return m_gradingKeys;
}

// ---- Neighbouring students ----------------------------------------------------------------------

std::optional<qsizetype> CourseViewModel::StudentPosition(const QVariant& student) const
{
    // A parameter that is empty or holds another kind of object casts to null and gives no
    // position, which differs from the -1 of a student who is not in the list.
    const auto* shown = qobject_cast<const StudentViewModel*>(student.value<QObject*>());
    if (shown == nullptr) {
        return std::nullopt;
    }
    // Compared by id, because the page's student view model is a different object from the entry
    // in this list. Reading Students() here may also start the load, and until that ends the list
    // is empty.
    return PositionOfId(Students(), shown->GetStudent().id,
                        [](const StudentInCourseViewModel& row) { return row.Id(); });
}

bool CourseViewModel::canShowNextStudent(const QVariant& student) const
{
    return HasNeighbour(StudentPosition(student), Students().size(), 1);
}

bool CourseViewModel::canShowPreviousStudent(const QVariant& student) const
{
    return HasNeighbour(StudentPosition(student), Students().size(), -1);
}

void CourseViewModel::ShowNeighbourStudent(const QVariant& student, int step)
{
    const std::optional<qsizetype> at = StudentPosition(student);
    // Checked again here, as the list may have changed since the button was enabled. It also
    // guards the dereference of the position and the index below: with three students, position 2
    // and step 1 would give 3, past the end, while -1 and step 1 give 0, the first student.
    if (!HasNeighbour(at, Students().size(), step)) {
        return;
    }
    m_services->messenger.Send(SelectStudentMessage{Students().at(*at + step)->GetStudent(), std::nullopt});
}

} // namespace vellora

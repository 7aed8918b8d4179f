/*
 * Drives the dialog that records a grade for a lesson, either as a new item below a category or by
 * continuing an item that some students still lack. Categories, grading keys, students and items
 * to continue all depend on the selected course, so a course change replaces them together. The
 * chosen students are pointers into student lists made here and are cleared when the user switches
 * course, mode or item. CanSave combines all these choices, and PerformSave writes them to the
 * store and keeps what SendUpdates announces afterwards. The coroutines may outlive the dialog and
 * check for that after each wait.
 */
#include "addgradedialogviewmodel.h"

#include "viewmodels/common/gradingmessages.h"
#include "viewmodels/common/icontentdialogservice.h"
#include "viewmodels/common/irequestscopefactory.h"
#include "viewmodels/common/messenger.h"
#include "viewmodels/common/objectlist.h"
#include "viewmodels/grading/gradingcategoryviewmodels.h"
#include "viewmodels/grading/gradingkeyviewmodels.h"
#include "viewmodels/grading/gradingtreeviewmodel.h"
#include "viewmodels/students/studentviewmodel.h"
#include "viewmodels/students/studentviewmodelhelper.h"

#include "common/error.h"
#include "common/runonworker.h"
#include "contracts/icommandservice.h"
#include "contracts/imessageboxservice.h"
#include "contracts/inavigationservice.h"
#include "contracts/ivellorasettingsservice.h"
#include "localization/resources.h"
#include "models/attendance.h"
#include "viewmodels/common/assignandnotify.h"
#include "viewmodels/common/dialogtemplates.h"

#include <qcoro/qcorofuture.h>

#include <algorithm>
#include <memory>

using namespace Qt::StringLiterals;

namespace vellora {

// ---- GradeToContinueViewModel ----------------------------------------------------------------

GradeToContinueViewModel::GradeToContinueViewModel(ContinueGradeAggregate grade, QObject* parent)
    : QObject(parent)
    , m_grade(std::move(grade))
{}

QString GradeToContinueViewModel::DisplayStudentsGradedText() const
{
    // The aggregate counts the students without a grade, so the graded ones are the difference: 25
    // students with 3 missing give 22 and 25.
    return Resources::Format(Resources::StudentsAlreadyGraded(), m_grade.StudentCount - m_grade.MissingCount,
                             m_grade.StudentCount);
}

QString GradeToContinueViewModel::DisplayGradePath() const
{
    QStringList titles;
    // Parent first up to the root; the root (no parent) is the final score and not shown.
    for (const GradingCriteria& ancestor : m_grade.Ancestors) {
        if (!ancestor.IsFinalScore()) {
            // Prepending turns the order round so that the outermost category comes first: the
            // ancestors "Oral", "Participation" and the root give "Participation > Oral".
            titles.prepend(ancestor.title.value_or(QString()));
        }
    }
    return titles.join(u" > "_s);
}

// ---- AddGradeDialogViewModel -----------------------------------------------------------------

AddGradeDialogViewModel::AddGradeDialogViewModel(AppointmentServices services, IRequestScopeFactory& factory,
                                                 GradingServices grading, QObject* parent)
    : AddImplicitAppointmentCreationDialogViewModel(services, factory, parent)
    , m_grading(grading)
    , m_scope(factory)
{
    m_chooseStudents = new Command([this]() { return ChooseStudents(); }, {}, this);
    m_continue = new Command([this] { SwitchMode(true); }, {}, this);
    m_cancelContinue = new Command([this] { SwitchMode(false); }, {}, this);
    m_selectAll = new Command(
        [this] {
            // Ticks the list that ChooseStudents filled last, so it does nothing before the
            // chooser was opened once.
            for (StudentViewModel* student : std::as_const(m_studentsToChoose)) {
                student->SetIsSelected(true);
            }
        },
        {}, this);
}

AddGradeDialogViewModel::~AddGradeDialogViewModel() = default;

void AddGradeDialogViewModel::Init(const std::optional<Course>& course,
                                   const std::optional<Appointment>& appointment)
{
    // The base has to take the course first, because the categories, the items to continue and the
    // keys below are all looked up by SelectedCourse.
    AddImplicitAppointmentCreationDialogViewModel::Init(course, appointment);
    // The category of the last grade, while it still takes graded items.
    const int last = m_grading.settings.LastSelectedGradingCategoryId();
    GradingCategoryViewModel* preselected = nullptr;
    for (GradingCategoryViewModel* category : Categories()) {
        if (category->GradingCriteria().id == last && category->CanAddGrades()) {
            preselected = category;
        }
    }
    // A remembered category that is gone, belongs to another course or takes no more items leaves
    // preselected null, and the first usable one is taken instead.
    SetSelectedCategory(preselected != nullptr ? preselected : FirstGradeableCategory());
    StartLoadGradesToContinue();
    LoadGradingKeys();
    Q_EMIT errorTextChanged();
}

void AddGradeDialogViewModel::SetTitle(const QString& title)
{
    if (AssignAndNotify(m_title, title, this, &AddGradeDialogViewModel::titleChanged)) {
        RefreshSave();
    }
}

void AddGradeDialogViewModel::SetShowTitleBox(bool show)
{
    AssignAndNotify(m_showTitleBox, show, this, &AddGradeDialogViewModel::showTitleBoxChanged);
}

void AddGradeDialogViewModel::SetWeight(std::optional<int> weight)
{
    m_weight = GradeEntryRules::ClampWeight(weight);
    // Sent even if the clamped weight equals the old one, so that a box showing a refused number
    // reads the kept value again.
    Q_EMIT weightChanged();
    RefreshSave();
}

const QList<GradingCategoryViewModel*>& AddGradeDialogViewModel::Categories()
{
    // The tree is built on the first read and kept until ResetCategories drops it. Without a
    // course nothing is built and the list stays empty, so a later call tries again.
    if (m_tree == nullptr && SelectedCourse() != nullptr) {
        m_tree = new GradingTreeViewModel(m_grading, this);
        m_tree->SetCourse(*SelectedCourseRecord());
        // Categories only: graded items cannot hold other items.
        m_tree->SetMode(0);
        m_tree->Reset();
        m_categories = m_tree->AllGradingCategoriesFlat();
    }
    return m_categories;
}

GradingCategoryViewModel* AddGradeDialogViewModel::FirstGradeableCategory()
{
    const QList<GradingCategoryViewModel*>& categories = Categories();
    const auto found = std::find_if(categories.begin(), categories.end(),
                                    [](const GradingCategoryViewModel* c) { return c->CanAddGrades(); });
    // If no category takes grades, the first one is still returned so that the dialog has
    // something to show; CanSave then refuses it. An empty list gives null.
    return found != categories.end() ? *found : categories.value(0, nullptr);
}

GradingCategoryViewModel* AddGradeDialogViewModel::SelectedCategory()
{
    if (m_selectedCategory == nullptr) {
        // Set without a signal, since this is a getter that may run while a view is reading the
        // property.
        m_selectedCategory = Categories().value(0, nullptr);
    }
    return m_selectedCategory;
}

void AddGradeDialogViewModel::SetSelectedCategory(GradingCategoryViewModel* category)
{
    if (AssignAndNotify(m_selectedCategory, category, this,
                        &AddGradeDialogViewModel::selectedCategoryChanged)) {
        RefreshSave();
    }
}

int AddGradeDialogViewModel::SelectedCategoryIndex()
{
    // Without categories the selected one is null, which is not in the list, so the index is -1.
    return static_cast<int>(Categories().indexOf(SelectedCategory()));
}

void AddGradeDialogViewModel::SetSelectedCategoryIndex(int index)
{
    // An index outside the list, such as -1 for no selection, keeps the current category.
    if (index >= 0 && index < Categories().size()) {
        SetSelectedCategory(Categories().at(index));
    }
}

bool AddGradeDialogViewModel::SelectedCategoryCanAddGrades()
{
    return SelectedCategory() != nullptr && SelectedCategory()->CanAddGrades();
}

bool AddGradeDialogViewModel::HasGradeableCategories()
{
    const QList<GradingCategoryViewModel*>& categories = Categories();
    return std::any_of(categories.begin(), categories.end(),
                       [](const GradingCategoryViewModel* c) { return c->CanAddGrades(); });
}

void AddGradeDialogViewModel::ResetCategories()
{
    // The list's old entries stay alive with their tree until the view has the new list.
    if (m_tree != nullptr) {
        m_tree->deleteLater();
        // A null tree is what makes the next Categories call build one for the current course.
        m_tree = nullptr;
    }
    m_categories.clear();
    // Cleared before the signal, because a view that reads the selection in response must not get
    // a pointer into the old tree.
    m_selectedCategory = nullptr;
    Q_EMIT categoriesChanged();
    // Assigned directly instead of through the setter: a read during categoriesChanged may already
    // have picked this same category, and the view still has to be told.
    m_selectedCategory = FirstGradeableCategory();
    Q_EMIT selectedCategoryChanged();
}

void AddGradeDialogViewModel::LoadGradingKeys()
{
    m_keyChoice.Replace(
        SelectedCourse() != nullptr
            ? GradeEntryRules::LoadGradingKeys(*m_grading.data.grading, *SelectedCourseRecord(), this)
            : QList<GradingKeySelectionViewModel*>());
    Q_EMIT gradingKeysChanged();
    SetSelectedGradingKey(m_keyChoice.At(0));
}

void AddGradeDialogViewModel::SetSelectedGradingKey(GradingKeySelectionViewModel* key)
{
    // If the choice reports no change, the method ends here, so a maximum typed by the user
    // survives choosing the same key again.
    if (!m_keyChoice.Select(key)) {
        return;
    }
    Q_EMIT selectedGradingKeyChanged();
    if (const std::optional<int> maxPoints = m_keyChoice.SelectedKeyMaxPoints()) {
        // SetMaxPoints refreshes the error text and the save command itself, but a key without a
        // maximum skips it, so both are refreshed again below.
        SetMaxPoints(*maxPoints);
    }
    Q_EMIT errorTextChanged();
    RefreshSave();
}

void AddGradeDialogViewModel::SetSelectedGradingKeyIndex(int index)
{
    if (GradingKeySelectionViewModel* key = m_keyChoice.At(index)) {
        SetSelectedGradingKey(key);
    }
}

void AddGradeDialogViewModel::SetMaxPoints(std::optional<int> maxPoints)
{
    m_keyChoice.SetMaxPoints(maxPoints);
    Q_EMIT maxPointsChanged();
    Q_EMIT errorTextChanged();
    RefreshSave();
}

void AddGradeDialogViewModel::SetGradeMissingStudents(bool grade)
{
    AssignAndNotify(m_gradeMissingStudents, grade, this,
                    &AddGradeDialogViewModel::gradeMissingStudentsChanged);
}

QString AddGradeDialogViewModel::ErrorText() const
{
    if (SelectedCourse() == nullptr) {
        return Resources::HintBoxNoCoursesText();
    }
    // ContinueGrade is passed neither key nor maximum, so an error in them does not matter while
    // an existing item is continued.
    if (!m_continueMode) {
        return m_keyChoice.Error();
    }
    return QString();
}

QString AddGradeDialogViewModel::StudentSelectionDisplayText() const
{
    // An unset list means the students were not read yet; only a list that was read and is empty
    // says that the course has no students.
    if (m_allStudents && m_allStudents->isEmpty()) {
        return Resources::NoStudents();
    }
    if (m_continueMode) {
        if (m_selectedGradeToContinue == nullptr) {
            return QString();
        }
        // Here the total is the number of students still missing in the chosen item, not the size
        // of the course: 2 ticked of 5 missing give 2 and 5.
        return Resources::Format(Resources::GradeStudentSelection(), m_selectedStudents.size(),
                                 m_selectedGradeToContinue->Grade().MissingStudents.size());
    }
    // For a new item an empty selection stands for the whole course, and PerformSave passes it on
    // in that sense.
    if (m_selectedStudents.isEmpty()) {
        return Resources::GradeAllStudents();
    }
    return Resources::Format(Resources::GradeStudentSelection(), m_selectedStudents.size(),
                             m_allStudents ? m_allStudents->size() : 0);
}

QList<StudentViewModel*> AddGradeDialogViewModel::MakeStudents(const QList<Student>& students)
{
    QList<StudentViewModel*> made;
    made.reserve(students.size());
    for (const Student& student : students) {
        // The unique_ptr owns the view model until the dialog has become its parent; after that
        // the list holds a plain pointer and must not delete it.
        std::unique_ptr<StudentViewModel> viewModel = m_scope.CreateStudent();
        viewModel->Init(student);
        viewModel->setParent(this);
        made.append(viewModel.release());
    }
    const StudentViewModelComparer order = StudentViewModelComparer::FromSettings(m_grading.settings);
    // The stable sort keeps students that compare equal in the order in which the store returned
    // them.
    std::stable_sort(made.begin(), made.end(), order);
    return made;
}

QList<StudentViewModel*> AddGradeDialogViewModel::GetStudents()
{
    // Read once and kept until DropAllStudents. The chooser therefore gets the same view models
    // when it is opened again, with their ticks still set.
    if (!m_allStudents && SelectedCourse() != nullptr) {
        m_allStudents = MakeStudents(m_grading.data.students->GetStudents(SelectedCourseRecord()->id));
    }
    return m_allStudents.value_or(QList<StudentViewModel*>());
}

QList<StudentViewModel*> AddGradeDialogViewModel::GetNotYetGradedStudents()
{
    if (m_selectedGradeToContinue == nullptr) {
        return {};
    }
    // Makes new view models on each call, so unlike GetStudents it returns them without earlier
    // ticks.
    return MakeStudents(m_selectedGradeToContinue->Grade().MissingStudents);
}

void AddGradeDialogViewModel::ClearSelectedStudents()
{
    m_selectedStudents.clear();
    Q_EMIT studentSelectionDisplayTextChanged();
}

void AddGradeDialogViewModel::DropAllStudents()
{
    // Student view models a chooser may still show go with the dialog.
    m_allStudents.reset();
}

QCoro::Task<void> AddGradeDialogViewModel::ChooseStudents()
{
    // The dialog can be destroyed while the chooser is open; nothing of it may be touched after
    // the wait unless this pointer still holds.
    QPointer<AddGradeDialogViewModel> self(this);
    const GradingServices grading = m_grading;
    m_studentsToChoose = m_continueMode ? GetNotYetGradedStudents() : GetStudents();
    Q_EMIT studentsToChooseChanged();
    SetShowTitleBox(false);
    DialogRequest request(this, Resources::ChooseStudents(), GradingTemplates::SelectStudentsToGrade,
                          Resources::Choose(), nullptr, Resources::Cancel());
    const int result = co_await grading.dialogs.ShowAsync(request);
    if (!self) {
        co_return;
    }
    m_selectedStudents.clear();
    if (result == 1) {
        for (StudentViewModel* student : std::as_const(m_studentsToChoose)) {
            if (student->IsSelected()) {
                // The selection keeps the chooser's own view models, not copies, so it has to be
                // cleared wherever their list is replaced.
                m_selectedStudents.append(student);
            }
        }
    }
    Q_EMIT studentSelectionDisplayTextChanged();
    SetShowTitleBox(true);
    RefreshSave();
}

void AddGradeDialogViewModel::SwitchMode(bool continueMode)
{
    m_selectedStudents.clear();
    // The next chooser then works on new view models, so ticks made before the switch do not come
    // back.
    DropAllStudents();
    SetIsInContinueGradeMode(continueMode);
    Q_EMIT studentSelectionDisplayTextChanged();
    Q_EMIT canEditGradeChanged();
    SetShowTitleBox(!continueMode);
    Q_EMIT errorTextChanged();
    RefreshSave();
}

void AddGradeDialogViewModel::SetIsInContinueGradeMode(bool continueMode)
{
    AssignAndNotify(m_continueMode, continueMode, this,
                    &AddGradeDialogViewModel::isInContinueGradeModeChanged);
    Q_EMIT studentSelectionDisplayTextChanged();
    Q_EMIT canEditGradeChanged();
    SetShowTitleBox(!continueMode);
}

void AddGradeDialogViewModel::SetSelectedGradeToContinue(GradeToContinueViewModel* grade)
{
    if (!AssignAndNotify(m_selectedGradeToContinue, grade, this,
                         &AddGradeDialogViewModel::selectedGradeToContinueChanged)) {
        return;
    }
    // The chosen students were missing in the previous item and may already have a grade in this
    // one.
    m_selectedStudents.clear();
    Q_EMIT studentSelectionDisplayTextChanged();
    RefreshSave();
}

void AddGradeDialogViewModel::SetSelectedGradeToContinueIndex(int index)
{
    if (index >= 0 && index < m_gradesToContinue.size()) {
        SetSelectedGradeToContinue(m_gradesToContinue.at(index));
    }
}

void AddGradeDialogViewModel::StartLoadGradesToContinue()
{
    // Init and SelectedCourseChanged do not wait for the result, so the read runs on its own and a
    // failure is logged here instead of being lost.
    LoadGradesToContinue().then([] {},
                                [](const std::exception& error) {
                                    qWarning("The grades to continue could not be loaded: %s", error.what());
                                });
}

QCoro::Task<void> AddGradeDialogViewModel::LoadGradesToContinue()
{
    QPointer<AddGradeDialogViewModel> self(this);
    // Lets one load run at a time. If the course changes during a load, the second one waits and
    // reads SelectedCourse only after it has the lock, so the list ends up with the items of the
    // current course.
    AsyncLock::Holder holder = co_await m_loadLock.Acquire();
    if (!self) {
        co_return;
    }
    // The view keeps showing the old items until gradesToContinueChanged, so they are only set
    // aside here and deleted at the end.
    const QList<GradeToContinueViewModel*> old = m_gradesToContinue;
    m_gradesToContinue.clear();
    m_selectedGradeToContinue = nullptr;
    if (SelectedCourse() != nullptr) {
        // Called to fill m_allStudents, which StudentSelectionDisplayText needs to recognise a
        // course without students.
        GetStudents();
        // The worker gets copies and never the dialog itself, which may be closed while the read
        // is running.
        const auto data = m_grading.data;
        const int courseId = SelectedCourseRecord()->id;
        // Only the id crosses to the worker, and only the read items come back.
        QCoro::Task<std::shared_ptr<QList<ContinueGradeAggregate>>> reading = RunOnWorker([data, courseId] {
            Course course;
            course.id = courseId;
            return std::make_shared<QList<ContinueGradeAggregate>>(
                data.grading->GetGradingCriteriasToContinue(course));
        });
        const std::shared_ptr<QList<ContinueGradeAggregate>> grades = co_await std::move(reading);
        if (!self) {
            co_return;
        }
        for (const ContinueGradeAggregate& grade : *grades) {
            m_gradesToContinue.append(new GradeToContinueViewModel(grade, this));
        }
    }
    Q_EMIT gradesToContinueChanged();
    // The first item is preselected; without items this is null, and CanSave refuses to save in
    // continue mode.
    m_selectedGradeToContinue = m_gradesToContinue.value(0, nullptr);
    Q_EMIT selectedGradeToContinueChanged();
    Q_EMIT canEditGradeChanged();
    Q_EMIT studentSelectionDisplayTextChanged();
    RefreshSave();
    for (GradeToContinueViewModel* grade : old) {
        grade->deleteLater();
    }
}

void AddGradeDialogViewModel::SelectedCourseChanged()
{
    AddImplicitAppointmentCreationDialogViewModel::SelectedCourseChanged();
    // Rebuilds the tree from SelectedCourse, so the base has to handle the change first.
    ResetCategories();
    // These students belong to the old course; if they stayed, PerformSave would send their ids
    // together with the new course.
    m_selectedStudents.clear();
    DropAllStudents();
    // Reads the new course's students at once, so that the selection text signalled below already
    // has the right total.
    GetStudents();
    StartLoadGradesToContinue();
    LoadGradingKeys();
    Q_EMIT studentSelectionDisplayTextChanged();
    Q_EMIT errorTextChanged();
}

int AddGradeDialogViewModel::CourseStudentCount() const
{
    // Asks the store instead of m_allStudents, which is unset after a mode switch and cannot be
    // filled from a const method.
    return SelectedCourse() != nullptr
               ? static_cast<int>(m_grading.data.students->GetStudents(SelectedCourseRecord()->id).size())
               : 0;
}

bool AddGradeDialogViewModel::CanSave() const
{
    // The category getters build the tree on first use and so are not const, although this check
    // is. The dialog itself must therefore not be a const object.
    auto* self = const_cast<AddGradeDialogViewModel*>(this);
    if (!AddImplicitAppointmentCreationDialogViewModel::CanSave() || !self->SelectedCategoryCanAddGrades()) {
        return false;
    }
    // Continuing needs at least one ticked student; here an empty selection does not stand for all
    // of them.
    if (m_continueMode && (m_selectedGradeToContinue == nullptr || m_selectedStudents.isEmpty())) {
        return false;
    }
    return ErrorText().isEmpty() && CourseStudentCount() > 0;
}

void AddGradeDialogViewModel::RefreshSave()
{
    SaveCommand()->raiseCanExecuteChanged();
}

QCoro::Task<void> AddGradeDialogViewModel::PerformSave(Course course, Appointment lesson)
{
    QPointer<AddGradeDialogViewModel> self(this);
    const GradingServices grading = m_grading;
    if (CourseStudentCount() == 0) {
        co_return;
    }
    // Kept for SendUpdates, which has no parameters of its own.
    m_savedCourse = course;
    m_savedLesson = lesson;
    QList<int> ids;
    for (const StudentViewModel* student : std::as_const(m_selectedStudents)) {
        ids.append(student->GetStudent().id);
    }
    // No list tells the store to take the whole course; an empty selection must not arrive there
    // as an empty list.
    const std::optional<QList<int>> studentIds =
        ids.isEmpty() ? std::nullopt : std::optional<QList<int>>(ids);
    // CanSave has already required a category that takes grades, so there is no null check. The id
    // is read before the first wait, because it is needed after it, when the dialog may be gone.
    const int categoryId = SelectedCategory()->GradingCriteria().id;
    bool recordsCreated = false;
    if (m_continueMode) {
        // A copy, since a load that finishes during the wait replaces the list of items.
        const GradingCriteria item = m_selectedGradeToContinue->Grade().GradingCriteria;
        recordsCreated = co_await grading.commands.ContinueGrade(item.id, lesson.id, course.id, studentIds,
                                                                 m_gradeMissingStudents);
        if (self) {
            m_savedItem = item;
        }
    } else {
        // An item that nobody would get a record of would show nowhere: it is not made.
        if (!m_gradeMissingStudents) {
            // Holds course membership ids, as attendance records do, not student ids; each student
            // is therefore looked up by membership below.
            QSet<int> absent;
            for (const Attendance& attendance : grading.data.attendances->GetAttendances(lesson)) {
                const AttendanceStatusEnum status =
                    AttendanceStatusExtensions::GetAttendanceStatus(attendance.attendancestatusFK);
                // Only these two states count as absent. A student without an attendance record
                // for the lesson counts as present.
                if (status == AttendanceStatusEnum::Missing || status == AttendanceStatusEnum::Excused) {
                    absent.insert(attendance.coursemembershipFK);
                }
            }
            bool anyPresent = false;
            const QList<int> targets = ids.isEmpty() ? [&] {
                QList<int> all;
                for (const Student& student : grading.data.students->GetStudents(course.id)) {
                    all.append(student.id);
                }
                return all;
            }()
                                                     : ids;
            for (int studentId : targets) {
                const std::optional<CourseMembership> membership =
                    grading.data.courses->GetCourseMembership(course.id, studentId);
                // One present student is enough. With memberships 11, 12 and 13 chosen and 11 and
                // 12 absent, 13 allows the item; with all three absent, AddNewGrade is not called.
                // A student without a membership in the course is passed over.
                if (membership && !absent.contains(membership->id)) {
                    anyPresent = true;
                    break;
                }
            }
            recordsCreated = anyPresent;
        } else {
            recordsCreated = true;
        }
        if (recordsCreated) {
            const int keyId = m_keyChoice.SelectedKeyId();
            const std::optional<AddNewGradeResult> result = co_await grading.commands.AddNewGrade(
                categoryId, lesson.id, studentIds, course.id, m_title, m_gradeMissingStudents, keyId,
                m_keyChoice.MaxPoints(), m_weight);
            if (!result) {
                throw InvalidOperationError(u"The grade could not be created"_s);
            }
            // The store's own answer replaces the estimate made above.
            recordsCreated = result->RecordsCreated;
            if (self) {
                m_savedItem = result->GradingCriteria;
            }
        }
    }
    // Init preselects this category the next time. It is stored even if no records were created,
    // but not if the store call failed with an exception.
    grading.settings.SetLastSelectedGradingCategoryId(categoryId);
    if (!recordsCreated) {
        // The message is not waited for, so the exception below ends the save at once; the empty
        // handlers drop the result and errors of the box.
        grading.messageBox
            .ShowAsync(Resources::NoPresentStudentsGradedHintMessage(),
                       Resources::NoPresentStudentsGradedHintTitle())
            .then([] {}, [](const std::exception&) {});
        // The dialog stays open so that "Grade missing students" or other students can be chosen.
        throw InvalidOperationError(Resources::NoPresentStudentsGradedHintTitle());
    }
}

void AddGradeDialogViewModel::SendUpdates()
{
    // Both are unset if PerformSave ended early because the course has no students; then there is
    // nothing to announce.
    if (!m_savedItem || !m_savedCourse) {
        return;
    }
    Messenger& messenger = m_grading.messenger;
    // Open grading trees insert the new item under its category.
    messenger.Send(GradingNodeMessage{nullptr, *m_savedItem}, GradingTokens::ChildGradingCategoryAdded);
    messenger.Send(GradeChangedMessage{*m_savedCourse, *m_savedItem, m_savedLesson, 0});
}

QCoro::Task<void> AddGradeDialogViewModel::NavigateToConcreteView(Course course, Appointment lesson)
{
    INavigationService& navigation = m_grading.navigation;
    // No guard on the page in front: the lesson page's name is never that of the key it is opened
    // with, so a dialog opened on a lesson page suppresses the navigation itself.
    if (m_suppressNavigation) {
        co_return;
    }
    // Course id, lesson id and page name are joined by three underscores: course 4 and lesson 17
    // give "4___17___Views.StudentInCourseGradesView".
    const QString parameter = QString::number(course.id) + u"___"_s + QString::number(lesson.id) +
                              u"___Views.StudentInCourseGradesView"_s;
    co_await navigation.InternalNavigate(u"Views.CourseDetailView"_s, parameter);
}

QVariantList AddGradeDialogViewModel::CategoryObjects()
{
    // Not const, because reading the categories may build the tree.
    return ObjectList(Categories());
}

QVariantList AddGradeDialogViewModel::StudentsToChooseObjects() const
{
    return ObjectList(m_studentsToChoose);
}

QVariantList AddGradeDialogViewModel::GradesToContinueObjects() const
{
    // Empty while a load is reading, since the list is cleared first; gradesToContinueChanged
    // tells the view when to read it again.
    return ObjectList(m_gradesToContinue);
}

} // namespace vellora

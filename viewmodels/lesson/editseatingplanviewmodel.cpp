/*
 * Lets a teacher arrange a course's students on a fixed grid of seats and store the result. Load
 * reads students, memberships and the stored plan on a worker, then fills two models from
 * m_students: the grid and the list of those without a seat. The seat held by each student entry
 * is what Save reads, and the models repeat it for the views, so a change has to update both
 * sides. Clicks and drags set a seated or an unseated selection, which seatAction combines with
 * the chosen cell to place, move, swap or select.
 */
#include "viewmodels/lesson/editseatingplanviewmodel.h"

#include "viewmodels/common/assignandnotify.h"
#include "viewmodels/common/globalconstants.h"
#include "viewmodels/common/lazycommand.h"
#include "viewmodels/common/lessonmessages.h"
#include "viewmodels/common/messenger.h"
#include "viewmodels/students/studentviewmodelhelper.h"

#include "common/error.h"
#include "common/messageof.h"
#include "common/runonworker.h"
#include "contracts/icommandservice.h"
#include "contracts/ilogger.h"
#include "contracts/imessageboxservice.h"
#include "contracts/imodelfactory.h"
#include "contracts/inavigationservice.h"
#include "contracts/ivellorasettingsservice.h"
#include "localization/resources.h"

#include <QPointer>

#include <qcoro/qcorofuture.h>

#include <algorithm>
#include <iterator>

using namespace Qt::StringLiterals;

namespace vellora {

SeatingStudentsModel::SeatingStudentsModel(QObject* parent)
    : ObjectListModel(StudentRole, "student", RowObject, parent)
{}

void SeatingStudentsModel::Reset(const QList<StudentInCourseViewModel*>& students)
{
    // Compared before m_rows is replaced. Swapping five students for five others resets the rows
    // but raises no countChanged.
    const bool countChanges = students.size() != m_rows.size();
    beginResetModel();
    m_rows = students;
    endResetModel();
    if (countChanges) {
        Q_EMIT countChanged();
    }
}

// Does not look for duplicates: a student appended twice gets two rows, and Remove takes out only
// the first. Callers append a student only when the seat is being given up.
void SeatingStudentsModel::Append(StudentInCourseViewModel* student)
{
    const int row = static_cast<int>(m_rows.size());
    beginInsertRows(QModelIndex(), row, row);
    m_rows.append(student);
    endInsertRows();
    Q_EMIT countChanged();
}

// An unlisted student gives false and no signal. The entry itself is not deleted, as it goes on
// living in m_students.
bool SeatingStudentsModel::Remove(StudentInCourseViewModel* student)
{
    const qsizetype row = m_rows.indexOf(student);
    if (row < 0) {
        return false;
    }
    beginRemoveRows(QModelIndex(), static_cast<int>(row), static_cast<int>(row));
    m_rows.removeAt(row);
    endRemoveRows();
    Q_EMIT countChanged();
    return true;
}

// The grid is one flat list, row after row, with null for an empty seat. Its size stays fixed, so
// later changes are reported by dataChanged alone and no rows are inserted or removed.
EditSeatsModel::EditSeatsModel(QObject* parent)
    : QAbstractListModel(parent)
    , m_cells(Columns() * Rows(), nullptr)
{}

int EditSeatsModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_cells.size());
}

QVariant EditSeatsModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) {
        return {};
    }
    switch (role) {
    case StudentRole:
        return QVariant::fromValue(m_cells.at(index.row()));
    case ColumnRole:
        // Undoes row * Columns() + column. If Columns() were 10, index 23 would be column 3 in row
        // 2.
        return index.row() % Columns();
    case RowRole:
        return index.row() / Columns();
    default:
        return {};
    }
}

QHash<int, QByteArray> EditSeatsModel::roleNames() const
{
    return {{StudentRole, "student"}, {ColumnRole, "seatColumn"}, {RowRole, "seatRow"}};
}

int EditSeatsModel::Columns()
{
    return GlobalConstants::SeatingPlanColumns;
}

int EditSeatsModel::Rows()
{
    return GlobalConstants::SeatingPlanRows;
}

bool EditSeatsModel::Contains(int column, int row)
{
    // Both coordinates need the check: column Columns() in row 0 would otherwise give the index of
    // the first cell in row 1.
    return column >= 0 && column < Columns() && row >= 0 && row < Rows();
}

// Null means either an empty seat or a position outside the grid. Callers that must tell them
// apart ask Contains first, as seatAction and MoveSeat do.
StudentInCourseViewModel* EditSeatsModel::At(int column, int row) const
{
    return Contains(column, row) ? m_cells.at(row * Columns() + column) : nullptr;
}

// Changes this one cell only. It neither updates the student's own seat nor empties a cell the
// student held before; PlaceOnSeat and ClearSeat keep the two sides together. Positions outside
// the grid are ignored.
void EditSeatsModel::Set(int column, int row, StudentInCourseViewModel* student)
{
    if (!Contains(column, row)) {
        return;
    }
    const int cell = row * Columns() + column;
    if (m_cells.at(cell) == student) {
        return;
    }
    m_cells[cell] = student;
    const QModelIndex changed = index(cell);
    Q_EMIT dataChanged(changed, changed, {StudentRole});
}

void EditSeatsModel::Clear()
{
    // Only occupied cells are emptied and reported, so the views keep their rows and refresh no
    // more than needed.
    for (int cell = 0; cell < m_cells.size(); ++cell) {
        if (m_cells.at(cell) != nullptr) {
            m_cells[cell] = nullptr;
            const QModelIndex changed = index(cell);
            Q_EMIT dataChanged(changed, changed, {StudentRole});
        }
    }
}

EditSeatingPlanViewModel::EditSeatingPlanViewModel(EditSeatingPlanServices services, QObject* parent)
    : QObject(parent)
    , m_services(std::move(services))
    , m_unseated(new SeatingStudentsModel(this))
    , m_seats(new EditSeatsModel(this))
{}

EditSeatingPlanViewModel::~EditSeatingPlanViewModel() = default;

void EditSeatingPlanViewModel::SetCourse(const vellora::Course& course)
{
    m_course = course;
    Q_EMIT courseChanged();
}

QCoro::Task<void> EditSeatingPlanViewModel::Init(QVariant parameter)
{
    const int type = parameter.typeId();
    // The stored type is tested as well because toInt also converts text such as "12" and
    // booleans, which are not accepted as an id here.
    const bool isInteger = type == QMetaType::Int || type == QMetaType::UInt || type == QMetaType::LongLong ||
                           type == QMetaType::ULongLong;
    bool isId = false;
    const int courseId = parameter.toInt(&isId);
    if (!isInteger || !isId) {
        throw ArgumentError(
            u"The seating plan editor cannot open \"%1\": it is no course id."_s.arg(parameter.toString()));
    }
    const std::optional<vellora::Course> course = m_services.data.courses->GetCourse(courseId);
    if (!course) {
        throw ArgumentError(u"There is no course %1."_s.arg(courseId));
    }
    SetCourse(*course);
    QPointer<EditSeatingPlanViewModel> self(this);
    IMessageBoxService& boxes = m_services.messageBoxes;
    co_await Load();
    // Also reached when the students could not be read, since Load then leaves m_students empty.
    // The warning is awaited before the throw that keeps the editor from opening, and nothing
    // after it uses a member.
    if (self && m_students.isEmpty()) {
        co_await boxes.ShowAsync(Resources::EditSeatingPlanNoStudentsWarning(), Resources::EditSeatingPlan());
        throw InvalidOperationError(u"The course %1 has no students to seat."_s.arg(courseId));
    }
}

QCoro::Task<void> EditSeatingPlanViewModel::Load()
{
    QPointer<EditSeatingPlanViewModel> self(this);
    const auto data = m_services.data;
    const vellora::Course course = m_course;
    // Carries the worker's results back together. The error travels as text beside the lists, so
    // whatever was read before a failure is not lost.
    struct Read
    {
        QList<Student> students;
        QList<CourseMembership> memberships;
        QList<vellora::Seat> plan;
        QString error;
    };
    // Named: GCC 12 destroys temporaries made inside a co_await expression twice.
    QCoro::Task<Read> reading = RunOnWorker([data, course]() {
        Read read;
        // The students are read first on purpose: if the memberships or the plan fail afterwards,
        // the list of students is already filled and the editor can still show them.
        try {
            read.students = data.students->GetStudents(course.id);
            read.memberships = data.courses->GetCourseMemberships(course.id);
            read.plan = data.checklists->LoadSeatingPlan(course);
        } catch (const std::exception& error) {
            read.error = MessageOf(error);
        }
        return read;
    });
    const Read read = co_await std::move(reading);
    if (!self) {
        co_return;
    }
    // Entries are made only while there are none. A later Load works on the same objects, so the
    // pointers held by the models and selections stay valid.
    if (m_students.isEmpty()) {
        const QList<Student> sorted =
            StudentViewModelHelper::GetSortedStudents(read.students, m_services.settings);
        for (const Student& student : sorted) {
            auto* entry = new StudentInCourseViewModel(m_services.students, this);
            entry->Init(student);
            entry->CourseModel = m_course;
            m_students.append(entry);
        }
    }
    if (!read.error.isEmpty()) {
        // Everyone stays where they are; the teacher may still place them and try to save.
        if (m_services.logger != nullptr) {
            m_services.logger->Error(u"The seating plan of course {CourseId} cannot be read: {Error}"_s,
                                     m_course.id, read.error);
        }
        SetErrorText(Resources::Format(Resources::SeatingPlanLoadFailed(), read.error));
    } else {
        SetErrorText(QString());
        // A stored seat names a membership, not a student, so the match takes two steps: student 7
        // leads to the membership with studentFK 7, say number 31, and that to the seat with
        // courseMembershipFK 31.
        for (StudentInCourseViewModel* student : std::as_const(m_students)) {
            const auto membership =
                std::find_if(read.memberships.begin(), read.memberships.end(),
                             [&](const CourseMembership& m) { return m.studentFK == student->Id(); });
            if (membership == read.memberships.end()) {
                continue;
            }
            // Of two seats of one membership the first wins.
            const auto seat = std::find_if(read.plan.begin(), read.plan.end(), [&](const vellora::Seat& s) {
                return s.courseMembershipFK == membership->id;
            });
            if (seat == read.plan.end()) {
                continue;
            }
            // A missing coordinate counts as 0, so a seat stored with row 2 and no column is shown
            // in column 0.
            const int column = seat->column.value_or(0);
            const int row = seat->row.value_or(0);
            if (EditSeatsModel::Contains(column, row)) {
                student->SetSeat(StudentInCourseViewModel::SeatPosition{column, row});
            } else {
                // A seat no view can show: the student waits in the strip instead of vanishing.
                if (m_services.logger != nullptr) {
                    m_services.logger->Warning(
                        u"The seat of student {StudentId} at column {SeatColumn}, row {SeatRow} is outside "
                        u"the seating plan."_s,
                        student->Id(), column, row);
                }
                student->SetSeat(std::nullopt);
            }
        }
    }
    // Comes before the models are rebuilt, so no selection outlives the arrangement it was made
    // in.
    DeselectAllStudents();
    m_seats->Clear();
    QList<StudentInCourseViewModel*> unseated;
    for (StudentInCourseViewModel* student : std::as_const(m_students)) {
        const auto& seat = student->Seat();
        // The first student in list order keeps a cell. If two entries both hold column 2, row 1,
        // the second finds it taken, loses the seat and joins the unseated list. After this loop
        // each student is in exactly one of the two models.
        if (seat && m_seats->At(seat->first, seat->second) == nullptr) {
            m_seats->Set(seat->first, seat->second, student);
        } else {
            student->SetSeat(std::nullopt);
            unseated.append(student);
        }
    }
    m_unseated->Reset(unseated);
    // Raised once, and only after both models are filled, so a view that waits for it finds the
    // complete plan.
    if (!m_isLoaded) {
        m_isLoaded = true;
        Q_EMIT isLoadedChanged();
    }
}

// Gives true only once the plan is stored. A declined question, a failure, or an editor closed
// while the question was open gives false.
QCoro::Task<bool> EditSeatingPlanViewModel::Save()
{
    QPointer<EditSeatingPlanViewModel> self(this);
    const bool anySeated = std::any_of(m_students.begin(), m_students.end(),
                                       [](StudentInCourseViewModel* s) { return !s->IsUnseated(); });
    const bool allSeated = std::all_of(m_students.begin(), m_students.end(),
                                       [](StudentInCourseViewModel* s) { return !s->IsUnseated(); });
    // Stays empty when everyone has a seat, because then nothing is asked and the test below lets
    // the save go on. With 18 of 20 students seated the incomplete-plan question appears; with
    // none seated, the empty-plan one.
    std::optional<MessagingResult> answer;
    if (!anySeated) {
        answer = co_await m_services.messageBoxes.ShowAsync(Resources::EmptySeatingPlanWarningText(),
                                                            Resources::EmptySeatingPlanWarningTitle(),
                                                            MessageBoxButtons::YesNo);
    } else if (!allSeated) {
        answer = co_await m_services.messageBoxes.ShowAsync(Resources::IncompleteSeatingPlanWarningText(),
                                                            Resources::IncompleteSeatingPlanWarningTitle(),
                                                            MessageBoxButtons::YesNo);
    }
    // Only an explicit Yes stores: closing the question is no consent to a plan that hides students.
    if (!self || (answer && *answer != MessagingResult::Yes)) {
        co_return false;
    }

    // The worker gets plain values, read here on the GUI thread, never the entries themselves.
    struct Placed
    {
        int studentId;
        int column;
        int row;
    };
    QList<Placed> placed;
    for (StudentInCourseViewModel* student : std::as_const(m_students)) {
        if (const auto& seat = student->Seat()) {
            placed.append({student->Id(), seat->first, seat->second});
        }
    }
    // From here on the work uses these locals, and members only after a test of self: a save that
    // has begun is carried through even if the editor is closed meanwhile.
    const auto data = m_services.data;
    ICommandService& commands = m_services.commands;
    const IModelFactory& models = m_services.models;
    Messenger& messenger = m_services.messenger;
    ILogger* logger = m_services.logger;
    const int courseId = m_course.id;
    QString failure;
    try {
        QCoro::Task<QList<std::optional<CourseMembership>>> reading = RunOnWorker([data, courseId, placed]() {
            QList<std::optional<CourseMembership>> memberships;
            memberships.reserve(placed.size());
            // Adds one result per placed student, empty where no membership is found, in the order
            // of placed. The loop after the co_await relies on that to pair memberships.at(i) with
            // placed.at(i).
            for (const Placed& p : placed) {
                memberships.append(data.courses->GetCourseMembership(courseId, p.studentId));
            }
            return memberships;
        });
        const QList<std::optional<CourseMembership>> memberships = co_await std::move(reading);
        QList<std::optional<vellora::Seat>> seats;
        for (qsizetype i = 0; i < placed.size(); ++i) {
            // A student who left the course meanwhile has no seat to keep.
            if (memberships.at(i)) {
                seats.append(
                    models.CreateSeatingPlan(*memberships.at(i), placed.at(i).column, placed.at(i).row));
            }
        }
        // One call hands over the seats of the whole course; students without a seat are simply
        // absent from the list.
        co_await commands.UpdateSeatingPlan(courseId, seats);
    } catch (const std::exception& error) {
        if (logger != nullptr) {
            logger->Error(error, u"The seating plan of course {CourseId} cannot be saved."_s, courseId);
        }
        failure = MessageOf(error);
    }
    if (!failure.isEmpty()) {
        if (self) {
            SetErrorText(Resources::Format(Resources::SeatingPlanSaveFailed(), failure));
        }
        co_return false;
    }
    if (self) {
        SetErrorText(QString());
    }
    // Sent even when the editor is gone, since the plan has been stored and other listeners still
    // need to know.
    messenger.Send(SeatingPlanUpdatedMessage{});
    co_return true;
}

// Worked out from the entries' own seats on each call, not from the grid, so it follows SetSeat at
// once.
QList<StudentInCourseViewModel*> EditSeatingPlanViewModel::SeatedStudents() const
{
    QList<StudentInCourseViewModel*> seated;
    std::copy_if(m_students.begin(), m_students.end(), std::back_inserter(seated),
                 [](StudentInCourseViewModel* s) { return !s->IsUnseated(); });
    return seated;
}

// Sets the selection and the marks separately. Null matches no entry and so clears the marks of
// the unseated list. Both selections can be set at the same time, in which case seatAction lets
// the unseated one win.
void EditSeatingPlanViewModel::SetSelectedUnseatedStudent(StudentInCourseViewModel* student)
{
    AssignAndNotify(m_selectedUnseated, student, this,
                    &EditSeatingPlanViewModel::selectedUnseatedStudentChanged);
    for (StudentInCourseViewModel* s : m_unseated->Students()) {
        s->SetIsSelected(s == student);
    }
    // The seated selection stays, so that Remove still acts on it; only its mark goes.
    if (student != nullptr) {
        for (StudentInCourseViewModel* s : SeatedStudents()) {
            s->SetIsSelected(false);
        }
    }
}

// The counterpart for seated students: m_selectedUnseated keeps its value, and only the marks in
// the unseated list are cleared.
void EditSeatingPlanViewModel::SetSelectedSeatedStudent(StudentInCourseViewModel* student)
{
    AssignAndNotify(m_selectedSeated, student, this, &EditSeatingPlanViewModel::selectedSeatedStudentChanged);
    for (StudentInCourseViewModel* s : SeatedStudents()) {
        s->SetIsSelected(s == student);
    }
    if (student != nullptr) {
        for (StudentInCourseViewModel* s : m_unseated->Students()) {
            s->SetIsSelected(false);
        }
    }
}

void EditSeatingPlanViewModel::DeselectAllStudents()
{
    // The setters below reach only listed unseated and seated students. Someone between the two,
    // as in seatAction after Remove and before PlaceOnSeat, is in neither group and would keep the
    // mark without this pass over everyone.
    for (StudentInCourseViewModel* s : std::as_const(m_students)) {
        s->SetIsSelected(false);
    }
    SetSelectedUnseatedStudent(nullptr);
    SetSelectedSeatedStudent(nullptr);
}

// Writes the student's seat and the grid cell together. The caller must already have emptied the
// target, freed the student's old cell and taken the student off the unseated list.
void EditSeatingPlanViewModel::PlaceOnSeat(StudentInCourseViewModel* student, int column, int row)
{
    student->SetSeat(StudentInCourseViewModel::SeatPosition{column, row});
    m_seats->Set(column, row, student);
    DeselectAllStudents();
}

// The occupant is not added to the unseated list, because MoveSeat and ExchangeSeat seat the
// student again straight away; removeStudent does that step itself. The selection ends even if the
// cell was empty.
void EditSeatingPlanViewModel::ClearSeat(int column, int row)
{
    if (StudentInCourseViewModel* occupant = m_seats->At(column, row)) {
        occupant->SetSeat(std::nullopt);
        m_seats->Set(column, row, nullptr);
    }
    DeselectAllStudents();
}

void EditSeatingPlanViewModel::seatAction(int column, int row)
{
    if (!EditSeatsModel::Contains(column, row)) {
        return;
    }
    // Local copies are needed because DeselectAllStudents, called here and inside the helpers,
    // sets both members to null before the work is done.
    StudentInCourseViewModel* unseated = m_selectedUnseated;
    StudentInCourseViewModel* seated = m_selectedSeated;
    StudentInCourseViewModel* occupant = m_seats->At(column, row);
    if (unseated != nullptr) {
        // Placing on a taken seat sends its occupant back to the list. With A unseated and B on
        // column 2, row 1: B loses the seat and is appended, A is removed from the list, then A
        // takes column 2, row 1.
        if (occupant != nullptr) {
            occupant->SetSeat(std::nullopt);
            m_seats->Set(column, row, nullptr);
            m_unseated->Append(occupant);
        }
        m_unseated->Remove(unseated);
        DeselectAllStudents();
        PlaceOnSeat(unseated, column, row);
    } else if (seated != nullptr) {
        // Choosing the selected student's own seat changes nothing, and the selection stays.
        if (occupant == seated) {
            return;
        }
        if (occupant != nullptr) {
            ExchangeSeat(seated, occupant, column, row);
        } else {
            MoveSeat(seated, column, row);
        }
    } else if (occupant != nullptr) {
        occupant->SetIsSelected(true);
        SetSelectedSeatedStudent(occupant);
    }
}

void EditSeatingPlanViewModel::beginDrag(StudentInCourseViewModel* student)
{
    if (student == nullptr || !m_students.contains(student)) {
        return;
    }
    // Makes the dragged student the only selection. An unseated selection left from before would
    // win in seatAction, and the wrong student would be placed.
    DeselectAllStudents();
    if (student->IsUnseated()) {
        SetSelectedUnseatedStudent(student);
    } else {
        SetSelectedSeatedStudent(student);
    }
}

void EditSeatingPlanViewModel::MoveSeat(StudentInCourseViewModel* selected, int column, int row)
{
    // A taken target is refused here; swapping two students is left to ExchangeSeat.
    if (selected == nullptr || !EditSeatsModel::Contains(column, row) ||
        m_seats->At(column, row) != nullptr) {
        return;
    }
    // The old cell has to be freed first, since PlaceOnSeat does not do it and the student would
    // show on two seats.
    if (const auto& from = selected->Seat()) {
        ClearSeat(from->first, from->second);
    }
    PlaceOnSeat(selected, column, row);
}

void EditSeatingPlanViewModel::ExchangeSeat(StudentInCourseViewModel* selected,
                                            StudentInCourseViewModel* target, int column, int row)
{
    if (selected == nullptr || target == nullptr || selected == target ||
        m_seats->At(column, row) != target) {
        return;
    }
    // A copy, because ClearSeat resets the seat of selected while its position is still needed for
    // target.
    const std::optional<StudentInCourseViewModel::SeatPosition> source = selected->Seat();
    if (!source) {
        return;
    }
    // Both cells are emptied before either is filled. With A on (0, 0) and B on (3, 1), B then
    // goes to (0, 0) and A to (3, 1). If B were placed first, clearing (3, 1) would still find B
    // there and wipe the seat B had just been given.
    ClearSeat(source->first, source->second);
    ClearSeat(column, row);
    PlaceOnSeat(target, source->first, source->second);
    PlaceOnSeat(selected, column, row);
}

void EditSeatingPlanViewModel::removeStudent()
{
    StudentInCourseViewModel* student = m_selectedSeated;
    if (student == nullptr || !student->Seat()) {
        return;
    }
    // Copied for the same reason as in ExchangeSeat. ClearSeat also ends the selection, so calling
    // this again without a new one does nothing.
    const auto seat = *student->Seat();
    m_unseated->Append(student);
    ClearSeat(seat.first, seat.second);
}

void EditSeatingPlanViewModel::SetErrorText(const QString& text)
{
    AssignAndNotify(m_errorText, text, this, &EditSeatingPlanViewModel::errorTextChanged);
}

QString EditSeatingPlanViewModel::Title() const
{
    return Resources::EditSeatingPlan();
}

QString EditSeatingPlanViewModel::Subtitle() const
{
    return m_course.title.value_or(QString());
}

QString EditSeatingPlanViewModel::Color() const
{
    return m_course.courseColor.value_or(QString());
}

Command* EditSeatingPlanViewModel::SaveCommandGoBack()
{
    return LazyCommand(m_save, this, [this]() -> QCoro::Task<void> {
        // Fetched before Save suspends, as the editor may be gone when it returns. If Save gives
        // false, the editor stays open with the arrangement as it is.
        INavigationService& navigation = m_services.navigation;
        if (co_await Save()) {
            co_await navigation.GoBack();
        }
    });
}

Command* EditSeatingPlanViewModel::CancelSaveCommand()
{
    return LazyCommand(m_cancel, this, [this]() -> QCoro::Task<void> {
        INavigationService& navigation = m_services.navigation;
        // Leaves without calling Save, so changes made since the last save are not stored.
        co_await navigation.GoBack();
    });
}

Command* EditSeatingPlanViewModel::ShowHelpCommand()
{
    return LazyCommand(m_help, this, [this]() -> QCoro::Task<void> {
        co_await m_services.messageBoxes.ShowAsync(Resources::EditSeatingPlanHelpAndroid(),
                                                   Resources::Help());
    });
}

} // namespace vellora

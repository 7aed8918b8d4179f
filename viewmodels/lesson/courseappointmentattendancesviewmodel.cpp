/*
 * Shows who attended one lesson of a course, as a list of rows and as tiles on the seating plan. A
 * load reads students, attendances and memberships, makes one row per student read, replaces the
 * old rows and then places the tiles. An update reads the attendances only and writes them into
 * the rows already there. Messages about students and attendances start a load or an update, or
 * take out a single row. The rows belong to the list model and the tiles refer to them, so a
 * change in the set of rows has to reach the tiles too.
 */
#include "viewmodels/lesson/courseappointmentattendancesviewmodel.h"

#include "viewmodels/common/icontentdialogservice.h"
#include "viewmodels/common/lessonmessages.h"
#include "viewmodels/common/messenger.h"
#include "viewmodels/common/seatgridmodel.h"
#include "viewmodels/students/studentmessages.h"

#include "contracts/ilogger.h"
#include "contracts/inavigationservice.h"
#include "contracts/ivellorasettingsservice.h"
#include "localization/resources.h"
#include "viewmodels/common/dialogtemplates.h"
#include "viewmodels/common/lazycommand.h"

#include "common/runonworker.h"

#include <QPointer>

#include <qcoro/qcorofuture.h>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace vellora {

namespace {

const ObjectListRole<EditAttendanceViewModel> AttendanceRowRoles[] = {
    {AttendanceRowsModel::RowRole, "row", RowObject},
    {AttendanceRowsModel::StudentIdRole, "studentId",
     [](EditAttendanceViewModel* row) { return QVariant(row->Student.id); }},
};

} // namespace

AttendanceRowsModel::AttendanceRowsModel(QObject* parent)
    : ObjectListModel(AttendanceRowRoles, parent)
{}

AttendanceRowsModel::~AttendanceRowsModel() = default;

// Takes ownership of the new rows and disposes of the old ones; the list passed in must not share
// rows with the current one, as those would be deleted.
void AttendanceRowsModel::Replace(QList<EditAttendanceViewModel*> rows)
{
    // Compared before the exchange, while m_rows still has the old size. Replacing 24 rows by 24
    // others resets the model but sends no countChanged.
    const bool countChanges = rows.size() != m_rows.size();
    beginResetModel();
    const QList<EditAttendanceViewModel*> old = std::exchange(m_rows, std::move(rows));
    for (EditAttendanceViewModel* row : m_rows) {
        row->setParent(this);
    }
    endResetModel();
    for (EditAttendanceViewModel* row : old) {
        // Only after the reset has ended, and deferred to the event loop, so that whoever still
        // holds an old row during the reset does not meet a deleted object.
        row->deleteLater();
    }
    if (countChanges) {
        Q_EMIT countChanged();
    }
}

bool AttendanceRowsModel::RemoveStudent(int studentId)
{
    for (qsizetype i = 0; i < m_rows.size(); ++i) {
        if (m_rows.at(i)->Student.id == studentId) {
            beginRemoveRows(QModelIndex(), static_cast<int>(i), static_cast<int>(i));
            // Taken out between the begin and end calls, as Qt's model contract asks. The loop
            // returns right after, so the shifted indexes are not used again.
            EditAttendanceViewModel* row = m_rows.takeAt(i);
            endRemoveRows();
            row->deleteLater();
            Q_EMIT countChanged();
            return true;
        }
    }
    return false;
}

EditAttendanceViewModel* AttendanceRowsModel::RowOfStudent(int studentId) const
{
    const auto found = std::find_if(m_rows.begin(), m_rows.end(), [studentId](EditAttendanceViewModel* row) {
        return row->Student.id == studentId;
    });
    return found == m_rows.end() ? nullptr : *found;
}

// The base class is initialised before m_services, so its arguments are read from services before
// that is moved away. The messages are registered last, when the row model their handlers use
// exists.
CourseAppointmentAttendancesViewModel::CourseAppointmentAttendancesViewModel(AttendanceFacetServices services,
                                                                             QObject* parent)
    : SeatingPlanTabViewModel(
          {services.settings, services.navigation, services.messenger, services.logger, services.addStudent},
          {TileWidth, TileHeight, &IVelloraSettingsService::SeatingPlanAttendanceZoomFactor,
           &IVelloraSettingsService::SetSeatingPlanAttendanceZoomFactor, static_cast<float>(MinimumZoom),
           static_cast<float>(MaximumZoom),
           u"Attendance for {SeatCourseMembershipFk} in {AttendancesCount} attendances not found. "
           u"Skipping seat at column {SeatColumn}, row {SeatRow}."_s},
          parent)
    , m_services(std::move(services))
    , m_rows(new AttendanceRowsModel(this))
{
    RegisterMessages();
}

CourseAppointmentAttendancesViewModel::~CourseAppointmentAttendancesViewModel()
{
    // The handlers capture this and must not be called once the object is gone.
    m_services.messenger.UnregisterAll(this);
}

void CourseAppointmentAttendancesViewModel::RegisterMessages()
{
    Messenger& messenger = m_services.messenger;
    messenger.Register<StudentChangedMessage>(this, [this](const StudentChangedMessage& message) {
        // A message without a course, or about another course, does not concern these rows.
        if (!message.Course || message.Course->id != Course.id) {
            return;
        }
        switch (message.Kind) {
        case StudentChangedMessage::Added:
            // A full load and not an update, because an update passes over students who have no
            // row yet.
            Detach(AddStudent(), m_services.logger, u"Reading the attendance after a student joined"_s);
            break;
        case StudentChangedMessage::Removed:
            if (message.Student) {
                // Needs no read: the row and its tile are taken out directly.
                RemoveStudent(message.Student->id);
            }
            break;
        case StudentChangedMessage::Changed:
            Detach(UpdateAsync(), m_services.logger, u"Reading the attendance after a student changed"_s);
            break;
        default:
            break;
        }
    });
    messenger.Register<StudentsAddedMessage>(this, [this](const StudentsAddedMessage& message) {
        if (message.Course.id == Course.id) {
            Detach(AddStudent(), m_services.logger, u"Reading the attendance after students joined"_s);
        }
    });
    messenger.Register<AttendanceChangedMessage>(this, [this](const AttendanceChangedMessage& message) {
        const QList<EditAttendanceViewModel*>& rows = m_rows->Rows();
        if (std::any_of(rows.begin(), rows.end(), [&](EditAttendanceViewModel* row) {
                // Rows whose attendance has the id 0 are left out, otherwise a message with the id
                // 0 would match each of them. One match is enough, since the update reads the
                // whole lesson again.
                return row->Attendance.id != 0 && row->Attendance.id == message.Attendance.id;
            })) {
            Detach(UpdateAsync(), m_services.logger, u"Reading the attendance after it changed"_s);
        }
    });
}

QString CourseAppointmentAttendancesViewModel::Title() const
{
    return Resources::Attendance();
}

void CourseAppointmentAttendancesViewModel::UpdateSelectedItem(const QVariant& item)
{
    if (!TakeLesson(item)) {
        return;
    }
    // While a load runs it reads the new lesson when it ends (ReadForShownLesson).
    if (IsLoaded()) {
        Detach(UpdateAsync(), m_services.logger, u"Reading the attendance of another lesson"_s);
    }
}

QCoro::Task<void> CourseAppointmentAttendancesViewModel::LoadInternalAsync()
{
    const auto data = m_services.rows.data;
    const vellora::Course course = Course;
    using Read = std::pair<QList<std::pair<Student, Attendance>>, QList<CourseMembership>>;
    // The reader captures copies of the store access and the course, not this object, and gets the
    // lesson as its argument.
    QCoro::Task<std::optional<LessonRead<Read>>> reading =
        ReadForShownLesson([data, course](const vellora::Appointment& lesson) {
            return Read{data.attendances->GetAttendances(course, lesson),
                        data.courses->GetCourseMemberships(course.id)};
        });
    const std::optional<LessonRead<Read>> read = co_await std::move(reading);
    // Without a result the rows, flags and tiles stay as they are.
    if (!read) {
        co_return;
    }
    // The lesson that was read, not the one selected when the load began, so each row's
    // appointment fits its attendance.
    const vellora::Appointment& lesson = read->lesson;
    const QList<CourseMembership>& memberships = read->value.second;
    QList<EditAttendanceViewModel*> rows;
    rows.reserve(read->value.first.size());
    for (const auto& [student, attendance] : std::as_const(read->value.first)) {
        // Has no parent yet; Replace makes the model its owner.
        auto* row = new EditAttendanceViewModel(m_services.rows);
        row->Course = course;
        row->Student = student;
        row->Appointment = lesson;
        row->Attendance = attendance;
        const auto membership = std::find_if(memberships.begin(), memberships.end(),
                                             [&course, studentId = student.id](const CourseMembership& m) {
                                                 return m.courseFK == course.id && m.studentFK == studentId;
                                             });
        // A student without a membership in this course still gets a row, but UpdateSeatingPlan
        // cannot find that row for a seat.
        if (membership != memberships.end()) {
            row->CourseMembership = *membership;
        }
        row->ResetMinutesLate();
        rows.append(row);
    }
    // Asked before the move, which hands the contents of rows to the model.
    const bool hasRows = !rows.isEmpty();
    m_rows->Replace(std::move(rows));
    SetIsLoadedHasItems(hasRows);
    SetIsLoadedHasNoItems(!hasRows);
    // The tiles bind the rows: new rows need new tiles.
    UpdateSeatingPlan();
}

// Keeps the row objects and changes their contents, so the tiles bound to them stay valid and the
// seating plan is not placed again. Memberships are not read here; a row keeps the one its load
// gave it.
QCoro::Task<void> CourseAppointmentAttendancesViewModel::UpdateInternalAsync()
{
    const auto data = m_services.rows.data;
    const vellora::Course course = Course;
    QCoro::Task<std::optional<LessonRead<QList<std::pair<Student, Attendance>>>>> reading =
        ReadForShownLesson([data, course](const vellora::Appointment& lesson) {
            return data.attendances->GetAttendances(course, lesson);
        });
    const std::optional<LessonRead<QList<std::pair<Student, Attendance>>>> read = co_await std::move(reading);
    if (!read) {
        co_return;
    }
    // A student who joined since the last load has no row until the next one.
    for (const auto& [student, attendance] : std::as_const(read->value)) {
        if (EditAttendanceViewModel* row = m_rows->RowOfStudent(student.id)) {
            row->Update(read->lesson, attendance);
        }
    }
}

QCoro::Task<void> CourseAppointmentAttendancesViewModel::AddStudent()
{
    co_await LoadAsync();
}

void CourseAppointmentAttendancesViewModel::RemoveStudent(int studentId)
{
    // Looked up before the removal, since afterwards the list no longer finds it. The pointer can
    // still be handed to Drop because RemoveStudent deletes the row through the event loop and not
    // at once.
    const EditAttendanceViewModel* row = m_rows->RowOfStudent(studentId);
    if (m_rows->RemoveStudent(studentId)) {
        // Its tile goes with it.
        m_seats.Drop(row);
    }
}

void CourseAppointmentAttendancesViewModel::UpdateSeatingPlan()
{
    const QList<Seat> seats = m_seats.ReadSeats(*m_services.rows.data.checklists, Course);
    if (m_services.logger != nullptr) {
        m_services.logger->Information(u"Updating seating plan with {SeatCount} seats."_s, seats.size());
    }
    const QList<EditAttendanceViewModel*>& rows = m_rows->Rows();
    // Finds the row for a seat through the membership id, not the student id. Example: if the row
    // of student 3 has membership 7, a seat for 7 gets that row, while a seat for a membership no
    // row has gets null.
    m_seats.Place(seats, rows.size(), [&rows](int membershipId) -> QObject* {
        const auto row = std::find_if(rows.begin(), rows.end(), [membershipId](EditAttendanceViewModel* r) {
            return r->CourseMembership && r->CourseMembership->id == membershipId;
        });
        return row == rows.end() ? nullptr : *row;
    });
    m_seatingPlanFilledAt = DateTime::Now();
    Q_EMIT showNoSeatingPlanHintChanged();
}

Command* CourseAppointmentAttendancesViewModel::ShowAttendanceLegendCommand()
{
    return LazyCommand(m_showLegend, this, [this]() -> QCoro::Task<void> {
        // Built on each run, so the texts are looked up at that moment. The request lives in the
        // coroutine until the dialog has closed.
        DialogRequest request(this, Resources::AttendanceLegend(), CourseTemplates::AttendanceLegend,
                              Resources::Close());
        co_await m_services.rows.dialogs.ShowAsync(request);
    });
}

} // namespace vellora

// Checklists, to-do lists and the seating plan, which is stored as a checklist of a fixed shape.

#include "dataservice.h"
#include "eventdispatch.h"
#include "requirerow.h"
#include "storelookups.h"

#include "contracts/v1.h"

#include "common/stringextensions.h"
#include "models/recordjson.h"

#include <QLoggingCategory>
#include <QMutexLocker>
#include <QSet>

using namespace Qt::StringLiterals;

Q_LOGGING_CATEGORY(lcChecklists, "vellora.store.checklists")

namespace vellora {

namespace {

// A missing text counts as an empty one, so AddTodoList and SetTodos split their input in the same
// way.
QStringList TodoLines(const std::optional<QString>& todos)
{
    return StringExtensions::ToLines(todos.value_or(QString()));
}

} // namespace

// Ties the checklist events to the DataService methods that apply them. Only the handlers for a
// changed checklist and a changed entry remark hand their row back; the others drop the result,
// even where the method returns one, as AddChecklist and AddTodoList do.
void RegisterChecklistEvents(EventDispatch& d)
{
    d.On<V1::ChecklistAdded>(
        [](DataService& s, const V1::ChecklistAdded& e) { s.AddChecklist(e.CourseId, e.Title, e.DueDate); });
    d.On<V1::TodoListAdded>([](DataService& s, const V1::TodoListAdded& e) {
        s.AddTodoList(e.CourseId, e.AppointmentId, e.Title, e.DueDate, e.Todos);
    });
    d.On<V1::StudentsAddedToChecklist>([](DataService& s, const V1::StudentsAddedToChecklist& e) {
        s.AddStudentsToChecklist(e.ChecklistId, e.StudentIds.value_or(QList<int>()));
    });
    d.On<V1::TodosChanged>(
        [](DataService& s, const V1::TodosChanged& e) { s.SetTodos(e.ChecklistId, e.Todos); });
    d.On<V1::ChecklistChanged>([](DataService& s, const V1::ChecklistChanged& e) {
        return s.ChangeChecklist(e.CheckListId, e.Title, e.DueDate);
    });
    d.On<V1::ChecklistEntryChecked>([](DataService& s, const V1::ChecklistEntryChecked& e) {
        s.CheckChecklistEntry(e.ChecklistEntryId, e.IsChecked);
    });
    d.On<V1::ChecklistEntryRemarkChanged>([](DataService& s, const V1::ChecklistEntryRemarkChanged& e) {
        return s.UpdateChecklistEntryRemark(e.CheckListEntryId, e.Remark);
    });
    d.On<V1::ChecklistRemoved>(
        [](DataService& s, const V1::ChecklistRemoved& e) { s.RemoveChecklist(e.ChecklistId); });
    d.On<V1::ChecklistEntryRemoved>([](DataService& s, const V1::ChecklistEntryRemoved& e) {
        s.RemoveChecklistEntry(e.ChecklistEntryId);
    });
    d.On<V1::SeatingPlanUpdated>([](DataService& s, const V1::SeatingPlanUpdated& e) {
        // An update without a seat list is applied as an empty one: the old plan is deleted and a
        // plan without entries takes its place.
        s.UpdateSeatingPlan(e.CourseId, e.Seats.value_or(QList<std::optional<Seat>>()));
    });
}

// The checklist is inserted before its entries because they refer to its id. Membership is taken
// as it stands at this moment; a student who joins the course later can be added through
// AddStudentsToChecklist.
Checklist DataService::AddChecklist(int courseId, const std::optional<QString>& title,
                                    const DateTime& dueDate)
{
    const auto course = RequireRow<Course>(Sync(), courseId);
    Checklist checklist;
    checklist.courseFK = course.id;
    checklist.title = title;
    checklist.dueDate = dueDate;
    checklist.checklisttypeFK = Checklist::ChecklistType();
    InsertObject(checklist);
    // Collecting the ids in a set and then walking the student table gives one entry per student,
    // in table order. Memberships naming students 7, 3 and 7, with a table holding 3 and then 7,
    // lead to two entries: 3, then 7. A membership whose student is not in the table leads to
    // none.
    QSet<std::int32_t> members;
    for (const CourseMembership& membership : *m_tables.courseMemberships.Get()) {
        if (membership.courseFK == course.id) {
            members.insert(membership.studentFK);
        }
    }
    for (const Student& student : *m_tables.students.Get()) {
        if (members.contains(student.id)) {
            ChecklistEntry entry;
            entry.checklistFK = checklist.id;
            entry.studentFK = student.id;
            InsertObject(entry);
        }
    }
    return checklist;
}

// A negative id stands for no course or no appointment, while 0 is still looked up. A list may
// have both, one or neither. The date check comes before the first insert, so a refused list
// leaves no rows behind.
Checklist DataService::AddTodoList(int courseId, int appointmentId, const std::optional<QString>& title,
                                   const DateTime& dueDate, const std::optional<QString>& todos)
{
    const std::optional<Course> course =
        courseId >= 0 ? std::optional(RequireRow<Course>(Sync(), courseId)) : std::nullopt;
    const std::optional<Appointment> appointment =
        appointmentId >= 0 ? std::optional(RequireRow<Appointment>(Sync(), appointmentId)) : std::nullopt;
    // Ticks are compared, not calendar days, so a due date on the right day but at another time is
    // refused too.
    if (appointment && dueDate.Ticks() != appointment->firstDay.Ticks()) {
        throw NotSupportedError(u"Stichtag muss mit Termin übereinstimmen"_s);
    }
    Checklist checklist;
    checklist.title = title;
    checklist.checklisttypeFK = Checklist::TodoType();
    if (course) {
        checklist.courseFK = course->id;
    }
    if (appointment) {
        // A preparation list takes its date from its lesson.
        checklist.appointmentFK = appointment->id;
    } else {
        checklist.dueDate = dueDate;
    }
    InsertObject(checklist);
    // These entries name no student. The line is kept in the remark, which is what SetTodos
    // matches on and GetTodos joins again.
    for (const QString& line : TodoLines(todos)) {
        ChecklistEntry entry;
        entry.checklistFK = checklist.id;
        entry.remark = line;
        InsertObject(entry);
    }
    return checklist;
}

// A student who already has an entry is passed over, so adding them again keeps the tick and the
// remark of that entry.
void DataService::AddStudentToChecklist(const Checklist& checklist, const Student& student)
{
    const auto entries = m_tables.checklistEntries.Get();
    const bool present = std::any_of(entries->begin(), entries->end(), [&](const ChecklistEntry& entry) {
        return entry.checklistFK == checklist.id && entry.studentFK == student.id;
    });
    if (present) {
        return;
    }
    ChecklistEntry entry;
    entry.checklistFK = checklist.id;
    entry.studentFK = student.id;
    InsertObject(entry);
}

void DataService::AddStudentsToChecklist(int checklistId, const QList<int>& studentIds)
{
    const auto checklist = RequireRow<Checklist>(Sync(), checklistId);
    for (const Student& student : StoreLookups::QueryStudents(Sync(), studentIds)) {
        AddStudentToChecklist(checklist, student);
    }
}

// Replaces all lines instead of editing them and carries the ticks over by text. With "Copy
// sheets" ticked and "Book room" open, the new lines "Copy sheets" and "Bring laptop" come out
// ticked and open. A reworded line loses its tick, and two equal lines both get it. The new rows
// carry no student, so this suits to-do lists, not lists of students.
void DataService::SetTodos(int checklistId, const std::optional<QString>& todos)
{
    const auto checklist = RequireRow<Checklist>(Sync(), checklistId);
    QSet<QString> ticked;
    for (const ChecklistEntry& entry : *m_tables.checklistEntries.Get()) {
        if (entry.checklistFK != checklist.id) {
            continue;
        }
        // The tick has to be noted before the row is deleted. An entry without a remark is
        // remembered as an empty text.
        if (entry.completed) {
            ticked.insert(entry.remark.value_or(QString()));
        }
        DeleteObject(entry);
    }
    for (const QString& line : TodoLines(todos)) {
        ChecklistEntry entry;
        entry.checklistFK = checklist.id;
        entry.remark = line;
        entry.completed = ticked.contains(line);
        InsertObject(entry);
    }
}

// The two optional values are treated differently: a missing title clears the stored one, a
// missing date leaves the stored one in place. A due date can therefore be moved here but not
// removed.
Checklist DataService::ChangeChecklist(int checklistId, const std::optional<QString>& title,
                                       const std::optional<DateTime>& dueDate)
{
    auto checklist = RequireRow<Checklist>(Sync(), checklistId);
    checklist.title = title;
    if (dueDate) {
        checklist.dueDate = dueDate;
    }
    UpdateObject(checklist);
    return checklist;
}

void DataService::CheckChecklistEntry(int checklistEntryId, bool isChecked)
{
    auto entry = RequireRow<ChecklistEntry>(Sync(), checklistEntryId);
    // Setting the state an entry already has causes no write.
    if (entry.completed != isChecked) {
        entry.completed = isChecked;
        UpdateObject(entry);
    }
}

// A missing remark clears the stored one. What the remark holds depends on the list: the line
// itself in a to-do list, the serialized seat in a seating plan.
ChecklistEntry DataService::UpdateChecklistEntryRemark(int checklistEntryId,
                                                       const std::optional<QString>& remark)
{
    auto entry = RequireRow<ChecklistEntry>(Sync(), checklistEntryId);
    entry.remark = remark;
    UpdateObject(entry);
    return entry;
}

void DataService::RemoveChecklist(int checklistId)
{
    DeleteObject(RequireRow<Checklist>(Sync(), checklistId));
}

void DataService::RemoveChecklistEntry(int checklistEntryId)
{
    DeleteObject(RequireRow<ChecklistEntry>(Sync(), checklistEntryId));
}

// Saves a plan by replacing it as a whole, so seats left out of the list are gone afterwards.
// Empty places in the list and seats with an unknown membership produce no entry.
void DataService::UpdateSeatingPlan(int courseId, const QList<std::optional<Seat>>& seats)
{
    // Held until the method returns, so no other holder of m_dbLock can come between deleting the
    // old plan and writing the new one.
    QMutexLocker lock(&m_dbLock);
    const auto course = RequireRow<Course>(Sync(), courseId);
    // The plans are looked up in the database, not in memory: a second save in the same batch must
    // find the plan the first one wrote, or the course would end up with two plans.
    const QList<Checklist> stored = TableMapping::Query<Checklist>(
        Sync(),
        u"SELECT * FROM \"%1\" WHERE \"courseFK\" = ? AND \"title\" = ? AND \"checklisttypeFK\" = ?"_s.arg(
            TableMapping::TableOf(Checklist::Descriptor())),
        {course.id, Checklist::SeatingPlanTitle(), Checklist::ChecklistType()});
    // The query only narrows the choice; IsSeatingPlanOf decides, as it does in
    // GetSeatingPlanCheckklist. A checklist that shares the three columns but fails this test is
    // kept, and if several plans pass it, all of them go.
    for (const Checklist& plan : stored) {
        if (plan.IsSeatingPlanOf(course.id)) {
            DeleteObject(plan);
        }
    }
    // Title and type must stay the values the query above asks for, or the next save would not
    // find this plan to replace it.
    Checklist plan;
    plan.courseFK = course.id;
    plan.checklisttypeFK = Checklist::ChecklistType();
    plan.title = Checklist::SeatingPlanTitle();
    plan.dueDate = Checklist::SeatingPlanDueDate();
    InsertObject(plan);
    const auto memberships = m_tables.courseMemberships.Get();
    for (const std::optional<Seat>& seat : seats) {
        if (!seat) {
            continue;
        }
        // The seat names a membership, not a student, so the student of the entry is taken from
        // the membership row.
        const auto membership = StoreLookups::FindById(*memberships, seat->courseMembershipFK);
        if (!membership) {
            continue;
        }
        ChecklistEntry entry;
        entry.checklistFK = plan.id;
        // The whole seat travels as JSON in the remark, from which LoadSeatingPlan gets it back
        // through SeatingPlan.
        entry.remark = RecordJson::SerializeToString(*seat);
        entry.studentFK = membership->studentFK;
        InsertObject(entry);
    }
}

// Seating plans are stored under ChecklistType(), so asking for that type returns them among the
// ordinary checklists. A caller that wants only the latter has to sort them out with
// IsSeatingPlanOf.
QList<Checklist> DataService::GetChecklists(const QString& type) const
{
    QList<Checklist> result;
    for (const Checklist& checklist : *m_tables.checklists.Get()) {
        if (checklist.checklisttypeFK == type) {
            result.append(checklist);
        }
    }
    return result;
}

// Compares with the term ids found for the course, not just with its own id, so lists attached to
// its other terms are included. Lists without a course are left out.
QList<Checklist> DataService::GetChecklists(const Course& course, const QString& type) const
{
    const QList<std::int32_t> terms = StoreLookups::GetTermIds(m_tables, course.id);
    QList<Checklist> result;
    for (const Checklist& checklist : *m_tables.checklists.Get()) {
        if (checklist.checklisttypeFK == type && checklist.courseFK && terms.contains(*checklist.courseFK)) {
            result.append(checklist);
        }
    }
    return result;
}

QList<ChecklistEntry> DataService::GetChecklistEntries(const Checklist& checklist) const
{
    QList<ChecklistEntry> result;
    for (const ChecklistEntry& entry : *m_tables.checklistEntries.Get()) {
        if (entry.checklistFK == checklist.id) {
            result.append(entry);
        }
    }
    return result;
}

// Each entry yields a pair, also without a student: Student stays empty for a to-do line.
QList<ChecklistEntryStudentAggregate>
DataService::GetChecklistEntriesAndStudents(const Checklist& checklist) const
{
    const auto students = m_tables.students.Get();
    QList<ChecklistEntryStudentAggregate> result;
    for (const ChecklistEntry& entry : GetChecklistEntries(checklist)) {
        ChecklistEntryStudentAggregate pair;
        pair.Entry = entry;
        if (entry.studentFK) {
            pair.Student = StoreLookups::FindById(*students, *entry.studentFK);
        }
        result.append(pair);
    }
    return result;
}

// The first list attached to the appointment wins. Lists without an appointment never match, since
// an empty key equals no id.
std::optional<Checklist> DataService::GetTodoList(const Appointment& appointment) const
{
    for (const Checklist& checklist : *m_tables.checklists.Get()) {
        if (checklist.appointmentFK == appointment.id) {
            return checklist;
        }
    }
    return std::nullopt;
}

// The line break is added only once there is text before it, so empty entries at the start vanish
// while later ones stay as blank lines. Entries with an empty text, "A", an empty text and "B"
// give "A", a blank line and "B".
QString DataService::GetTodos(const Checklist& checklist) const
{
    QString text;
    for (const ChecklistEntry& entry : GetChecklistEntries(checklist)) {
        if (!text.isEmpty()) {
            text += u"\r\n"_s;
        }
        text += entry.remark.value_or(QString());
    }
    return text;
}

std::optional<Checklist> DataService::GetSeatingPlanCheckklist(const Course& course) const
{
    for (const Checklist& checklist : *m_tables.checklists.Get()) {
        if (checklist.IsSeatingPlanOf(course.id)) {
            return checklist;
        }
    }
    return std::nullopt;
}

// A course without a plan and a plan without seats both give an empty list, so the result does not
// tell them apart.
QList<Seat> DataService::LoadSeatingPlan(const Course& course) const
{
    const auto plan = GetSeatingPlanCheckklist(course);
    if (!plan) {
        return {};
    }
    std::vector<ChecklistEntry> entries;
    for (const ChecklistEntryStudentAggregate& pair : GetChecklistEntriesAndStudents(*plan)) {
        entries.push_back(pair.Entry);
    }
    const std::vector<Seat> seats = SeatingPlan::ReadSeats(entries);
    // This second pass only logs. The returned seats come from ReadSeats alone, and reading the
    // entries again one by one lets a warning name the entry concerned.
    for (const ChecklistEntry& entry : entries) {
        const auto seat = SeatingPlan::ReadSeat(entry);
        if (!seat) {
            qCWarning(lcChecklists) << "Skipped a seat that cannot be read in the seating plan of course"
                                    << course.id << "entry" << entry.id;
        } else if (!seat->column || !seat->row) {
            qCWarning(lcChecklists) << "Skipped a seat without a place in the seating plan of course"
                                    << course.id << "entry" << entry.id;
        }
    }
    return QList<Seat>(seats.begin(), seats.end());
}

} // namespace vellora

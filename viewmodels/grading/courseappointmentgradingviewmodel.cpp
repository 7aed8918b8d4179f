/*
 * Runs the grading tab of one lesson: a row for each student, a list of graded items, and one
 * selected item that decides which grades the rows show. Data is read on worker threads as plain
 * values, and the row and item objects are made or refreshed from it afterwards. A load replaces
 * both rows and items, while an update replaces the items and refreshes the rows in place.
 * Messages about students and grades start these reads or smaller changes, most of them queued
 * through UpdateAsync so that they follow each other. The statistics are computed from the records
 * the rows hold, so the rows must be refreshed first.
 */
#include "viewmodels/grading/courseappointmentgradingviewmodel.h"

#include "viewmodels/common/gradingmessages.h"
#include "viewmodels/common/icontentdialogservice.h"
#include "viewmodels/common/lessonmessages.h"
#include "viewmodels/common/menuitemviewmodel.h"
#include "viewmodels/common/messenger.h"
#include "viewmodels/common/objectlist.h"
#include "viewmodels/grading/addgradedialogviewmodel.h"
#include "viewmodels/grading/batchgrading.h"
#include "viewmodels/grading/choosegradeviewmodels.h"
#include "viewmodels/grading/courseappointmentgradeviewmodel.h"
#include "viewmodels/grading/lessongrades.h"
#include "viewmodels/schedule/schedulemessages.h"
#include "viewmodels/students/studentmessages.h"
#include "viewmodels/students/studentviewmodel.h"

#include "contracts/icommandservice.h"
#include "contracts/ilogger.h"
#include "contracts/inavigationservice.h"
#include "contracts/ivellorasettingsservice.h"
#include "localization/resources.h"
#include "models/gradingsystemextensions.h"
#include "viewmodels/common/dialogtemplates.h"
#include "viewmodels/common/lazycommand.h"

#include "common/runonworker.h"

#include <QLocale>
#include <QPointer>

#include <qcoro/qcorofuture.h>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace vellora {

// The base class is initialised first and copies what it needs out of services; only then does
// m_services move from it. Using services in a later initialiser or in the body would read a
// moved-from object.
CourseAppointmentGradingViewModel::CourseAppointmentGradingViewModel(GradingFacetServices services,
                                                                     QObject* parent)
    : SeatingPlanTabViewModel({services.grading.settings, services.grading.navigation,
                               services.grading.messenger, services.logger, services.addStudent},
                              {TileWidth, TileHeight, &IVelloraSettingsService::SeatingPlanGradesZoomFactor,
                               &IVelloraSettingsService::SetSeatingPlanGradesZoomFactor, MinimumZoom,
                               MaximumZoom,
                               u"Grades for {SeatCourseMembershipFk} in {AttendancesCount} attendances not "
                               u"found. Skipping seat at column {SeatColumn}, row {SeatRow}."_s},
                              parent)
    , m_services(std::move(services))
    , m_menu(this)
{
    RegisterMessages();
}

CourseAppointmentGradingViewModel::~CourseAppointmentGradingViewModel()
{
    // The handlers capture this, so they must be gone before the object is.
    m_services.grading.messenger.UnregisterAll(this);
}

// Each handler first drops messages about another course, lesson or item. Handlers cannot wait, so
// longer work is started detached, with a text for the log.
void CourseAppointmentGradingViewModel::RegisterMessages()
{
    Messenger& messenger = m_services.grading.messenger;
    ILogger* logger = m_services.logger;
    messenger.Register<StudentChangedMessage>(this, [this, logger](const StudentChangedMessage& message) {
        if (!message.Course || message.Course->id != Course.id) {
            return;
        }
        // A new student needs a row that does not exist yet, so the tab is loaded again. A removed
        // one only loses its row, which takes no reading.
        if (message.Kind == StudentChangedMessage::Added) {
            Detach(AddStudent(), logger, u"Reading the grades after a student joined"_s);
        } else if (message.Kind == StudentChangedMessage::Removed && message.Student) {
            RemoveStudent(message.Student->id);
        }
    });
    messenger.Register<StudentsAddedMessage>(this, [this, logger](const StudentsAddedMessage& message) {
        if (message.Course.id == Course.id) {
            Detach(AddStudent(), logger, u"Reading the grades after students joined"_s);
        }
    });
    messenger.Register<GradeChangedMessage>(this, [this, logger](const GradeChangedMessage& message) {
        // The appointment is optional and is tested before its id is read. Only a message for this
        // very lesson and with Value 0 adds an item.
        if (message.Course.id != Course.id || !message.Appointment ||
            message.Appointment->id != m_appointment.id || message.Value != 0) {
            return;
        }
        Detach(AddGrade(message.GradingCriteria), logger, u"Adding a new graded item to the lesson"_s);
    });
    messenger.Register<StudentGradeChangedMessage>(
        this, [this, logger](const StudentGradeChangedMessage& message) {
            // An item without a course of its own falls back to this course's id and so passes the
            // course check. With nothing selected no row shows grades, and the message is dropped.
            if (m_selected == nullptr || message.Criteria.id != m_selected->GradingCriteria().id ||
                message.Criteria.courseFK.value_or(Course.id) != Course.id) {
                return;
            }
            switch (message.Kind) {
            case StudentGradeChangedMessage::StudentsAdded:
                Detach(AddStudentGrades(), logger, u"Reading the grades after students were added"_s);
                break;
            case StudentGradeChangedMessage::GradeDeleted:
                // Only the first student of the message loses the grade here. The check is needed
                // because front() on an empty list is undefined.
                if (!message.Students.empty()) {
                    RemoveStudentGrade(message.Students.front().id);
                }
                break;
            case StudentGradeChangedMessage::GradeChanged:
                // No row is read again: the statistics are computed from the records the rows hold
                // by then.
                Detach(UpdateGradeStatistics(), logger, u"Computing the grade statistics"_s);
                break;
            default:
                break;
            }
        });
    messenger.Register<DeleteGradingCategoryMessage>(
        this, [this, logger](const DeleteGradingCategoryMessage& message) {
            // Before the tab is loaded there is nothing to refresh, as the first load reads the
            // items itself.
            if (message.Course.id == Course.id && IsLoaded()) {
                Detach(UpdateAsync(), logger, u"Reading the graded items after a delete"_s);
            }
        });
}

QString CourseAppointmentGradingViewModel::Title() const
{
    return Resources::Grading();
}

// ---- Loading -----------------------------------------------------------------------------------

QCoro::Task<void> CourseAppointmentGradingViewModel::LoadInternalAsync()
{
    // Services and course are copied before the wait, so the worker uses its own values and not
    // members that can change meanwhile.
    const GradingServices grading = m_services.grading;
    const vellora::Course course = Course;
    QCoro::Task<std::optional<LessonRead<LessonGrades>>> reading =
        ReadForShownLesson([data = grading.data, course](const vellora::Appointment& lesson) {
            return LessonGrades::Read(data, course, lesson);
        });
    std::optional<LessonRead<LessonGrades>> read = co_await std::move(reading);
    // Without a result nothing is touched: the old rows, items and selection stay, and m_hasLoaded
    // keeps its value.
    if (!read) {
        co_return;
    }
    // The lesson that came with the result is used for the rows and items, so that they match the
    // data read for them.
    const vellora::Appointment lesson = read->lesson;
    const QList<Row*> old =
        std::exchange(m_rows, LessonGrades::MakeRows(grading, course, lesson, std::move(read->value.Rows),
                                                     m_services.createStudent, this));
    // The choice holds pointers to the old rows, so it is dropped before those are deleted.
    SetSelectedGrades(std::nullopt);
    Q_EMIT gradesChanged();
    // The old rows go only after gradesChanged, when listeners have been able to take the new
    // list, and deleteLater puts off the deletion itself until control is back in the event loop.
    for (Row* row : old) {
        row->deleteLater();
    }
    // This only schedules the old items for deletion. m_selected still points to one of them until
    // it is set below, so nothing may wait in between.
    ReplaceItems(LessonGrades::MakeItems(grading, course, lesson, std::move(read->value.Items), this));
    // Stored without the setter: the rows were read for it already.
    m_selected = m_items.isEmpty() ? nullptr : m_items.last();
    // With both pointers equal, a view that writes the same selection back through the setter
    // starts no second read.
    m_lastApplied = m_selected;
    m_menu.Invalidate();
    m_hasLoaded = true;
    UpdateUI();
    // The tiles bind the rows: new rows need new tiles.
    UpdateSeatingPlan();
    co_await LoadGradeStatistics();
}

// Keeps the row objects, and with them the seating plan tiles bound to them, and only gives them
// new content. Rows for students who joined come from a load, not from here.
QCoro::Task<void> CourseAppointmentGradingViewModel::UpdateInternalAsync()
{
    // The view model can be destroyed during a wait. The guard is tested after the wait and before
    // any member is used again.
    QPointer<CourseAppointmentGradingViewModel> self(this);
    const GradingServices grading = m_services.grading;
    const vellora::Course course = Course;
    QCoro::Task<std::optional<LessonRead<QList<LessonGrades::Item>>>> reading =
        ReadForShownLesson([data = grading.data, course](const vellora::Appointment& lesson) {
            return LessonGrades::ReadItems(data, course, lesson);
        });
    std::optional<LessonRead<QList<LessonGrades::Item>>> read = co_await std::move(reading);
    if (!read) {
        co_return;
    }
    ReplaceItems(LessonGrades::MakeItems(grading, course, read->lesson, std::move(read->value), this));
    // The last item is selected again; with none left nothing stays selected, so that no row shows
    // or takes grades of an item that is gone.
    CourseAppointmentGradeViewModel* last = m_items.isEmpty() ? nullptr : m_items.last();
    m_selected = last;
    m_lastApplied = last;
    m_menu.Invalidate();
    UpdateUI();
    // A copy of the item's data is passed on, since the item object may be replaced while the
    // worker reads. With no item left the rows are refreshed for no item at all.
    const std::optional<GradingCriteria> shown =
        last != nullptr ? std::optional<GradingCriteria>(last->GradingCriteria()) : std::nullopt;
    QCoro::Task<void> updating = UpdateGrades(shown);
    co_await std::move(updating);
    if (!self) {
        co_return;
    }
    co_await LoadGradeStatistics();
}

// The new list is in place before the signal, so a listener that reads the items at once gets the
// new ones. The old ones are deleted later, which lets listeners still holding them let go. The
// caller must set m_selected afterwards.
void CourseAppointmentGradingViewModel::ReplaceItems(QList<CourseAppointmentGradeViewModel*> items)
{
    const QList<CourseAppointmentGradeViewModel*> old = std::exchange(m_items, std::move(items));
    Q_EMIT allGradingCriteriasChanged();
    for (CourseAppointmentGradeViewModel* item : old) {
        item->deleteLater();
    }
}

void CourseAppointmentGradingViewModel::UpdateUI()
{
    Q_EMIT selectedGradingCriteriaChanged();
    const bool hasGrades = !m_items.isEmpty();
    const bool hasMultiple = m_items.size() > 1;
    // One signal covers both flags. Going from one item to two leaves m_hasGrades true but flips
    // m_hasMultipleGrades, so it is sent; going from two to three changes neither, and it is not.
    if (hasGrades != m_hasGrades || hasMultiple != m_hasMultipleGrades) {
        m_hasGrades = hasGrades;
        m_hasMultipleGrades = hasMultiple;
        Q_EMIT hasGradesChanged();
    }
    // These two states depend on the rows, not on the graded items: a lesson with students but no
    // graded item still counts as having items.
    SetIsLoadedHasItems(!m_rows.isEmpty());
    SetIsLoadedHasNoItems(m_rows.isEmpty());
}

// Refreshes each row for the given item in three steps: collect the memberships, read on a worker,
// hand the results to the rows. The row objects stay on their own thread, and the worker sees only
// copies.
QCoro::Task<void> CourseAppointmentGradingViewModel::UpdateGrades(std::optional<GradingCriteria> criteria)
{
    QPointer<CourseAppointmentGradingViewModel> self(this);
    const auto data = m_services.grading.data;
    const vellora::Appointment lesson = m_appointment;
    QList<CourseMembership> memberships;
    memberships.reserve(m_rows.size());
    for (const Row* row : std::as_const(m_rows)) {
        memberships << row->Membership();
    }
    using Refreshes = QHash<int, Row::Refresh>;
    QCoro::Task<Refreshes> reading = RunOnWorker([data, memberships, lesson, criteria]() {
        Refreshes refreshes;
        for (const CourseMembership& membership : memberships) {
            const std::optional<Attendance> attendance =
                data.attendances->GetAttendance(membership, lesson, true);
            refreshes.insert(membership.id, Row::ReadRefresh(data, membership, lesson, attendance, criteria));
        }
        return refreshes;
    });
    Refreshes refreshes = co_await std::move(reading);
    if (!self) {
        co_return;
    }
    // The rows may have changed during the wait, so the results are matched by membership id and
    // not by position. A row without a result keeps what it shows.
    for (Row* row : std::as_const(m_rows)) {
        const auto found = refreshes.find(row->Membership().id);
        if (found != refreshes.end()) {
            row->Update(std::move(*found));
            row->UpdateUI();
        }
    }
}

QCoro::Task<void> CourseAppointmentGradingViewModel::LoadGradeStatistics()
{
    QPointer<CourseAppointmentGradingViewModel> self(this);
    // Counted up before the check for a selection, so that even a call with nothing selected makes
    // a computation still under way out of date. Otherwise its text would come back after the
    // clearing.
    const quint64 run = ++m_statisticsRun;
    if (m_selected == nullptr) {
        m_statistics.clear();
        Q_EMIT displayGradeStatisticsChanged();
        co_return;
    }
    const GradingCriteria criteria = m_selected->GradingCriteria();
    const std::optional<GradingKey> key = m_selected->GradingKey();
    QList<GradingRecord> records;
    // Rows without a record are left out here and so never count in the average.
    for (const Row* row : std::as_const(m_rows)) {
        if (row->Record()) {
            records << *row->Record();
        }
    }
    // Item, key and records are captured by value. The pointers passed to GetDisplayValue point to
    // these copies and hold only while the lambda runs.
    QCoro::Task<QString> computing = RunOnWorker([criteria, key, records]() {
        const GradingSystemEnum system = GradingSystemExtensions::GetGradingSystem(criteria.gradingsystemFK);
        QList<GradeOfRow> rows;
        rows.reserve(records.size());
        for (const GradingRecord& record : records) {
            rows << GradeOfRow{
                record.grade, record.Points,
                GradingSystemExtensions::GetDisplayValue(system, &criteria, key ? &*key : nullptr, &record)};
        }
        return ComputeGradeStatistics(criteria, key, rows);
    });
    QString text = co_await std::move(computing);
    // A statistics of an item no longer shown, or of grades changed since, is dropped: the later
    // one shows.
    if (!self || run != m_statisticsRun) {
        co_return;
    }
    m_statistics = text;
    Q_EMIT displayGradeStatisticsChanged();
}

// Groups equal grades, sorts the groups and writes average and counts. Values 2, 1 and 2 with the
// same texts give the groups 2 (twice) and 1 (once); in a system that is not ascending the result
// is "Ø 1.67  1x1  2x2", from 5 / 3, with the decimal sign of the locale.
QString CourseAppointmentGradingViewModel::ComputeGradeStatistics(const GradingCriteria& criteria,
                                                                  const std::optional<GradingKey>& key,
                                                                  const QList<GradeOfRow>& rows)
{
    const GradingSystemEnum system = GradingSystemExtensions::GetGradingSystem(criteria.gradingsystemFK);
    // Points are used only if the item refers to a key and that key was read as well. Otherwise
    // the stored grade counts.
    const bool byKey = criteria.gradingKeyFk.has_value() && key.has_value();
    struct Group
    {
        double Value = 0;
        int Count = 0;
        QString Display;
    };
    QList<Group> groups;
    for (const GradeOfRow& row : rows) {
        std::optional<int> index;
        if (byKey) {
            // Under a key a record without points has nothing to convert and is skipped, even if
            // it holds a grade.
            if (!row.Points) {
                continue;
            }
            index = GradingSystemExtensions::CalculateGradeIndexFromPoints(
                *key, GradingSystemExtensions::GetMaxPoints(criteria, &*key), *row.Points);
        } else {
            index = row.Grade;
        }
        // Points the key gives no grade for have no value to count.
        if (!index) {
            continue;
        }
        double value = 0;
        // A grade that the system cannot turn into a number throws. It is skipped, so one such
        // record does not cost the whole statistics.
        try {
            value = GradingSystemExtensions::GetCalculatableValue(system, *index);
        } catch (const std::exception&) {
            continue;
        }
        // Grouping goes by value and not by text, and the text of the first row met stands for the
        // group. Exact comparison works because the value depends on system and index alone, so
        // equal grades give the same double.
        const auto group =
            std::find_if(groups.begin(), groups.end(), [value](const Group& g) { return g.Value == value; });
        if (group == groups.end()) {
            groups << Group{value, 1, row.DisplayGrade};
        } else {
            ++group->Count;
        }
    }
    const bool ascending = GradingSystemExtensions::GetOrderAscending(system);
    std::stable_sort(groups.begin(), groups.end(), [ascending](const Group& a, const Group& b) {
        // The flag reads the other way round than one might expect: an ascending system lists the
        // highest value first, any other the lowest first.
        return ascending ? a.Value > b.Value : a.Value < b.Value;
    });
    QString list;
    double sum = 0;
    int total = 0;
    for (const Group& group : std::as_const(groups)) {
        if (!list.isEmpty()) {
            list += u"  "_s;
        }
        list += QString::number(group.Count) + u'x' + group.Display;
        // Each group counts as often as it occurs: value 2 found twice adds 4 to the sum and 2 to
        // the total.
        sum += group.Value * group.Count;
        total += group.Count;
    }
    // Also keeps the division below from dividing by zero when there are no rows or all were
    // skipped.
    if (total == 0) {
        return u"Ø "_s + Resources::NoGradeStatisticsPossible();
    }
    return u"Ø "_s + QLocale().toString(sum / total, 'f', 2) + u"  "_s + list;
}

QString CourseAppointmentGradingViewModel::DisplayGradeStatistics() const
{
    return Resources::GradeStatistics() + u": "_s + m_statistics;
}

// Goes through UpdateAsync, so that the statistics wait for a load or update already running and
// use the rows it leaves behind.
QCoro::Task<void> CourseAppointmentGradingViewModel::UpdateGradeStatistics()
{
    return UpdateAsync([this]() { return LoadGradeStatistics(); });
}

// ---- Selection -------------------------------------------------------------------------------

int CourseAppointmentGradingViewModel::SelectedGradingCriteriaIndex() const
{
    // Gives -1 when nothing is selected, as the list holds no null item.
    return static_cast<int>(m_items.indexOf(m_selected));
}

void CourseAppointmentGradingViewModel::SetSelectedGradingCriteriaIndex(int index)
{
    // An index outside the list, such as the -1 of an empty selection, leaves the selection as it
    // is.
    if (index >= 0 && index < m_items.size()) {
        SetSelectedGradingCriteria(m_items.at(index));
    }
}

void CourseAppointmentGradingViewModel::SetSelectedGradingCriteria(CourseAppointmentGradeViewModel* item)
{
    // Null is ignored, so a caller cannot clear the selection through this setter. Choosing the
    // item already shown reads nothing.
    if (item == nullptr || (item == m_selected && m_selected == m_lastApplied)) {
        return;
    }
    // The selection is changed before the read starts, because the queued read compares its item
    // with m_selected to see whether it is still wanted.
    m_lastApplied = item;
    m_selected = item;
    m_menu.Invalidate();
    Q_EMIT selectedGradingCriteriaChanged();
    Detach(SelectedGradingCriteriaChanged(item), m_services.logger, u"Reading the grades of a graded item"_s);
}

// Queues two steps, first the rows and then the statistics, which need the refreshed records. If a
// quick second choice overtakes the first, the first skips reading its rows and only the second
// fills them.
QCoro::Task<void>
CourseAppointmentGradingViewModel::SelectedGradingCriteriaChanged(CourseAppointmentGradeViewModel* item)
{
    // The item can be deleted by ReplaceItems while this waits its turn. The guarded pointer then
    // turns null, where a plain one would dangle.
    QPointer<CourseAppointmentGradeViewModel> chosen(item);
    QPointer<CourseAppointmentGradingViewModel> self(this);
    // Named: GCC 12 destroys temporaries made inside a co_await expression twice.
    QCoro::Task<void> reading = UpdateAsync([this, chosen]() -> QCoro::Task<void> {
        // Another choice or a reload came first: that one is shown.
        if (chosen.isNull() || chosen != m_selected) {
            co_return;
        }
        const GradingCriteria criteria = chosen->GradingCriteria();
        QCoro::Task<void> updating = UpdateGrades(criteria);
        co_await std::move(updating);
    });
    co_await std::move(reading);
    if (!self) {
        co_return;
    }
    QCoro::Task<void> computing = UpdateAsync([this]() { return LoadGradeStatistics(); });
    co_await std::move(computing);
}

void CourseAppointmentGradingViewModel::UpdateSelectedItem(const QVariant& item)
{
    // When TakeLesson does not accept the item, no read is started.
    if (!TakeLesson(item)) {
        return;
    }
    // Before the first load ends, that load reads the new lesson; afterwards an update does, after
    // whatever runs now.
    if (m_hasLoaded) {
        Detach(UpdateAsync(), m_services.logger, u"Reading the grades of another lesson"_s);
    }
}

// Adds the item in a queued step, then selects it and waits until its grades are shown before it
// tells others to reset the lesson. An item already in the list is not added twice but is still
// selected.
QCoro::Task<void> CourseAppointmentGradingViewModel::AddGrade(GradingCriteria criteria)
{
    QPointer<CourseAppointmentGradingViewModel> self(this);
    const GradingServices grading = m_services.grading;
    const vellora::Course course = Course;
    QCoro::Task<void> adding = UpdateAsync([this, self, grading, course, criteria]() -> QCoro::Task<void> {
        // Read inside the queued step, so the item gets the lesson shown when its turn comes and
        // not the one shown when the message arrived.
        const vellora::Appointment lesson = m_appointment;
        QCoro::Task<LessonGrades::Item> reading = RunOnWorker([data = grading.data, course, criteria]() {
            return LessonGrades::ReadItem(data, course, criteria);
        });
        LessonGrades::Item read = co_await std::move(reading);
        if (!self) {
            co_return;
        }
        // A reload queued earlier may have brought the item in already, so the list is searched by
        // id after the read.
        const auto same =
            std::find_if(m_items.begin(), m_items.end(), [&](CourseAppointmentGradeViewModel* i) {
                return i->GradingCriteria().id == criteria.id;
            });
        if (same == m_items.end()) {
            CourseAppointmentGradeViewModel* item =
                LessonGrades::MakeItem(grading, course, lesson, std::move(read), this);
            // Sorted by title in the current culture, case ignored.
            const QString title = item->DisplayTitle();
            // Finds the first item whose title sorts after the new one: "Oral" goes between
            // "Essay" and "Test". An equal title goes behind the existing one, and without a later
            // title the item goes to the end.
            const auto at =
                std::find_if(m_items.begin(), m_items.end(), [&](CourseAppointmentGradeViewModel* i) {
                    return QString::localeAwareCompare(title.toLower(), i->DisplayTitle().toLower()) < 0;
                });
            m_items.insert(at, item);
            Q_EMIT allGradingCriteriasChanged();
        }
        UpdateUI();
    });
    co_await std::move(adding);
    if (!self) {
        co_return;
    }
    // Searched again, because the list may have been replaced since the queued step ended; an
    // iterator or pointer kept from there could be stale.
    const auto added = std::find_if(m_items.begin(), m_items.end(), [&](CourseAppointmentGradeViewModel* i) {
        return i->GradingCriteria().id == criteria.id;
    });
    if (added != m_items.end()) {
        CourseAppointmentGradeViewModel* item = *added;
        // The setter is not used because it would start the read detached. Here the read is
        // awaited, so that the message below goes out after it.
        m_lastApplied = item;
        m_selected = item;
        m_menu.Invalidate();
        Q_EMIT selectedGradingCriteriaChanged();
        QCoro::Task<void> selecting = SelectedGradingCriteriaChanged(item);
        co_await std::move(selecting);
    }
    if (!self) {
        co_return;
    }
    m_services.grading.messenger.Send(ResetAppointmentMessage{m_appointment, true, false});
}

// ---- Students --------------------------------------------------------------------------------

QCoro::Task<void> CourseAppointmentGradingViewModel::AddStudent()
{
    // A full load, because an update only refreshes rows that exist and would make none for the
    // new student.
    co_await LoadAsync();
}

QList<CourseAppointmentGradingViewModel::Row*>::iterator
CourseAppointmentGradingViewModel::RowOfStudent(int studentId)
{
    // The iterator points into m_rows and holds only until that list changes. An unknown student
    // gives end(), which callers must test.
    return std::find_if(m_rows.begin(), m_rows.end(),
                        [studentId](Row* row) { return row->GetStudent().id == studentId; });
}

// Takes the row out of everything that points to it, namely the rows, the choice and the seats,
// before it is deleted. An unknown student changes nothing.
void CourseAppointmentGradingViewModel::RemoveStudent(int studentId)
{
    const auto found = RowOfStudent(studentId);
    if (found == m_rows.end()) {
        return;
    }
    // The pointer is saved first, since erase makes the iterator invalid.
    Row* row = *found;
    m_rows.erase(found);
    if (m_selectedGrades) {
        m_selectedGrades->removeAll(row);
    }
    Q_EMIT gradesChanged();
    m_seats.Drop(row);
    row->deleteLater();
    SetIsLoadedHasItems(!m_rows.isEmpty());
    SetIsLoadedHasNoItems(m_rows.isEmpty());
}

QCoro::Task<void> CourseAppointmentGradingViewModel::AddStudentGrades()
{
    return UpdateAsync();
}

// The student stays in the lesson, so the row is kept and only its record is dropped. The
// statistics follow, as they would still count the old grade.
void CourseAppointmentGradingViewModel::RemoveStudentGrade(int studentId)
{
    const auto found = RowOfStudent(studentId);
    if (found == m_rows.end()) {
        return;
    }
    (*found)->DropRecord();
    Detach(UpdateGradeStatistics(), m_services.logger, u"Computing the grade statistics"_s);
}

// ---- Choosing students -----------------------------------------------------------------------

void CourseAppointmentGradingViewModel::SetSelectedGrades(std::optional<QList<Row*>> grades)
{
    // The choice has three states: no value means nobody is choosing, an empty list means choosing
    // is under way with nobody ticked, and otherwise it holds the ticked rows.
    m_selectedGrades = std::move(grades);
    Q_EMIT selectedGradesChanged();
    // Whether the command can run depends on the choice, so each change made here must announce
    // it.
    ConfirmSelectStudentsForGradingCommand()->raiseCanExecuteChanged();
}

bool CourseAppointmentGradingViewModel::IsAllGraded() const
{
    // Compares sizes only, which works because the choice holds each row once: 24 chosen of 25
    // rows is false. Without a choice under way it is false as well.
    return m_selectedGrades && m_selectedGrades->size() == m_rows.size();
}

void CourseAppointmentGradingViewModel::SelectAll()
{
    if (!m_selectedGrades) {
        return;
    }
    // Only those never graded for the item can be chosen; those graded before stay unticked.
    QList<Row*> chosen;
    for (Row* row : std::as_const(m_rows)) {
        const bool choose = !row->HasBeenExaminedAtAll();
        row->SetIsSelected(choose);
        if (choose) {
            chosen << row;
        }
    }
    SetSelectedGrades(chosen);
}

void CourseAppointmentGradingViewModel::DeselectAll()
{
    for (Row* row : std::as_const(m_rows)) {
        row->SetIsSelected(false);
    }
    // The ticks are always cleared, but the empty list is set only while choosing is under way.
    // Setting it otherwise would look like an open dialog and block the next one.
    if (m_selectedGrades) {
        SetSelectedGrades(QList<Row*>());
    }
}

void CourseAppointmentGradingViewModel::setRowSelected(QObject* object, bool selected)
{
    auto* row = qobject_cast<Row*>(object);
    // Refuses objects that are no rows, calls outside choosing, and rows a reload has replaced
    // meanwhile; a replaced row in the choice would dangle once deleted.
    if (row == nullptr || !m_selectedGrades || !m_rows.contains(row)) {
        return;
    }
    if (selected && row->HasBeenExaminedAtAll()) {
        // Sets the row back to unticked, so that it agrees with the choice, which never takes a
        // student examined before.
        row->SetIsSelected(false);
        return;
    }
    row->SetIsSelected(selected);
    QList<Row*> grades = *m_selectedGrades;
    // A row ticked twice must enter once only. A duplicate would send the student's id twice when
    // the choice is stored and upset the count in IsAllGraded.
    if (selected && !grades.contains(row)) {
        grades << row;
    } else if (!selected) {
        grades.removeAll(row);
    }
    SetSelectedGrades(grades);
}

QCoro::Task<void> CourseAppointmentGradingViewModel::ShowSelectStudentsDialog()
{
    // A choice that has a value means the dialog is open already, so a second call does nothing.
    // This is why each way out below has to reset it to no value.
    if (m_selected == nullptr || m_selectedGrades) {
        co_return;
    }
    QPointer<CourseAppointmentGradingViewModel> self(this);
    for (Row* row : std::as_const(m_rows)) {
        row->SetIsSelected(false);
    }
    SetSelectedGrades(QList<Row*>());
    DialogRequest request(this, Resources::ChooseStudentsForGrading(),
                          GradingTemplates::SelectStudentsNotYetGraded, Resources::Choose(),
                          ConfirmSelectStudentsForGradingCommand(), Resources::Cancel());
    int result = 0;
    try {
        result = co_await m_services.grading.dialogs.ShowAsync(request);
    } catch (...) {
        // Without this reset a failed dialog would leave the choice set, and the command could not
        // open it again. The error itself is passed on.
        if (self) {
            SetSelectedGrades(std::nullopt);
        }
        throw;
    }
    if (!self) {
        co_return;
    }
    for (Row* row : std::as_const(m_rows)) {
        row->SetIsSelected(false);
    }
    if (result == 1) {
        QCoro::Task<void> computing = UpdateGradeStatistics();
        co_await std::move(computing);
        if (!self) {
            co_return;
        }
    }
    SetSelectedGrades(std::nullopt);
}

QCoro::Task<void> CourseAppointmentGradingViewModel::ConfirmSelectStudentsForGrading()
{
    if (!m_selectedGrades || m_selectedGrades->isEmpty() || m_selected == nullptr) {
        co_return;
    }
    QPointer<CourseAppointmentGradingViewModel> self(this);
    const GradingCriteria criteria = m_selected->GradingCriteria();
    // The lists are filled in step: position i means the same student in each. A student without
    // an attendance gets -1 to keep the positions aligned.
    QList<int> studentIds;
    QList<int> attendanceIds;
    std::vector<Student> students;
    for (const Row* row : std::as_const(*m_selectedGrades)) {
        studentIds << row->GetStudent().id;
        attendanceIds << (row->GetAttendance() ? row->GetAttendance()->id : -1);
        students.push_back(row->GetStudent());
    }
    const GradingServices grading = m_services.grading;
    const std::optional<QList<int>> chosenIds = studentIds;
    const std::optional<QList<int>> attendanceRefs = attendanceIds;
    // Left empty on purpose: the students are added to the item without a grade.
    const std::optional<double> noGrade;
    QCoro::Task<void> storing = grading.commands.GradeAdditionalStudents(
        chosenIds, attendanceRefs, Course.id, criteria.id, m_appointment.id, noGrade);
    co_await std::move(storing);
    // Sent only once storing has finished, because receivers read again; this tab's own handler
    // answers with an update that picks up the new records.
    grading.messenger.Send(StudentGradeChangedMessage(criteria, std::move(students), m_appointment,
                                                      StudentGradeChangedMessage::StudentsAdded));
    // Emptied but not reset, as the dialog may still count as open; ShowSelectStudentsDialog
    // resets it at its end. If that has happened already, the check keeps choosing from seeming to
    // start anew.
    if (self && m_selectedGrades) {
        SetSelectedGrades(QList<Row*>());
    }
}

// ---- Batch grading ---------------------------------------------------------------------------

QCoro::Task<void> CourseAppointmentGradingViewModel::PerformBatchGrading(Row* first)
{
    // Without a given row, BatchGrading::Next picks the one to start with.
    if (first == nullptr) {
        first = BatchGrading::Next(m_rows, nullptr);
    }
    // Named: GCC 12 destroys temporaries made inside a co_await expression twice.
    QCoro::Task<void> grading = BatchGrading::Run(this, first, [this] { return m_rows; });
    co_await std::move(grading);
}

// ---- Menu ------------------------------------------------------------------------------------

QList<MenuItemViewModel*> CourseAppointmentGradingViewModel::EditGradeMenuItems()
{
    // Built anew for each selection; the entries act on the item selected when they were built.
    const QList<QObject*>& entries = m_menu.Entries([this](QObject* owner) {
        // The entries can outlive the item, so it is held by a guarded pointer. The header asks
        // for the title when it is needed and is empty once the item is gone.
        QPointer<CourseAppointmentGradeViewModel> item(m_selected);
        auto* title = new MenuItemHeaderViewModel(QString(), owner);
        title->SetHeaderFunc([item] { return item ? item->DisplayTitle() : QString(); });
        QList<QObject*> built{
            title, new MenuItemSeparatorViewModel(owner),
            new MenuItemViewModel(Resources::GradeMoreStudents(), GradeNowCommand(), {}, owner)};
        // With nothing selected the menu has just the header, the separator and the entry for
        // grading more students, since the others need the item's commands.
        if (item) {
            built << new MenuItemViewModel(Resources::Edit(), item->EditCommand(), {}, owner)
                  << new MenuItemViewModel(Resources::ChangeWeight(), item->EditWeightCommand(), {}, owner)
                  << new MenuItemViewModel(Resources::Delete(), item->ShowDeleteFlyoutCommand(), {}, owner);
        }
        return built;
    });
    QList<MenuItemViewModel*> items;
    for (QObject* entry : entries) {
        items << qobject_cast<MenuItemViewModel*>(entry);
    }
    return items;
}

QVariantList CourseAppointmentGradingViewModel::EditGradeMenuItemObjects()
{
    return ObjectList(EditGradeMenuItems());
}

// ---- Seating plan ----------------------------------------------------------------------------

void CourseAppointmentGradingViewModel::UpdateSeatingPlan()
{
    const QList<Seat> seats = m_seats.ReadSeats(*m_services.grading.data.checklists, Course);
    // Seats know memberships and not rows, so each is matched by membership id. A seat whose
    // membership has no row here gets null.
    m_seats.Place(seats, m_rows.size(), [this](int membershipId) -> QObject* {
        const auto row = std::find_if(m_rows.begin(), m_rows.end(),
                                      [membershipId](Row* r) { return r->Membership().id == membershipId; });
        return row == m_rows.end() ? nullptr : *row;
    });
    Q_EMIT showNoSeatingPlanHintChanged();
}

// ---- Commands --------------------------------------------------------------------------------

Command* CourseAppointmentGradingViewModel::AddGradeCommand()
{
    return LazyCommand(
        m_addGrade, this, [this]() { return ShowAddGradeDialog(); },
        [this] { return bool(m_services.createAddGrade); });
}

QCoro::Task<void> CourseAppointmentGradingViewModel::ShowAddGradeDialog()
{
    // The flag allows one dialog at a time. The factory is tested again here as well as in the
    // command, because calling an empty std::function would throw.
    if (m_isAddGradeOpen || !m_services.createAddGrade) {
        co_return;
    }
    QPointer<CourseAppointmentGradingViewModel> self(this);
    m_isAddGradeOpen = true;
    // The new item reaches the tab through GradeChangedMessage.
    const std::unique_ptr<AddGradeDialogViewModel> dialog = m_services.createAddGrade(Course, m_appointment);
    dialog->SetSuppressNavigation(true);
    // The request refers to the dialog's context and commands, so the dialog object must live
    // until ShowAsync ends. It does, as the unique_ptr belongs to this coroutine.
    DialogRequest request(dialog->DialogContext(), Resources::GradeNow(), GradingTemplates::AddGradeDialog,
                          Resources::GradeNow(), dialog->DialogSaveCommand(), Resources::Cancel(),
                          dialog->DialogCancelCommand());
    try {
        co_await m_services.grading.dialogs.ShowAsync(request);
    } catch (...) {
        // The flag is cleared after a failure as well as after a normal end; if it stayed set, no
        // further dialog would open.
        if (self) {
            m_isAddGradeOpen = false;
        }
        throw;
    }
    if (self) {
        m_isAddGradeOpen = false;
    }
}

Command* CourseAppointmentGradingViewModel::BatchGradingCommand()
{
    return LazyCommand(m_batchGrading, this, [this]() { return PerformBatchGrading(); });
}

Command* CourseAppointmentGradingViewModel::GradeNowCommand()
{
    return LazyCommand(m_gradeNow, this, [this]() { return ShowSelectStudentsDialog(); });
}

Command* CourseAppointmentGradingViewModel::ConfirmSelectStudentsForGradingCommand()
{
    // Can run only with at least one student ticked, the same condition the method itself tests
    // again.
    return LazyCommand(
        m_confirmSelect, this, [this]() { return ConfirmSelectStudentsForGrading(); },
        [this] { return m_selectedGrades && !m_selectedGrades->isEmpty(); });
}

// Hands out the row objects themselves, so the list must be fetched again after gradesChanged,
// when replaced or removed rows are about to be deleted.
QVariantList CourseAppointmentGradingViewModel::GradeObjects() const
{
    return ObjectList(m_rows);
}

QVariantList CourseAppointmentGradingViewModel::AllGradingCriteriaObjects() const
{
    // As with the rows, these objects last only until the items are replaced, which
    // allGradingCriteriasChanged announces.
    return ObjectList(m_items);
}

} // namespace vellora

/*
 * Fills the lessons list and keeps its grouping by day in step with the filter. LoadItems reads
 * courses and appointments on a worker, turns the courses into filters and the appointments into
 * items, and ends in Refresh, which regroups the rows that passed. Items and detail panes share
 * one constant aggregate through shared pointers, so a pane keeps its data when a reload replaces
 * the items. An item must go through Init before it enters the list, because grouping, filtering
 * and ids read its aggregate unchecked.
 */
#include "viewmodels/lesson/lessonsmasterdetailviewmodel.h"

#include "viewmodels/common/icontentdialogservice.h"
#include "viewmodels/schedule/addlessonviewmodel.h"

#include "common/error.h"
#include "common/runonworker.h"
#include "contracts/ischeduledataservice.h"
#include "localization/resources.h"
#include "viewmodels/common/dialogtemplates.h"

#include <QPointer>

#include <qcoro/qcorofuture.h>

#include <algorithm>
#include <map>
#include <utility>

using namespace Qt::StringLiterals;

namespace vellora {

LessonItemViewModel::LessonItemViewModel(QObject* parent)
    : QObject(parent)
{}

void LessonItemViewModel::Init(std::shared_ptr<const AppointmentAggregate> aggregate)
{
    if (!aggregate) {
        throw ArgumentError(u"appointment"_s);
    }
    m_aggregate = std::move(aggregate);
}

// The cast yields null for a plain appointment and also before Init. The result points into
// m_aggregate, so it is valid only while that aggregate is held.
const CourseLessonAggregate* LessonItemViewModel::Lesson() const
{
    return dynamic_cast<const CourseLessonAggregate*>(m_aggregate.get());
}

LessonDetailViewModel::LessonDetailViewModel(QObject* parent)
    : DetailViewModel(parent)
{}

void LessonDetailViewModel::Init(IMasterDetail* master, std::shared_ptr<const AppointmentAggregate> aggregate)
{
    // Checked before anything is assigned, so a rejected call leaves the master and the aggregate
    // as they were.
    if (!aggregate) {
        throw ArgumentError(u"_appointmentAggregate"_s);
    }
    SetMaster(master);
    m_aggregate = std::move(aggregate);
}

const CourseLessonAggregate* LessonDetailViewModel::Lesson() const
{
    return dynamic_cast<const CourseLessonAggregate*>(m_aggregate.get());
}

LessonsMasterDetailViewModel::LessonsMasterDetailViewModel(LessonsListServices services, QObject* parent)
    : MasterDetailViewModel(parent)
    , m_services(std::move(services))
{}

LessonsMasterDetailViewModel::~LessonsMasterDetailViewModel() = default;

QList<QObject*> LessonsMasterDetailViewModel::AllItems() const
{
    return QList<QObject*>(m_items.begin(), m_items.end());
}

QCoro::Task<void> LessonsMasterDetailViewModel::LoadItems()
{
    // The page may be destroyed while the worker reads; self then turns null and the coroutine
    // ends without touching a member.
    QPointer<LessonsMasterDetailViewModel> self(this);
    // The worker gets its own copy of data and a reference to the schedule service itself, so it
    // needs nothing from this object. The service must outlive the read.
    const auto data = m_services.data;
    IScheduleDataService& schedule = m_services.schedule;
    using Read = std::pair<QList<Course>, QList<std::shared_ptr<const AppointmentAggregate>>>;
    // Named: GCC 12 destroys temporaries made inside a co_await expression twice.
    QCoro::Task<Read> reading = RunOnWorker([data, &schedule]() {
        return Read{data.courses->GetCourses(false, false), schedule.GetAllNotBlockedAppointments()};
    });
    const Read read = co_await std::move(reading);
    if (!self) {
        co_return;
    }
    // The first filter carries no course id, which Accepts takes as a match for every row.
    QList<ItemFilterViewModel*> filters{
        new ItemFilterViewModel(Resources::AllLessonsAndAppointments(), u"#ADA9A2"_s, std::nullopt, this)};
    for (const Course& course : read.first) {
        filters << new ItemFilterViewModel(course.title.value_or(QString()),
                                           course.courseColor.value_or(QString()), course.id, this);
    }
    // The shown rows and groups let go of the old entries before these are deleted.
    FilteredItems()->Reset({});
    m_groups.clear();
    QList<LessonItemViewModel*> items;
    items.reserve(read.second.size());
    for (const std::shared_ptr<const AppointmentAggregate>& aggregate : read.second) {
        auto* item = new LessonItemViewModel(this);
        item->Init(aggregate);
        items << item;
    }
    // The new entries are in place before Refresh runs, while the old ones stay alive until the
    // rows and groups have been rebuilt.
    const QList<LessonItemViewModel*> old = std::exchange(m_items, std::move(items));
    SetFilters(std::move(filters));
    Refresh(true);
    for (LessonItemViewModel* item : old) {
        // Deletion waits for the event loop, so code still running on an old entry can finish.
        item->deleteLater();
    }
}

void LessonsMasterDetailViewModel::Refresh(bool keepSelection)
{
    // The base goes first because the grouping reads the filtered rows.
    MasterDetailViewModel::Refresh(keepSelection);
    UpdateGroupedItems();
}

void LessonsMasterDetailViewModel::UpdateGroupedItems()
{
    // The map sorts by ticks, which gives ascending days, while rows within a day keep their
    // filtered order. Rows on 3, 1 and 3 March become two groups: 1 March with the second row,
    // then 3 March with the first and third. Days count as equal only when their ticks are equal.
    std::map<qint64, LessonItemGroup> byDay;
    for (QObject* row : FilteredItems()->Rows()) {
        auto* item = static_cast<LessonItemViewModel*>(row);
        const DateTime day = item->Aggregate()->Appointment.firstDay;
        LessonItemGroup& group = byDay[day.Ticks()];
        group.Day = day;
        group.Items << item;
    }
    m_groups.clear();
    for (auto& [ticks, group] : byDay) {
        m_groups << std::move(group);
    }
    Q_EMIT groupedItemsChanged();
}

// The search text is ignored here; the course alone decides.
bool LessonsMasterDetailViewModel::Accepts(QObject* row, const ItemFilterViewModel* filter,
                                           const QString&) const
{
    if (filter == nullptr || !filter->CourseId()) {
        return true;
    }
    // Plain appointments belong to no course.
    const CourseLessonAggregate* lesson = static_cast<LessonItemViewModel*>(row)->Lesson();
    return lesson != nullptr && lesson->Course && lesson->Course->id == *filter->CourseId();
}

int LessonsMasterDetailViewModel::IdOf(QObject* row) const
{
    return static_cast<LessonItemViewModel*>(row)->Aggregate()->Appointment.id;
}

DetailViewModel* LessonsMasterDetailViewModel::MakeDetail(QObject* row)
{
    if (row == nullptr) {
        throw ArgumentError(u"itemViewModel"_s);
    }
    // Each call makes a new pane with this object as parent, sharing the aggregate of the row.
    auto* detail = new LessonDetailViewModel(this);
    detail->Init(this, static_cast<LessonItemViewModel*>(row)->Aggregate());
    return detail;
}

QCoro::Task<void> LessonsMasterDetailViewModel::AddItemCommandExecute()
{
    QPointer<LessonsMasterDetailViewModel> self(this);
    std::optional<Course> course;
    if (const ItemFilterViewModel* filter = SelectedFilter(); filter != nullptr && filter->CourseId()) {
        course = m_services.data.courses->GetCourse(*filter->CourseId());
    }
    // The request holds a bare pointer to the dialog, so the dialog stays in this coroutine until
    // ShowAsync has finished.
    const std::unique_ptr<AddLessonViewModel> dialog = m_services.createAddLesson(course, DateTime::Today());
    DialogRequest request(dialog.get(), Resources::AddLesson(), ScheduleTemplates::AddLesson,
                          Resources::Add(), dialog->SaveCommand(), Resources::Cancel());
    const int result = co_await m_services.dialogs.ShowAsync(request);
    // Any result but 1 leaves the list unread, as does a page destroyed while the dialog was open.
    if (result == 1 && self) {
        co_await LoadItems();
    }
}

} // namespace vellora

#pragma once

#include "viewmodels/common/detailviewmodel.h"
#include "viewmodels/common/masterdetailviewmodel.h"

#include "common/datetime.h"
#include "models/appointmentaggregate.h"
#include "models/course.h"

#include "contracts/storereads.h"

#include <QList>
#include <QObject>

#include <functional>
#include <memory>
#include <optional>

namespace vellora {

class AddLessonViewModel;
class IContentDialogService;
class IScheduleDataService;

// One entry of the lessons list: an appointment with its rule, or a lesson with its course.
class LessonItemViewModel : public QObject
{
    Q_OBJECT

public:
    explicit LessonItemViewModel(QObject* parent = nullptr);

    // Raises ArgumentError without an aggregate.
    void Init(std::shared_ptr<const AppointmentAggregate> aggregate);
    const std::shared_ptr<const AppointmentAggregate>& Aggregate() const { return m_aggregate; }
    // The lesson's form of the aggregate; none for a plain appointment.
    const CourseLessonAggregate* Lesson() const;

private:
    std::shared_ptr<const AppointmentAggregate> m_aggregate;
};

// The entries of one day, in list order.
struct LessonItemGroup
{
    DateTime Day;
    QList<LessonItemViewModel*> Items;
};

// The pane of the selected entry: the entry and, for a lesson, the lesson with its course.
class LessonDetailViewModel : public vellora::DetailViewModel
{
    Q_OBJECT

public:
    explicit LessonDetailViewModel(QObject* parent = nullptr);

    // Raises ArgumentError without an aggregate.
    void Init(IMasterDetail* master, std::shared_ptr<const AppointmentAggregate> aggregate);
    const std::shared_ptr<const AppointmentAggregate>& Aggregate() const { return m_aggregate; }
    const CourseLessonAggregate* Lesson() const;

private:
    std::shared_ptr<const AppointmentAggregate> m_aggregate;
};

// What the lessons list works with.
struct LessonsListServices
{
    StoreReads<CourseReads> data;
    IScheduleDataService& schedule;
    IContentDialogService& dialogs;
    // The add-lesson dialog for the course (none: the teacher chooses) and day.
    std::function<std::unique_ptr<AddLessonViewModel>(std::optional<Course>, DateTime)> createAddLesson;
};

// Every appointment no holiday or other lesson-cancelling appointment hides, grouped by day and
// filtered to all entries or the lessons of one course of the current terms. Add opens the
// add-lesson dialog, preset to the filter's course; a lesson added there is listed at once.
class LessonsMasterDetailViewModel : public vellora::MasterDetailViewModel
{
    Q_OBJECT

public:
    explicit LessonsMasterDetailViewModel(LessonsListServices services, QObject* parent = nullptr);
    ~LessonsMasterDetailViewModel() override;

    QList<QObject*> AllItems() const override;
    const QList<LessonItemViewModel*>& Items() const { return m_items; }
    // The shown entries by day, days ascending; rebuilt by every refresh.
    const QList<LessonItemGroup>& GroupedItems() const { return m_groups; }
    bool IsFilteringAvailable() const override { return true; }

    // Reads the filters and entries anew and shows every entry.
    QCoro::Task<void> LoadItems() override;
    void Refresh(bool keepSelection) override;

Q_SIGNALS:
    void groupedItemsChanged();

protected:
    bool Accepts(QObject* row, const ItemFilterViewModel* filter, const QString& search) const override;
    int IdOf(QObject* row) const override;
    DetailViewModel* MakeDetail(QObject* row) override;
    QCoro::Task<void> AddItemCommandExecute() override;

private:
    void UpdateGroupedItems();

    LessonsListServices m_services;
    QList<LessonItemViewModel*> m_items;
    QList<LessonItemGroup> m_groups;
};

} // namespace vellora

#pragma once

#include "viewmodels/checklists/checklistitemviewmodels.h"
#include "viewmodels/checklists/checklistviewmodels.h"
#include "viewmodels/common/command.h"
#include "viewmodels/common/ipage.h"
#include "viewmodels/courses/courseviewmodel.h"

#include "common/datetime.h"
#include "common/timespan.h"
#include "contracts/navigationeventargs.h"
#include "models/attendanceaggregates.h"

#include <QList>
#include <QObject>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

namespace vellora {

class AddChecklistViewModel;
class AddTodoListViewModel;
class DialogRequest;
class IDispatcherService;
class SyncState;
struct ChecklistCardData;

// One choice of the checklists page's time window: lists dated on or after its start show.
class TimeFilterViewModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString displayTitle READ DisplayTitle CONSTANT)

public:
    // Counts calendar days or Monday-to-Friday days back from today.
    enum Mode
    {
        CalendarDays = 0,
        WorkDays = 1,
    };

    using QObject::QObject;

    // Computes the start from today's date; another mode gives none.
    void Init(TimeSpan span, QString title, int mode);

    TimeSpan Span() const { return m_span; }
    QString Title() const { return m_title; }
    int DayMode() const { return m_mode; }
    const std::optional<DateTime>& StartDate() const { return m_startDate; }
    // "3 workdays (until Wed, 13 Mar 2024)"-like: the title, "until" and the start's long date.
    QString DisplayTitle() const;

private:
    TimeSpan m_span;
    QString m_title;
    int m_mode = CalendarDays;
    std::optional<DateTime> m_startDate;
};

// What the checklists page works with beside its lists' services.
struct ChecklistsPageServices
{
    ChecklistServices lists;
    IDispatcherService& dispatcher;
    // A finished sync replaced the data the cards show; none where nothing syncs.
    SyncState* syncState = nullptr;
    std::function<std::unique_ptr<AddChecklistViewModel>()> createAddChecklist;
    std::function<std::unique_ptr<AddTodoListViewModel>()> createAddTodoList;
};

// The checklists page: for the chosen course (or all) one card per list dated in the chosen time
// window: the late and unexcused students of each lesson, the student checklists and to-do lists of
// every term of the course, and the to-do lists of no course; ordered by date. The records are read
// on a worker and the cards made here; the newest load wins when loads overlap. Ticked excusals are
// stored before a reload replaces the cards and when the page is left.
class ChecklistsSettingsViewModel : public QObject, public INavigationViewModel, public IPage
{
    Q_OBJECT
    Q_PROPERTY(QVariantList addMenuItems READ AddMenuItemObjects CONSTANT)
    Q_PROPERTY(bool isLoading READ IsLoading NOTIFY isLoadingChanged)
    Q_PROPERTY(QVariantList courses READ CourseObjects NOTIFY coursesChanged)
    Q_PROPERTY(int selectedCourseIndex READ SelectedCourseIndex WRITE SetSelectedCourseIndex NOTIFY
                   selectedCourseChanged)
    Q_PROPERTY(vellora::CourseViewModel* selectedCourse READ SelectedCourse NOTIFY selectedCourseChanged)
    Q_PROPERTY(QVariantList timeFilters READ TimeFilterObjects CONSTANT)
    Q_PROPERTY(int selectedTimeFilterIndex READ SelectedTimeFilterIndex WRITE SetSelectedTimeFilterIndex
                   NOTIFY selectedTimeFilterChanged)
    Q_PROPERTY(
        bool hideDoneEntries READ HideDoneEntries WRITE SetHideDoneEntries NOTIFY hideDoneEntriesChanged)
    Q_PROPERTY(QVariantList checklists READ ChecklistObjects NOTIFY checklistsChanged)
    Q_PROPERTY(bool hasChecklists READ HasChecklists NOTIFY checklistsChanged)
    Q_PROPERTY(QString loadErrorText READ LoadErrorText NOTIFY loadErrorTextChanged)
    Q_PROPERTY(vellora::Command* addChecklistCommand READ AddChecklistCommand CONSTANT)
    Q_PROPERTY(vellora::Command* addTodoListCommand READ AddTodoListCommand CONSTANT)

public:
    explicit ChecklistsSettingsViewModel(ChecklistsPageServices services, QObject* parent = nullptr);
    // Starts storing what the cards hold that is not stored yet.
    ~ChecklistsSettingsViewModel() override;

    // INavigationViewModel
    QString Title() const override;
    QString Subtitle() const override { return QString(); }
    QString Color() const override { return QStringLiteral("#3B3B3B"); }
    QString Initials() const override { return QString(); }

    // IPage: the first load.
    QCoro::Task<void> Init(QVariant parameter) override;

    // Reads the courses once, then the noteworthy attendances and the cards (again with reload).
    QCoro::Task<void> Load(bool reload);
    // Starts storing every card's pending changes, in card order, without waiting.
    Q_INVOKABLE void saveChanges();

    // The course with this id is chosen by the first load.
    void SetPreselectedCourseId(std::optional<int> id) { m_preselectedCourseId = id; }

    bool IsLoading() const { return m_runningLoads > 0; }
    // The course choice, headed by "All courses/classes"; none before the first load.
    const std::optional<QList<CourseViewModel*>>& Courses() const { return m_courses; }
    QVariantList CourseObjects() const;
    CourseViewModel* SelectedCourse() const { return m_selectedCourse; }
    void SetSelectedCourse(CourseViewModel* course);
    int SelectedCourseIndex() const;
    void SetSelectedCourseIndex(int index);

    // The five windows in their order of creation, and as the choice lists them (by title).
    const QList<TimeFilterViewModel*>& CreatedTimeFilters() const { return m_timeFilters; }
    QList<TimeFilterViewModel*> TimeFilters() const;
    QVariantList TimeFilterObjects() const;
    TimeFilterViewModel* SelectedTimeFilter() const;
    void SetSelectedTimeFilter(TimeFilterViewModel* filter);
    int SelectedTimeFilterIndex() const;
    void SetSelectedTimeFilterIndex(int index);

    bool HideDoneEntries() const;
    void SetHideDoneEntries(bool hide);

    // The cards; none before the first load.
    const std::optional<QList<ChecklistItemGroup*>>& Checklists() const { return m_checklists; }
    QVariantList ChecklistObjects() const;
    bool HasChecklists() const { return m_checklists && !m_checklists->isEmpty(); }
    QString LoadErrorText() const { return m_loadErrorText; }

    QList<MenuItemViewModel*> AddMenuItems() const { return m_addMenuItems; }
    QVariantList AddMenuItemObjects() const;
    Command* AddChecklistCommand() const { return m_addChecklist; }
    Command* AddTodoListCommand() const { return m_addTodoList; }

    // The page's loads and message-started reloads that are still running, with the making of the
    // entries of the cards they showed.
    int RunningLoads() const { return m_runningLoads + m_makingEntries; }

Q_SIGNALS:
    void isLoadingChanged();
    void coursesChanged();
    void selectedCourseChanged();
    void selectedTimeFilterChanged();
    void hideDoneEntriesChanged();
    void checklistsChanged();
    void loadErrorTextChanged();

private:
    // Runs a load with the page loading; then makes the entries of the cards it showed, in steps.
    QCoro::Task<void> Loading(std::function<QCoro::Task<void>()> load);
    QCoro::Task<void> MakeEntriesOfTheCards();
    // Gathers the cards of the chosen course and window; with readNotable it reads the late and
    // absent again first (in the same trip to the worker).
    QCoro::Task<void> LoadSelectedChecklists(bool reload, bool readNotable = false);
    QCoro::Task<void> StorePendingChanges();
    QCoro::Task<void> RunLoad(bool reload);
    void StartLoad(bool reload);
    void StartLoadSelectedChecklists();
    void GetCourses();
    std::unique_ptr<BaseChecklistViewModel> MakeList(const ChecklistCardData& card);
    void ReplaceChecklists(QList<ChecklistItemGroup*> cards);
    void SetLoadErrorText(const QString& text);
    void LoadFailed(const std::exception& error);
    void BeginLoad();
    void EndLoad();
    QCoro::Task<void> AddChecklistCommandExecute();
    QCoro::Task<void> AddTodoListCommandExecute();
    QCoro::Task<void> ShowAddChecklistDialog();
    QCoro::Task<void> ShowAddTodoListDialog();
    // Shows an add dialog; the add commands wait while it is open, and the lists are read again
    // once it closes.
    QCoro::Task<void> ShowAddDialog(DialogRequest& request);
    void SetAddDialogOpen(bool open);

    ChecklistsPageServices m_services;
    int m_runningLoads = 0;
    int m_makingEntries = 0;
    bool m_addDialogOpen = false;
    std::optional<QList<CourseViewModel*>> m_courses;
    CourseViewModel* m_selectedCourse = nullptr;
    std::optional<int> m_preselectedCourseId;
    QList<TimeFilterViewModel*> m_timeFilters;
    QList<NotableStateAttendances> m_notableAttendances;
    // Gatherings under way that read the late and absent again.
    int m_notableReads = 0;
    std::optional<QList<ChecklistItemGroup*>> m_checklists;
    // Each gathering takes the next number; only the newest one's cards are shown.
    int m_gathering = 0;
    // A finished sync replaced the store: ticks on the old cards are not stored.
    bool m_dropPendingChanges = false;
    QString m_loadErrorText;
    QList<MenuItemViewModel*> m_addMenuItems;
    Command* m_addChecklist = nullptr;
    Command* m_addTodoList = nullptr;
};

} // namespace vellora

#pragma once

#include "viewmodels/home/agendalistmodel.h"
#include "viewmodels/home/agendaplan.h"
#include "viewmodels/schedule/appointmentviewmodel.h"

#include "common/datetime.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QVariantList>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

namespace vellora {

class AgendaMenuItemsCreator;

class AddAppointmentViewModel;
class AddLessonViewModel;
class Command;
class MenuItemViewModel;

// What the agenda works with, handed in by the composition root.
struct AgendaServices
{
    AppointmentServices appointments;
    // Make the add-lesson and add-appointment dialogs' view models for the date.
    std::function<std::unique_ptr<AddLessonViewModel>(DateTime date)> addLesson;
    std::function<std::unique_ptr<AddAppointmentViewModel>(DateTime date)> addAppointment;
    // The shell's commands of the "Adhoc" entries; each may be none (its entry is then left out).
    QPointer<Command> addAttendance;
    QPointer<Command> addGrade;
    // The menu of every entry (the schedule's, which can continue a series); none: that entry cannot run.
    const AgendaMenuItemsCreator* menuItemsCreator = nullptr;
};

// The home page's agenda: the lessons and appointments of the next 30 days, today included, under
// one header per day that has any. The lines are built on a worker thread from one snapshot of the
// store's lists and merged into the list in one step on the UI thread; a reload asked for while one
// runs is not lost, the list then ends as a fresh load would build it. Reloads on
// UpdateScheduleMessage. One for the program's run.
class AgendaViewModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(vellora::AgendaListModel* items READ Items CONSTANT)
    Q_PROPERTY(bool hasItems READ HasItems NOTIFY hasItemsChanged)
    Q_PROPERTY(QVariantList addMenuItems READ AddMenuItemObjects CONSTANT)
    Q_PROPERTY(vellora::Command* addAppointmentCommand READ AddAppointmentCommand CONSTANT)
    Q_PROPERTY(vellora::Command* addLessonCommand READ AddLessonCommand CONSTANT)
    Q_PROPERTY(vellora::Command* showScheduleCommand READ ShowScheduleCommand CONSTANT)

public:
    AgendaViewModel(AgendaServices services, QObject* parent = nullptr);
    ~AgendaViewModel() override;

    AgendaListModel* Items() const { return m_items; }
    // True until the first load has finished, so the empty hint never flashes.
    bool HasItems() const { return !m_loaded || m_items->rowCount() > 0; }
    // Built on the first read in the language of that moment, then kept.
    const QList<MenuItemViewModel*>& AddMenuItems();

    Command* AddAppointmentCommand() const { return m_addAppointment; }
    Command* AddLessonCommand() const { return m_addLesson; }
    Command* ShowScheduleCommand() const { return m_showSchedule; }

    // Brings the list up to date with the store; completes when a build that started after this
    // call is shown. A failure of the build passes to the caller and the list stays as it was.
    QCoro::Task<void> LoadAgenda();
    // Starts a load whose failure is dropped (the next change loads again).
    Q_INVOKABLE void load();

Q_SIGNALS:
    void hasItemsChanged();
    // A build was merged into the list (or found nothing to change).
    void loaded();

private:
    QCoro::Task<void> LoadRounds();
    AgendaItemAppointmentViewModel* MakeEntry(const AgendaEntry& entry);
    QVariantList AddMenuItemObjects();
    DateTime Now() const;

    AgendaServices m_services;
    AgendaListModel* m_items;
    bool m_loaded = false;
    // Loads asked for and loads whose result is shown; a round serves every request before it.
    quint64 m_requested = 0;
    quint64 m_served = 0;
    bool m_running = false;
    std::optional<AgendaSource> m_lastSource;
    DateTime m_lastToday;
    QList<MenuItemViewModel*> m_addMenu;
    bool m_addMenuBuilt = false;
    Command* m_addAppointment;
    Command* m_addLesson;
    Command* m_showSchedule;
};

} // namespace vellora

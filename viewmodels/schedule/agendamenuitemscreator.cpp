/*
 * Builds the context menu of one occurrence from two questions: is it a lesson, and does it stand
 * alone. The shared entries come first; a single occurrence then gets plain commands and returns
 * early, while a series gets submenus that ask how far a change reaches. Texts and commands are
 * taken from the occurrence, except for extending a series, which belongs to the schedule.
 */
#include "viewmodels/schedule/agendamenuitemscreator.h"

#include "viewmodels/common/menuitemviewmodel.h"
#include "viewmodels/schedule/appointmentviewmodel.h"
#include "viewmodels/schedule/scheduleviewmodel.h"

#include "localization/resources.h"

namespace vellora {

// The schedule may be null; GetMenuItems checks for it and then builds the extend entry without a
// command.
AgendaMenuItemsCreator::AgendaMenuItemsCreator(ScheduleViewModel* schedule)
    : m_schedule(schedule)
{}

QList<MenuItemViewModel*> AgendaMenuItemsCreator::GetMenuItems(AppointmentViewModel& avm,
                                                               QObject* owner) const
{
    QList<MenuItemViewModel*> items;
    // Top-level items go through here to get their owner and their place in the list; the item is
    // returned so that a submenu can be filled afterwards.
    const auto add = [&](MenuItemViewModel* item) {
        item->setParent(owner);
        items.append(item);
        return item;
    };
    // The new item has no parent yet, so the result must be handed to add or to AddItem.
    const auto entry = [](const QString& header, Command* command) {
        return new MenuItemViewModel(header, command);
    };
    using Operation = AppointmentViewModel::Operation;
    using Scope = AppointmentViewModel::Scope;
    // An operation of a series: a submenu of its three scopes.
    const auto scoped = [&](const QString& header, Operation operation) {
        // The head of the submenu has no command of its own; for Operation::Day its entries run
        // Day with This, Series and Following.
        MenuItemViewModel* item = add(new MenuItemViewModel(header));
        item->AddItem(entry(avm.AppointmentChangeString(), avm.ScopedCommand(operation, Scope::This)));
        item->AddItem(
            entry(avm.AppointmentChangeSeriesString(), avm.ScopedCommand(operation, Scope::Series)));
        item->AddItem(entry(avm.AppointmentChangeSeriesBeginningHereString(),
                            avm.ScopedCommand(operation, Scope::Following)));
    };
    const bool lesson = avm.IsCourseAppointment();
    const bool single = avm.IsSingle();

    add(new MenuItemHeaderViewModel(avm.ContextMenuTitle()));
    if (lesson) {
        add(entry(Resources::Show(), avm.ShowAppointmentCommand()));
        add(new MenuItemSeparatorViewModel());
    }
    add(entry(avm.AcceptCancelHeader(), avm.AcceptCancelCommand()));
    if (lesson) {
        MenuItemViewModel* plan = add(new MenuItemViewModel(Resources::LessonPlaning()));
        plan->AddItem(entry(Resources::EditLessonPlanQuick(), avm.ChangeLessonPlanQuickCommand()));
        plan->AddItem(new MenuItemSeparatorViewModel());
        plan->AddItem(
            entry(Resources::MoveLessonPlanToPreviousLesson(), avm.MoveLessonPlanToPreviousLessonCommand()));
        plan->AddItem(
            entry(Resources::MoveLessonPlanToNextLesson(), avm.MoveLessonPlanToNextLessonCommand()));
    }
    // A single occurrence has no scopes to choose from. This branch returns, so the code below can
    // assume a series.
    if (single) {
        if (!lesson) {
            add(entry(Resources::AppointmentEdit(), avm.ChangeAppointmentTitleNotesCommand()));
        }
        add(entry(Resources::AppointmentChangeLocation(), avm.ChangeAppointmentLocationCommand()));
        add(entry(Resources::AppointmentChangeDay(), avm.ChangeAppointmentDayCommand()));
        add(entry(Resources::AppointmentChangeTime(), avm.ChangeAppointmentTimeCommand()));
        if (!lesson) {
            add(entry(avm.IsBlockingText(), avm.ToggleIsBlockingLessonsCommand()));
        }
        add(new MenuItemSeparatorViewModel());
        add(entry(Resources::Delete(), avm.DeleteAppointmentCommand()));
        if (lesson) {
            add(entry(avm.IsDoubleText(), avm.ToggleIsDoubleCommand()));
        }
        return items;
    }

    if (!lesson) {
        scoped(Resources::AppointmentEdit(), Operation::TitleNotes);
    }
    scoped(Resources::AppointmentChangeLocation(), Operation::Location);
    scoped(Resources::AppointmentChangeDay(), Operation::Day);
    scoped(Resources::AppointmentChangeTime(), Operation::Time);
    Command* extend = m_schedule ? m_schedule->ExtendAppointmentRuleCommand() : nullptr;
    // The command belongs to the schedule, so the occurrence is passed along to tell it which
    // series is meant. The variant holds a bare pointer, so the occurrence must outlive the menu
    // item.
    add(new MenuItemViewModel(Resources::ExtendAppointmentRule(), extend,
                              QVariant::fromValue<QObject*>(&avm)));
    // These toggles offer two reaches instead of three, this occurrence or its whole rule, and use
    // separate commands in place of ScopedCommand. Lessons get the double toggle, other
    // appointments the blocking one.
    if (lesson) {
        MenuItemViewModel* item = add(new MenuItemViewModel(Resources::IsDoubleLesson()));
        item->AddItem(entry(avm.IsThisDoubleText(), avm.ToggleIsDoubleCommand()));
        item->AddItem(entry(avm.IsThisRuleDoubleText(), avm.ToggleIsDoubleRuleCommand()));
    } else {
        MenuItemViewModel* item = add(new MenuItemViewModel(Resources::IsBlockingLessons()));
        item->AddItem(entry(avm.IsThisBlockingLessonsText(), avm.ToggleIsBlockingLessonsCommand()));
        item->AddItem(entry(avm.IsThisRuleBlockingLessonsText(), avm.ToggleIsBlockingLessonsRuleCommand()));
    }
    scoped(Resources::Delete(), Operation::Delete);
    return items;
}

} // namespace vellora

/*
 * Builds an appointment's context menu from the texts and commands its view model offers. Two
 * questions shape it: whether the appointment is a lesson, and whether it stands alone or belongs
 * to a series. A single one gets plain entries and an early return, while a series gets submenus
 * that ask how far a change reaches. Texts are read during the call, so a menu shows the state at
 * the time it was built.
 */
#include "viewmodels/home/agendamenuitemscreator.h"

#include "viewmodels/common/menuitemviewmodel.h"
#include "viewmodels/schedule/appointmentviewmodel.h"
#include "viewmodels/schedule/scheduleviewmodel.h"

#include "localization/resources.h"

namespace vellora {

AgendaMenuItemsCreator::AgendaMenuItemsCreator(ScheduleViewModel* schedule)
    : m_schedule(schedule)
{}

QList<MenuItemViewModel*> AgendaMenuItemsCreator::GetMenuItems(AppointmentViewModel& avm,
                                                               QObject* owner) const
{
    QList<MenuItemViewModel*> items;
    // Top-level items are parented to the owner, which destroys them; the item is returned so that
    // callers can fill it as a submenu.
    const auto add = [&](MenuItemViewModel* item) {
        item->setParent(owner);
        items.append(item);
        return item;
    };
    // Left without a parent here, because an entry goes either to add or into another item through
    // AddItem.
    const auto entry = [](const QString& header, Command* command) {
        return new MenuItemViewModel(header, command);
    };
    // The command order matters: this occurrence, the whole series, then the series from here on.
    // Swapping two arguments would still compile but put a command under the wrong text.
    const auto scoped = [&](const QString& header, Command* one, Command* series, Command* following) {
        MenuItemViewModel* item = add(new MenuItemViewModel(header));
        item->AddItem(entry(avm.AppointmentChangeString(), one));
        item->AddItem(entry(avm.AppointmentChangeSeriesString(), series));
        item->AddItem(entry(avm.AppointmentChangeSeriesBeginningHereString(), following));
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
    // Without a series there is no reach to choose, so each change is one direct entry. A single
    // lesson ends with eleven top-level items, separators and title included, and a single
    // appointment that is no lesson with nine.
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
        scoped(Resources::AppointmentEdit(), avm.ChangeAppointmentTitleNotesCommand(),
               avm.ChangeAppointmentRuleTitleNotesCommand(), avm.ChangeAppointmentsTitleNotesCommand());
    }
    scoped(Resources::AppointmentChangeLocation(), avm.ChangeAppointmentLocationCommand(),
           avm.ChangeAppointmentRuleLocationCommand(), avm.ChangeAppointmentsLocationCommand());
    scoped(Resources::AppointmentChangeDay(), avm.ChangeAppointmentDayCommand(),
           avm.ChangeAppointmentRuleDayCommand(), avm.ChangeAppointmentsDayCommand());
    scoped(Resources::AppointmentChangeTime(), avm.ChangeAppointmentTimeCommand(),
           avm.ChangeAppointmentRuleTimeCommand(), avm.ChangeAppointmentsTimeCommand());
    // Extending belongs to the schedule, not to the appointment; without a schedule the entry is
    // still added, but with a null command.
    Command* extend = m_schedule ? m_schedule->ExtendAppointmentRuleCommand() : nullptr;
    // The appointment travels as the command's parameter, as a plain QObject pointer that does not
    // keep it alive.
    add(new MenuItemViewModel(Resources::ExtendAppointmentRule(), extend,
                              QVariant::fromValue<QObject*>(&avm)));
    // Both toggles offer just two reaches, this occurrence or the whole rule; there is no variant
    // from here on. Lessons can be double, other appointments can block lessons.
    if (lesson) {
        MenuItemViewModel* item = add(new MenuItemViewModel(Resources::IsDoubleLesson()));
        item->AddItem(entry(avm.IsThisDoubleText(), avm.ToggleIsDoubleCommand()));
        item->AddItem(entry(avm.IsThisRuleDoubleText(), avm.ToggleIsDoubleRuleCommand()));
    } else {
        MenuItemViewModel* item = add(new MenuItemViewModel(Resources::IsBlockingLessons()));
        item->AddItem(entry(avm.IsThisBlockingLessonsText(), avm.ToggleIsBlockingLessonsCommand()));
        item->AddItem(entry(avm.IsThisRuleBlockingLessonsText(), avm.ToggleIsBlockingLessonsRuleCommand()));
    }
    // Deleting comes last and offers the same three reaches as the changes above.
    scoped(Resources::Delete(), avm.DeleteAppointmentCommand(), avm.DeleteAppointmentRuleCommand(),
           avm.DeleteAppointmentsCommand());
    return items;
}

} // namespace vellora

/*
 * Builds the checklist view models and registers them on the feature, along with one page and
 * three dialog templates. Nothing is resolved while the feature is composed: each factory gathers
 * its services through ChecklistServicesOf when it runs. Factories handed on inside the bundles
 * capture the provider by reference, so the provider must outlive the view models that hold them.
 */
#include "feature.h"
#include "featureservices.h"

#include "contracts/icommandservice.h"
#include "contracts/idispatcherservice.h"
#include "contracts/imessageboxservice.h"
#include "contracts/isyncstate.h"
#include "contracts/ivellorasettingsservice.h"
#include "core/dataservice.h"
#include "core/syncstate.h"
#include "viewmodels/checklists/addchecklistviewmodels.h"
#include "viewmodels/checklists/checklistssettingsviewmodel.h"
#include "viewmodels/common/dialogtemplates.h"
#include "viewmodels/common/icontentdialogservice.h"
#include "viewmodels/common/irequestscopefactory.h"
#include "viewmodels/common/messenger.h"
#include "viewmodels/courses/studentspickerviewmodel.h"
#include "viewmodels/lesson/courseappointmentpreparationsviewmodel.h"
#include "viewmodels/students/studentviewmodel.h"

using namespace Qt::StringLiterals;

namespace vellora::composition {

// The values are given by position, so their order has to follow the fields of ChecklistServices.
// StoreReadsOf converts itself to whichever StoreReads groups the first field names, so a group
// added there needs no change here.
ChecklistServices ChecklistServicesOf(ServiceProvider& s)
{
    return ChecklistServices{
        StoreReadsOf(s),
        s.GetRequiredService<ICommandService>(),
        s.GetRequiredService<IContentDialogService>(),
        s.GetRequiredService<IMessageBoxService>(),
        s.GetRequiredService<IVelloraSettingsService>(),
        s.GetRequiredService<Messenger>(),
        LoggerOf(s),
        [&s](const Student& student) {
            return s.GetRequiredService<IRequestScopeFactory>().CreateStudent(student);
        },
        [&s] { return std::make_unique<StudentsPickerViewModel>(StudentServicesOf(s)); },
    };
}

std::unique_ptr<CourseAppointmentPreparationsViewModel> MakePreparations(ServiceProvider& s)
{
    // The tab gets a bundle of its own, and its add dialog gets another, built each time the inner
    // factory is called.
    return std::make_unique<CourseAppointmentPreparationsViewModel>(
        PreparationsServices{ChecklistServicesOf(s), [&s] {
                                 return std::make_unique<AddPreparationListViewModel>(ChecklistServicesOf(s));
                             }});
}

namespace {

std::unique_ptr<ChecklistsSettingsViewModel> MakeChecklistsPage(ServiceProvider& s)
{
    // The cast gives null when the registered ISyncState is not a SyncState, which is why the page
    // receives a pointer here and references elsewhere. Both add dialogs are passed as factories,
    // so each opening gets a fresh view model.
    return std::make_unique<ChecklistsSettingsViewModel>(ChecklistsPageServices{
        ChecklistServicesOf(s), s.GetRequiredService<IDispatcherService>(),
        dynamic_cast<SyncState*>(&s.GetRequiredService<ISyncState>()),
        [&s] { return std::make_unique<AddChecklistViewModel>(ChecklistServicesOf(s)); },
        [&s] { return std::make_unique<AddTodoListViewModel>(ChecklistServicesOf(s)); }});
}

} // namespace

void ComposeChecklists(Feature& feature)
{
    // The same function serves the page entry below, which calls it directly instead of asking the
    // container and releases the pointer; OwnsViewModel stays at its default of true.
    feature.Transient<ChecklistsSettingsViewModel>(&MakeChecklistsPage);
    feature.Transient<AddChecklistViewModel>(
        [](ServiceProvider& s) { return std::make_unique<AddChecklistViewModel>(ChecklistServicesOf(s)); });
    feature.Transient<AddTodoListViewModel>(
        [](ServiceProvider& s) { return std::make_unique<AddTodoListViewModel>(ChecklistServicesOf(s)); });
    feature.Transient<AddPreparationListViewModel>([](ServiceProvider& s) {
        return std::make_unique<AddPreparationListViewModel>(ChecklistServicesOf(s));
    });
    feature.Transient<CourseAppointmentPreparationsViewModel>(&MakePreparations);

    // A new page each time the pane opens it; its cards are stored when it goes.
    feature.Page({u"Views.ChecklistsView"_s, u"Views/Checklists/ChecklistsView.qml"_s,
                  [](ServiceProvider& s) -> QObject* { return MakeChecklistsPage(s).release(); }});

    // An entry holds only the template name and the QML file. A template shown without an entry
    // here has no view from this feature.
    feature.Dialog(
        {ChecklistTemplates::AddChecklistDialog, u"Views/Checklists/AddChecklistDialogView.qml"_s});
    feature.Dialog({ChecklistTemplates::AddTodoListDialog, u"Views/Checklists/AddTodoListDialogView.qml"_s});
    feature.Dialog({ChecklistTemplates::EditChecklist, u"Views/Checklists/EditChecklistView.qml"_s});
}

} // namespace vellora::composition

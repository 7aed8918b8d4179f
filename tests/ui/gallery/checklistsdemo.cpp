/*
 * Sets up a demo school with checklists and to-do lists and hands QML the view models of the
 * checklists page, its dialogs and a lesson's preparations. One object, a child of the caller's
 * QObject, holds the store, the test services and the opened page, so the page pointers in the
 * returned maps last as long as that owner. Each exported function creates this object, writes the
 * demo data its picture needs and only then opens the page, so that loading finds the data. Store
 * commands and page loads are waited for before the map is returned. Texts are German or English,
 * after the resource language.
 */
#include "checklistsdemo.h"

#include "demoschool.h"

#include "fakenavigation.h"
#include "fakesettings.h"
#include "lessonpageservices.h"
#include "nullshellservices.h"
#include "shelloverlays.h"
#include "waitfor.h"

#include "homedemo.h"

#include "common/timespan.h"
#include "core/commandservice.h"
#include "core/dataservice.h"
#include "core/eventcreatorservice.h"
#include "localization/resources.h"
#include "platform/base64imagesourceservice.h"
#include "viewmodels/checklists/addchecklistviewmodels.h"
#include "viewmodels/checklists/checklistssettingsviewmodel.h"
#include "viewmodels/common/contentdialogmodel.h"
#include "viewmodels/common/messenger.h"
#include "viewmodels/lesson/courseappointmentattendancesviewmodel.h"
#include "viewmodels/lesson/courseappointmentpreparationsviewmodel.h"
#include "viewmodels/lesson/courseappointmentviewmodel.h"
#include "viewmodels/schedule/appointmentviewmodel.h"
#include "viewmodels/students/studentviewmodel.h"

#include <QTemporaryDir>

#include <memory>

using namespace Qt::StringLiterals;

namespace vellora::gallery {

namespace {

bool German()
{
    return Resources::Language() == u"de"_s;
}

// The demo store, the services around it and the page, kept as long as the owner of the picture.
class ChecklistsDemo final : public DemoSchool, public QObject
{
public:
    explicit ChecklistsDemo(QObject& owner)
        : DemoSchool(DemoNow)
        , QObject(&owner)
    {
        course = LargestCourse();
        // The course's last lesson before "now" and its first one from "now" on.
        for (const Appointment& candidate : data->GetAppointments(course, true)) {
            // An id of 0 means that no lesson has been found yet, so the first match is taken
            // whatever its time. Only the day decides the side: a lesson on 3 March can become the
            // past one, a lesson on 4 March only the next one, whatever its hour.
            if (candidate.firstDay < DateTime(2026, 3, 4) &&
                (past.id == 0 || candidate.FirstDayWithTime() > past.FirstDayWithTime())) {
                past = candidate;
            }
            if (candidate.firstDay >= DateTime(2026, 3, 4) &&
                (next.id == 0 || candidate.FirstDayWithTime() < next.FirstDayWithTime())) {
                next = candidate;
            }
        }
        settings.SetChecklistFilterTimeSpan(TimeSpan::FromDays(14).Ticks());
    }

    // The bundle refers to members of this object, and the student factory captures it, so view
    // models built from it must not be used after this object is gone. Each call makes a new
    // bundle over the same store, settings and messenger, which lets the page and its dialogs work
    // on one state.
    ChecklistServices Services()
    {
        return ChecklistServices{
            *data,
            *commands,
            dialogs,
            boxes,
            settings,
            messenger,
            nullptr,
            [this](const Student& student) {
                auto viewModel = std::make_unique<StudentViewModel>(
                    StudentServices{data.get(), commands.get(), &settings, &images, &GalleryImageStore()});
                viewModel->Init(student);
                return viewModel;
            },
            {}};
    }

    // Needs a past lesson and at least four memberships in the course, as positions 1 and 3 are
    // read directly. Each command is waited for, so the reads that follow see what it wrote.
    void AddLists()
    {
        const QList<CourseMembership> members = data->GetCourseMemberships(course.id);
        test::WaitFor(commands->UpdateAttendance(members.at(1).id, past.id, 0, AttendanceStatusEnum::Late));
        test::WaitFor(
            commands->UpdateAttendance(members.at(3).id, past.id, 0, AttendanceStatusEnum::Missing));
        test::WaitFor(commands->AddChecklist(
            course.id, German() ? u"Geld für die Klassenfahrt"_s : u"Money for the trip"_s,
            DateTime(2026, 3, 10)));
        // The checklist just added is found again as the last one of its type in the course, so no
        // other may be added between the two steps.
        const Checklist trip = data->GetChecklists(course, Checklist::ChecklistType()).last();
        const QList<ChecklistEntry> entries = data->GetChecklistEntries(trip);
        // Ticks entries 0, 3, 6 and so on. Entry 1 stays open and gets the remark below, so one
        // card shows ticked entries, open ones and a remark.
        for (qsizetype i = 0; i < entries.size(); i += 3) {
            test::WaitFor(commands->CheckEntry(entries.at(i).id, true));
        }
        test::WaitFor(commands->ChangeChecklistEntryRemark(entries.at(1).id, German() ? u"zahlt am Montag"_s
                                                                                      : u"pays on Monday"_s));
        // The second argument is the lesson, where the preparations list further down passes a
        // real id; -1 ties the list to the course alone. The text holds one task per line.
        test::WaitFor(commands->AddTodoList(
            course.id, -1, German() ? u"Klassenarbeit"_s : u"Class test"_s, DateTime(2026, 3, 6),
            German() ? u"Aufgaben drucken\nSitzplan aushängen\nErgebnisse eintragen"_s
                     : u"Print the tasks\nPost the seating plan\nEnter the results"_s));
        // With -1 for the course as well, this list belongs to neither a course nor a lesson.
        test::WaitFor(commands->AddTodoList(-1, -1, German() ? u"Einkauf"_s : u"Shopping"_s,
                                            DateTime(2026, 3, 5),
                                            German() ? u"Kreide\nFolien"_s : u"Chalk\nTransparencies"_s));
    }

    ChecklistsSettingsViewModel* OpenPage()
    {
        // The page stays owned here and the caller gets a plain pointer, so a second call would
        // destroy the page returned by the first. The factories ask for a new bundle each time
        // they build a dialog's view model.
        page = std::make_unique<ChecklistsSettingsViewModel>(
            ChecklistsPageServices{Services(), dispatcher, nullptr,
                                   [this] { return std::make_unique<AddChecklistViewModel>(Services()); },
                                   [this] { return std::make_unique<AddTodoListViewModel>(Services()); }});
        test::WaitFor(page->Load(false));
        return page.get();
    }

    CourseAppointmentViewModel* OpenLesson()
    {
        LessonPageServices services = test::LessonPageServicesOver(*data, *commands, dialogs, dispatcher,
                                                                   boxes, navigation, messenger, settings);
        // Replaces the preparations factory of the test bundle with one over this store. This has
        // to happen before the bundle is moved into the page below.
        services.createPreparations = [this] {
            return std::make_unique<CourseAppointmentPreparationsViewModel>(PreparationsServices{
                Services(), [this] { return std::make_unique<AddPreparationListViewModel>(Services()); }});
        };
        lessonPage = std::make_unique<CourseAppointmentViewModel>(std::move(services));
        // Course and lesson travel in one string: course 3 and lesson 57 would give
        // Views.CourseDetailView___3___57. The lesson is the first one from 4 March on, found in
        // the constructor.
        test::WaitFor(lessonPage->Init(u"Views.CourseDetailView___%1___%2"_s.arg(course.id).arg(next.id)));
        return lessonPage.get();
    }

    test::NoMessageBoxes boxes;
    Base64ImageSourceService images;
    test::NoDialogs dialogs;
    test::FakeNavigation navigation;
    test::InlineDispatcher dispatcher;
    Messenger messenger;
    Course course;
    Appointment past;
    Appointment next;
    // Last: they leave the messenger before the messenger goes.
    std::unique_ptr<ChecklistsSettingsViewModel> page;
    std::unique_ptr<CourseAppointmentViewModel> lessonPage;
};

} // namespace

QVariantMap ChecklistsPageProperties(QObject& owner, ChecklistsShot shot)
{
    auto* demo = new ChecklistsDemo(owner);
    if (shot == ChecklistsShot::Cards) {
        demo->AddLists();
    }
    // The view model is stored as a QObject pointer, a type QVariant and QML know without
    // registering the concrete class.
    return {{u"viewModel"_s, QVariant::fromValue<QObject*>(demo->OpenPage())},
            {u"openCards"_s, shot == ChecklistsShot::Cards},
            {u"dialogs"_s, QVariantList()}};
}

QVariantMap ChecklistsDialogProperties(QObject& owner, ChecklistsDialog kind)
{
    auto* demo = new ChecklistsDemo(owner);
    demo->AddLists();
    ChecklistsSettingsViewModel* page = demo->OpenPage();
    ContentDialogModel* dialog = nullptr;
    switch (kind) {
    case ChecklistsDialog::AddChecklist: {
        auto* add = new AddChecklistViewModel(demo->Services(), demo);
        add->SetShowCourseSelection(true);
        add->SetSelectedCourseIndex(0);
        add->SetTitle(German() ? u"Einverständniserklärung"_s : u"Consent form"_s);
        dialog = DialogOf(owner, QUrl(u"qrc:/Vellora/UI/Views/Checklists/AddChecklistDialogView.qml"_s), add,
                          Resources::AddChecklistStudents(), Resources::Add(), add->SaveCommand());
        break;
    }
    case ChecklistsDialog::AddTodoList: {
        auto* add = new AddTodoListViewModel(demo->Services(), demo);
        // Both optional arguments stay empty, so the dialog starts without any values handed in
        // for them.
        add->Init(std::nullopt, std::nullopt);
        add->SetTitle(German() ? u"Wandertag"_s : u"Hiking day"_s);
        add->SetTodos(German() ? u"Bus buchen\nEltern informieren"_s : u"Book the bus\nTell the parents"_s);
        dialog = DialogOf(owner, QUrl(u"qrc:/Vellora/UI/Views/Checklists/AddTodoListDialogView.qml"_s), add,
                          Resources::AddTodoList(), Resources::Add(), add->SaveCommand());
        break;
    }
    case ChecklistsDialog::EditChecklist: {
        CoreCheckListViewModel* list = nullptr;
        // The cards hold student checklists as well as to-do lists. The cast gives null for other
        // list types, and the last match wins. The lines after the loop need a match, which the
        // checklist written by AddLists supplies.
        for (ChecklistItemGroup* card : *page->Checklists()) {
            if (auto* checklist = qobject_cast<ChecklistViewModel*>(card->List())) {
                list = checklist;
            }
        }
        // The title is optional in the store; a missing one is edited as empty text.
        list->SetEditTitle(list->Checklist().title.value_or(QString()));
        dialog = DialogOf(owner, QUrl(u"qrc:/Vellora/UI/Views/Checklists/EditChecklistView.qml"_s), list,
                          Resources::EditChecklist(), Resources::Save(), list->SaveChecklistCommand(), false);
        break;
    }
    }
    return {{u"viewModel"_s, QVariant::fromValue<QObject*>(page)},
            {u"openCards"_s, false},
            {u"dialogs"_s, QVariantList{QVariant::fromValue<QObject*>(dialog)}}};
}

QVariantMap PreparationsProperties(QObject& owner, PreparationsShot shot)
{
    auto* demo = new ChecklistsDemo(owner);
    // The hint shot matches neither branch, so the lesson keeps what the demo store holds for it.
    if (shot == PreparationsShot::List) {
        test::WaitFor(demo->commands->AddTodoList(
            demo->course.id, demo->next.id, Resources::Preparations(), demo->next.firstDay,
            German() ? u"Arbeitsblätter kopieren\nBeamer reservieren\nTafelbild vorbereiten"_s
                     : u"Copy the worksheets\nBook the projector\nPrepare the board"_s));
        // The dereference relies on the list added for this same lesson just before, which is why
        // that command is waited for.
        const Checklist list = *demo->data->GetTodoList(demo->next);
        test::WaitFor(demo->commands->CheckEntry(demo->data->GetChecklistEntries(list).first().id, true));
    } else if (shot == PreparationsShot::FreeText) {
        test::WaitFor(demo->commands->ChangeLessonPreparations(
            demo->next.id,
            German() ? u"Globus und Atlanten mitbringen."_s : u"Bring the globe and the atlases."_s));
    }
    CourseAppointmentViewModel* page = demo->OpenLesson();
    // Only a lesson with a to-do list has items to load. They are loaded in a step of their own
    // after the page is open, and waited for so that the tab is drawn with them.
    if (page->Preparations()->TodoList() != nullptr) {
        test::WaitFor(page->Preparations()->TodoList()->DispatchLoadItems());
    }
    return {{u"viewModel"_s, QVariant::fromValue<QObject*>(page)}};
}

} // namespace vellora::gallery

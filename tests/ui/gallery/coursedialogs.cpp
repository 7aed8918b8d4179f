/*
 * Prepares the course dialogs and the course page for drawing. Each exported function creates a
 * demo store as a child of the caller's QObject, builds a view model over it, brings that into the
 * state to be shown and returns the QML properties. The dialogs lie over the shell's course list;
 * adding, editing and deleting share one helper, while the export builds its own dialog model
 * because it has a second command. The course page is kept by the store instead, and its data is
 * written before the page is loaded.
 */
#include "coursedialogs.h"

#include "coursegradingdemo.h"
#include "fakenavigation.h"
#include "fakesavepicker.h"
#include "fakesettings.h"
#include "nullshellservices.h"
#include "shelloverlays.h"
#include "waitfor.h"

#include "contracts/iemailservice.h"
#include "contracts/ifilesavepickerservice.h"
#include "contracts/ilauncherservice.h"
#include "contracts/imessageboxservice.h"
#include "core/commandservice.h"
#include "core/dataservice.h"
#include "core/eventcreatorservice.h"
#include "localization/resources.h"
#include "platform/excelservice.h"
#include "viewmodels/common/contentdialogmodel.h"
#include "viewmodels/common/messenger.h"
#include "viewmodels/courses/addcourseviewmodel.h"
#include "viewmodels/courses/coursepageviewmodel.h"
#include "viewmodels/courses/courseviewmodel.h"
#include "viewmodels/courses/editcourseviewmodel.h"
#include "viewmodels/courses/exportcoursetoexcelviewmodel.h"

#include <QTemporaryDir>

#include <memory>

using namespace Qt::StringLiterals;

namespace vellora::gallery {

namespace {

// What the export dialog is given besides the demo store; its view model goes first, as it uses
// them.
class ExportParts final : public QObject
{
public:
    using QObject::QObject;
    // C++ destroys the members before the QObject base would delete its children. Deleting the
    // children here lets the export view model go while the services and the course it refers to
    // still exist.
    ~ExportParts() override { qDeleteAll(children()); }

    ExcelService excel;
    test::FakeSavePicker savePicker;
    test::NoLauncher launcher;
    test::NoToasts toasts;
    std::unique_ptr<CourseViewModel> course;
};

// A dialog showing the control with the view model, over the shell's course list.
QVariantMap WithDialog(QObject& owner, const QString& control, QObject* viewModel, const QString& title,
                       const QString& primaryText, Command* primaryCommand)
{
    // The control is a bare file name in the courses folder, such as EditCourseControl.qml.
    auto* dialog = DialogOf(owner, QUrl(u"qrc:/Vellora/UI/Views/Courses/"_s + control), viewModel, title,
                            primaryText, primaryCommand);
    QVariantMap properties = ShellOverlaysProperties(owner);
    // Insert overwrites a value already stored under this key, so this dialog takes the place of
    // any the shell properties bring along.
    properties.insert(u"dialogs"_s, QVariantList{QVariant::fromValue<QObject*>(dialog)});
    return properties;
}

} // namespace

QVariantMap AddCourseDialogProperties(QObject& owner)
{
    auto* store = new CourseGradingDemo(owner);
    auto* viewModel = new AddCourseViewModel(*store->data, *store->commands, store->outside, store->settings,
                                             store->messenger, &owner);
    viewModel->SetTitle(Resources::Language() == u"de"_s ? u"Mathematik 8b"_s : u"Maths 8b"_s);
    viewModel->SetCourseColorIndex(6);
    // The import state is entered by running the view model's own command, not through a setter
    // like the title and colour.
    viewModel->ImportFromCourseCommand()->execute();
    return WithDialog(owner, u"AddCourseControl.qml"_s, viewModel, Resources::AddCourse(), Resources::Add(),
                      viewModel->SaveCommand());
}

QVariantMap EditCourseDialogProperties(QObject& owner)
{
    auto* store = new CourseGradingDemo(owner);
    auto* viewModel = new EditCourseViewModel(*store->commands, store->messenger, &owner);
    viewModel->SetCourse(store->LargestCourse());
    viewModel->Reset();
    return WithDialog(owner, u"EditCourseControl.qml"_s, viewModel, Resources::EditCourse(),
                      Resources::Save(), viewModel->SaveCommand());
}

QVariantMap DeleteCourseDialogProperties(QObject& owner)
{
    auto* store = new CourseGradingDemo(owner);
    // Drawn only: the tile form, whose delete command the dialog does not need to be shown.
    auto* viewModel = new CourseViewModel(store->settings, &owner);
    viewModel->SetCourse(store->LargestCourse());
    viewModel->UpdateVisibility();
    // The primary button has a text but a null command, since this view model was made from the
    // settings alone, without services that could delete anything.
    return WithDialog(owner, u"DeleteCourseControl.qml"_s, viewModel, Resources::DeleteCourseHeader(),
                      Resources::Delete(), nullptr);
}

QVariantMap ExportCourseDialogProperties(QObject& owner, bool running)
{
    auto* store = new CourseGradingDemo(owner);
    // Ownership forms a chain: the owner holds the store, the store holds these parts, and the
    // parts hold the export view model as their child.
    auto* parts = new ExportParts(store);
    // Created without a parent, because the unique_ptr owns it; the export view model below gets
    // only a plain pointer to it.
    parts->course = std::make_unique<CourseViewModel>(store->settings);
    parts->course->SetCourse(store->LargestCourse());
    // The choices are stored before the view model is created, so it finds them even if it reads
    // the settings in its constructor.
    store->settings.SetExcelCourseExportIncludeCourseBook(true);
    store->settings.SetExcelCourseExportIncludeAttendance(true);
    store->settings.SetExcelCourseExportIncludeGradesAndCategoriesOverview(true);
    store->settings.SetExcelExportGradesAndCategoriesUseColor(true);
    auto* viewModel = new ExportCourseToExcelViewModel(
        ExportCourseToExcelViewModel::Services{*store->data, parts->excel, store->dialogs, store->settings,
                                               store->outside, parts->savePicker, parts->launcher,
                                               parts->toasts},
        parts);
    viewModel->SetCourse(parts->course.get());
    if (running) {
        // Waits in the save dialog, which is not drawn: the options disabled, the bar running.
        parts->savePicker.stayOpen = true;
        // The picker has to be told to stay open before this runs. The export then remains
        // pending, and the function goes on to build the dialog around it.
        viewModel->ConfirmExportToExcelCommand()->execute();
    }
    // Built by hand because WithDialog takes only a primary command, while this dialog also needs
    // one for Cancel. The primary button holds the same command object that the running case has
    // started, so both share its state.
    ContentDialogModel::Buttons buttons;
    buttons.PrimaryText = Resources::Export();
    buttons.PrimaryCommand = viewModel->ConfirmExportToExcelCommand();
    buttons.SecondaryText = Resources::Cancel();
    buttons.SecondaryCommand = viewModel->CancelCommand();
    auto* dialog =
        new ContentDialogModel(Resources::ExportToExcel(), QString(),
                               QUrl(u"qrc:/Vellora/UI/Views/Courses/ExportCourseToExcelView.qml"_s),
                               viewModel, buttons, true, false, QString(), &owner);
    dialog->SetSecondaryStopsPrimary(true);
    QVariantMap properties = ShellOverlaysProperties(owner);
    properties.insert(u"dialogs"_s, QVariantList{QVariant::fromValue<QObject*>(dialog)});
    return properties;
}

} // namespace vellora::gallery

namespace vellora::gallery {

QVariantMap CoursePageProperties(QObject& owner, int tab)
{
    // The demo school's lessons lie around the week of "now", as on the schedule's pages.
    DateTime::SetClock([] { return DateTime(2026, 3, 4, 9, 0, 0, 0, DateTimeKind::Utc); });
    // Created after the clock is set, so dates read through it while the store is built already
    // come from 4 March 2026, 9:00 UTC.
    auto* store = new CourseGradingDemo(owner);
    // The factory captures the store by pointer, which holds because the store owns the page that
    // keeps the factory. The object named outside is passed twice, as it implements both the
    // message box and the email service.
    store->page =
        std::make_unique<CoursePageViewModel>(*store->data, store->navigation, store->messenger, [store] {
            auto course = std::make_unique<CourseViewModel>(
                store->settings,
                CourseViewModelServices{*store->data, *store->commands, store->dialogs, store->outside,
                                        store->outside, store->navigation, store->messenger});
            // Set before the view model is handed over, so its grading tabs are built over this
            // same store.
            course->SetGradingFactories(store->GradingFactories());
            return course;
        });
    // Keep moves the view model into the store and returns a plain pointer, so it outlives this
    // call while the page uses it.
    store->page->SetOptionsSettings(store->Keep(std::make_unique<OptionsSettingsViewModel>(
        OptionsSettingsServices{store->settings, *store->commands, store->messenger,
                                [] { return DataService::ReadHolidayLists(); }},
        u"de"_s)));
    const Course course = store->LargestCourse();
    if (tab == 3) {
        // The keys tab with a key of each kind.
        const bool german = Resources::Language() == u"de"_s;
        // Both keys have the type Points and differ in the flag: true goes with limits from 84
        // down beside a 40, false with limits from 17 down beside a 20. Change limits, number and
        // flag together.
        test::WaitFor(store->commands->AddGradingKey(
            course.id, u"de_eins_bis_sechs"_s, german ? u"Klassenarbeit"_s : u"Class test"_s,
            u"84;68;52;36;20;0"_s, 40, true, GradingKeyType::Points));
        test::WaitFor(store->commands->AddGradingKey(course.id, u"de_eins_bis_sechs"_s,
                                                     german ? u"Vokabeltest"_s : u"Vocabulary test"_s,
                                                     u"17;14;11;8;4;0"_s, 20, false, GradingKeyType::Points));
    }
    // Comes after the keys are added, so loading finds them. The page takes the course id as text.
    test::WaitFor(store->page->Init(QString::number(course.id)));
    return {{u"viewModel"_s, QVariant::fromValue<QObject*>(store->page.get())}, {u"currentTab"_s, tab}};
}

} // namespace vellora::gallery

/*
 * Gathers the services that student view models need and registers those view models with their
 * pages and dialogs. The functions ending in ServicesOf collect services from the provider into
 * structs, which the factories here, and in part those of other features, pass to constructors.
 * Where a view model has to create others later, its struct carries a function that captures the
 * provider and does the lookup when called. The student list and the contact presets are
 * registered as shared, while the view models for adding and editing are registered as transient.
 */
#include "feature.h"
#include "featureservices.h"

#include "common/csvparserservice.h"
#include "contracts/iattendancesdataservice.h"
#include "contracts/icoursemembershipdataservice.h"
#include "contracts/igradingdataservice.h"
#include "contracts/istudentimageservice.h"
#include "contracts/itoastservice.h"
#include "core/dataservice.h"
#include "viewmodels/common/dialogtemplates.h"
#include "viewmodels/common/irequestscopefactory.h"
#include "viewmodels/common/messenger.h"
#include "viewmodels/coursemembers/studentincourseviewmodel.h"
#include "viewmodels/courses/addstudenttocourseviewmodel.h"
#include "viewmodels/courses/choosetermviewmodel.h"
#include "viewmodels/courses/studentspickerviewmodel.h"
#include "viewmodels/grading/gradingtreeviewmodel.h"
#include "viewmodels/grading/studentdetailgradesviewmodel.h"
#include "viewmodels/grading/studentgradesviewmodels.h"
#include "viewmodels/schedule/appointmentviewmodel.h"
#include "viewmodels/settings/optionssettingsviewmodel.h"
#include "viewmodels/shell/mainviewmodel.h"
#include "viewmodels/studentpages/importstudentssettingsviewmodel.h"
#include "viewmodels/studentpages/studentpageviewmodel.h"
#include "viewmodels/studentpages/studentsmasterdetailviewmodel.h"
#include "viewmodels/students/contactpresetsviewmodel.h"
#include "viewmodels/students/contactviewmodels.h"
#include "viewmodels/students/editstudentnameviewmodel.h"
#include "viewmodels/students/editstudentviewmodel.h"
#include "viewmodels/students/reusableremarksviewmodel.h"
#include "viewmodels/students/studentimagestore.h"
#include "viewmodels/students/studentviewmodel.h"

using namespace Qt::StringLiterals;

namespace vellora::composition {

// Email and phone contacts both get their services here, so they work with the same shared
// ContactPresetsViewModel.
ContactServices ContactServicesOf(ServiceProvider& s)
{
    return ContactServices{s.GetRequiredService<Messenger>(), s.GetRequiredService<IEmailService>(),
                           s.GetRequiredService<ICallService>(), s.GetRequiredService<IMessageBoxService>(),
                           s.GetRequiredService<ContactPresetsViewModel>()};
}

// Takes the request scope factory from the caller and does not look it up, which suits code that
// already holds one. The pointer is stored as given, so a null stays null in the result.
StudentServices StudentServicesOf(ServiceProvider& s, IRequestScopeFactory* factory)
{
    // These six members are filled by position, so their order must match the struct; the factory
    // is then set by name. The struct holds plain pointers and owns none of these services, so the
    // provider must outlive whoever keeps it.
    StudentServices services{StoreReadsOf(s),
                             &s.GetRequiredService<ICommandService>(),
                             &s.GetRequiredService<IVelloraSettingsService>(),
                             &s.GetRequiredService<IBase64ByteToImageSourceService>(),
                             &s.GetRequiredService<StudentImageStore>(),
                             &s.GetRequiredService<INavigationService>()};
    services.factory = factory;
    return services;
}

// The usual form, for callers that have no factory at hand: it looks up the registered one and
// leaves the rest to the overload above.
StudentServices StudentServicesOf(ServiceProvider& s)
{
    return StudentServicesOf(s, &s.GetRequiredService<IRequestScopeFactory>());
}

// The dialog service is looked up at once, while the four create functions wait until they are
// called. They capture the provider by reference, so it must outlive the struct and its copies.
StudentInCourseServices StudentInCourseServicesOf(ServiceProvider& s)
{
    StudentInCourseServices services;
    services.createAppointment = [&s] {
        return std::make_unique<AppointmentViewModel>(AppointmentServicesOf(s));
    };
    // The return type is spelled out because the function hands back the dialog interface, while
    // the local pointer is of the concrete class. Without it the lambda would return
    // unique_ptr<ChooseTermViewModel>.
    services.createChooseTerm = [&s](const Course& course,
                                     const Student& student) -> std::unique_ptr<IDialogViewModel> {
        auto chooser = std::make_unique<ChooseTermViewModel>(s.GetRequiredService<ICourseStore>(),
                                                             s.GetRequiredService<IVelloraSettingsService>(),
                                                             s.GetRequiredService<Messenger>());
        // The constructor gets services alone; the course and student arrive here, so Init has to
        // run before the dialog is handed out.
        chooser->Init(course, student);
        return chooser;
    };
    services.createGrades = [&s] {
        return std::make_unique<StudentInCourseGradesViewModel>(GradingServicesOf(s));
    };
    services.createGradingTree = [&s] {
        return std::make_unique<GradingTreeViewModel>(GradingServicesOf(s));
    };
    services.dialogs = &s.GetRequiredService<IContentDialogService>();
    return services;
}

// Used both for the separately registered avatar view model and for the avatars within the student
// list's detail part, so a member added here reaches both.
StudentAvatarServices StudentAvatarServicesOf(ServiceProvider& s)
{
    StudentAvatarServices services;
    services.data = StoreReadsOf(s);
    services.commands = &s.GetRequiredService<ICommandService>();
    services.settings = &s.GetRequiredService<IVelloraSettingsService>();
    services.photos = &s.GetRequiredService<IStudentImageService>();
    services.imageStore = &s.GetRequiredService<StudentImageStore>();
    services.dialogs = &s.GetRequiredService<IContentDialogService>();
    services.messenger = &s.GetRequiredService<Messenger>();
    // Makes a new name editor at each call, owned by the caller, in the same way as the transient
    // registration of EditStudentNameViewModel. A change to its constructor has to be followed in
    // both places.
    services.editName = [&s] {
        return std::make_unique<EditStudentNameViewModel>(s.GetRequiredService<ICommandService>());
    };
    return services;
}

namespace {

// Builds the dialog without calling Init. The transient registration and the student list use this
// form, while MakeAddStudent adds the Init call for callers that may have a course to pass.
std::unique_ptr<AddStudentToCourseViewModel> MakeAddStudentDialog(ServiceProvider& s)
{
    return std::make_unique<AddStudentToCourseViewModel>(AddStudentToCourseViewModel::Services{
        StudentServicesOf(s), &s.GetRequiredService<IContentDialogService>(),
        &s.GetRequiredService<IMessageBoxService>(), &s.GetRequiredService<Messenger>()});
}

// Serves both the transient registration and the edit page, so the two build the view model from
// the same services.
std::unique_ptr<EditStudentViewModel> MakeEditStudent(ServiceProvider& s)
{
    // The list is kept in a local so that the emptiness test and first() read the same contents.
    // With presets A and B the editor gets A; with no presets it gets an empty QString, because
    // first() must not be called on an empty list.
    const QStringList presets = s.GetRequiredService<ContactPresetsViewModel>().Items();
    return std::make_unique<EditStudentViewModel>(EditStudentServices{
        StudentServicesOf(s), &s.GetRequiredService<IStudentImageService>(),
        &s.GetRequiredService<Messenger>(), presets.isEmpty() ? QString() : presets.first()});
}

// The options view model passed last is looked up from the provider, as it is for the student list
// and the settings page, so the student page makes no options object of its own.
std::unique_ptr<StudentPageViewModel> MakeStudentPage(ServiceProvider& s)
{
    return std::make_unique<StudentPageViewModel>(StudentPageServices{
        StoreReadsOf(s), s.GetRequiredService<ICommandService>(), s.GetRequiredService<INavigationService>(),
        s.GetRequiredService<Messenger>(), s.GetRequiredService<IRequestScopeFactory>(), LoggerOf(s),
        &s.GetRequiredService<OptionsSettingsViewModel>()});
}

} // namespace

std::unique_ptr<AddStudentToCourseViewModel> MakeAddStudent(ServiceProvider& s, std::optional<Course> course)
{
    std::unique_ptr<AddStudentToCourseViewModel> viewModel = MakeAddStudentDialog(s);
    // An empty optional is a normal argument: the main view model's add student command passes
    // one. A caller with a course has it set here, before the dialog is returned.
    viewModel->Init(course);
    return viewModel;
}

void ComposeStudents(Feature& feature)
{
    // Shared, so that contact view models, the student editor and the student list's detail part
    // read their presets from one object.
    feature.Shared<ContactPresetsViewModel>(
        [](ServiceProvider&) { return std::make_unique<ContactPresetsViewModel>(); });
    feature.Transient<EmailContactViewModel>(
        [](ServiceProvider& s) { return std::make_unique<EmailContactViewModel>(ContactServicesOf(s)); });
    feature.Transient<PhoneContactViewModel>(
        [](ServiceProvider& s) { return std::make_unique<PhoneContactViewModel>(ContactServicesOf(s)); });
    // Shared because the main view model's import function looks up this object too, as does the
    // settings page, so both ways in lead to the same import.
    feature.Shared<ImportStudentsSettingsViewModel>([](ServiceProvider& s) {
        ImportStudentsSettingsViewModel::Services services;
        services.students = StudentServicesOf(s);
        services.parser = &s.GetRequiredService<ICSVParserService>();
        services.dialogs = &s.GetRequiredService<IContentDialogService>();
        services.messageBoxes = &s.GetRequiredService<IMessageBoxService>();
        services.toasts = &s.GetRequiredService<IToastService>();
        services.messenger = &s.GetRequiredService<Messenger>();
        return std::make_unique<ImportStudentsSettingsViewModel>(services);
    });
    feature.Transient<AddStudentToCourseViewModel>(&MakeAddStudentDialog);
    feature.Transient<StudentsPickerViewModel>(
        [](ServiceProvider& s) { return std::make_unique<StudentsPickerViewModel>(StudentServicesOf(s)); });
    feature.Transient<EditStudentNameViewModel>([](ServiceProvider& s) {
        return std::make_unique<EditStudentNameViewModel>(s.GetRequiredService<ICommandService>());
    });
    feature.Transient<StudentAvatarViewModel>([](ServiceProvider& s) {
        return std::make_unique<StudentAvatarViewModel>(StudentAvatarServicesOf(s));
    });
    // Creation is left to the request scope factory, so a student obtained through this
    // registration is built the same way as one made by calling CreateStudent() directly.
    feature.Transient<StudentViewModel>(
        [](ServiceProvider& s) { return s.GetRequiredService<IRequestScopeFactory>().CreateStudent(); });
    // One list serves the whole program, and the pages registered below are made over it. The
    // bundle for its detail part is filled by name first, because it is moved into the list's
    // constructor at the end.
    feature.Shared<StudentsMasterDetailViewModel>([](ServiceProvider& s) {
        StudentDetailServices detail;
        detail.messenger = &s.GetRequiredService<Messenger>();
        detail.dialogs = &s.GetRequiredService<IContentDialogService>();
        detail.memberships = &s.GetRequiredService<ICourseMembershipDataService>();
        detail.attendances = &s.GetRequiredService<IAttendancesDataService>();
        // Returns a plain pointer made with new, and passes on the parent that the caller
        // supplies. By Qt's rule a QObject is deleted by its parent, so the caller should give one
        // or delete the object itself.
        detail.createRemarkStatus = [&s](QObject* parent) {
            return new StudentDetailRemarkStatusViewModel(ReusableRemarkServicesOf(s), parent);
        };
        // The grading services are gathered anew at each call, so creating the list does not need
        // them yet.
        detail.createGrades = [&s](QObject* parent) {
            return new StudentDetailGradesViewModel(GradingServicesOf(s), parent);
        };
        detail.gradingData = &s.GetRequiredService<IGradingDataService>();
        detail.options = &s.GetRequiredService<OptionsSettingsViewModel>();
        detail.email = &s.GetRequiredService<IEmailService>();
        detail.messageBoxes = &s.GetRequiredService<IMessageBoxService>();
        detail.contactPresets = &s.GetRequiredService<ContactPresetsViewModel>();
        // The avatar services are gathered right away, unlike the remark status and grades above,
        // so the services behind them must be available when the list is made.
        detail.avatars = StudentAvatarServicesOf(s);
        // The add function makes a new dialog at each call, without Init. The detail bundle is
        // moved here and must not be read afterwards.
        return std::make_unique<StudentsMasterDetailViewModel>(
            StudentServicesOf(s),
            StudentsMasterDetailViewModel::Editing{
                &s.GetRequiredService<IContentDialogService>(), &s.GetRequiredService<Messenger>(),
                [&s] { return MakeAddStudentDialog(s); }, std::move(detail)});
    });

    feature.Transient<EditStudentViewModel>(&MakeEditStudent);

    // A new page for every opening, of one student or of the student being edited.
    feature.Page({u"Views.StudentView"_s, u"Views/Students/StudentView.qml"_s,
                  [](ServiceProvider& s) -> QObject* { return MakeStudentPage(s).release(); }});
    // Calling release() gives up ownership, so whoever receives the plain pointer has to see to
    // its deletion. The closing false used for provider-held view models is left out here.
    feature.Page({u"Views.EditStudentView"_s, u"Views/Students/EditStudentView.qml"_s,
                  [](ServiceProvider& s) -> QObject* { return MakeEditStudent(s).release(); }});
    // The home page's list of all students, over the main view model.
    feature.Page({u"Views.LegacyStudentsView"_s, u"Views/Home/Students/HomeStudentsView.qml"_s,
                  [](ServiceProvider& s) -> QObject* { return &s.GetRequiredService<MainViewModel>(); },
                  false});

    // A page of its own for every navigation over the program's one student list.
    feature.Page({u"Views.NewStudentsPage"_s, u"Views/Home/Students/NewStudentsPage.qml"_s,
                  [](ServiceProvider& s) -> QObject* {
                      // Two navigations give two page objects, both over the same
                      // StudentsMasterDetailViewModel. State that must survive leaving the page
                      // therefore belongs in the list, not in the page.
                      auto* page =
                          new StudentsMasterDetailPage(s.GetRequiredService<StudentsMasterDetailViewModel>(),
                                                       s.GetRequiredService<Messenger>());
                      MainViewModel& main = s.GetRequiredService<MainViewModel>();
                      // Nothing is loaded at this point; loadStudents() runs when the page calls
                      // the function. The capture refers to the main view model held by the
                      // provider, not to a local object, so it stays valid after this factory
                      // returns.
                      page->SetLegacyList(&main, [&main] { main.loadStudents(); });
                      return page;
                  }});

    // A dialog is found by its template key, so a key and its QML path have to change together
    // with the view model that names the key.
    feature.Dialog({StudentTemplates::AddStudent, u"Views/Students/AddStudentControl.qml"_s});
    feature.Dialog({StudentTemplates::StudentsPicker, u"Views/Students/StudentsPickerControl.qml"_s});
    feature.Dialog({StudentTemplates::ImportStudents, u"Views/Students/ImportStudentsView.qml"_s});
    feature.Dialog({StudentTemplates::EditStudentName, u"Views/Students/EditStudentNameView.qml"_s});
    feature.Dialog({StudentTemplates::AddContactInfo,
                    u"Views/Home/Students/Detail/ContactInfo/AddContactInfoView.qml"_s});
    feature.Dialog({StudentTemplates::EditContactInfo,
                    u"Views/Home/Students/Detail/ContactInfo/EditContactInfoView.qml"_s});
}

} // namespace vellora::composition

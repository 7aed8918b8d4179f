/*
 * Supplies the grading view models to the container, to the course page and to the dialogs that
 * grade students. Nearly all of them are constructed from the one bundle that GradingServicesOf
 * assembles, so a new grading dependency is normally added there. CourseGradingOf wraps the parts
 * of the course page as factories, and MakeAddGrade prepares the grade dialog with an optional
 * course and lesson. ComposeGrading then registers the view models, one page and the dialog views.
 */
#include "feature.h"
#include "featureservices.h"

#include "contracts/igradecalculationservice.h"
#include "contracts/igradingdataservice.h"
#include "core/dataservice.h"
#include "viewmodels/common/dialogtemplates.h"
#include "viewmodels/common/irequestscopefactory.h"
#include "viewmodels/common/messenger.h"
#include "viewmodels/grading/addgradeatdatedialogviewmodel.h"
#include "viewmodels/grading/addgradedialogviewmodel.h"
#include "viewmodels/grading/courseappointmentgradeviewmodel.h"
#include "viewmodels/grading/coursedetailgradingtreeviewmodel.h"
#include "viewmodels/grading/gradingcategoryviewmodels.h"
#include "viewmodels/grading/gradingkeyviewmodels.h"
#include "viewmodels/grading/gradingtreeviewmodel.h"
#include "viewmodels/grading/studentdetailgradesviewmodel.h"
#include "viewmodels/grading/studentgradesviewmodels.h"

using namespace Qt::StringLiterals;

namespace vellora::composition {

// Filled by position in the field order of GradingServices. The last three members are pointers,
// but they are taken from references returned by GetRequiredService, so this function never puts
// null in them. The bundle owns none of the services; it must not outlive the provider.
GradingServices GradingServicesOf(ServiceProvider& s)
{
    return GradingServices{StoreReadsOf(s),
                           s.GetRequiredService<ICommandService>(),
                           s.GetRequiredService<IContentDialogService>(),
                           s.GetRequiredService<IMessageBoxService>(),
                           s.GetRequiredService<IVelloraSettingsService>(),
                           s.GetRequiredService<INavigationService>(),
                           s.GetRequiredService<Messenger>(),
                           &s.GetRequiredService<IGradingDataService>(),
                           &s.GetRequiredService<IGradeCalculationService>(),
                           &s.GetRequiredService<IRequestScopeFactory>()};
}

// Gives the course page factories instead of finished view models, so a tree, key list or grid is
// only built when the page calls for it. The lambdas outlive this function, which is fine for the
// captured provider because the reference leads to the caller's object and not to a local.
CourseGradingFactories CourseGradingOf(ServiceProvider& s)
{
    CourseGradingFactories factories;
    // The service bundle is built inside the lambda, on each call. Every tree therefore has its
    // own bundle, while the shared services behind it stay the same.
    factories.gradingTree = [&s] { return std::make_unique<GradingTreeViewModel>(GradingServicesOf(s)); };
    factories.gradingKeys = [&s] { return std::make_unique<GradingKeysViewModel>(GradingServicesOf(s)); };
    // A separate view model type from the tree above, made from the same services; the two
    // factories are not interchangeable.
    factories.detailGradingTree = [&s] {
        return std::make_unique<CourseDetailGradingTreeViewModel>(GradingServicesOf(s));
    };
    // The course page's students tab: the grid has the page's width to itself.
    factories.studentsPerformance = [&s](QObject* parent) {
        // Unlike the three factories above, this one returns a raw pointer, so the parent passed
        // in becomes the owner. Calling it with a null parent leaves the caller to delete the
        // grid.
        return MakeStudentsPerformance(s, false, parent);
    };
    return factories;
}

// Course and lesson are independent optionals, so a caller can preset both, one or neither. For
// example, the container's registration passes nullopt twice and gets a dialog where both are
// still open.
std::unique_ptr<AddGradeDialogViewModel> MakeAddGrade(ServiceProvider& s, const std::optional<Course>& course,
                                                      const std::optional<Appointment>& lesson)
{
    // This dialog needs the appointment services and the scope factory besides the grading bundle,
    // so it cannot be made from GradingServicesOf alone like its neighbours.
    auto viewModel = std::make_unique<AddGradeDialogViewModel>(
        AppointmentServicesOf(s), s.GetRequiredService<IRequestScopeFactory>(), GradingServicesOf(s));
    // Init runs before the dialog is handed out, so callers never receive one without its starting
    // choice. With the container's registration both arguments are temporaries that end with the
    // call, so Init must not keep references to them.
    viewModel->Init(course, lesson);
    return viewModel;
}

// Each type registered here must also be listed in ProgramViewModels with the transient lifetime,
// or BuildRows throws while the table is built. Deleting a line is quieter: the listed name then
// turns into a waiting row, or a made-outside row if it is named there. GradingTreeViewModel has
// three independent sources, namely this registration, the page entry below and CourseGradingOf,
// so a change to its constructor touches all three.
void ComposeGrading(Feature& feature)
{
    // Every grading view model is made anew for each use, for one course, node or dialog.
    feature.Transient<GradingTreeViewModel>(
        [](ServiceProvider& s) { return std::make_unique<GradingTreeViewModel>(GradingServicesOf(s)); });
    feature.Transient<GradingCategoryViewModel>(
        [](ServiceProvider& s) { return std::make_unique<GradingCategoryViewModel>(GradingServicesOf(s)); });
    // Editing uses a view model type of its own, apart from the category registered above; the
    // container creates the two independently and does not link them.
    feature.Transient<EditGradingCategoryViewModel>([](ServiceProvider& s) {
        return std::make_unique<EditGradingCategoryViewModel>(GradingServicesOf(s));
    });
    feature.Transient<EditFinalScoreViewModel>(
        [](ServiceProvider& s) { return std::make_unique<EditFinalScoreViewModel>(GradingServicesOf(s)); });
    feature.Transient<AddChildGradingCategoryViewModel>([](ServiceProvider& s) {
        return std::make_unique<AddChildGradingCategoryViewModel>(GradingServicesOf(s));
    });
    feature.Transient<GradingKeysViewModel>(
        [](ServiceProvider& s) { return std::make_unique<GradingKeysViewModel>(GradingServicesOf(s)); });
    feature.Transient<GradingKeyViewModel>(
        [](ServiceProvider& s) { return std::make_unique<GradingKeyViewModel>(GradingServicesOf(s)); });
    feature.Transient<AddGradingKeyViewModel>(
        [](ServiceProvider& s) { return std::make_unique<AddGradingKeyViewModel>(GradingServicesOf(s)); });
    feature.Transient<EditGradingKeyViewModel>(
        [](ServiceProvider& s) { return std::make_unique<EditGradingKeyViewModel>(GradingServicesOf(s)); });
    // Made for the container without a student or an appointment; only services go in, so the code
    // asking for it has to supply the data afterwards.
    feature.Transient<StudentInCourseAppointmentGradeViewModel>([](ServiceProvider& s) {
        return std::make_unique<StudentInCourseAppointmentGradeViewModel>(GradingServicesOf(s));
    });
    // Goes through MakeAddGrade rather than make_unique, so that Init also runs for dialogs
    // resolved from the container.
    feature.Transient<AddGradeDialogViewModel>(
        [](ServiceProvider& s) { return MakeAddGrade(s, std::nullopt, std::nullopt); });
    feature.Transient<AddGradeAtDateDialogViewModel>([](ServiceProvider& s) {
        return std::make_unique<AddGradeAtDateDialogViewModel>(GradingServicesOf(s));
    });
    feature.Transient<CourseAppointmentGradeViewModel>([](ServiceProvider& s) {
        return std::make_unique<CourseAppointmentGradeViewModel>(GradingServicesOf(s));
    });
    feature.Transient<GradeViewModel>(
        [](ServiceProvider& s) { return std::make_unique<GradeViewModel>(GradingServicesOf(s)); });
    feature.Transient<OverwriteGradeViewModel>(
        [](ServiceProvider& s) { return std::make_unique<OverwriteGradeViewModel>(GradingServicesOf(s)); });
    feature.Transient<RemoveOverwrittenGradeViewModel>([](ServiceProvider& s) {
        return std::make_unique<RemoveOverwrittenGradeViewModel>(GradingServicesOf(s));
    });
    // The student grade view models from here on come out of the container unconnected. A node
    // resolved this way does not belong to any grades view model resolved beside it.
    feature.Transient<StudentInCourseGradesViewModel>([](ServiceProvider& s) {
        return std::make_unique<StudentInCourseGradesViewModel>(GradingServicesOf(s));
    });
    feature.Transient<StudentInCourseGradeNodeViewModel>([](ServiceProvider& s) {
        return std::make_unique<StudentInCourseGradeNodeViewModel>(GradingServicesOf(s));
    });
    feature.Transient<StudentDetailGradesViewModel>([](ServiceProvider& s) {
        return std::make_unique<StudentDetailGradesViewModel>(GradingServicesOf(s));
    });
    feature.Transient<StudentDetailGradeViewModel>([](ServiceProvider& s) {
        return std::make_unique<StudentDetailGradeViewModel>(GradingServicesOf(s));
    });
    feature.Transient<CourseDetailGradingTreeViewModel>([](ServiceProvider& s) {
        return std::make_unique<CourseDetailGradingTreeViewModel>(GradingServicesOf(s));
    });
    // The only registration here with a second constructor argument. Null is passed because the
    // container has nothing to give for it, so this instance stands on its own.
    feature.Transient<CourseDetailGradingCategoryViewModel>([](ServiceProvider& s) {
        return std::make_unique<CourseDetailGradingCategoryViewModel>(GradingServicesOf(s), nullptr);
    });

    // Shown inside the course page, which hands it the course's tree; alone it shows no course.
    feature.Page(
        {u"Views.GradingTreeView"_s, u"Views/Grading/GradingTreeView.qml"_s,
         [](ServiceProvider& s) -> QObject* { return new GradingTreeViewModel(GradingServicesOf(s)); }});

    // The template constants are the keys that callers show, and the file names differ from them
    // by the Control suffix. Renaming a QML file therefore means changing its path here, while the
    // callers stay as they are.
    feature.Dialog({GradingTemplates::AddGradingKey, u"Views/Grading/AddGradingKeyControl.qml"_s});
    feature.Dialog(
        {GradingTemplates::CreateGradingCriteria, u"Views/Grading/CreateGradingCriteriaControl.qml"_s});
    feature.Dialog(
        {GradingTemplates::EditGradingCriteria, u"Views/Grading/EditGradingCriteriaControl.qml"_s});
    feature.Dialog({GradingTemplates::EditFinalScore, u"Views/Grading/EditFinalScoreControl.qml"_s});
    // Weight has a template and view of its own, separate from the general criteria editor
    // registered above.
    feature.Dialog({GradingTemplates::EditGradingCriteriaWeight,
                    u"Views/Grading/EditGradingCriteriaWeightControl.qml"_s});
    feature.Dialog({GradingTemplates::ChooseGrade, u"Views/Grading/ChooseGradeControl.qml"_s});
    feature.Dialog({GradingTemplates::OverwriteGrade, u"Views/Grading/OverwriteGradeControl.qml"_s});
    feature.Dialog({GradingTemplates::AddGradeDialog, u"Views/Grading/AddGradeDialogControl.qml"_s});
    feature.Dialog(
        {GradingTemplates::AddGradeAtDateDialog, u"Views/Grading/AddGradeAtDateDialogControl.qml"_s});
    // Two distinct selection views: this one and the not-yet-graded one below have separate keys,
    // so a caller decides between them by the template name it shows.
    feature.Dialog(
        {GradingTemplates::SelectStudentsToGrade, u"Views/Grading/SelectStudentsToGradeControl.qml"_s});
    feature.Dialog({GradingTemplates::SelectStudentsNotYetGraded,
                    u"Views/Grading/SelectStudentsNotYetGradedControl.qml"_s});
}

} // namespace vellora::composition

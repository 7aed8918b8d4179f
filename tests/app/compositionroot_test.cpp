/*
 * Checks the composition root from two sides: as a table of rows compared with a written-out
 * expectation and with the class definitions in the view models' headers, and as a filled
 * container whose answers are compared by address. The table tests only read rows and construct
 * none of the services, while the resolution tests call RegisterAll on a fresh ServiceProvider
 * before asking it for anything. The last tests leave the table aside and pin down the container's
 * own rules with a small counting type: lifetimes, concurrent first requests and unregistered
 * contracts. No provider is shared between tests, so what one registers cannot reach another.
 */
#include "app/composition/compositionroot.h"
#include "app/messageboxservice.h"
#include "app/pageregistry.h"
#include "app/serviceprovider.h"

#include "contracts/imessageboxservice.h"
#include "contracts/istudentimageservice.h"
#include "contracts/ivellorasettingsservice.h"
#include "viewmodels/common/irequestscopefactory.h"
#include "viewmodels/courses/addstudenttocourseviewmodel.h"
#include "viewmodels/courses/courseviewmodel.h"
#include "viewmodels/courses/studentspickerviewmodel.h"
#include "viewmodels/schedule/holidayviewmodel.h"
#include "viewmodels/schedule/scheduleviewmodel.h"
#include "viewmodels/schedule/scheduleweekmodel.h"
#include "viewmodels/settings/optionssettingsviewmodel.h"
#include "viewmodels/shell/searchviewmodel.h"
#include "viewmodels/studentpages/importstudentssettingsviewmodel.h"
#include "viewmodels/students/contactviewmodels.h"
#include "viewmodels/students/editstudentnameviewmodel.h"
#include "viewmodels/students/studentviewmodel.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <vector>

using namespace Qt::StringLiterals;

namespace vellora {
namespace {

// One expected row, matched by position and not looked up by name. The list can therefore hold a
// contract twice: IMessageBoxService stands at index 9 and again at index 37, and both entries
// have to be there.
struct ExpectedRow
{
    // Compared as text with the row's Contract, so renaming a contract in the table means changing
    // the string here too.
    QString contract;
    // Singleton is one object for the provider and Transient a new one for each request. Scoped
    // occurs here for the file open and file save pickers alone.
    Lifetime lifetime;
};

// The program's registrations in their order: user interface, desktop, shared services, then the
// view models (18 shared, 167 made anew on each resolution).
const std::vector<ExpectedRow> ProgramRegistrations{
    {u"IPlatformSpecificService"_s, Lifetime::Singleton},
    {u"IBase64ByteToImageSourceService"_s, Lifetime::Singleton},
    {u"IDispatcherService"_s, Lifetime::Singleton},
    {u"ITimerService"_s, Lifetime::Singleton},
    {u"IToastService"_s, Lifetime::Singleton},
    {u"IPicturePickerService"_s, Lifetime::Singleton},
    {u"INavigationService"_s, Lifetime::Singleton},
    {u"IDialogControlFactory"_s, Lifetime::Singleton},
    {u"IContentDialogService"_s, Lifetime::Singleton},
    {u"IMessageBoxService"_s, Lifetime::Singleton},
    {u"IFlyoutService"_s, Lifetime::Singleton},
    {u"IShellService"_s, Lifetime::Singleton},
    {u"ITileService"_s, Lifetime::Singleton},
    {u"IPlatformService"_s, Lifetime::Singleton},
    {u"IApplicationInfoService"_s, Lifetime::Singleton},
    {u"IEmailService"_s, Lifetime::Singleton},
    {u"ICallService"_s, Lifetime::Singleton},
    {u"ICameraCaptureService"_s, Lifetime::Singleton},
    {u"IApiContractService"_s, Lifetime::Singleton},
    {u"IStoreAppService"_s, Lifetime::Singleton},
    {u"ISettingsService"_s, Lifetime::Singleton},
    {u"IMapService"_s, Lifetime::Singleton},
    {u"ICultureService"_s, Lifetime::Singleton},
    {u"ILauncherService"_s, Lifetime::Singleton},
    {u"IPackageService"_s, Lifetime::Singleton},
    {u"IEncryptionService"_s, Lifetime::Singleton},
    {u"ILocalizationService"_s, Lifetime::Singleton},
    {u"IExcelService"_s, Lifetime::Singleton},
    {u"IWebAuthenticationService"_s, Lifetime::Singleton},
    {u"INetworkService"_s, Lifetime::Singleton},
    {u"IShareFileService"_s, Lifetime::Singleton},
    {u"ICalendarService"_s, Lifetime::Singleton},
    {u"IFileOpenPickerService"_s, Lifetime::Scoped},
    {u"IFileSavePickerService"_s, Lifetime::Scoped},
    {u"IAutoUpdater"_s, Lifetime::Singleton},
    {u"IUiScaler"_s, Lifetime::Singleton},
    {u"IFolderPickerService"_s, Lifetime::Singleton},
    {u"IMessageBoxService"_s, Lifetime::Singleton},
    {u"IAssetsService"_s, Lifetime::Singleton},
    {u"IStorageService"_s, Lifetime::Singleton},
    {u"ITopLevelWindowService"_s, Lifetime::Singleton},
    {u"PictureFileConverter"_s, Lifetime::Singleton},
    {u"LocalizedStrings"_s, Lifetime::Singleton},
    {u"IMicrosoftLiveService"_s, Lifetime::Singleton},
    {u"IGoogleDriveService"_s, Lifetime::Singleton},
    {u"IGoogleDriveServicev3"_s, Lifetime::Singleton},
    {u"ICSVParserService"_s, Lifetime::Singleton},
    {u"IOneNoteService"_s, Lifetime::Singleton},
    {u"IOutlookService"_s, Lifetime::Singleton},
    {u"IGoogleCalendarServicev2"_s, Lifetime::Singleton},
    {u"IGoogleCalendarServicev3"_s, Lifetime::Singleton},
    {u"IVelloraSettingsService"_s, Lifetime::Singleton},
    {u"IDataService"_s, Lifetime::Singleton},
    {u"ICommandService"_s, Lifetime::Singleton},
    {u"IQueryService"_s, Lifetime::Singleton},
    {u"IGradingDataService"_s, Lifetime::Singleton},
    {u"IGradeCalculationService"_s, Lifetime::Singleton},
    {u"ICourseDataService"_s, Lifetime::Singleton},
    {u"ICourseMembershipDataService"_s, Lifetime::Singleton},
    {u"IAttendancesDataService"_s, Lifetime::Singleton},
    {u"IScheduleDataService"_s, Lifetime::Singleton},
    {u"ICachingService"_s, Lifetime::Singleton},
    {u"IHtmlParserService"_s, Lifetime::Singleton},
    {u"IHttpClientService"_s, Lifetime::Singleton},
    {u"IWebDavService"_s, Lifetime::Singleton},
    {u"TokenHelper"_s, Lifetime::Singleton},
    {u"IStudentImageService"_s, Lifetime::Singleton},
    {u"IEventCreatorService"_s, Lifetime::Singleton},
    {u"IAutoSyncService"_s, Lifetime::Singleton},
    {u"ApplicationStateService"_s, Lifetime::Singleton},
    {u"LegacyViewModelsHelper"_s, Lifetime::Singleton},
    {u"IRequestScopeFactory"_s, Lifetime::Singleton},
    {u"IModelFactory"_s, Lifetime::Singleton},
    {u"ISyncState"_s, Lifetime::Singleton},
    {u"IBackupService"_s, Lifetime::Singleton},
    {u"ISyncService"_s, Lifetime::Singleton},
    {u"IOauthLoginService"_s, Lifetime::Singleton},
    {u"IDemoDataService"_s, Lifetime::Singleton},
    {u"MainViewModel"_s, Lifetime::Singleton},
    {u"SearchViewModel"_s, Lifetime::Singleton},
    {u"ContactPresetsViewModel"_s, Lifetime::Singleton},
    {u"ScheduleViewModel"_s, Lifetime::Singleton},
    {u"SettingsViewModel"_s, Lifetime::Singleton},
    {u"FeedbackViewModel"_s, Lifetime::Singleton},
    {u"SyncSettingsViewModel"_s, Lifetime::Singleton},
    {u"NotificationsSettingsViewModel"_s, Lifetime::Singleton},
    {u"OptionsSettingsViewModel"_s, Lifetime::Singleton},
    {u"ImportStudentsSettingsViewModel"_s, Lifetime::Singleton},
    {u"UpdateHistoryViewModel"_s, Lifetime::Singleton},
    {u"DebugSettingsViewModel"_s, Lifetime::Singleton},
    {u"StudentsMasterDetailViewModel"_s, Lifetime::Singleton},
    {u"LessonsMasterDetailViewModel"_s, Lifetime::Singleton},
    {u"CoursesMasterDetailViewModel"_s, Lifetime::Singleton},
    {u"AgendaViewModel"_s, Lifetime::Singleton},
    {u"AgendaMenuItemsCreator"_s, Lifetime::Singleton},
    {u"ShellSyncSettingsViewModel"_s, Lifetime::Singleton},
    {u"ManageOnlineBackupsViewModel"_s, Lifetime::Transient},
    {u"CloudFileViewModel"_s, Lifetime::Transient},
    {u"ChecklistsSettingsViewModel"_s, Lifetime::Transient},
    {u"CourseViewModel"_s, Lifetime::Transient},
    {u"EditCourseViewModel"_s, Lifetime::Transient},
    {u"StudentViewModel"_s, Lifetime::Transient},
    {u"StudentInCourseViewModel"_s, Lifetime::Transient},
    {u"AddStudentToCourseViewModel"_s, Lifetime::Transient},
    {u"AddCourseViewModel"_s, Lifetime::Transient},
    {u"ContinueCourseViewModel"_s, Lifetime::Transient},
    {u"EmailContactViewModel"_s, Lifetime::Transient},
    {u"LessonPlaningViewModel"_s, Lifetime::Transient},
    {u"AddAppointmentViewModel"_s, Lifetime::Transient},
    {u"RescheduleAppointmentViewModel"_s, Lifetime::Transient},
    {u"HolidayViewModel"_s, Lifetime::Transient},
    {u"AppointmentViewModel"_s, Lifetime::Transient},
    {u"DayViewModel"_s, Lifetime::Transient},
    {u"AttendanceViewModel"_s, Lifetime::Transient},
    {u"AttendancesViewModel"_s, Lifetime::Transient},
    {u"EditAttendanceViewModel"_s, Lifetime::Transient},
    {u"AddGradeDialogViewModel"_s, Lifetime::Transient},
    {u"AddAttendanceDialogViewModel"_s, Lifetime::Transient},
    {u"RemarksViewModel"_s, Lifetime::Transient},
    {u"EditRemarkViewModel"_s, Lifetime::Transient},
    {u"StudentInCourseRemarkViewModel"_s, Lifetime::Transient},
    {u"StudentInCourseRemarksViewModel"_s, Lifetime::Transient},
    {u"GradingCategoryViewModel"_s, Lifetime::Transient},
    {u"EditGradingCategoryViewModel"_s, Lifetime::Transient},
    {u"EditFinalScoreViewModel"_s, Lifetime::Transient},
    {u"AddChildGradingCategoryViewModel"_s, Lifetime::Transient},
    {u"AddGradeViewModel"_s, Lifetime::Transient},
    {u"ChooseGradeViewModel"_s, Lifetime::Transient},
    {u"GradingTreeViewModel"_s, Lifetime::Transient},
    {u"GradeViewModel"_s, Lifetime::Transient},
    {u"GradeToChooseViewModel"_s, Lifetime::Transient},
    {u"AttendanceListViewModel"_s, Lifetime::Transient},
    {u"AttendanceListItemViewModel"_s, Lifetime::Transient},
    {u"ChecklistViewModel"_s, Lifetime::Transient},
    {u"ChecklistItemViewModel"_s, Lifetime::Transient},
    {u"TodoListViewModel"_s, Lifetime::Transient},
    {u"TodoListItemViewModel"_s, Lifetime::Transient},
    {u"AddTodoListViewModel"_s, Lifetime::Transient},
    {u"AddPreparationListViewModel"_s, Lifetime::Transient},
    {u"DummySelectionItemViewModel"_s, Lifetime::Transient},
    {u"TimeFilterViewModel"_s, Lifetime::Transient},
    {u"StudentsPickerViewModel"_s, Lifetime::Transient},
    {u"StudentToImportViewModel"_s, Lifetime::Transient},
    {u"StudentsPerformanceViewModel"_s, Lifetime::Transient},
    {u"StudentPerformanceViewModel"_s, Lifetime::Transient},
    {u"StudentPerformanceGradeViewModel"_s, Lifetime::Transient},
    {u"StudentInCourseGradesViewModel"_s, Lifetime::Transient},
    {u"StudentInCourseGradeNodeViewModel"_s, Lifetime::Transient},
    {u"OverwriteGradeViewModel"_s, Lifetime::Transient},
    {u"CommandViewModel"_s, Lifetime::Transient},
    {u"ChangePasswordViewModel"_s, Lifetime::Transient},
    {u"ExportCourseToExcelViewModel"_s, Lifetime::Transient},
    {u"DeleteTermViewModel"_s, Lifetime::Transient},
    {u"EditSeatingPlanViewModel"_s, Lifetime::Transient},
    {u"CourseAppointmentAttendancesViewModel"_s, Lifetime::Transient},
    {u"CourseAppointmentLessonPlanningViewModel"_s, Lifetime::Transient},
    {u"CourseAppointmentPreparationsViewModel"_s, Lifetime::Transient},
    {u"CourseAppointmentGradingViewModel"_s, Lifetime::Transient},
    {u"StudentInCourseAppointmentGradeViewModel"_s, Lifetime::Transient},
    {u"CourseAppointmentGradeViewModel"_s, Lifetime::Transient},
    {u"ChooseGradingCategoryViewModel"_s, Lifetime::Transient},
    {u"GradeToContinueViewModel"_s, Lifetime::Transient},
    {u"ProgressDialogViewModel"_s, Lifetime::Transient},
    {u"SelectOneNotePageViewModel"_s, Lifetime::Transient},
    {u"OneNoteNotebookViewModel"_s, Lifetime::Transient},
    {u"OneNotePageViewModel"_s, Lifetime::Transient},
    {u"OneNoteSectionViewModel"_s, Lifetime::Transient},
    {u"AcceptCancelDaysViewModel"_s, Lifetime::Transient},
    {u"OneNoteFileTagViewModel"_s, Lifetime::Transient},
    {u"RemarkStatusViewModel"_s, Lifetime::Transient},
    {u"RemarkStatusSumViewModel"_s, Lifetime::Transient},
    {u"ChooseRemarkStatusPictureViewModel"_s, Lifetime::Transient},
    {u"StudentPerformanceCellViewModel"_s, Lifetime::Transient},
    {u"StudentPerformanceGradeCellViewModel"_s, Lifetime::Transient},
    {u"ChooseCalendarsViewModel"_s, Lifetime::Transient},
    {u"ChangeLessonPlanQuickViewModel"_s, Lifetime::Transient},
    {u"AboutSettingsViewModel"_s, Lifetime::Transient},
    {u"CheckLoginPasswordViewModel"_s, Lifetime::Transient},
    {u"CourseAppointmentViewModel"_s, Lifetime::Transient},
    {u"AddLessonViewModel"_s, Lifetime::Transient},
    {u"PhoneContactViewModel"_s, Lifetime::Transient},
    {u"ChangeAppointmentLocationViewModel"_s, Lifetime::Transient},
    {u"ChangeAppointmentRuleLocationViewModel"_s, Lifetime::Transient},
    {u"ChangeAppointmentsLocationViewModel"_s, Lifetime::Transient},
    {u"ChangeAppointmentDayViewModel"_s, Lifetime::Transient},
    {u"ChangeAppointmentRuleDayViewModel"_s, Lifetime::Transient},
    {u"ChangeAppointmentsDayViewModel"_s, Lifetime::Transient},
    {u"ChangeAppointmentTimeViewModel"_s, Lifetime::Transient},
    {u"ChangeAppointmentRuleTimeViewModel"_s, Lifetime::Transient},
    {u"ChangeAppointmentsTimeViewModel"_s, Lifetime::Transient},
    {u"DeleteAppointmentViewModel"_s, Lifetime::Transient},
    {u"DeleteAppointmentRuleViewModel"_s, Lifetime::Transient},
    {u"DeleteAppointmentsViewModel"_s, Lifetime::Transient},
    {u"EditAppointmentTitleNotesViewModel"_s, Lifetime::Transient},
    {u"EditAppointmentRuleTitleNotesViewModel"_s, Lifetime::Transient},
    {u"EditAppointmentsTitleNotesViewModel"_s, Lifetime::Transient},
    {u"EditStudentViewModel"_s, Lifetime::Transient},
    {u"AddChecklistViewModel"_s, Lifetime::Transient},
    {u"ChooseTermViewModel"_s, Lifetime::Transient},
    {u"RemoveOverwrittenGradeViewModel"_s, Lifetime::Transient},
    {u"WebDavLoginViewModel"_s, Lifetime::Transient},
    {u"AddGradingKeyViewModel"_s, Lifetime::Transient},
    {u"EditGradingKeyViewModel"_s, Lifetime::Transient},
    {u"GradingKeysViewModel"_s, Lifetime::Transient},
    {u"GradingKeyViewModel"_s, Lifetime::Transient},
    {u"GradingKeySelectionViewModel"_s, Lifetime::Transient},
    {u"ChoosePointsViewModel"_s, Lifetime::Transient},
    {u"StudentItemViewModel"_s, Lifetime::Transient},
    {u"StudentDetailViewModel"_s, Lifetime::Transient},
    {u"StudentDetailTermViewModel"_s, Lifetime::Transient},
    {u"StudentSortingViewModel"_s, Lifetime::Transient},
    {u"ItemFilterViewModel"_s, Lifetime::Transient},
    {u"ItemFilterCourseViewModel"_s, Lifetime::Transient},
    {u"StudentDetailGradesViewModel"_s, Lifetime::Transient},
    {u"StudentAvatarViewModel"_s, Lifetime::Transient},
    {u"StudentDetailContactInfoViewModel"_s, Lifetime::Transient},
    {u"PhoneContactInfoViewModel"_s, Lifetime::Transient},
    {u"EmailContactInfoViewModel"_s, Lifetime::Transient},
    {u"AddressContactInfoViewModel"_s, Lifetime::Transient},
    {u"StudentDetailGradeViewModel"_s, Lifetime::Transient},
    {u"CourseSelectionViewModel"_s, Lifetime::Transient},
    {u"StudentDetailHeaderViewModel"_s, Lifetime::Transient},
    {u"CourseTermViewModel"_s, Lifetime::Transient},
    {u"StudentDetailAttendanceSumViewModel"_s, Lifetime::Transient},
    {u"StudentDetailAttendanceRemarkStatusSumViewModel"_s, Lifetime::Transient},
    {u"StudentDetailLessonsViewModel"_s, Lifetime::Transient},
    {u"StudentDetailLessonViewModel"_s, Lifetime::Transient},
    {u"StudentDetailRemarkStatusViewModel"_s, Lifetime::Transient},
    {u"EditEmailContactInfoViewModel"_s, Lifetime::Transient},
    {u"EditPhoneContactInfoViewModel"_s, Lifetime::Transient},
    {u"AddEmailContactInfoViewModel"_s, Lifetime::Transient},
    {u"AddPhoneContactInfoViewModel"_s, Lifetime::Transient},
    {u"EditStudentNameViewModel"_s, Lifetime::Transient},
    {u"LessonItemViewModel"_s, Lifetime::Transient},
    {u"LessonDetailViewModel"_s, Lifetime::Transient},
    {u"LessonSortingViewModel"_s, Lifetime::Transient},
    {u"LessonDetailHeaderViewModel"_s, Lifetime::Transient},
    {u"RemarkStatusCellViewModel"_s, Lifetime::Transient},
    {u"LessonDetailTableViewModel"_s, Lifetime::Transient},
    {u"LessonDetailStudentRowViewModel"_s, Lifetime::Transient},
    {u"LessonDetailStudentCellViewModel"_s, Lifetime::Transient},
    {u"StudentCellViewModel"_s, Lifetime::Transient},
    {u"AttendanceStatusCellViewModel"_s, Lifetime::Transient},
    {u"HomeworkStatusCellViewModel"_s, Lifetime::Transient},
    {u"MaterialStatusCellViewModel"_s, Lifetime::Transient},
    {u"RemarksStatusCellViewModel"_s, Lifetime::Transient},
    {u"GradeCellViewModel"_s, Lifetime::Transient},
    {u"LessonDetailStudentHeaderViewModel"_s, Lifetime::Transient},
    {u"LessonDetailStudentGradeHeaderViewModel"_s, Lifetime::Transient},
    {u"CourseItemViewModel"_s, Lifetime::Transient},
    {u"CourseDetailViewModel"_s, Lifetime::Transient},
    {u"CourseSortingViewModel"_s, Lifetime::Transient},
    {u"CourseDetailHeaderViewModel"_s, Lifetime::Transient},
    {u"CourseDetailGradingTreeViewModel"_s, Lifetime::Transient},
    {u"CourseDetailGradingCategoryViewModel"_s, Lifetime::Transient},
    {u"CourseDetailTermViewModel"_s, Lifetime::Transient},
    {u"StudentPerformanceHeaderViewModel"_s, Lifetime::Transient},
    {u"AddGradeAtDateDialogViewModel"_s, Lifetime::Transient},
    {u"LessonDetailSeatingPlanViewModel"_s, Lifetime::Transient},
    {u"SetupAutoSyncViewModel"_s, Lifetime::Transient},
    {u"AgendaItemDayViewModel"_s, Lifetime::Transient},
    {u"AgendaItemAppointmentViewModel"_s, Lifetime::Transient},
    {u"EditReusableRemarksViewModel"_s, Lifetime::Transient},
};

// Compares the table with the expectation index by index, without a provider. Order is part of
// what is checked, because a contract registered twice is answered by its later registration, so
// moving rows can change which implementation the program gets.
TEST(CompositionRoot, ItsTableHoldsTheProgramsRegistrationsInOrder)
{
    // The kept rows are copied into a list of their own so that their indexes run without gaps and
    // line up with those of ProgramRegistrations.
    std::vector<CompositionRoot::Row> rows;
    for (const CompositionRoot::Row& row : CompositionRoot::Registrations()) {
        // Shell rows have no counterpart in the expected list, so they are left out before
        // comparing. Adding one to the table needs no change here, while a row of another group
        // does.
        if (row.Group != CompositionRoot::Group::Shell) {
            rows.push_back(row);
        }
    }
    // This has to stop the test, because the loop below uses one index for both lists and would
    // read past the end of the shorter expectation. A row added on one side alone ends here.
    ASSERT_EQ(rows.size(), ProgramRegistrations.size());
    // Inside the loop failures do not stop the test, so one run reports all differing positions.
    // Two neighbouring rows swapped by mistake keep the size equal and show up as two contract
    // mismatches, at i and i + 1.
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].Contract, ProgramRegistrations[i].contract) << i;
        EXPECT_EQ(rows[i].Lifetime, ProgramRegistrations[i].lifetime) << rows[i].Contract.toStdString();
        // A row registers, or is a view model made outside the container, or says what it waits for.
        EXPECT_EQ(int(rows[i].Register != nullptr) + int(rows[i].MadeOutsideTheContainer) +
                      int(!rows[i].WaitsFor.isEmpty()),
                  1)
            << rows[i].Contract.toStdString();
    }
}

// The classes the view models' sources define, by name.
QSet<QString> DefinedViewModelClasses()
{
    // Matches a line that starts with the class keyword and can reach a line end without meeting a
    // semicolon. "class Foo : public Bar" with its brace on the next line matches and captures
    // Foo. The forward declaration "class Foo;" does not, because the semicolon comes before the
    // line end, so a class that is merely mentioned does not count as built. "enum class" does not
    // match either, since the line starts with another word. Being static, the pattern is built
    // once.
    static const QRegularExpression definition(uR"(^\s*class\s+(\w+)\b[^;]*$)"_s,
                                               QRegularExpression::MultilineOption);
    QSet<QString> classes;
    // The source directory comes from a macro that must be a string literal, since it is joined to
    // "/viewmodels" at compile time. The headers are therefore read from the source tree while the
    // test runs. A missing directory raises no error here: the iterator yields no files and the
    // returned set is empty.
    QDirIterator files(QStringLiteral(VELLORA_SOURCE_DIR "/viewmodels"), {u"*.h"_s}, QDir::Files,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile file(files.next());
        if (!file.open(QIODevice::ReadOnly)) {
            continue;
        }
        const QString text = QString::fromUtf8(file.readAll());
        // The whole header is searched in one go, so a file that defines several classes can add
        // several names, and a name found twice stays a single entry in the set.
        for (const QRegularExpressionMatch& match : definition.globalMatch(text)) {
            // Capture 1 is the bare class name, the form in which the table writes its view model
            // contracts, so the two can be compared directly.
            classes.insert(match.captured(1));
        }
    }
    return classes;
}

// The table tells which view models are still to come: one whose class is built and runs (registered,
// or made outside the container by its holder or a typed factory) must not be listed as waiting for
// its feature, and one said to be made outside the container must be built.
TEST(CompositionRoot, ListsNoBuiltViewModelAsWaiting)
{
    const QSet<QString> defined = DefinedViewModelClasses();
    // Guards against a wrong source path. With an empty set no waiting row could be found built,
    // and the first check in the loop would pass without having compared anything.
    ASSERT_TRUE(defined.contains(u"MainViewModel"_s)) << "the view models' sources are not where expected";
    // Counts the rows that reach the inner branch, so that the test can tell at its end whether
    // those checks ran at all.
    int madeOutside = 0;
    for (const CompositionRoot::Row& row : CompositionRoot::Registrations()) {
        // The set holds only names from the view models' headers, so rows of other groups cannot
        // be judged by it.
        if (row.Group != CompositionRoot::Group::ViewModel) {
            continue;
        }
        // Fails only when both parts hold. A row that waits and whose class is not defined gives
        // true && false and passes; once the class is written, the same row gives true && true and
        // fails until its WaitsFor is emptied and the row registers the class or is marked as made
        // outside.
        EXPECT_FALSE(!row.WaitsFor.isEmpty() && defined.contains(row.Contract))
            << row.Contract.toStdString() << " is built but listed as waiting";
        if (row.MadeOutsideTheContainer) {
            ++madeOutside;
            // The reverse direction: a row that claims another maker must name a class that
            // exists, so a renamed or deleted class is noticed here although the container never
            // constructs it.
            EXPECT_TRUE(defined.contains(row.Contract)) << row.Contract.toStdString();
            EXPECT_TRUE(row.WaitsFor.isEmpty() && row.Register == nullptr) << row.Contract.toStdString();
        }
    }
    // If no row carried the flag, the checks inside the branch would have been skipped silently.
    // Should the last such view model move into the container, this line fails and has to go with
    // it.
    EXPECT_GT(madeOutside, 0);
}

// Resolves through the real registrations. Sharing is shown by asking twice and comparing the
// addresses, with a null check first, because two null answers would also compare equal.
TEST(CompositionRoot, SharesSingletonsAndAnswersTheLaterMessageBoxRegistration)
{
    ServiceProvider provider;
    CompositionRoot::RegisterAll(provider);
    auto settings = provider.GetService<IVelloraSettingsService>();
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings, provider.GetService<IVelloraSettingsService>());
    auto messageBox = provider.GetService<IMessageBoxService>();
    // Tells the two IMessageBoxService registrations apart by the concrete type of the answer. The
    // cast gives null for another implementation and for a null pointer alike, so a missing
    // service fails here too.
    EXPECT_NE(dynamic_cast<MessageBoxService*>(messageBox.get()), nullptr);
    auto photos = provider.GetService<IStudentImageService>();
    ASSERT_NE(photos, nullptr);
    EXPECT_EQ(photos, provider.GetService<IStudentImageService>());
}

// The same question asked twice must give different objects for transient view models and the same
// object for shared ones. The first answer is kept in a variable during the second request, so its
// memory cannot be reused and a different address really means a different object.
TEST(CompositionRoot, MakesViewModelsAnewAndTheSharedOnesOnce)
{
    // Declared first and so destroyed last, after the view models and the page's week model held
    // by this test have been released.
    ServiceProvider provider;
    CompositionRoot::RegisterAll(provider);
    ASSERT_NE(provider.GetService<IRequestScopeFactory>(), nullptr);
    auto student = provider.GetService<StudentViewModel>();
    ASSERT_NE(student, nullptr);
    EXPECT_NE(student, provider.GetService<StudentViewModel>());
    auto course = provider.GetService<CourseViewModel>();
    ASSERT_NE(course, nullptr);
    EXPECT_NE(course, provider.GetService<CourseViewModel>());
    auto search = provider.GetService<SearchViewModel>();
    ASSERT_NE(search, nullptr);
    EXPECT_EQ(search, provider.GetService<SearchViewModel>());
    // Nothing has been typed or loaded at this point, so a newly made search starts with no
    // students in its result.
    EXPECT_TRUE(search->FilteredStudents().isEmpty());

    // The students' dialogs: the import is one for the program, the others new for each opening.
    auto import = provider.GetService<ImportStudentsSettingsViewModel>();
    ASSERT_NE(import, nullptr);
    EXPECT_EQ(import, provider.GetService<ImportStudentsSettingsViewModel>());
    auto picker = provider.GetService<StudentsPickerViewModel>();
    ASSERT_NE(picker, nullptr);
    EXPECT_NE(picker, provider.GetService<StudentsPickerViewModel>());
    EXPECT_NE(provider.GetService<AddStudentToCourseViewModel>(), nullptr);
    EXPECT_NE(provider.GetService<EditStudentNameViewModel>(), nullptr);
    // Both answers are temporaries that live until the comparison is done, so they cannot share an
    // address by reuse. Two null answers would be equal and fail, which covers a missing
    // registration as well.
    EXPECT_NE(provider.GetService<EmailContactViewModel>(), provider.GetService<EmailContactViewModel>());
    auto holiday = provider.GetService<HolidayViewModel>();
    ASSERT_NE(holiday, nullptr);
    EXPECT_TRUE(holiday->RegionCode().isEmpty());

    // The schedule and the options are one for the program; each schedule page has a week of its own.
    auto schedule = provider.GetService<ScheduleViewModel>();
    ASSERT_NE(schedule, nullptr);
    EXPECT_EQ(schedule, provider.GetService<ScheduleViewModel>());
    EXPECT_EQ(provider.GetService<OptionsSettingsViewModel>(),
              provider.GetService<OptionsSettingsViewModel>());
    // PageRegistry is not in the expected list above, but RegisterAll must provide it:
    // GetRequiredService throws for an unregistered contract, which would end this test as a
    // failure. The page is looked up by its full key, "Views.ScheduleView", while its PageName is
    // the short form without the prefix.
    const std::optional<PageDefinition> page =
        provider.GetRequiredService<PageRegistry>().Find(QStringLiteral("Views.ScheduleView"));
    // Stops the test before the definition is used, since reading through an empty optional is
    // undefined behaviour.
    ASSERT_TRUE(page.has_value());
    EXPECT_EQ(page->PageName, QStringLiteral("ScheduleView"));
    // The page's view model belongs to whoever asks for it, here the unique_ptr, and not to the
    // provider. It is destroyed at the end of the test before the schedule it points to, because
    // it was declared later.
    const std::unique_ptr<QObject> week(page->CreateViewModel());
    // The object arrives as a plain QObject, so the cast checks its real type and gives null for
    // another one. It has to stop the test, because the next line calls through the same cast.
    ASSERT_NE(qobject_cast<ScheduleWeekModel*>(week.get()), nullptr);
    // The week model is new for the page but must be attached to the one shared ScheduleViewModel.
    // If it had a schedule of its own, a change made on the page would not reach the rest of the
    // program.
    EXPECT_EQ(qobject_cast<ScheduleWeekModel*>(week.get())->Schedule(), schedule.get());
}

// A stand-alone type that counts its constructions, so the provider's lifetime rules can be tested
// without real services.
struct Counted
{
    // Static, so it counts across all providers and keeps its value until it is set back. Atomic,
    // because constructors could run on several threads at once if the provider let them, and a
    // plain int could then lose increments and hide the very error being looked for.
    static inline std::atomic<int> made{0};
    Counted()
    {
        // Counted before the pause, so a construction is on record from its start.
        ++made;
        // Long enough for the other threads to ask meanwhile.
        QThread::msleep(20);
    }
};

// Registers the same type first as transient and then as singleton in one provider, and checks
// that the second registration takes over and holds when several threads make the first request
// together.
TEST(ServiceProvider, MakesTransientsAnewAndSingletonsOnceEvenFromManyThreads)
{
    ServiceProvider provider;
    // The factory returns a unique_ptr and so hands the new object over to the provider. It also
    // receives the provider, from which a service with dependencies could fetch them; Counted
    // needs none.
    provider.Add<Counted>(Lifetime::Transient, [](ServiceProvider&) { return std::make_unique<Counted>(); });
    EXPECT_NE(provider.GetService<Counted>(), provider.GetService<Counted>());
    // A registered contract can still be refused. GetRequiredService gives back a reference
    // without ownership, and a transient made for the call would have no owner to keep it alive,
    // so the request throws.
    EXPECT_THROW(provider.GetRequiredService<Counted>(), InvalidOperationError);

    // The transient requests above have already raised the counter by at least two. Without this
    // the final check for exactly one construction could not hold.
    Counted::made = 0;
    // Added without removing the transient one: the later registration for a contract is the one
    // that answers, the same rule the two message box rows rely on.
    provider.Add<Counted>(Lifetime::Singleton, [](ServiceProvider&) { return std::make_unique<Counted>(); });
    std::vector<std::unique_ptr<QThread>> threads;
    // Given its full size of eight before any thread starts, so the elements do not move while the
    // threads write to them. Each thread writes only its own element, which is why no lock is
    // needed.
    std::vector<Counted*> seen(8, nullptr);
    for (std::size_t i = 0; i < seen.size(); ++i) {
        // The index is captured by value because the loop changes it while the threads run. The
        // provider and the list are captured by reference and must outlive the threads, which the
        // waiting loop below ensures. While the first thread sits in the 20 ms constructor, the
        // others reach GetService; a provider that did not hold them back could construct up to
        // eight objects.
        threads.emplace_back(
            QThread::create([&provider, &seen, i] { seen[i] = provider.GetService<Counted>().get(); }));
        threads.back()->start();
    }
    // All threads must have finished before the counter and the addresses are read. Otherwise an
    // element could still be null, or be written while it is being compared.
    for (auto& thread : threads) {
        thread->wait();
    }
    // Checked together with the addresses below, since either alone would miss something: a second
    // object could be constructed and then thrown away, leaving all addresses equal but the
    // counter at 2.
    EXPECT_EQ(Counted::made, 1);
    for (Counted* each : seen) {
        EXPECT_EQ(each, seen.front());
    }
}

// Shows the two ways of asking on an empty provider: GetService answers null, which the caller has
// to check for, while GetRequiredService throws and so suits services the caller cannot do
// without.
TEST(ServiceProvider, AnUnregisteredContractGivesNothing)
{
    ServiceProvider provider;
    EXPECT_EQ(provider.GetService<IMessageBoxService>(), nullptr);
    EXPECT_THROW(provider.GetRequiredService<IMessageBoxService>(), InvalidOperationError);
}

} // namespace
} // namespace vellora

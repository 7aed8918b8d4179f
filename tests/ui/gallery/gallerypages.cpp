/*
 * Holds the table of pages that the gallery tests render: a name, a QML file, a window size and a
 * function that makes the root item's initial properties. The table is built once, but a row's
 * function runs each time a test shows the page, after the language is set and before the QML is
 * loaded. Many rows share one QML file and differ in the window size or in the enum, number or
 * flag handed to the demo function. What a row makes for the page can hang on the owner object it
 * receives, which the tests declare before the view, so that it outlives the view.
 */
#include "gallerypages.h"

#include "busyweek.h"
#include "checklistsdemo.h"
#include "coursedialogs.h"
#include "democommand.h"
#include "gradingdialogs.h"
#include "homedemo.h"
#include "lessondemo.h"
#include "scheduledemo.h"
#include "seatingplandemo.h"
#include "settingsdemo.h"
#include "shelloverlays.h"
#include "studentdialogs.h"
#include "syncdialogs.h"

namespace vellora::gallery {

namespace {

// The commands of the controls pages: one that can run and one that cannot.
QVariantMap DemoCommands(QObject& owner)
{
    // Both commands get the owner as parent, which deletes them when the test's owner goes out of
    // scope; a parent also keeps the QML engine from collecting them as garbage. The function runs
    // anew for each showing of a page, so no state passes from one picture to the next. The
    // controls page, for example, is shown in two languages at the normal text size and in two at
    // the largest, which makes four separate pairs, each starting with zero runs and no last
    // parameter.
    auto* blocked = new DemoCommand(&owner);
    // A new command starts out executable, so this one has to be switched off by hand. That
    // happens before the map reaches the view, so the page's bindings read the blocked state from
    // the start and the first picture already shows it; the change signals sent here come before
    // anything in the page could be connected to them.
    blocked->setExecutable(false);
    // The keys have to match property names on the root items of both pages that use this
    // function, the controls and the popups. A required property left without a value keeps the
    // root from being created, and a key the root doesn't have makes Qt warn, which fails a test
    // that expects no warnings. The explicit QObject pointer type stores both values in the
    // variant as plain object pointers; QML still finds the properties and signals of the real
    // class through its meta-object.
    return {{QStringLiteral("demoCommand"), QVariant::fromValue<QObject*>(new DemoCommand(&owner))},
            {QStringLiteral("blockedCommand"), QVariant::fromValue<QObject*>(blocked)}};
}

} // namespace

// The static local is filled on the first call and lives until the program ends, so callers may
// keep references to its rows. Tests address rows by index, in table order. A name also becomes
// part of the test name, with '-' turned into '_', and of the picture's file: "sync-menu" gives
// sync_menu_en and sync-menu-en.png. Names must therefore be unique, even after that replacement,
// or tests clash and pictures overwrite each other. Some tests look a row up by its name, such as
// "lesson-grading-tendency" or "students-pane-add-contact", so renaming one means changing the
// test too.
const std::vector<GalleryPage>& GalleryPages()
{
    // One line a page: name, QML file, window size, required properties (view models with demo data).
    // clang-format off
    static const std::vector<GalleryPage> pages{
        {QStringLiteral("controls"), QStringLiteral("qrc:/Vellora/Gallery/ControlsGallery.qml"), {1100, 900}, DemoCommands},
        {QStringLiteral("popups"), QStringLiteral("qrc:/Vellora/Gallery/PopupsGallery.qml"), {800, 420}, DemoCommands},
        {QStringLiteral("busy-week"), QStringLiteral("qrc:/Vellora/Gallery/BusyWeekGallery.qml"), {1200, 820}, [](QObject&) { return BusyWeekProperties(); }},
        {QStringLiteral("shell-overlays"), QStringLiteral("qrc:/Vellora/Gallery/ShellGallery.qml"), {1024, 700}, [](QObject& owner) { return ShellOverlaysProperties(owner); }},
        {QStringLiteral("shell-dialog"), QStringLiteral("qrc:/Vellora/Gallery/ShellGallery.qml"), {1024, 700}, [](QObject& owner) { return ShellDialogProperties(owner); }},
        {QStringLiteral("course-add"), QStringLiteral("qrc:/Vellora/Gallery/ShellGallery.qml"), {1024, 760}, [](QObject& owner) { return AddCourseDialogProperties(owner); }},
        {QStringLiteral("course-edit"), QStringLiteral("qrc:/Vellora/Gallery/ShellGallery.qml"), {1024, 700}, [](QObject& owner) { return EditCourseDialogProperties(owner); }},
        {QStringLiteral("course-delete"), QStringLiteral("qrc:/Vellora/Gallery/ShellGallery.qml"), {1024, 700}, [](QObject& owner) { return DeleteCourseDialogProperties(owner); }},
        {QStringLiteral("course-export"), QStringLiteral("qrc:/Vellora/Gallery/ShellGallery.qml"), {1024, 760}, [](QObject& owner) { return ExportCourseDialogProperties(owner, false); }},
        {QStringLiteral("course-export-running"), QStringLiteral("qrc:/Vellora/Gallery/ShellGallery.qml"), {1024, 760}, [](QObject& owner) { return ExportCourseDialogProperties(owner, true); }},
        {QStringLiteral("course-page-lessons"), QStringLiteral("qrc:/Vellora/UI/Views/Courses/CourseView.qml"), {1024, 760}, [](QObject& owner) { return CoursePageProperties(owner, 0); }},
        {QStringLiteral("course-page-students"), QStringLiteral("qrc:/Vellora/UI/Views/Courses/CourseView.qml"), {1024, 760}, [](QObject& owner) { return CoursePageProperties(owner, 1); }},
        {QStringLiteral("course-page-grading-tree"), QStringLiteral("qrc:/Vellora/UI/Views/Courses/CourseView.qml"), {1024, 760}, [](QObject& owner) { return CoursePageProperties(owner, 2); }},
        {QStringLiteral("course-page-grading-keys"), QStringLiteral("qrc:/Vellora/UI/Views/Courses/CourseView.qml"), {1024, 760}, [](QObject& owner) { return CoursePageProperties(owner, 3); }},
        {QStringLiteral("grading-key-editor-6"), QStringLiteral("qrc:/Vellora/Gallery/ShellGallery.qml"), {1024, 860}, [](QObject& owner) { return GradingKeyEditorProperties(owner, GradingSystemEnum::Germany1To6); }},
        {QStringLiteral("grading-key-editor-16"), QStringLiteral("qrc:/Vellora/Gallery/ShellGallery.qml"), {1024, 860}, [](QObject& owner) { return GradingKeyEditorProperties(owner, GradingSystemEnum::Germany15Points); }},
        {QStringLiteral("grading-create-category"), QStringLiteral("qrc:/Vellora/Gallery/ShellGallery.qml"), {1024, 700}, [](QObject& owner) { return CreateCategoryDialogProperties(owner); }},
        {QStringLiteral("grading-edit-category"), QStringLiteral("qrc:/Vellora/Gallery/ShellGallery.qml"), {1024, 700}, [](QObject& owner) { return EditCategoryDialogProperties(owner); }},
        {QStringLiteral("grading-edit-final-score"), QStringLiteral("qrc:/Vellora/Gallery/ShellGallery.qml"), {1024, 700}, [](QObject& owner) { return EditFinalScoreDialogProperties(owner); }},
        {QStringLiteral("grading-edit-weight"), QStringLiteral("qrc:/Vellora/Gallery/ShellGallery.qml"), {1024, 700}, [](QObject& owner) { return EditWeightDialogProperties(owner); }},
        {QStringLiteral("grading-chooser"), QStringLiteral("qrc:/Vellora/Gallery/ShellGallery.qml"), {1024, 760}, [](QObject& owner) { return ChooseGradeDialogProperties(owner, GradingSystemEnum::Germany1To6, false); }},
        {QStringLiteral("grading-chooser-percent"), QStringLiteral("qrc:/Vellora/Gallery/ShellGallery.qml"), {1024, 900}, [](QObject& owner) { return ChooseGradeDialogProperties(owner, GradingSystemEnum::Percent, false); }},
        {QStringLiteral("grading-chooser-points"), QStringLiteral("qrc:/Vellora/Gallery/ShellGallery.qml"), {1024, 700}, [](QObject& owner) { return ChooseGradeDialogProperties(owner, GradingSystemEnum::Germany1To6, true); }},
        {QStringLiteral("grading-overwrite"), QStringLiteral("qrc:/Vellora/Gallery/ShellGallery.qml"), {1024, 760}, [](QObject& owner) { return OverwriteGradeDialogProperties(owner); }},
        {QStringLiteral("schedule-work-week"), QStringLiteral("qrc:/Vellora/UI/Views/Schedule/ScheduleView.qml"), {1280, 820}, [](QObject& owner) { return ScheduleProperties(owner, 1); }},
        {QStringLiteral("schedule-week"), QStringLiteral("qrc:/Vellora/UI/Views/Schedule/ScheduleView.qml"), {1280, 820}, [](QObject& owner) { return ScheduleProperties(owner, 2); }},
        {QStringLiteral("schedule-day"), QStringLiteral("qrc:/Vellora/UI/Views/Schedule/ScheduleView.qml"), {900, 820}, [](QObject& owner) { return ScheduleProperties(owner, 0); }},
        {QStringLiteral("schedule-month"), QStringLiteral("qrc:/Vellora/UI/Views/Schedule/ScheduleView.qml"), {1400, 820}, [](QObject& owner) { return ScheduleProperties(owner, 3); }},
        {QStringLiteral("schedule-add-lesson"), QStringLiteral("qrc:/Vellora/Gallery/ScheduleDialogGallery.qml"), {1280, 820}, [](QObject& owner) { return AddLessonDialogProperties(owner); }},
        {QStringLiteral("schedule-add-appointment"), QStringLiteral("qrc:/Vellora/Gallery/ScheduleDialogGallery.qml"), {1280, 820}, [](QObject& owner) { return AddAppointmentDialogProperties(owner); }},
        {QStringLiteral("schedule-cancel-days"), QStringLiteral("qrc:/Vellora/Gallery/ScheduleDialogGallery.qml"), {1280, 820}, [](QObject& owner) { return CancelDaysDialogProperties(owner); }},
        {QStringLiteral("schedule-cancel-lesson"), QStringLiteral("qrc:/Vellora/Gallery/ScheduleDialogGallery.qml"), {1280, 820}, [](QObject& owner) { return CancelLessonDialogProperties(owner); }},
        {QStringLiteral("schedule-title-notes"), QStringLiteral("qrc:/Vellora/Gallery/ScheduleDialogGallery.qml"), {1280, 820}, [](QObject& owner) { return TitleNotesDialogProperties(owner); }},
        {QStringLiteral("schedule-lesson-plan-quick"), QStringLiteral("qrc:/Vellora/Gallery/ScheduleDialogGallery.qml"), {1280, 820}, [](QObject& owner) { return LessonPlanQuickDialogProperties(owner); }},
        {QStringLiteral("schedule-options"), QStringLiteral("qrc:/Vellora/Gallery/ScheduleDialogGallery.qml"), {1280, 820}, [](QObject& owner) { return ScheduleOptionsDialogProperties(owner); }},
        {QStringLiteral("schedule-cloud-week"), QStringLiteral("qrc:/Vellora/UI/Views/Schedule/ScheduleView.qml"), {1280, 820}, [](QObject& owner) { return CloudWeekProperties(owner); }},
        {QStringLiteral("schedule-connect-calendar"), QStringLiteral("qrc:/Vellora/Gallery/ScheduleDialogGallery.qml"), {1280, 820}, [](QObject& owner) { return ConnectCalendarDialogProperties(owner); }},
        {QStringLiteral("schedule-choose-calendars"), QStringLiteral("qrc:/Vellora/Gallery/ScheduleDialogGallery.qml"), {1280, 820}, [](QObject& owner) { return ChooseCalendarsDialogProperties(owner); }},
        {QStringLiteral("schedule-page-menu"), QStringLiteral("qrc:/Vellora/Gallery/ScheduleMenuGallery.qml"), {1280, 820}, [](QObject& owner) { return SchedulePageMenuProperties(owner); }},
        {QStringLiteral("schedule-scope-menu"), QStringLiteral("qrc:/Vellora/Gallery/ScheduleMenuGallery.qml"), {1280, 820}, [](QObject& owner) { return ScopeMenuProperties(owner); }},
        {QStringLiteral("schedule-scope-day-occurrence"), QStringLiteral("qrc:/Vellora/Gallery/ScheduleDialogGallery.qml"), {1280, 820}, [](QObject& owner) { return ScopeDialogProperties(owner, ScopeDialog::DayOfOccurrence); }},
        {QStringLiteral("schedule-scope-day-series"), QStringLiteral("qrc:/Vellora/Gallery/ScheduleDialogGallery.qml"), {1280, 820}, [](QObject& owner) { return ScopeDialogProperties(owner, ScopeDialog::DayOfSeries); }},
        {QStringLiteral("schedule-scope-time-series"), QStringLiteral("qrc:/Vellora/Gallery/ScheduleDialogGallery.qml"), {1280, 820}, [](QObject& owner) { return ScopeDialogProperties(owner, ScopeDialog::TimeOfSeries); }},
        {QStringLiteral("schedule-scope-location-following"), QStringLiteral("qrc:/Vellora/Gallery/ScheduleDialogGallery.qml"), {1280, 820}, [](QObject& owner) { return ScopeDialogProperties(owner, ScopeDialog::LocationFromHere); }},
        {QStringLiteral("schedule-scope-delete-occurrence"), QStringLiteral("qrc:/Vellora/Gallery/ScheduleDialogGallery.qml"), {1280, 820}, [](QObject& owner) { return ScopeDialogProperties(owner, ScopeDialog::DeleteOccurrence); }},
        {QStringLiteral("schedule-scope-delete-series"), QStringLiteral("qrc:/Vellora/Gallery/ScheduleDialogGallery.qml"), {1280, 820}, [](QObject& owner) { return ScopeDialogProperties(owner, ScopeDialog::DeleteSeries); }},
        {QStringLiteral("schedule-scope-delete-following"), QStringLiteral("qrc:/Vellora/Gallery/ScheduleDialogGallery.qml"), {1280, 820}, [](QObject& owner) { return ScopeDialogProperties(owner, ScopeDialog::DeleteFromHere); }},
        {QStringLiteral("students-picker"), QStringLiteral("qrc:/Vellora/UI/Views/Students/StudentsPickerControl.qml"), {460, 520}, [](QObject& owner) { return StudentsPickerProperties(owner); }},
        {QStringLiteral("home-widescreen"), QStringLiteral("qrc:/Vellora/UI/Views/Home/HomeView.qml"), {1500, 700}, [](QObject& owner) { return HomeProperties(owner, false); }},
        {QStringLiteral("home-landscape"), QStringLiteral("qrc:/Vellora/UI/Views/Home/HomeView.qml"), {1100, 760}, [](QObject& owner) { return HomeProperties(owner, false); }},
        {QStringLiteral("home-portrait"), QStringLiteral("qrc:/Vellora/UI/Views/Home/HomeView.qml"), {600, 860}, [](QObject& owner) { return HomeProperties(owner, false); }},
        {QStringLiteral("home-empty-widescreen"), QStringLiteral("qrc:/Vellora/UI/Views/Home/HomeView.qml"), {1500, 700}, [](QObject& owner) { return HomeProperties(owner, true); }},
        {QStringLiteral("home-empty-portrait"), QStringLiteral("qrc:/Vellora/UI/Views/Home/HomeView.qml"), {600, 860}, [](QObject& owner) { return HomeProperties(owner, true); }},
        {QStringLiteral("home-empty-landscape"), QStringLiteral("qrc:/Vellora/UI/Views/Home/HomeView.qml"), {1100, 760}, [](QObject& owner) { return HomeProperties(owner, true); }},
        {QStringLiteral("courses-master-detail"), QStringLiteral("qrc:/Vellora/UI/Views/Home/Courses/NewCoursesPage.qml"), {1280, 760}, [](QObject& owner) { return CoursesPageProperties(owner); }},
        {QStringLiteral("courses-multiple-selection"), QStringLiteral("qrc:/Vellora/UI/Views/Home/Courses/NewCoursesPage.qml"), {1280, 760}, [](QObject& owner) { return CoursesMultipleSelectionProperties(owner); }},
        {QStringLiteral("courses-all-grades"), QStringLiteral("qrc:/Vellora/UI/Views/Home/Courses/NewCoursesPage.qml"), {1280, 800}, [](QObject& owner) { return CoursesAllGradesProperties(owner); }},
        {QStringLiteral("courses-empty-course"), QStringLiteral("qrc:/Vellora/UI/Views/Home/Courses/NewCoursesPage.qml"), {1280, 800}, [](QObject& owner) { return CoursesEmptyCourseProperties(owner); }},
        {QStringLiteral("courses-sorting"), QStringLiteral("qrc:/Vellora/Gallery/CoursesSortingGallery.qml"), {1280, 800}, [](QObject& owner) { return CoursesPageProperties(owner); }},
        {QStringLiteral("students-master-detail"), QStringLiteral("qrc:/Vellora/UI/Views/Home/Students/NewStudentsPage.qml"), {1280, 800}, [](QObject& owner) { return StudentsPageProperties(owner); }},
        {QStringLiteral("students-master-detail-information"), QStringLiteral("qrc:/Vellora/Gallery/StudentsGallery.qml"), {1280, 800}, [](QObject& owner) { QVariantMap p = StudentsPageProperties(owner); p.insert(QStringLiteral("tab"), 1); return p; }},
        {QStringLiteral("students-master-detail-sorting"), QStringLiteral("qrc:/Vellora/Gallery/StudentsGallery.qml"), {1280, 800}, [](QObject& owner) { QVariantMap p = StudentsPageProperties(owner); p.insert(QStringLiteral("sorting"), true); return p; }},
        {QStringLiteral("students-pane-name"), QStringLiteral("qrc:/Vellora/Gallery/ShellGallery.qml"), {1024, 700}, [](QObject& owner) { return StudentPaneDialogProperties(owner, StudentPaneDialog::Name); }},
        {QStringLiteral("students-pane-add-contact"), QStringLiteral("qrc:/Vellora/Gallery/ShellGallery.qml"), {1024, 700}, [](QObject& owner) { return StudentPaneDialogProperties(owner, StudentPaneDialog::AddContact); }},
        {QStringLiteral("students-pane-edit-contact"), QStringLiteral("qrc:/Vellora/Gallery/ShellGallery.qml"), {1024, 700}, [](QObject& owner) { return StudentPaneDialogProperties(owner, StudentPaneDialog::EditContact); }},
        {QStringLiteral("students-master-detail-portrait"), QStringLiteral("qrc:/Vellora/UI/Views/Home/Students/NewStudentsPage.qml"), {700, 900}, [](QObject& owner) { return StudentsPageProperties(owner); }},
        {QStringLiteral("home-enter-attendance"), QStringLiteral("qrc:/Vellora/Gallery/ShellGallery.qml"), {1024, 700}, [](QObject& owner) { return AddAttendanceDialogProperties(owner); }},
        {QStringLiteral("sync-progress"), QStringLiteral("qrc:/Vellora/Gallery/ShellGallery.qml"), {1024, 700}, [](QObject& owner) { return SyncProgressDialogProperties(owner); }},
        {QStringLiteral("sync-change-password"), QStringLiteral("qrc:/Vellora/Gallery/ShellGallery.qml"), {1024, 700}, [](QObject& owner) { return ChangePasswordDialogProperties(owner); }},
        {QStringLiteral("sync-legacy-google"), QStringLiteral("qrc:/Vellora/Gallery/ShellGallery.qml"), {1024, 700}, [](QObject& owner) { return LegacyGoogleWarningProperties(owner); }},
        {QStringLiteral("sync-overwrite-question"), QStringLiteral("qrc:/Vellora/Gallery/ShellGallery.qml"), {1024, 700}, [](QObject& owner) { return OverwriteQuestionProperties(owner); }},
        {QStringLiteral("sync-local-backups"), QStringLiteral("qrc:/Vellora/Gallery/ShellGallery.qml"), {1024, 700}, [](QObject& owner) { return LocalBackupsProperties(owner); }},
        {QStringLiteral("sync-page-no-password"), QStringLiteral("qrc:/Vellora/UI/Views/Settings/SyncView.qml"), {900, 900}, [](QObject& owner) { return SyncPageProperties(owner, SyncPageShot::NoPassword); }},
        {QStringLiteral("sync-page-signed-out"), QStringLiteral("qrc:/Vellora/UI/Views/Settings/SyncView.qml"), {900, 1300}, [](QObject& owner) { return SyncPageProperties(owner, SyncPageShot::SignedOut); }},
        {QStringLiteral("sync-page-signed-in"), QStringLiteral("qrc:/Vellora/UI/Views/Settings/SyncView.qml"), {900, 1300}, [](QObject& owner) { return SyncPageProperties(owner, SyncPageShot::SignedIn); }},
        {QStringLiteral("sync-page-webdav"), QStringLiteral("qrc:/Vellora/UI/Views/Settings/SyncView.qml"), {900, 1300}, [](QObject& owner) { return SyncPageProperties(owner, SyncPageShot::WebDav); }},
        {QStringLiteral("sync-page-secret"), QStringLiteral("qrc:/Vellora/UI/Views/Settings/SyncView.qml"), {900, 1500}, [](QObject& owner) { return SyncPageProperties(owner, SyncPageShot::Secret); }},
        {QStringLiteral("sync-menu"), QStringLiteral("qrc:/Vellora/Gallery/SyncMenuGallery.qml"), {600, 500}, [](QObject& owner) { return SyncMenuProperties(owner); }},
        {QStringLiteral("sync-webdav-login"), QStringLiteral("qrc:/Vellora/Gallery/ShellGallery.qml"), {1024, 700}, [](QObject& owner) { return WebDavLoginDialogProperties(owner); }},
        {QStringLiteral("sync-online-backups"), QStringLiteral("qrc:/Vellora/UI/Views/Settings/ManageOnlineBackupsView.qml"), {900, 600}, [](QObject& owner) { return OnlineBackupsProperties(owner, true); }},
        {QStringLiteral("sync-online-backups-empty"), QStringLiteral("qrc:/Vellora/UI/Views/Settings/ManageOnlineBackupsView.qml"), {900, 600}, [](QObject& owner) { return OnlineBackupsProperties(owner, false); }},
        {QStringLiteral("settings-options"), QStringLiteral("qrc:/Vellora/Gallery/SettingsGallery.qml"), {1024, 1500}, [](QObject& owner) { return SettingsProperties(owner, 0); }},
        {QStringLiteral("settings-options-narrow"), QStringLiteral("qrc:/Vellora/Gallery/SettingsGallery.qml"), {480, 900}, [](QObject& owner) { return SettingsProperties(owner, 0); }},
        {QStringLiteral("settings-remarks"), QStringLiteral("qrc:/Vellora/Gallery/SettingsGallery.qml"), {1024, 760}, [](QObject& owner) { return SettingsProperties(owner, 2); }},
        {QStringLiteral("settings-about"), QStringLiteral("qrc:/Vellora/Gallery/SettingsGallery.qml"), {1024, 760}, [](QObject& owner) { return SettingsProperties(owner, 3); }},
        {QStringLiteral("settings-update-history"), QStringLiteral("qrc:/Vellora/Gallery/ShellGallery.qml"), {1024, 700}, [](QObject& owner) { return UpdateHistoryDialogProperties(owner); }},
        {QStringLiteral("settings-feedback"), QStringLiteral("qrc:/Vellora/Gallery/ShellGallery.qml"), {1024, 700}, [](QObject& owner) { return FeedbackDialogProperties(owner); }},
        {QStringLiteral("lesson-list"), QStringLiteral("qrc:/Vellora/Gallery/LessonGallery.qml"), {1100, 760}, [](QObject& owner) { return LessonPageProperties(owner, LessonShot::List); }},
        {QStringLiteral("lesson-narrow"), QStringLiteral("qrc:/Vellora/Gallery/LessonGallery.qml"), {560, 800}, [](QObject& owner) { return LessonPageProperties(owner, LessonShot::List); }},
        {QStringLiteral("lesson-plan"), QStringLiteral("qrc:/Vellora/Gallery/LessonGallery.qml"), {1100, 760}, [](QObject& owner) { return LessonPageProperties(owner, LessonShot::Plan); }},
        {QStringLiteral("lesson-canceled"), QStringLiteral("qrc:/Vellora/Gallery/LessonGallery.qml"), {1100, 760}, [](QObject& owner) { return LessonPageProperties(owner, LessonShot::Canceled); }},
        {QStringLiteral("lesson-planning"), QStringLiteral("qrc:/Vellora/Gallery/LessonGallery.qml"), {1100, 760}, [](QObject& owner) { return LessonPageProperties(owner, LessonShot::Planning); }},
        {QStringLiteral("lesson-onenote"), QStringLiteral("qrc:/Vellora/Gallery/LessonGallery.qml"), {1100, 760}, [](QObject& owner) { return LessonPageProperties(owner, LessonShot::OneNote); }},
        {QStringLiteral("lesson-onenote-signed-in"), QStringLiteral("qrc:/Vellora/Gallery/LessonGallery.qml"), {1100, 760}, [](QObject& owner) { return LessonPageProperties(owner, LessonShot::OneNoteSignedIn); }},
        {QStringLiteral("lesson-onenote-choose-page"), QStringLiteral("qrc:/Vellora/Gallery/LessonGallery.qml"), {1100, 760}, [](QObject& owner) { return LessonDialogProperties(owner, LessonDialog::OneNotePage); }},
        {QStringLiteral("seating-plan-editor-empty"), QStringLiteral("qrc:/Vellora/Gallery/EditSeatingPlanGallery.qml"), {1100, 800}, [](QObject& owner) { return EditSeatingPlanProperties(owner, SeatingPlanShot::Empty); }},
        {QStringLiteral("seating-plan-editor-filled"), QStringLiteral("qrc:/Vellora/Gallery/EditSeatingPlanGallery.qml"), {1100, 800}, [](QObject& owner) { return EditSeatingPlanProperties(owner, SeatingPlanShot::Filled); }},
        {QStringLiteral("seating-plan-editor-empty-warning"), QStringLiteral("qrc:/Vellora/Gallery/EditSeatingPlanGallery.qml"), {1100, 800}, [](QObject& owner) { return EditSeatingPlanProperties(owner, SeatingPlanShot::EmptyWarning); }},
        {QStringLiteral("seating-plan-editor-incomplete-warning"), QStringLiteral("qrc:/Vellora/Gallery/EditSeatingPlanGallery.qml"), {1100, 800}, [](QObject& owner) { return EditSeatingPlanProperties(owner, SeatingPlanShot::IncompleteWarning); }},
        {QStringLiteral("lesson-attendance-dialog"), QStringLiteral("qrc:/Vellora/Gallery/LessonGallery.qml"), {1100, 760}, [](QObject& owner) { return LessonDialogProperties(owner, LessonDialog::Attendance); }},
        {QStringLiteral("lesson-remark-dialog"), QStringLiteral("qrc:/Vellora/Gallery/LessonGallery.qml"), {1100, 760}, [](QObject& owner) { return LessonDialogProperties(owner, LessonDialog::Remark); }},
        {QStringLiteral("lesson-grading"), QStringLiteral("qrc:/Vellora/Gallery/LessonGallery.qml"), {1100, 760}, [](QObject& owner) { return LessonPageProperties(owner, LessonShot::Grading); }},
        {QStringLiteral("lesson-grading-plan"), QStringLiteral("qrc:/Vellora/Gallery/LessonGallery.qml"), {1100, 760}, [](QObject& owner) { return LessonPageProperties(owner, LessonShot::GradingPlan); }},
        {QStringLiteral("lesson-grading-tendency"), QStringLiteral("qrc:/Vellora/Gallery/LessonGallery.qml"), {1100, 760}, [](QObject& owner) { return LessonPageProperties(owner, LessonShot::GradingTendency); }},
        {QStringLiteral("lesson-grading-tendency-plan"), QStringLiteral("qrc:/Vellora/Gallery/LessonGallery.qml"), {1100, 760}, [](QObject& owner) { return LessonPageProperties(owner, LessonShot::GradingTendencyPlan); }},
        {QStringLiteral("lesson-students-to-grade"), QStringLiteral("qrc:/Vellora/Gallery/LessonGallery.qml"), {1100, 760}, [](QObject& owner) { return LessonDialogProperties(owner, LessonDialog::StudentsToGrade); }},
        {QStringLiteral("lesson-legend"), QStringLiteral("qrc:/Vellora/Gallery/LessonGallery.qml"), {1100, 900}, [](QObject& owner) { return LessonDialogProperties(owner, LessonDialog::Legend); }},
        {QStringLiteral("checklists"), QStringLiteral("qrc:/Vellora/Gallery/ChecklistsGallery.qml"), {1100, 900}, [](QObject& owner) { return ChecklistsPageProperties(owner, ChecklistsShot::Cards); }},
        {QStringLiteral("checklists-empty"), QStringLiteral("qrc:/Vellora/Gallery/ChecklistsGallery.qml"), {1100, 700}, [](QObject& owner) { return ChecklistsPageProperties(owner, ChecklistsShot::Empty); }},
        {QStringLiteral("checklists-add-checklist"), QStringLiteral("qrc:/Vellora/Gallery/ChecklistsGallery.qml"), {1100, 760}, [](QObject& owner) { return ChecklistsDialogProperties(owner, ChecklistsDialog::AddChecklist); }},
        {QStringLiteral("checklists-add-todos"), QStringLiteral("qrc:/Vellora/Gallery/ChecklistsGallery.qml"), {1100, 760}, [](QObject& owner) { return ChecklistsDialogProperties(owner, ChecklistsDialog::AddTodoList); }},
        {QStringLiteral("checklists-edit-checklist"), QStringLiteral("qrc:/Vellora/Gallery/ChecklistsGallery.qml"), {1100, 760}, [](QObject& owner) { return ChecklistsDialogProperties(owner, ChecklistsDialog::EditChecklist); }},
        {QStringLiteral("lesson-preparations-hint"), QStringLiteral("qrc:/Vellora/Gallery/PreparationsGallery.qml"), {1100, 760}, [](QObject& owner) { return PreparationsProperties(owner, PreparationsShot::Hint); }},
        {QStringLiteral("lesson-preparations"), QStringLiteral("qrc:/Vellora/Gallery/PreparationsGallery.qml"), {1100, 760}, [](QObject& owner) { return PreparationsProperties(owner, PreparationsShot::List); }},
        {QStringLiteral("lesson-preparations-text"), QStringLiteral("qrc:/Vellora/Gallery/PreparationsGallery.qml"), {1100, 760}, [](QObject& owner) { return PreparationsProperties(owner, PreparationsShot::FreeText); }},
        {QStringLiteral("students-legacy"), QStringLiteral("qrc:/Vellora/UI/Views/Home/Students/HomeStudentsView.qml"), {600, 860}, [](QObject& owner) { return LegacyStudentsProperties(owner, false, false); }},
        {QStringLiteral("students-legacy-filtered"), QStringLiteral("qrc:/Vellora/UI/Views/Home/Students/HomeStudentsView.qml"), {600, 860}, [](QObject& owner) { return LegacyStudentsProperties(owner, false, true); }},
        {QStringLiteral("students-legacy-empty"), QStringLiteral("qrc:/Vellora/UI/Views/Home/Students/HomeStudentsView.qml"), {600, 860}, [](QObject& owner) { return LegacyStudentsProperties(owner, true, false); }},
        {QStringLiteral("student-grades"), QStringLiteral("qrc:/Vellora/UI/Views/Students/StudentView.qml"), {720, 800}, [](QObject& owner) { return StudentPageProperties(owner, 0); }},
        {QStringLiteral("student-remarks"), QStringLiteral("qrc:/Vellora/UI/Views/Students/StudentView.qml"), {720, 800}, [](QObject& owner) { return StudentPageProperties(owner, 1); }},
        {QStringLiteral("student-lessons"), QStringLiteral("qrc:/Vellora/UI/Views/Students/StudentView.qml"), {720, 800}, [](QObject& owner) { return StudentPageProperties(owner, 2); }},
        {QStringLiteral("student-contact"), QStringLiteral("qrc:/Vellora/UI/Views/Students/StudentView.qml"), {720, 800}, [](QObject& owner) { return StudentPageProperties(owner, 3); }},
        {QStringLiteral("student-edit"), QStringLiteral("qrc:/Vellora/UI/Views/Students/EditStudentView.qml"), {720, 1400}, [](QObject& owner) { return EditStudentProperties(owner); }},
        {QStringLiteral("students-import"), QStringLiteral("qrc:/Vellora/UI/Views/Students/ImportStudentsView.qml"), {460, 520}, [](QObject& owner) { return ImportStudentsProperties(owner); }},
    };
    // clang-format on
    return pages;
}

} // namespace vellora::gallery

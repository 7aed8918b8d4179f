/*
 * Checks that the wired-up program can reach its QML files. A table gives each feature's page keys
 * and dialog names; the parameterized tests look these up in services taken from a provider filled
 * by CompositionRoot, then compile the resulting urls with one QML engine per test. Two further
 * tests go the other way, from the registry's own keys and the dialog factory's own names, so an
 * entry left out of the table is still met. Files are compiled but no object is created from them,
 * so bindings are not evaluated here.
 */
#include "app/composition/compositionroot.h"
#include "app/navigationservice.h"
#include "app/pageregistry.h"

#include "common/error.h"
#include "contracts/iapplicationinfoservice.h"
#include "contracts/idialogcontrolfactory.h"
#include "qmlwarnings.h"
#include "viewmodels/common/dialogtemplates.h"
#include "viewmodels/common/messenger.h"
#include "waitfor.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickStyle>
#include <QtQml/qqmlextensionplugin.h>

#include <gtest/gtest.h>

#include <set>
#include <vector>

// The plugins are linked statically, so without these references the linker may drop them and
// their modules would not be found at run time. The macros must stand outside any namespace, as
// they refer to global symbols.
Q_IMPORT_QML_PLUGIN(Vellora_UIPlugin)
Q_IMPORT_QML_PLUGIN(Vellora_StylePlugin)

using namespace Qt::StringLiterals;

namespace vellora {
namespace {

// What each feature has built: its pages by key and its dialogs by the template names its callers
// use. A page or dialog added to a feature belongs in its line.
struct FeatureCase
{
    const char* feature;
    std::vector<QString> pages;
    std::vector<QString> dialogs;
};

// An empty list is fine: Shell has no pages, so its page test passes without a round of the loop.
// A dialog shared by features may stand in several lines, as AttendanceLegend does under Courses
// and Lesson; it is then compiled once for each.
const FeatureCase ProgramFeatures[] = {
    {"Shell", {}, {ShellTemplates::CheckLoginPassword}},
    {"Home", {u"Views.HomeView"_s}, {HomeTemplates::AddAttendanceDialog}},
    {"Courses",
     {u"Views.CourseView"_s, u"Views.NewCoursesPage"_s},
     {CourseTemplates::AddCourse, CourseTemplates::EditCourse, CourseTemplates::DeleteCourse,
      CourseTemplates::AttendanceLegend, CourseTemplates::ChooseTerm}},
    {"Students",
     {u"Views.NewStudentsPage"_s, u"Views.StudentView"_s, u"Views.EditStudentView"_s,
      u"Views.LegacyStudentsView"_s},
     {StudentTemplates::AddStudent, StudentTemplates::StudentsPicker, StudentTemplates::ImportStudents,
      StudentTemplates::EditStudentName}},
    {"Schedule",
     {u"Views.ScheduleView"_s},
     {ScheduleTemplates::AddLesson, ScheduleTemplates::AddAppointment, ScheduleTemplates::AcceptCancelDays,
      ScheduleTemplates::CancelAppointment, ScheduleTemplates::ChangeLessonPlanQuick,
      ScheduleTemplates::EditAppointmentTitleNotes, ScheduleTemplates::EditAppointmentRuleTitleNotes,
      ScheduleTemplates::EditAppointmentsTitleNotes, ScheduleTemplates::ScheduleOptions,
      ScheduleTemplates::ConnectToCalendar, ScheduleTemplates::ChooseCalendars}},
    {"Sync",
     {u"Views.SyncView"_s, u"Views.ManageOnlineBackupsView"_s},
     {SyncTemplates::SyncInProgressDialog, SyncTemplates::ChangePassword, SyncTemplates::WebDavLogin}},
    {"Lesson",
     {u"Views.LessonView"_s, u"Views.EditSeatingPlanView"_s},
     {LessonTemplates::EditAttendance, LessonTemplates::EditAttendanceRemark,
      CourseTemplates::AttendanceLegend, LessonTemplates::ChooseOneNotePage}},
    {"Grading",
     {u"Views.GradingTreeView"_s},
     {GradingTemplates::AddGradingKey, GradingTemplates::CreateGradingCriteria,
      GradingTemplates::EditGradingCriteria, GradingTemplates::EditFinalScore,
      GradingTemplates::EditGradingCriteriaWeight, GradingTemplates::ChooseGrade,
      GradingTemplates::OverwriteGrade, GradingTemplates::AddGradeDialog,
      GradingTemplates::AddGradeAtDateDialog, GradingTemplates::SelectStudentsToGrade,
      GradingTemplates::SelectStudentsNotYetGraded}},
    {"Checklists",
     {u"Views.ChecklistsView"_s},
     {ChecklistTemplates::AddChecklistDialog, ChecklistTemplates::AddTodoListDialog,
      ChecklistTemplates::EditChecklist}},
    {"Settings",
     {u"Views.SettingsView"_s, u"Views.OptionsView"_s},
     {SettingsTemplates::Feedback, SettingsTemplates::UpdateHistoryDialog}},
};

// Test names carry the feature, not the bytes of the case.
void PrintTo(const FeatureCase& c, std::ostream* os)
{
    *os << c.feature;
}

// One engine for the whole program, compiling files as the program's page and dialog hosts do.
class UiFiles
{
public:
    UiFiles()
    {
        // The style has to be chosen before the first file that imports Qt Quick Controls is
        // loaded; a later call has no effect.
        QQuickStyle::setStyle(u"Vellora.Style"_s);
        engine.addImportPath(u"qrc:/"_s);
        warnings.attach(engine);
    }

    // Empty when the file compiles; else the reason.
    QString Compile(const QUrl& file)
    {
        // Files from resources load synchronously, so the status is final once the constructor
        // returns. A url that would still be loading ends up as "not ready" below instead of
        // passing.
        QQmlComponent component(&engine, file);
        if (component.isError()) {
            return component.errorString();
        }
        if (!component.isReady()) {
            return u"not ready"_s;
        }
        return warnings.text();
    }

    // Declared before the engine so that it is destroyed after it: warnings raised while the
    // engine shuts down still find their receiver.
    test::QmlWarnings warnings;
    QQmlEngine engine;
};

class Features : public ::testing::TestWithParam<FeatureCase>
{
protected:
    // The members exist before this body runs, so the style is already set when the services are
    // registered.
    Features() { CompositionRoot::RegisterAll(provider); }

    ServiceProvider provider;
    UiFiles files;
};

TEST_P(Features, EveryPageOpensAFileThatLoadsWithoutWarnings)
{
    const PageRegistry& registry = provider.GetRequiredService<PageRegistry>();
    for (const QString& key : GetParam().pages) {
        const std::optional<PageDefinition> page = registry.Find(key);
        // Stops this feature's test at a missing key, since the lines below read the definition;
        // the other checks let the loop go on to the next page.
        ASSERT_TRUE(page.has_value()) << key.toStdString();
        EXPECT_EQ(page->PageName, PageRegistry::PageNameOf(key));
        EXPECT_EQ(files.Compile(page->Source), QString()) << key.toStdString();
        // Only tests that a creator is set; it is not called.
        EXPECT_TRUE(bool(page->CreateViewModel)) << key.toStdString();
    }
}

TEST_P(Features, EveryDialogBuildsAFileThatLoadsWithoutWarnings)
{
    const IDialogControlFactory& templates = provider.GetRequiredService<IDialogControlFactory>();
    for (const QString& name : GetParam().dialogs) {
        // If CreateControl throws, the url stays empty and cannot compile, so the check below
        // fails for the same name too.
        QUrl file;
        EXPECT_NO_THROW(file = templates.CreateControl(name)) << name.toStdString();
        EXPECT_EQ(files.Compile(file), QString()) << name.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Program, Features, ::testing::ValuesIn(ProgramFeatures),
                         [](const ::testing::TestParamInfo<FeatureCase>& info) {
                             // GoogleTest accepts only letters, digits and underscores here, and
                             // each name must be unique, so a feature called "Home" is fine but
                             // "Home page" is not.
                             return std::string(info.param.feature);
                         });

TEST(FeaturePages, TheRegistryHoldsTheFeaturesPagesAndRefusesAnUnknownKey)
{
    ServiceProvider provider;
    CompositionRoot::RegisterAll(provider);
    const PageRegistry& registry = provider.GetRequiredService<PageRegistry>();
    std::set<QString> listed;
    for (const FeatureCase& feature : ProgramFeatures) {
        listed.insert(feature.pages.begin(), feature.pages.end());
    }
    const QStringList keys = registry.Keys();
    // Equality works both ways: a registered page missing from the table fails just as a listed
    // page missing from the registry does. Order and repeated keys do not count.
    EXPECT_EQ(std::set<QString>(keys.begin(), keys.end()), listed);

    NavigationService navigation(registry, provider.GetRequiredService<Messenger>(),
                                 provider.GetRequiredService<IApplicationInfoService>());
    // Caught by hand rather than with EXPECT_THROW because the message is compared as well.
    try {
        test::WaitFor(navigation.InternalNavigate(u"Views.NoSuchView"_s, {}));
        ADD_FAILURE() << "no error";
    } catch (const ArgumentError& error) {
        EXPECT_EQ(error.Message(), u"Navigation aborted: Views.NoSuchView not found."_s);
    }
    EXPECT_THROW(PageRegistry::PageNameOf(u"Views.NoSuchView"_s), ArgumentError);
}

// Every name of the table, variants included, builds a file that loads, or is known but not built
// yet; an unknown name is refused as before.
TEST(FeatureDialogs, EveryNameOfTheTableLoadsOrIsNotBuiltYet)
{
    ServiceProvider provider;
    CompositionRoot::RegisterAll(provider);
    const IDialogControlFactory& templates = provider.GetRequiredService<IDialogControlFactory>();
    UiFiles files;
    int built = 0;
    for (const QString& name : templates.Names()) {
        QUrl file;
        try {
            file = templates.CreateControl(name);
        } catch (const InvalidOperationError&) {
            // Only this error means known but not built; another kind of exception leaves the loop
            // and fails the test.
            continue;
        }
        ++built;
        EXPECT_EQ(files.Compile(file), QString()) << name.toStdString();
    }
    // Keeps the loop from passing by skipping: if every name threw InvalidOperationError, nothing
    // would be compiled and no check above would fail. 40 built dialogs are too few, 41 are
    // enough.
    EXPECT_GT(built, 40);
    EXPECT_THROW(templates.CreateControl(u"NoSuchTemplate"_s), ArgumentError);
}

} // namespace
} // namespace vellora

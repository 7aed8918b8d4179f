#include "programwindow.h"

#include "contracts/inavigationservice.h"
#include "core/dataservice.h"
#include "core/tablemapping.h"
#include "models/remarkstatus.h"
#include "viewmodels/common/uiscaler.h"
#include "viewmodels/settingspage/settingsviewmodel.h"
#include "viewmodels/students/studentviewmodel.h"

#include <SQLiteCpp/SQLiteCpp.h>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace vellora {
namespace {

// The settings page of the real program over the demo school, reached as a teacher does, each
// change read back where it lands: the settings, the database file, the window.
class SettingsWindow : public ProgramWindow
{
protected:
    // The value of a metadata row in the database file.
    QString Metadata(const QString& title)
    {
        SQLite::Database db(Data().DBPath().toStdString(), SQLite::OPEN_READONLY);
        SQLite::Statement query(db, "SELECT content FROM Metadata WHERE title = ?");
        query.bind(1, title.toStdString());
        return query.executeStep() ? QString::fromStdString(query.getColumn(0).getString()) : QString();
    }
    int RemarkStatusesTitled(const QString& title)
    {
        SQLite::Database db(Data().DBPath().toStdString(), SQLite::OPEN_READONLY);
        SQLite::Statement query(db, (u"SELECT COUNT(*) FROM \"%1\" WHERE title = ?"_s.arg(
                                         TableMapping::TableOf(RemarkStatus::Descriptor())))
                                        .toStdString());
        query.bind(1, title.toStdString());
        query.executeStep();
        return query.getColumn(0).getInt();
    }
};

TEST_F(SettingsWindow, ChangesTheOptionsFromThePreferences)
{
    StartUp(QSize(1280, 800));
    OpenFromPane(u"Preferences"_s);
    QQuickItem* tabs = WaitForNamed(u"SettingsTabControl"_s);
    ASSERT_NE(tabs, nullptr);
    EXPECT_EQ(tabs->property("currentIndex").toInt(), 0);
    EXPECT_EQ(Main().NavigationBarTitle(), u"Settings"_s);

    // The database encrypted and plain again under the progress dialog; the file says so.
    QQuickItem* encrypt = Named(u"IsDbEncrypted"_s);
    ASSERT_NE(encrypt, nullptr);
    ScrollTo(encrypt);
    Click(encrypt);
    ASSERT_TRUE(WaitForNoDialog());
    ASSERT_TRUE(QTest::qWaitFor([&] { return Metadata(u"is_e"_s) == u"1"_s; }, 5000));
    EXPECT_TRUE(encrypt->property("checked").toBool());
    Click(encrypt);
    ASSERT_TRUE(WaitForNoDialog());
    ASSERT_TRUE(QTest::qWaitFor([&] { return Metadata(u"is_e"_s) == u"0"_s; }, 5000));
    EXPECT_FALSE(encrypt->property("checked").toBool());

    // "Huge" grows the text at once.
    QQuickItem* label = WithText(u"Language"_s, "QQuickText");
    ASSERT_NE(label, nullptr);
    ScrollTo(label);
    const int before = label->property("font").value<QFont>().pixelSize();
    Click(Named(u"FontSizeComboBox"_s));
    Click(WithText(u"Huge"_s, "QQuickItemDelegate"));
    EXPECT_EQ(Settings().UiScaling(), 4);
    EXPECT_EQ(provider.GetRequiredService<UiScaler>().UiScaling(), 4);
    EXPECT_GT(label->property("font").value<QFont>().pixelSize(), before);

    // Last names first, and the home page lists them so.
    ScrollTo(Named(u"ShowStudentsLastNameFirst"_s));
    Click(Named(u"ShowStudentsLastNameFirst"_s));
    EXPECT_TRUE(Settings().ShowStudentsLastNameFirst());
    test::WaitFor(provider.GetRequiredService<INavigationService>().GoBack());
    // The home page's student list, read when its tab first shows, lists them so.
    OpenFromPane(u"Home"_s);
    QQuickItem* homeTabs = WaitForNamed(u"HomeTabs"_s);
    ASSERT_NE(homeTabs, nullptr);
    homeTabs->setProperty("currentIndex", 1);
    StudentViewModel* student = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            for (StudentViewModel* row : Main().Students()->Rows()) {
                if (!row->LastName().isEmpty() && !row->FirstName().isEmpty()) {
                    student = row;
                    return true;
                }
            }
            return false;
        },
        5000));
    EXPECT_EQ(student->DisplayName(), student->LastName() + u", "_s + student->FirstName());
    OpenFromPane(u"Preferences"_s);
    tabs = WaitForNamed(u"SettingsTabControl"_s);
    ASSERT_NE(tabs, nullptr);

    // The same tab control and tab in every window shape.
    Click(Named(u"AboutTab"_s));
    for (const QSize size : {QSize(700, 1000), QSize(1280, 800), QSize(1800, 700)}) {
        Resize(size);
        EXPECT_EQ(Named(u"SettingsTabControl"_s), tabs);
        EXPECT_EQ(tabs->property("currentIndex").toInt(), SettingsViewModel::AboutTab);
    }
    EXPECT_EQ(Named(u"DebugTab"_s), nullptr);
    EXPECT_TRUE(warnings.isEmpty()) << warnings.text().toStdString();
}

// Back at Normal after Huge, every text of the page has the size it had at the start, as it has
// after the next start: the tabs' and headings' texts stayed a point smaller until then.
TEST_F(SettingsWindow, NormalTextSizeAgainLooksAsAtTheStart)
{
    StartUp(QSize(1024, 768));
    OpenFromPane(u"Preferences"_s);
    ASSERT_NE(WaitForNamed(u"SettingsTabControl"_s), nullptr);
    Settle();
    const auto sizes = [this] {
        QHash<QQuickItem*, int> found;
        FindIf([&](QQuickItem* item) {
            if (item->inherits("QQuickText") && item->isVisible() &&
                !item->property("text").toString().isEmpty()) {
                found.insert(item, item->property("font").value<QFont>().pixelSize());
            }
            return false;
        });
        return found;
    };
    const QHash<QQuickItem*, int> start = sizes();
    ASSERT_FALSE(start.isEmpty());
    const auto choose = [this](const QString& size) {
        QQuickItem* box = Named(u"FontSizeComboBox"_s);
        ASSERT_NE(box, nullptr);
        ScrollTo(box);
        Click(box);
        Click(WithText(size, "QQuickItemDelegate"));
    };
    choose(u"Huge"_s);
    ASSERT_EQ(Settings().UiScaling(), 4);
    choose(u"Normal"_s);
    ASSERT_EQ(Settings().UiScaling(), 0);
    ScrollTo(WithText(u"Language"_s, "QQuickText"));
    const QHash<QQuickItem*, int> again = sizes();
    QStringList changed;
    for (auto it = start.begin(); it != start.end(); ++it) {
        if (again.contains(it.key()) && again.value(it.key()) != it.value()) {
            changed << u"%1: %2 then %3"_s.arg(it.key()->property("text").toString())
                           .arg(it.value())
                           .arg(again.value(it.key()));
        }
    }
    EXPECT_TRUE(changed.isEmpty()) << changed.join(u'\n').toStdString();
    EXPECT_TRUE(warnings.isEmpty()) << warnings.text().toStdString();
}

// German chosen in English: the settings say it applies from the next start, and until then the
// shell, the open page and every page opened afterwards stay English, so the window never speaks two
// languages.
TEST_F(SettingsWindow, KeepsTheWholeWindowInOneLanguageUntilTheNextStart)
{
    StartUp(QSize(1280, 800));
    OpenFromPane(u"Preferences"_s);
    ASSERT_NE(WaitForNamed(u"SettingsTabControl"_s), nullptr);
    QQuickItem* language = Named(u"LanguageComboBox"_s);
    ASSERT_NE(language, nullptr);
    ScrollTo(language);
    ASSERT_NE(Item(u"RequiresRestart"_s), nullptr);
    EXPECT_FALSE(Item(u"RequiresRestart"_s)->isVisible());
    Click(language);
    Click(WithText(u"German"_s, "QQuickItemDelegate"));
    EXPECT_EQ(Settings().Language(), u"de"_s);
    QQuickItem* hint = Named(u"RequiresRestart"_s);
    ASSERT_NE(hint, nullptr);
    EXPECT_TRUE(hint->isVisible());
    EXPECT_EQ(hint->property("text").toString(), u"Applies from the next start"_s);

    EXPECT_EQ(Main().NavigationBarTitle(), u"Settings"_s);
    OpenFromPane(u"Courses/Classes"_s);
    ASSERT_TRUE(WaitForPage(u"Views.NewCoursesPage"_s));
    Settle();
    EXPECT_EQ(Main().NavigationBarTitle(), u"Courses/Classes"_s);
    EXPECT_TRUE(warnings.isEmpty()) << warnings.text().toStdString();
}

TEST_F(SettingsWindow, AddsAndNamesAReusableRemarkAndOpensOnTheSyncTabWhenAsked)
{
    StartUp(QSize(1280, 800));
    test::WaitFor(provider.GetRequiredService<INavigationService>().NavigateTo(u"Views.SettingsView"_s,
                                                                               u"Views.SyncView"_s));
    QQuickItem* tabs = WaitForNamed(u"SettingsTabControl"_s);
    ASSERT_NE(tabs, nullptr);
    Settle();
    EXPECT_EQ(tabs->property("currentIndex").toInt(), SettingsViewModel::SyncTab);

    Click(Named(u"RemarksTab"_s));
    EXPECT_EQ(tabs->property("currentIndex").toInt(), SettingsViewModel::RemarksTab);
    QQuickItem* list = WaitForNamed(u"ResuableRemarksScrollViewer"_s);
    ASSERT_NE(list, nullptr);
    Click(Named(u"AddButton"_s, Named(u"ReusableRemarksView"_s)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return OpenDialogs() == 1; }, 5000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return RemarkStatusesTitled(u"New Remark"_s) == 1; }, 5000));
    Click(FindIf([](QQuickItem* item) { return item->inherits("QQuickTextArea"); }));
    QTest::keySequence(window->Window(), QKeySequence::SelectAll);
    Type(u"Talking"_s);
    QTest::keyClick(window->Window(), Qt::Key_Return);
    ASSERT_TRUE(WaitForNoDialog());
    ASSERT_TRUE(QTest::qWaitFor([&] { return RemarkStatusesTitled(u"Talking"_s) == 1; }, 5000));
    EXPECT_NE(WithText(u"Talking"_s, "QQuickText"), nullptr);
    EXPECT_TRUE(warnings.isEmpty()) << warnings.text().toStdString();
}

TEST_F(SettingsWindow, ShowsTheReleaseNotesFromThePane)
{
    StartUp(QSize(1280, 800));
    OpenFromPane(u"What's new?"_s);
    QQuickItem* notes = WaitForNamed(u"UpdateText"_s);
    ASSERT_NE(notes, nullptr);
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return notes->property("text").toString().startsWith(u"# "_s); }, 5000));
    // No store listing here: nothing to rate.
    EXPECT_EQ(Named(u"RateButton"_s), nullptr);
    QTest::keyClick(window->Window(), Qt::Key_Escape);
    EXPECT_TRUE(WaitForNoDialog());
    EXPECT_TRUE(warnings.isEmpty()) << warnings.text().toStdString();
}

} // namespace
} // namespace vellora

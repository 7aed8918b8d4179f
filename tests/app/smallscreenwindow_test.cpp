#include "programwindow.h"

#include "contracts/inavigationservice.h"

#include <QGuiApplication>
#include <QScreen>

#include <gtest/gtest.h>

#include <optional>
#include <string>

using namespace Qt::StringLiterals;

namespace vellora {
namespace {

QRectF Place(QQuickItem* item)
{
    return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
}

struct ScreenCase
{
    const char* name;
    std::optional<double> width;
    std::optional<double> height;
    bool maximized = false;
};

// The real program on a screen smaller than its default window (an offscreen screen of 800x600;
// the other window tests run on a larger one), opened as the program opens it: no size given by
// the test.
class SmallScreenWindow : public ProgramWindow, public ::testing::WithParamInterface<ScreenCase>
{};

// A window opened larger than the screen had its lower edge, and the home page's tabs with it, out
// of reach: a desktop's window manager does not shrink it. It opens maximised instead (the window
// tests on the larger screen show that one that fits opens at its size).
TEST_P(SmallScreenWindow, OpensWithinTheScreenWithTheHomeTabsInReach)
{
    Settings().SetWindowWidth(GetParam().width);
    Settings().SetWindowHeight(GetParam().height);
    Settings().SetWindowIsMaximized(GetParam().maximized);
    Load();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window->Window()));
    test::WaitFor(window->StartUp());
    ASSERT_TRUE(window->IsMainViewShown()) << window->Startup().ErrorText().toStdString();
    Settle();

    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    ASSERT_EQ(screen.size(), QSize(800, 600));
    EXPECT_TRUE(window->Window()->windowStates() & Qt::WindowMaximized);
    const QRect frame = window->Window()->frameGeometry();
    EXPECT_TRUE(screen.contains(frame)) << "the window lies at " << frame.x() << ',' << frame.y() << ' '
                                        << frame.width() << 'x' << frame.height();
    QQuickItem* tabs = WaitForNamed(u"HomeTabs"_s);
    ASSERT_NE(tabs, nullptr);
    const QPoint bottomRight = tabs->mapToGlobal(QPointF(tabs->width(), tabs->height())).toPoint();
    EXPECT_TRUE(screen.contains(bottomRight))
        << "the home tabs end at " << bottomRight.x() << ',' << bottomRight.y();
    EXPECT_TRUE(warnings.isEmpty()) << warnings.text().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Cases, SmallScreenWindow,
                         ::testing::Values(ScreenCase{"FirstStart", std::nullopt, std::nullopt},
                                           ScreenCase{"SizeFromALargerMonitor", 1600, 1000},
                                           ScreenCase{"TallerThanTheScreen", 800, 900},
                                           ScreenCase{"ClosedMaximised", 1600, 1000, true},
                                           ScreenCase{"AsLargeAsTheScreen", 800, 600}),
                         [](const auto& info) { return std::string(info.param.name); });

// The program on the small screen as a teacher keeps it there: opened maximised, the navigation
// pane pinned beside the pages.
class SmallScreenProgram : public ProgramWindow
{
protected:
    SmallScreenProgram() { Settings().SetIsNavigationPanePinned(true); }

    void StartAndOpen(const QString& key)
    {
        Load();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window->Window()));
        test::WaitFor(window->StartUp());
        ASSERT_TRUE(window->IsMainViewShown()) << window->Startup().ErrorText().toStdString();
        // Maximised on the screen, a frame's width less than 800x600.
        ASSERT_TRUE(window->Window()->windowStates() & Qt::WindowMaximized);
        test::WaitFor(provider.GetRequiredService<INavigationService>().NavigateTo(key));
        ASSERT_TRUE(WaitForPage(key));
        Settle();
    }

    // The items of the names that do not lie wholly inside `area`, each with where it lies.
    QStringList Outside(const QStringList& names, const QRectF& area, QQuickItem* root = nullptr)
    {
        const QRectF inside = area.adjusted(-0.5, -0.5, 0.5, 0.5);
        QStringList outside;
        for (const QString& name : names) {
            QQuickItem* item = Named(name, root);
            if (item == nullptr) {
                outside << name + u" not shown"_s;
                continue;
            }
            const QRectF place = Place(item);
            if (!inside.contains(place)) {
                outside << u"%1 at %2..%3 outside %4..%5"_s.arg(name)
                               .arg(place.left())
                               .arg(place.right())
                               .arg(inside.left())
                               .arg(inside.right());
            }
        }
        return outside;
    }
};

// The pages of the small screen in English and German.
class SmallScreenPages : public SmallScreenProgram, public ::testing::WithParamInterface<const char*>
{
protected:
    SmallScreenPages() { UseLanguage(QString::fromLatin1(GetParam())); }
};

// The student pane laid its parts out wider than its column: the tabs ended past the window's edge,
// and a long course's chip past the pane's.
TEST_P(SmallScreenPages, TheStudentPaneKeepsItsPartsInItsColumn)
{
    StartAndOpen(u"Views.NewStudentsPage"_s);
    ASSERT_NE(WaitForNamed(u"StudentDetailTabs"_s), nullptr);
    Settle();
    QQuickItem* pane = Named(u"MasterDetailPane"_s);
    ASSERT_NE(pane, nullptr);
    const QRectF column = Place(pane);
    const QStringList outside =
        Outside({u"StudentDetailName"_s, u"StudentDetailEditName"_s, u"StudentDetailCourses"_s,
                 u"StudentDetailCourse"_s, u"StudentDetailTabs"_s, u"StudentDetailInformationTab"_s,
                 u"StudentDetailScroller"_s, u"StudentDetailEditCourseRemarks"_s},
                column, pane);
    EXPECT_TRUE(outside.isEmpty()) << outside.join(u'\n').toStdString();
    EXPECT_TRUE(warnings.isEmpty()) << warnings.text().toStdString();
}

// The schedule's header: its controls lie whole inside the page, side by side; the previous week's
// button stood half outside the page, and the add button under the date.
TEST_P(SmallScreenPages, TheScheduleHeaderShowsEveryControlWhole)
{
    StartAndOpen(u"Views.ScheduleView"_s);
    QQuickItem* previous = WaitForNamed(u"PreviousPageButton"_s);
    ASSERT_NE(previous, nullptr);
    Settle();
    QQuickItem* page = previous;
    while (page->parentItem() != nullptr &&
           !QString::fromLatin1(page->metaObject()->className()).startsWith(u"SchedulePage"_s)) {
        page = page->parentItem();
    }
    const QStringList names{u"AddButton"_s,         u"PreviousPageButton"_s, u"ScheduleDatePicker"_s,
                            u"NextPageButton"_s,    u"CalendarModes"_s,      u"TodayButton"_s,
                            u"ScheduleMenuButton"_s};
    const QStringList outside = Outside(names, Place(page), page);
    EXPECT_TRUE(outside.isEmpty()) << outside.join(u'\n').toStdString();
    for (qsizetype i = 1; i < names.size(); ++i) {
        QQuickItem* left = Named(names[i - 1], page);
        QQuickItem* right = Named(names[i], page);
        ASSERT_NE(left, nullptr);
        ASSERT_NE(right, nullptr);
        EXPECT_LE(Place(left).right(), Place(right).left() + 0.5)
            << names[i - 1].toStdString() << " runs under " << names[i].toStdString();
    }
    EXPECT_TRUE(warnings.isEmpty()) << warnings.text().toStdString();
}

// The course pane's tabs show their titles whole: in German they were cut ("Notenka…",
// "Notensc…"), where nothing else names what the tab holds.
TEST_P(SmallScreenPages, TheCourseTabsShowTheirTitlesWhole)
{
    StartAndOpen(u"Views.NewCoursesPage"_s);
    QQuickItem* tabs = WaitForNamed(u"CourseDetailTabs"_s);
    ASSERT_NE(tabs, nullptr);
    Settle();
    QStringList cut;
    FindIf(
        [&](QQuickItem* item) {
            if (item->inherits("QQuickTabButton") && item->width() + 0.5 < item->implicitWidth()) {
                cut << item->property("text").toString();
            }
            return false;
        },
        tabs);
    EXPECT_TRUE(cut.isEmpty()) << cut.join(u", "_s).toStdString();
    const QStringList outside = Outside({u"CourseDetailTabs"_s}, Place(Named(u"MasterDetailPane"_s)));
    EXPECT_TRUE(outside.isEmpty()) << outside.join(u'\n').toStdString();
    EXPECT_TRUE(warnings.isEmpty()) << warnings.text().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Languages, SmallScreenPages, ::testing::Values("en", "de"),
                         [](const auto& info) { return std::string(info.param); });

// The add-student dialog keeps its width when a long course title is chosen in it: it grew with
// the title.
TEST_F(SmallScreenProgram, TheAddStudentDialogKeepsItsWidthForALongCourse)
{
    StartAndOpen(u"Views.NewStudentsPage"_s);
    Click(WaitForNamed(u"MasterDetailAdd"_s));
    ASSERT_TRUE(WaitForDialogs(1));
    QQuickItem* box = WaitForNamed(u"courseBox"_s);
    ASSERT_NE(box, nullptr);
    QQuickItem* dialog = box;
    while (dialog != nullptr &&
           !QString::fromLatin1(dialog->metaObject()->className()).startsWith(u"ContentDialog"_s)) {
        dialog = dialog->parentItem();
    }
    ASSERT_NE(dialog, nullptr);
    const qreal width = dialog->width();

    QString longest;
    for (const Course& course : Data().GetCourses(false, false)) {
        if (course.title.value_or(QString()).size() > longest.size()) {
            longest = *course.title;
        }
    }
    ASSERT_GT(longest.size(), 30);
    Click(box);
    Click(WaitForText(longest, "QQuickItemDelegate"));
    ASSERT_EQ(box->property("currentText").toString(), longest);
    Settle();
    EXPECT_EQ(dialog->width(), width);
    const QRectF place = Place(box);
    EXPECT_LE(place.right(), Place(dialog).right() + 0.5);
    QTest::keyClick(window->Window(), Qt::Key_Escape);
    EXPECT_TRUE(WaitForNoDialog(5000));
    EXPECT_TRUE(warnings.isEmpty()) << warnings.text().toStdString();
}

} // namespace
} // namespace vellora

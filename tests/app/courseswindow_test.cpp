#include "programwindow.h"

#include "contracts/icommandservice.h"
#include "contracts/inavigationservice.h"
#include "core/dataservice.h"
#include "core/storeerrors.h"
#include "viewmodels/courses/coursesmasterdetailviewmodel.h"

#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(Vellora_UIPlugin)
Q_IMPORT_QML_PLUGIN(Vellora_StylePlugin)
Q_IMPORT_QML_PLUGIN(Vellora_AppPlugin)

using namespace Qt::StringLiterals;

namespace vellora {
namespace {

// The course page on a wide window in the real program over the demo school, met with keys and
// clicks; each change is read back from the database file.
class CoursesWindow : public ProgramWindow
{
protected:
    DataService& Data() { return provider.GetRequiredService<DataService>(); }
    INavigationService& Navigation() { return provider.GetRequiredService<INavigationService>(); }
    CoursesMasterDetailViewModel& List()
    {
        return provider.GetRequiredService<CoursesMasterDetailViewModel>();
    }

    QQuickItem* Named(const QString& name, QQuickItem* root = nullptr)
    {
        return FindIf([&](QQuickItem* item) { return item->objectName() == name; }, root);
    }
    QQuickItem* WaitFor(const std::function<bool(QQuickItem*)>& wanted)
    {
        QQuickItem* found = nullptr;
        return QTest::qWaitFor([&] { return (found = FindIf(wanted)) != nullptr; }, 5000) ? found : nullptr;
    }
    void Click(QQuickItem* item)
    {
        ASSERT_NE(item, nullptr);
        const QPointF point = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        QTest::mouseClick(window->Window(), Qt::LeftButton, {}, point.toPoint());
        Settle();
    }
    // Replaces the focused field's text and presses Return.
    void Enter(const QString& text)
    {
        QTest::keySequence(window->Window(), QKeySequence::SelectAll);
        QTest::keyClick(window->Window(), Qt::Key_Backspace);
        for (const QChar c : text) {
            QTest::keyClick(window->Window(), c.toLatin1());
        }
        QTest::keyClick(window->Window(), Qt::Key_Return);
        Settle();
    }
    // The row of the course in the shown list.
    QQuickItem* Row(int courseId)
    {
        return WaitFor([&](QQuickItem* item) {
            const auto* course = qvariant_cast<CourseViewModel*>(item->property("course"));
            return item->objectName() == u"CourseItem"_s && course != nullptr &&
                   course->CourseId() == courseId;
        });
    }
    void PickMenuEntry(const QString& text)
    {
        Click(WaitFor([&](QQuickItem* item) {
            return item->inherits("QQuickMenuItem") && item->property("text").toString() == text;
        }));
    }
    Course Stored(int id) { return Data().ReadByKey<Course>(id); }
    bool IsStored(int id)
    {
        try {
            Data().ReadByKey<Course>(id);
            return true;
        } catch (const RecordNotFoundError&) {
            return false;
        }
    }
    int ShownRows() { return List().FilteredItems()->rowCount(); }
};

TEST_F(CoursesWindow, FindsHidesShowsAndDeletesCoursesWithMouseAndKeys)
{
    StartUp(QSize(1200, 800));
    Settings().SetHideCourses(true);
    // Two courses of our own to delete, and one with a code to find.
    for (const QString& title : {u"Zz delete one"_s, u"Zz delete two"_s}) {
        test::WaitFor(provider.GetRequiredService<ICommandService>().AddCourse(title, u"#FF336699"_s, 1));
    }
    Course coded = *test::WaitFor(
        provider.GetRequiredService<ICommandService>().AddCourse(u"Biology club"_s, u"#FF339966"_s, 1));
    coded.courseId = u"BIO-7x"_s;
    Data().UpdateObject(coded);

    test::WaitFor(Navigation().NavigateTo(u"Views.NewCoursesPage"_s));
    ASSERT_TRUE(QTest::qWaitFor([&] { return ShownRows() > 3; }, 5000));
    const int all = ShownRows();

    // Found by its code, typed in another case.
    Click(Named(u"MasterDetailSearch"_s));
    Enter(u"bio-7X"_s);
    ASSERT_EQ(ShownRows(), 1);
    EXPECT_EQ(qobject_cast<CourseViewModel*>(List().SelectedItem())->CourseId(), coded.id);
    Click(Named(u"MasterDetailSearch"_s));
    Enter(QString());
    EXPECT_EQ(ShownRows(), all);

    // Hidden from its row's menu: it leaves the list while archived courses are not shown.
    Click(Named(u"CourseItemMenu"_s, Row(coded.id)));
    PickMenuEntry(u"Hide course"_s);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Stored(coded.id).isHidden; }, 5000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return ShownRows() == all - 1; }, 5000));

    // The sorting panel shows archived courses again, at half opacity, and the row shows it.
    Click(Named(u"MasterDetailSort"_s));
    Click(WaitFor([](QQuickItem* item) { return item->objectName() == u"CourseSortingShowHidden"_s; }));
    EXPECT_FALSE(Settings().HideCourses());
    EXPECT_EQ(ShownRows(), all);
    QTest::keyClick(window->Window(), Qt::Key_Escape);
    Settle();
    QQuickItem* hiddenRow = Row(coded.id);
    ASSERT_NE(hiddenRow, nullptr);
    EXPECT_DOUBLE_EQ(hiddenRow->opacity(), 0.5);
    Click(Named(u"CourseItemMenu"_s, hiddenRow));
    PickMenuEntry(u"Show course"_s);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !Stored(coded.id).isHidden; }, 5000));

    // Two courses deleted at once in multiple selection.
    QList<int> doomed;
    for (const Course& course : Data().GetCourses(false, true)) {
        if (course.title.value_or(QString()).startsWith(u"Zz delete"_s)) {
            doomed << course.id;
        }
    }
    ASSERT_EQ(doomed.size(), 2);
    Click(Named(u"MasterDetailSelect"_s));
    ASSERT_TRUE(List().IsMultiSelectionActive());
    for (const int id : doomed) {
        Click(Named(u"CourseItemCheck"_s, Row(id)));
    }
    EXPECT_EQ(List().SelectedItems().size(), 2);
    Click(Named(u"MasterDetailDeleteSelected"_s));
    ASSERT_TRUE(QTest::qWaitFor([&] { return OpenDialogs() == 1; }, 5000));
    Settle();
    Click(Named(u"PrimaryButton"_s));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !IsStored(doomed.at(0)) && !IsStored(doomed.at(1)); }, 5000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !List().IsMultiSelectionActive(); }, 5000));
    EXPECT_EQ(ShownRows(), all - 2);
    EXPECT_TRUE(warnings.isEmpty()) << warnings.text().toStdString();
}

// A page wider than high lists the courses beside the detail; one at least as high as wide shows
// the home page's course tiles.
TEST_F(CoursesWindow, ShowsTheListOnWideWindowsAndTheTilesOnSquareOnes)
{
    StartUp(QSize(1200, 800));
    test::WaitFor(Navigation().NavigateTo(u"Views.NewCoursesPage"_s));
    struct Case
    {
        QSize size;
        bool list;
    };
    for (const Case& c : {Case{{1200, 500}, true}, Case{{1000, 500}, true}, Case{{500, 800}, false},
                          Case{{1200, 500}, true}}) {
        Resize(c.size);
        QQuickItem* host = Named(u"CoursesMasterDetailHost"_s);
        ASSERT_NE(host, nullptr);
        // The page's own area is the window less the navigation bar and the pane: judge by its shape.
        QQuickItem* page = host->parentItem();
        const bool wide = page->width() > page->height();
        const bool listShown = Named(u"CoursesMasterDetailView"_s) != nullptr;
        EXPECT_EQ(listShown, wide) << c.size.width() << "x" << c.size.height();
        EXPECT_EQ(Named(u"CourseTiles"_s) != nullptr, !listShown) << c.size.width() << "x" << c.size.height();
        EXPECT_EQ(listShown, c.list) << c.size.width() << "x" << c.size.height();
    }
    EXPECT_TRUE(warnings.isEmpty()) << warnings.text().toStdString();
}

} // namespace
} // namespace vellora

#include "programwindow.h"
#include "waitfor.h"

#include "app/mainwindowgeometry.h"

#include "contracts/icommandservice.h"
#include "contracts/inavigationservice.h"
#include "core/dataservice.h"
#include "core/storeerrors.h"
#include "viewmodels/courses/coursedetailviewmodel.h"
#include "viewmodels/courses/coursesmasterdetailviewmodel.h"
#include "viewmodels/courses/studentsperformanceviewmodel.h"

#include <QBuffer>
#include <QImage>

using namespace Qt::StringLiterals;

namespace vellora {
namespace {

// The course page on a wide window in the real program over the demo school, met with keys and
// clicks; each change is read back from the database file.
class CoursesWindow : public ProgramWindow
{
protected:
    INavigationService& Navigation() { return provider.GetRequiredService<INavigationService>(); }
    CoursesMasterDetailViewModel& List()
    {
        return provider.GetRequiredService<CoursesMasterDetailViewModel>();
    }

    // The "…" button of the performance grid's first student row, on the courses page of a wide
    // window; none when the grid shows no row.
    QQuickItem* FirstRowMenuButton()
    {
        StartUp(QSize(1280, 800));
        test::WaitFor(Navigation().NavigateTo(u"Views.NewCoursesPage"_s));
        if (!QTest::qWaitFor([&] { return ShownRows() > 0; }, 5000)) {
            return nullptr;
        }
        QQuickItem* more = WaitForNamed(u"StudentRowMenu"_s);
        Settle();
        return more;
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
    // The grade cell of the student under the node's column, as the grid shows it.
    QQuickItem* GradeCell(int studentId, int criteriaId)
    {
        return WaitFor([&](QQuickItem* item) {
            if (item->objectName() != u"GradeCellButton"_s) {
                return false;
            }
            // The button lies inside its cell, which holds the cell's and the row's view models.
            QQuickItem* cellItem = item->parentItem();
            while (cellItem != nullptr && !cellItem->property("cell").isValid()) {
                cellItem = cellItem->parentItem();
            }
            if (cellItem == nullptr) {
                return false;
            }
            const auto* cell = qobject_cast<StudentPerformanceGradeCellViewModel*>(
                qvariant_cast<QObject*>(cellItem->property("cell")));
            const auto* row = qobject_cast<StudentPerformanceViewModel*>(
                qvariant_cast<QObject*>(cellItem->property("row")));
            return cell != nullptr && row != nullptr && row->StudentId() == studentId &&
                   cell->Criteria().id == criteriaId;
        });
    }
    // Scrolls the grid sideways until the node's column is the first one shown.
    void ShowColumn(StudentsPerformanceViewModel& grid, int criteriaId)
    {
        QQuickItem* table = Named(u"PerformanceGrid"_s);
        ASSERT_NE(table, nullptr);
        qreal x = 0;
        for (const StudentPerformanceHeaderViewModel* header : grid.HeaderItems()) {
            if (header->Criteria() && header->Criteria()->id == criteriaId) {
                table->setProperty("contentX", x);
                Settle();
                return;
            }
            x += header->Width();
        }
        FAIL() << "no column of " << criteriaId;
    }
    // The header button of the node's grade column.
    QQuickItem* GradeHeader(int criteriaId)
    {
        return WaitFor([&](QQuickItem* item) {
            if (item->objectName() != u"GradeHeaderButton"_s || item->parentItem() == nullptr) {
                return false;
            }
            const auto* header = qobject_cast<StudentPerformanceHeaderViewModel*>(
                qvariant_cast<QObject*>(item->parentItem()->property("display")));
            return header != nullptr && header->Criteria() && header->Criteria()->id == criteriaId;
        });
    }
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

// One course deleted from its row's menu: the question's dialog binds the row's view model, which
// the list must not free under it while its delete command still runs.
TEST_F(CoursesWindow, DeletesOneCourseFromItsRowMenuAndClosesTheQuestion)
{
    StartUp(QSize(1200, 800));
    const Course doomed = *test::WaitFor(
        provider.GetRequiredService<ICommandService>().AddCourse(u"Zz delete me"_s, u"#FF336699"_s, 1));
    test::WaitFor(Navigation().NavigateTo(u"Views.NewCoursesPage"_s));
    ASSERT_TRUE(QTest::qWaitFor([&] { return ShownRows() > 1; }, 5000));
    const int all = ShownRows();

    Click(Named(u"CourseItemMenu"_s, Row(doomed.id)));
    PickMenuEntry(u"Delete"_s);
    ASSERT_TRUE(WaitForDialogs(1));
    Click(Named(u"PrimaryButton"_s));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !IsStored(doomed.id); }, 5000));
    EXPECT_TRUE(WaitForDialogs(0)) << "the question stays open";
    EXPECT_EQ(ShownRows(), all - 1);
    EXPECT_TRUE(Navigation().IsCurrentPage(u"Views.NewCoursesPage"_s));
    EXPECT_TRUE(warnings.isEmpty()) << warnings.text().toStdString();
}

// Up and Down in the list choose the row the highlight moves to, and the pane shows that row: the
// highlight moved alone, beside the pane of the row chosen before.
TEST_F(CoursesWindow, UpAndDownInTheListChooseTheRowThePaneShows)
{
    StartUp(QSize(1200, 800));
    test::WaitFor(Navigation().NavigateTo(u"Views.NewCoursesPage"_s));
    ASSERT_TRUE(QTest::qWaitFor([&] { return ShownRows() > 1; }, 5000));
    const QList<QObject*> rows = List().FilteredItems()->Rows();
    QQuickItem* list = Named(u"MasterDetailItems"_s);
    ASSERT_NE(list, nullptr);
    // The view takes its rows in steps after the page's; the keys move through the rows it shows.
    ASSERT_TRUE(QTest::qWaitFor([&] { return list->property("count").toInt() == rows.size(); }, 5000));
    list->forceActiveFocus(Qt::TabFocusReason);
    ASSERT_EQ(List().SelectedItem(), rows.front());

    QTest::keyClick(window->Window(), Qt::Key_Down);
    Settle();
    EXPECT_EQ(list->property("currentIndex").toInt(), 1);
    EXPECT_EQ(List().SelectedItem(), rows.at(1));
    ASSERT_NE(List().Detail(), nullptr);
    EXPECT_EQ(qobject_cast<CourseDetailViewModel*>(List().Detail())->Course()->CourseId(),
              qobject_cast<CourseViewModel*>(rows.at(1))->CourseId());

    QTest::keyClick(window->Window(), Qt::Key_Up);
    Settle();
    EXPECT_EQ(list->property("currentIndex").toInt(), 0);
    EXPECT_EQ(List().SelectedItem(), rows.front());
    EXPECT_TRUE(warnings.isEmpty()) << warnings.text().toStdString();
}

// A row chosen by a click takes Up and Down for the list: the click chose the row, and the keys
// went nowhere, so the teacher had to Tab into the list first.
TEST_F(CoursesWindow, UpAndDownGoOnFromAClickedRow)
{
    StartUp(QSize(1200, 800));
    test::WaitFor(Navigation().NavigateTo(u"Views.NewCoursesPage"_s));
    ASSERT_TRUE(QTest::qWaitFor([&] { return ShownRows() > 1; }, 5000));
    const QList<QObject*> rows = List().FilteredItems()->Rows();
    QQuickItem* second =
        WaitFor([&](QQuickItem* item) { return item->property("item").value<QObject*>() == rows.at(1); });
    ASSERT_NE(second, nullptr);
    Click(second, QPointF(40, 10));
    ASSERT_TRUE(QTest::qWaitFor([&] { return List().SelectedItem() == rows.at(1); }, 5000));

    QTest::keyClick(window->Window(), Qt::Key_Up);
    Settle();
    EXPECT_EQ(List().SelectedItem(), rows.front());
    EXPECT_TRUE(warnings.isEmpty()) << warnings.text().toStdString();
}

// The grid of "Math 2b" on the course page: a category's grade overwritten from its cell, a grade
// added at a date from a header, and that grade given to the students one after the other with the
// keyboard; each read back from the database file.
// The detail pane offers the grade calculation and "Show all grades" beside the students of a
// course, and neither for a course without students.
TEST_F(CoursesWindow, OffersTheGradeCalculationBesideStudentsOnly)
{
    StartUp(QSize(1280, 800));
    test::WaitFor(provider.GetRequiredService<ICommandService>().AddCourse(u"Zz empty"_s, u"#FF336699"_s, 1));
    test::WaitFor(Navigation().NavigateTo(u"Views.NewCoursesPage"_s));
    ASSERT_TRUE(QTest::qWaitFor([&] { return ShownRows() > 0; }, 5000));
    const struct
    {
        QString search;
        bool shown;
    } cases[] = {{u"Math 2b"_s, true}, {u"Zz empty"_s, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.search.toStdString());
        Click(Named(u"MasterDetailSearch"_s));
        Enter(c.search);
        ASSERT_EQ(ShownRows(), 1);
        auto* detail = qobject_cast<CourseDetailViewModel*>(List().Detail());
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return detail != nullptr && detail->SelectedTerm() != nullptr; }, 5000));
        Settle();
        QQuickItem* calculation = Item(u"CourseDetailGradeCalculation"_s);
        ASSERT_NE(calculation, nullptr);
        EXPECT_EQ(calculation->isVisible(), c.shown);
        EXPECT_EQ(Item(u"CourseDetailShowAllGrades"_s)->isVisible(), c.shown);
    }

    // Another calculation chosen beside the students is the program's setting.
    Click(Named(u"MasterDetailSearch"_s));
    Enter(u"Math 2b"_s);
    const int before = Settings().GradeCalculationBehavior();
    QQuickItem* calculation = WaitForNamed(u"CourseDetailGradeCalculation"_s);
    ASSERT_NE(calculation, nullptr);
    Click(calculation);
    QQuickItem* other = WaitFor([&](QQuickItem* item) {
        return item->inherits("QQuickItemDelegate") && item->property("highlighted").isValid() &&
               item->property("text").toString() ==
                   calculation->property("model").toStringList().value(before == 0 ? 1 : 0);
    });
    ASSERT_NE(other, nullptr);
    Click(other);
    EXPECT_EQ(Settings().GradeCalculationBehavior(), before == 0 ? 1 : 0);
    EXPECT_TRUE(warnings.isEmpty()) << warnings.text().toStdString();
}

// The search box stays in its place under a dialog, out of use until the dialog closes: hiding it
// moved the list up beneath the dialog. A tap on a student's name in the grid opens the student.
TEST_F(CoursesWindow, KeepsTheSearchBoxInPlaceUnderADialogAndOpensAStudentFromTheGrid)
{
    StartUp(QSize(1280, 800));
    test::WaitFor(Navigation().NavigateTo(u"Views.NewCoursesPage"_s));
    ASSERT_TRUE(QTest::qWaitFor([&] { return ShownRows() > 0; }, 5000));
    QQuickItem* search = WaitForNamed(u"MasterDetailSearch"_s);
    ASSERT_NE(search, nullptr);
    const QPointF place = search->mapToScene(QPointF(0, 0));
    Click(Named(u"MasterDetailAdd"_s));
    ASSERT_TRUE(WaitForDialogs(1));
    EXPECT_TRUE(search->isVisible());
    EXPECT_FALSE(search->isEnabled());
    EXPECT_EQ(search->mapToScene(QPointF(0, 0)), place);
    QTest::keyClick(window->Window(), Qt::Key_Escape);
    ASSERT_TRUE(WaitForDialogs(0));
    EXPECT_TRUE(search->isEnabled());

    Click(search);
    Enter(u"Math 2b"_s);
    QQuickItem* row = WaitForNamed(u"StudentRowArea"_s);
    ASSERT_NE(row, nullptr);
    // On the name, right of the picture.
    Click(row, QPointF(row->width() / 2, row->height() / 2));
    // A wide window shows the student in the students' list.
    EXPECT_TRUE(WaitForPage(u"Views.NewStudentsPage"_s));
    EXPECT_TRUE(warnings.isEmpty()) << warnings.text().toStdString();
}

// A student row's "…" in the performance grid opens the grid's one menu. While that menu is open
// for the button, the button's tooltip stays away, also when the pointer comes back to the button
// over the open menu; once the menu is closed it shows again.
TEST_F(CoursesWindow, AStudentRowsMenuButtonKeepsItsTooltipAwayWhileItsMenuIsOpen)
{
    QQuickItem* more = FirstRowMenuButton();
    ASSERT_NE(more, nullptr);
    QQuickItem* grid = Named(u"PerformanceGrid"_s);
    ASSERT_NE(grid, nullptr);
    QObject* menu = window->Window()->findChild<QObject*>(u"PerformanceMenu"_s);
    ASSERT_NE(menu, nullptr);
    // In the grid below its rows, where neither the menu nor a tooltip of its own lies.
    const QPoint away = grid->mapToScene(QPointF(grid->width() / 2, grid->height() - 20)).toPoint();
    ExpectTooltipAwayWhileMenuOpen(more, menu, away);
    EXPECT_TRUE(warnings.isEmpty()) << warnings.text().toStdString();
}

// The name of a student row has a tooltip of its own: it showed beside the grid's row menu while
// that was open, when the pointer rested on the name on its way to an entry.
TEST_F(CoursesWindow, AStudentRowsNameKeepsItsTooltipAwayWhileTheRowMenuIsOpen)
{
    QQuickItem* more = FirstRowMenuButton();
    ASSERT_NE(more, nullptr);
    QQuickItem* cell = more->parentItem();
    ASSERT_NE(cell, nullptr);
    QQuickItem* name = nullptr;
    for (QQuickItem* child : cell->childItems()) {
        if (child->objectName() == u"StudentRowArea"_s) {
            name = child;
        }
    }
    ASSERT_NE(name, nullptr);
    QObject* menu = window->Window()->findChild<QObject*>(u"PerformanceMenu"_s);
    ASSERT_NE(menu, nullptr);
    const QQmlProperty tip(cell, QStringLiteral("ToolTip.visible"), qmlContext(cell));
    ASSERT_TRUE(tip.isValid());
    const QPoint onName = name->mapToScene(QPointF(name->width() * 0.6, name->height() / 2)).toPoint();
    const QPoint onButton = more->mapToScene(QPointF(more->width() / 2, more->height() / 2)).toPoint();
    const auto pointTo = [this](QPoint where) {
        QTest::mouseMove(window->Window(), where);
        QTest::qWait(100);
    };

    // From away first: a pointer left on the name's place by a run before enters nothing.
    QQuickItem* grid = Named(u"PerformanceGrid"_s);
    ASSERT_NE(grid, nullptr);
    pointTo(grid->mapToScene(QPointF(grid->width() / 2, grid->height() - 20)).toPoint());
    pointTo(onName);
    ASSERT_TRUE(QTest::qWaitFor([&] { return tip.read().toBool(); }, 3000)) << "no tooltip on the name";
    pointTo(onButton);
    Click(more);
    ASSERT_TRUE(QTest::qWaitFor([&] { return menu->property("opened").toBool(); }, 2000));
    pointTo(onName);
    QTest::qWait(1000);
    EXPECT_TRUE(menu->property("visible").toBool());
    EXPECT_FALSE(tip.read().toBool()) << "the name's tooltip stands beside the open menu";

    QTest::keyClick(window->Window(), Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !menu->property("visible").toBool(); }, 2000));
    pointTo(onButton);
    pointTo(onName);
    EXPECT_TRUE(QTest::qWaitFor([&] { return tip.read().toBool(); }, 3000)) << "no tooltip after the menu";
    EXPECT_TRUE(warnings.isEmpty()) << warnings.text().toStdString();
}

TEST_F(CoursesWindow, EntersGradesInThePerformanceGrid)
{
    StartUp(QSize(1280, 800));
    Settings().SetShowAllGrades(true);
    test::WaitFor(Navigation().NavigateTo(u"Views.NewCoursesPage"_s));
    ASSERT_TRUE(QTest::qWaitFor([&] { return ShownRows() > 0; }, 5000));
    Click(Named(u"MasterDetailSearch"_s));
    Enter(u"Math 2b"_s);
    ASSERT_EQ(ShownRows(), 1);
    auto* shown = qobject_cast<CourseViewModel*>(List().SelectedItem());
    ASSERT_NE(shown, nullptr);
    const Course course = shown->Course();
    auto* detail = qobject_cast<CourseDetailViewModel*>(List().Detail());
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return detail != nullptr && detail->SelectedTerm() != nullptr; }, 5000));
    StudentsPerformanceViewModel* grid = detail->SelectedTerm()->StudentsPerformance();
    ASSERT_TRUE(QTest::qWaitFor([&] { return grid->IsLoaded() && !grid->Rows().isEmpty(); }, 5000));
    Settle();
    SavePicture(u"courses-grid-en.png"_s);

    // A category below the final score without categories of its own.
    std::optional<GradingCriteria> category;
    for (const GradingCriteria& node : Data().GetGradingCriterias(course)) {
        const QList<GradingCriteria> children = Data().GetGradingCriterias(node);
        if (!category && node.isCategory && node.gradingcriteriaFK &&
            std::none_of(children.begin(), children.end(),
                         [](const GradingCriteria& child) { return child.isCategory; })) {
            category = node;
        }
    }
    ASSERT_TRUE(category.has_value());
    const StudentPerformanceViewModel* first = grid->Rows().first();
    const int studentId = first->StudentId();
    const CourseMembership membership = first->Membership();

    // The category's grade overwritten with "5" from its cell.
    ShowColumn(*grid, category->id);
    Click(GradeCell(studentId, category->id));
    ASSERT_TRUE(WaitForDialogs(1));
    Click(FindIf([](QQuickItem* item) {
        return item->objectName() == u"GradeButton"_s && item->property("text").toString() == u"5"_s;
    }));
    ASSERT_TRUE(WaitForDialogs(0));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            const std::optional<GradingRecord> own = Data().GetGradingRecord(*category, membership);
            return own && own->grade == 1;
        },
        5000));

    // A grade at today's date added below the category from its header's menu.
    const qsizetype before = Data().GetGradingCriterias(*category).size();
    ShowColumn(*grid, category->id);
    Click(GradeHeader(category->id));
    PickMenuEntry(u"Add grade"_s);
    ASSERT_TRUE(WaitForDialogs(1));
    Click(Named(u"PrimaryButton"_s));
    ASSERT_TRUE(WaitForDialogs(0));
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return Data().GetGradingCriterias(*category).size() == before + 1; }, 5000));
    const GradingCriteria added = Data().GetGradingCriterias(*category).last();
    EXPECT_FALSE(added.isCategory);

    // Every student graded for it in a batch by keyboard: each chooser opens with the keys on the
    // best grade, Right and Enter choose "2" for the first three, then Escape ends the batch.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return std::any_of(grid->HeaderItems().begin(), grid->HeaderItems().end(),
                               [&](const StudentPerformanceHeaderViewModel* header) {
                                   return header->Criteria() && header->Criteria()->id == added.id;
                               });
        },
        5000));
    // The first student has a photo, which his chooser shows as the lesson's rows do.
    QImage photo(8, 8, QImage::Format_RGB32);
    photo.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    photo.save(&buffer, "PNG");
    vellora::test::WaitFor(provider.GetRequiredService<ICommandService>().ChangeStudentPicture(
        studentId, QString::fromLatin1(png.toBase64())));
    Settle();
    ShowColumn(*grid, added.id);
    Click(GradeHeader(added.id));
    PickMenuEntry(u"Grade all students"_s);
    const auto focusedGrade = [&] {
        QQuickItem* focused = window->Window()->activeFocusItem();
        return focused != nullptr && focused->objectName() == u"GradeButton"_s
                   ? focused->property("text").toString()
                   : QString();
    };
    QList<int> graded;
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(QTest::qWaitFor([&] { return OpenDialogs() == 1 && focusedGrade() == u"1"_s; }, 5000))
            << i;
        if (i == 0) {
            QQuickItem* avatar = Named(u"ChooserAvatar"_s);
            ASSERT_NE(avatar, nullptr);
            EXPECT_TRUE(QTest::qWaitFor([&] { return avatar->property("hasImage").toBool(); }, 5000));
        }
        graded << grid->Rows().at(i)->Membership().id;
        QTest::keyClick(window->Window(), Qt::Key_Right);
        EXPECT_EQ(focusedGrade(), u"2"_s);
        QTest::keyClick(window->Window(), Qt::Key_Return);
        Settle();
    }
    ASSERT_TRUE(WaitForDialogs(1));
    QTest::keyClick(window->Window(), Qt::Key_Escape);
    ASSERT_TRUE(WaitForDialogs(0));
    for (const GradingRecord& record : Data().GetGradingRecords(added)) {
        EXPECT_EQ(record.grade.has_value(), graded.contains(record.coursemembershipFK))
            << record.coursemembershipFK;
        if (record.grade) {
            EXPECT_EQ(*record.grade, 4);
        }
    }
    // The grid shows the new grade in the first student's row.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            const QList<StudentPerformanceHeaderViewModel*>& headers = grid->HeaderItems();
            for (qsizetype column = 6; column < headers.size(); ++column) {
                if (headers.at(column)->Criteria() && headers.at(column)->Criteria()->id == added.id) {
                    StudentPerformanceCellViewModel* cell = grid->Rows().first()->CellAt(column - 6);
                    return cell != nullptr && cell->DisplayName() == u"2"_s;
                }
            }
            return false;
        },
        5000));
    SavePicture(u"courses-grid-graded-en.png"_s);
    EXPECT_TRUE(warnings.isEmpty()) << warnings.text().toStdString();
}

// A page wider than high lists the courses beside the detail; one at least as high as wide shows
// the home page's course tiles.
// The grid beside the list of courses has narrow grade columns also when its table comes back
// before the courses page is in front, as when the list is read while the program starts.
TEST_F(CoursesWindow, TheGridBesideTheListHasNarrowGradeColumnsWhicheverPageIsInFront)
{
    StartUp(QSize(1280, 800));
    ASSERT_FALSE(Navigation().IsCurrentPage(u"Views.NewCoursesPage"_s));
    test::WaitFor(List().LoadItems());
    ASSERT_GT(ShownRows(), 0);
    List().select(0);
    auto* detail = qobject_cast<CourseDetailViewModel*>(List().Detail());
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return detail != nullptr && detail->SelectedTerm() != nullptr; }, 5000));
    StudentsPerformanceViewModel* grid = detail->SelectedTerm()->StudentsPerformance();
    ASSERT_TRUE(QTest::qWaitFor([&] { return grid->IsLoaded() && !grid->Rows().isEmpty(); }, 5000));
    ASSERT_FALSE(Navigation().IsCurrentPage(u"Views.NewCoursesPage"_s));
    int gradeColumns = 0;
    for (qsizetype column = 0; column < grid->HeaderItems().size(); ++column) {
        if (!grid->HeaderItems().at(column)->Criteria()) {
            continue;
        }
        ++gradeColumns;
        EXPECT_EQ(grid->HeaderItems().at(column)->Width(), 68) << column;
        const StudentPerformanceCellViewModel* cell = grid->Rows().front()->CellAt(column - 6);
        ASSERT_NE(cell, nullptr) << column;
        EXPECT_EQ(cell->Width(), 68) << column;
    }
    EXPECT_GT(gradeColumns, 0);
}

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

struct PaneCase
{
    const char* language;
    QSize size;
    bool pinned;
};

void PrintTo(const PaneCase& c, std::ostream* out)
{
    *out << c.language << ' ' << c.size.width() << 'x' << c.size.height() << (c.pinned ? " pinned" : "");
}

// The courses page in both languages at a common and the narrowest window the program opens, with
// the navigation pane pinned beside the page and floating.
class CoursePaneWindow : public CoursesWindow, public ::testing::WithParamInterface<PaneCase>
{
protected:
    CoursePaneWindow()
    {
        UseLanguage(QString::fromLatin1(GetParam().language));
        Settings().SetIsNavigationPanePinned(GetParam().pinned);
    }
};

// The pane's term and grade settings lie inside the pane, their texts whole: in German the row of
// "Notenberechnung", its box and "Alle Noten anzeigen" ran past the window's right edge, and the
// tabs and the grid with it.
TEST_P(CoursePaneWindow, KeepsTheTermAndGradeSettingsInsideThePane)
{
    StartUp(GetParam().size);
    test::WaitFor(Navigation().NavigateTo(u"Views.NewCoursesPage"_s));
    ASSERT_NE(WaitForNamed(u"CourseDetailGradeCalculation"_s), nullptr);
    Settle();
    QQuickItem* pane = Named(u"MasterDetailPane"_s);
    ASSERT_NE(pane, nullptr);
    const QRectF inside =
        pane->mapRectToScene(QRectF(0, 0, pane->width(), pane->height())).adjusted(-0.5, -0.5, 0.5, 0.5);
    ASSERT_LE(inside.right(), window->Window()->width() + 0.5);
    for (const QString& name :
         {u"CourseDetailTerms"_s, u"CourseDetailTermMenu"_s, u"CourseDetailGradeCalculationLabel"_s,
          u"CourseDetailGradeCalculation"_s, u"CourseDetailShowAllGrades"_s, u"CourseDetailTabs"_s}) {
        QQuickItem* item = Named(name, pane);
        ASSERT_NE(item, nullptr) << name.toStdString();
        const QRectF place = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
        EXPECT_TRUE(inside.contains(place))
            << name.toStdString() << " lies at " << place.left() << ".." << place.right()
            << " outside the pane's " << inside.left() << ".." << inside.right();
        QStringList cut;
        FindIf(
            [&](QQuickItem* text) {
                if (text->inherits("QQuickText") && text->property("truncated").toBool()) {
                    cut << text->property("text").toString();
                }
                return false;
            },
            item);
        EXPECT_TRUE(cut.isEmpty()) << name.toStdString() << " cuts " << cut.join(u", "_s).toStdString();
    }
    // Side by side where the pane has room for them: the box beside its label.
    QQuickItem* label = Named(u"CourseDetailGradeCalculationLabel"_s, pane);
    QQuickItem* box = Named(u"CourseDetailGradeCalculation"_s, pane);
    if (label->width() + box->width() + 20 < pane->width()) {
        EXPECT_GT(box->mapToScene(QPointF(0, 0)).x(), label->mapToScene(QPointF(label->width(), 0)).x() - 0.5)
            << "the box stands below its label although the pane has room beside it";
    }
    EXPECT_TRUE(warnings.isEmpty()) << warnings.text().toStdString();
}

const QSize Narrowest(MainWindowGeometry::MinimumWidth, MainWindowGeometry::MinimumHeight);

INSTANTIATE_TEST_SUITE_P(Windows, CoursePaneWindow,
                         ::testing::Values(PaneCase{"de", {1024, 768}, true},
                                           PaneCase{"de", {1024, 768}, false},
                                           PaneCase{"de", Narrowest, true}, PaneCase{"de", Narrowest, false},
                                           PaneCase{"en", {1024, 768}, true},
                                           PaneCase{"en", Narrowest, true}),
                         [](const ::testing::TestParamInfo<PaneCase>& info) {
                             return std::string(info.param.language) + '_' +
                                    std::to_string(info.param.size.width()) +
                                    (info.param.pinned ? "_pinned" : "_floating");
                         });

} // namespace
} // namespace vellora

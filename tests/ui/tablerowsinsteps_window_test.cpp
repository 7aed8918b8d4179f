// A table view given room for its rows a few at a time (TableRowsInSteps) in a window: the view
// grows until it shows every row that fits, makes the cells of those rows, and then takes its whole
// height; a view without height waits for one.

#include "qmlwarnings.h"
#include "quickitems.h"

#include "ui/Layout/tablerowsinsteps.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStandardItemModel>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

#include <gtest/gtest.h>

#include <memory>

Q_IMPORT_QML_PLUGIN(Vellora_UIPlugin)

using namespace Qt::StringLiterals;

namespace vellora::test {
namespace {

// Rows 20 high in a frame 100 high: five rows in view. The table's height follows the steps as the
// performance grid's does.
constexpr auto TableQml = R"(
import QtQuick
import Vellora.UI
Item {
    id: frame
    width: 100
    height: 100
    property alias steps: rowSteps
    property alias table: grid
    TableRowsInSteps {
        id: rowSteps
        objectName: "steps"
        view: grid
        wanted: Math.min(grid.rows, Math.ceil(frame.height / 20))
    }
    TableView {
        id: grid
        width: frame.width
        height: rowSteps.complete ? frame.height : Math.min(frame.height, rowSteps.shown * 20)
        columnWidthProvider: () => 50
        rowHeightProvider: () => 20
        delegate: Text {
            required property string display
            objectName: "cell " + display
            text: display
        }
    }
}
)";

class TableRowsInStepsWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        warnings.attach(engine);
        QQmlComponent component(&engine);
        component.setData(TableQml, QUrl());
        frame.reset(qobject_cast<QQuickItem*>(component.create()));
        ASSERT_NE(frame, nullptr) << component.errorString().toStdString();
        steps = frame->findChild<TableRowsInSteps*>(u"steps"_s);
        table = frame->property("table").value<QQuickItem*>();
        ASSERT_NE(steps, nullptr);
        ASSERT_NE(table, nullptr);
        frame->setParentItem(window.contentItem());
        window.resize(100, 100);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    void TearDown() override { EXPECT_TRUE(warnings.isEmpty()) << warnings.text().toStdString(); }

    // A table of the rows, two columns each: "row.column".
    void Fill(int rows)
    {
        source.clear();
        for (int row = 0; row < rows; ++row) {
            source.appendRow({new QStandardItem(u"%1.0"_s.arg(row)), new QStandardItem(u"%1.1"_s.arg(row))});
        }
    }

    // The rows shown after each step, until every step has run.
    QList<int> StepsUntilComplete()
    {
        QList<int> shown;
        QObject::connect(steps, &TableRowsInSteps::shownChanged, steps,
                         [this, &shown] { shown << steps->Shown(); });
        EXPECT_TRUE(QTest::qWaitFor([this] { return steps->Complete(); }));
        QObject::disconnect(steps, &TableRowsInSteps::shownChanged, steps, nullptr);
        return shown;
    }

    QQmlEngine engine;
    QmlWarnings warnings;
    QStandardItemModel source;
    QQuickWindow window;
    std::unique_ptr<QQuickItem> frame;
    TableRowsInSteps* steps = nullptr;
    QQuickItem* table = nullptr;
};

TEST_F(TableRowsInStepsWindow, GrowsTheViewRowByRowUntilItsRowsInViewAreMadeThenGivesItsHeight)
{
    struct Case
    {
        const char* name;
        int rows;
        // Rows that fit: the view wants no more than these.
        int wanted;
    };
    const Case cases[] = {
        {"more rows than fit", 30, 5},
        {"fewer rows than fit", 3, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        table->setProperty("model", QVariant());
        Fill(c.rows);
        table->setProperty("model", QVariant::fromValue<QObject*>(&source));
        steps->restart();
        // Nothing in the step that restarted: the view has no room for a row yet.
        EXPECT_FALSE(steps->Complete());
        EXPECT_EQ(table->height(), 0);
        const QList<int> shown = StepsUntilComplete();
        ASSERT_FALSE(shown.isEmpty());
        // One more row at a time, never past the rows wanted.
        for (qsizetype i = 1; i < shown.size(); ++i) {
            EXPECT_LE(shown.at(i) - shown.at(i - 1), 1) << i;
        }
        EXPECT_EQ(steps->Shown(), c.wanted);
        EXPECT_EQ(table->height(), 100);
        for (const QString& cell : {u"0.0"_s, u"0.1"_s, u"%1.1"_s.arg(c.wanted - 1)}) {
            EXPECT_NE(FindItemNamed(table, u"cell "_s + cell), nullptr) << cell.toStdString();
        }
    }
}

TEST_F(TableRowsInStepsWindow, AViewOfNoHeightWaitsForOneAndRowsThatComeLaterAreShown)
{
    Fill(30);
    table->setProperty("model", QVariant::fromValue<QObject*>(&source));
    frame->setHeight(0);
    steps->restart();
    QTest::qWait(50);
    EXPECT_FALSE(steps->Complete());
    frame->setHeight(100);
    EXPECT_TRUE(QTest::qWaitFor([this] { return steps->Complete(); }));
    EXPECT_EQ(steps->Shown(), 5);

    // No rows yet: a row that comes later is shown once it is there.
    Fill(0);
    steps->restart();
    QTest::qWait(50);
    source.appendRow({new QStandardItem(u"0.0"_s), new QStandardItem(u"0.1"_s)});
    EXPECT_TRUE(QTest::qWaitFor([this] { return steps->Complete(); }));
    EXPECT_EQ(table->height(), 100);
    EXPECT_TRUE(QTest::qWaitFor([this] { return FindItemNamed(table, u"cell 0.1"_s) != nullptr; }));
}

TEST(TableRowsInSteps, WithoutAViewEveryRowComesAtOnce)
{
    TableRowsInSteps steps;
    steps.SetWanted(10);
    steps.restart();
    EXPECT_TRUE(QTest::qWaitFor([&steps] { return steps.Complete(); }));
}

} // namespace
} // namespace vellora::test

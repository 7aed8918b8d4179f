// The rows a list view takes a few at a time (RowsInSteps) in a window: every row of the source
// arrives, in its order and with its roles, and a change of the source while the rows are shown
// reaches the view as that change, not as the list made anew.

#include "qmlwarnings.h"
#include "quickitems.h"

#include "common/stepbudget.h"
#include "ui/Layout/rowsinsteps.h"

#include <QEventLoop>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStandardItemModel>
#include <QTest>
#include <QTimer>
#include <QtQml/qqmlextensionplugin.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

Q_IMPORT_QML_PLUGIN(Vellora_UIPlugin)

using namespace Qt::StringLiterals;

namespace vellora::test {
namespace {

// A list of rows 20 high in a view 100 high: five rows in view, the rest past it.
constexpr auto ListQml = R"(
import QtQuick
import Vellora.UI
ListView {
    id: list
    width: 100
    height: 100
    model: RowsInSteps { objectName: "steps"; view: list }
    delegate: Text {
        required property string display
        objectName: "row " + display
        width: 100
        height: 20
        text: display
    }
}
)";

class RowsInStepsWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        warnings.attach(engine);
        QQmlComponent component(&engine);
        component.setData(ListQml, QUrl());
        list.reset(qobject_cast<QQuickItem*>(component.create()));
        ASSERT_NE(list, nullptr) << component.errorString().toStdString();
        steps = list->findChild<RowsInSteps*>(u"steps"_s);
        ASSERT_NE(steps, nullptr);
        list->setParentItem(window.contentItem());
        window.resize(100, 100);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    void TearDown() override { EXPECT_TRUE(warnings.isEmpty()) << warnings.text().toStdString(); }

    void Fill(int rows)
    {
        for (int i = 0; i < rows; ++i) {
            source.appendRow(new QStandardItem(QString::number(i)));
        }
    }

    // The rows of the steps as the view reads them, after every step has run.
    QStringList Shown()
    {
        EXPECT_TRUE(QTest::qWaitFor([this] { return steps->Complete(); }));
        QStringList rows;
        for (int i = 0; i < steps->rowCount(); ++i) {
            rows << steps->data(steps->index(i), Qt::DisplayRole).toString();
        }
        return rows;
    }

    QQmlEngine engine;
    QmlWarnings warnings;
    QStandardItemModel source;
    QQuickWindow window;
    std::unique_ptr<QQuickItem> list;
    RowsInSteps* steps = nullptr;
};

TEST_F(RowsInStepsWindow, ShowsEveryRowOfTheSourceInItsOrderWithTheRowsInViewMade)
{
    Fill(30);
    steps->SetSource(QVariant::fromValue<QObject*>(&source));
    // Nothing before the first step: the view makes no delegate in the step that set the source.
    EXPECT_EQ(steps->rowCount(), 0);
    QStringList expected;
    for (int i = 0; i < 30; ++i) {
        expected << QString::number(i);
    }
    EXPECT_EQ(Shown(), expected);
    EXPECT_EQ(list->property("count").toInt(), 30);
    for (const QString& inView : {u"0"_s, u"4"_s}) {
        EXPECT_NE(FindItemNamed(list.get(), u"row "_s + inView), nullptr) << inView.toStdString();
    }
}

// A change of the source once its rows are shown, and the rows expected after it.
struct Change
{
    const char* name;
    std::function<void(QStandardItemModel&)> change;
    QStringList rows;
    // Whether the rows shown before stay the view's delegates (no reset of the list).
    bool keepsDelegates;
};

TEST_F(RowsInStepsWindow, PassesAChangeOfTheRowsShownOnAsThatChange)
{
    const Change changes[] = {
        {"row appended",
         [](QStandardItemModel& m) { m.appendRow(new QStandardItem(u"new"_s)); },
         {u"0"_s, u"1"_s, u"2"_s, u"new"_s},
         true},
        {"row inserted first",
         [](QStandardItemModel& m) { m.insertRow(0, new QStandardItem(u"new"_s)); },
         {u"new"_s, u"0"_s, u"1"_s, u"2"_s},
         true},
        {"row removed", [](QStandardItemModel& m) { m.removeRow(1); }, {u"0"_s, u"2"_s}, true},
        {"text changed",
         [](QStandardItemModel& m) { m.item(2)->setText(u"two"_s); },
         {u"0"_s, u"1"_s, u"two"_s},
         true},
        {"rows replaced",
         [](QStandardItemModel& m) {
             m.clear();
             m.appendRow(new QStandardItem(u"a"_s));
         },
         {u"a"_s},
         false},
        {"rows sorted",
         [](QStandardItemModel& m) { m.sort(0, Qt::DescendingOrder); },
         {u"2"_s, u"1"_s, u"0"_s},
         false},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        source.clear();
        steps->SetSource({});
        Fill(3);
        steps->SetSource(QVariant::fromValue<QObject*>(&source));
        ASSERT_EQ(Shown().size(), 3);
        ASSERT_TRUE(QTest::qWaitFor([this] { return FindItemNamed(list.get(), u"row 0"_s) != nullptr; }));
        QPointer<QQuickItem> first = FindItemNamed(list.get(), u"row 0"_s);
        int resets = 0;
        const QMetaObject::Connection counting =
            QObject::connect(steps, &QAbstractItemModel::modelReset, [&resets] { ++resets; });
        change.change(source);
        // Appended to rows all shown, the row is there at once, without waiting for a step.
        if (change.keepsDelegates) {
            EXPECT_EQ(steps->rowCount(), change.rows.size());
        }
        EXPECT_EQ(Shown(), change.rows);
        EXPECT_EQ(list->property("count").toInt(), change.rows.size());
        EXPECT_EQ(resets == 0, change.keepsDelegates);
        if (change.keepsDelegates && change.rows.contains(u"0"_s)) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            EXPECT_NE(first, nullptr);
        }
        QObject::disconnect(counting);
    }
}

TEST_F(RowsInStepsWindow, ShowsAListOfObjectsAsModelData)
{
    QQmlComponent component(&engine);
    component.setData(R"(
import QtQuick
import Vellora.UI
ListView {
    id: list
    width: 100
    height: 100
    model: RowsInSteps { objectName: "steps"; view: list; source: [first, second] }
    delegate: Text {
        required property QtObject modelData
        width: 100
        height: 20
        text: modelData.objectName
    }
    QtObject { id: first; objectName: "first" }
    QtObject { id: second; objectName: "second" }
}
)",
                      QUrl());
    std::unique_ptr<QQuickItem> objects(qobject_cast<QQuickItem*>(component.create()));
    ASSERT_NE(objects, nullptr) << component.errorString().toStdString();
    objects->setParentItem(window.contentItem());
    auto* shown = objects->findChild<RowsInSteps*>(u"steps"_s);
    ASSERT_TRUE(QTest::qWaitFor([shown] { return shown->Complete(); }));
    ASSERT_EQ(shown->rowCount(), 2);
    EXPECT_EQ(
        shown->data(shown->index(1), shown->roleNames().key("modelData")).value<QObject*>()->objectName(),
        u"second"_s);
    EXPECT_EQ(objects->property("count").toInt(), 2);
}

TEST_F(RowsInStepsWindow, LetsTheRowsWaitForAViewNotLaidOutYet)
{
    list->setHeight(0);
    Fill(3);
    steps->SetSource(QVariant::fromValue<QObject*>(&source));
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(steps->rowCount(), 0);
    list->setHeight(100);
    EXPECT_EQ(Shown().size(), 3);
}

// The pass after a click frees the page left before the new page's rows come: a list that yields to
// a busy pass adds no row in a step that finds its pass half spent, so that the window draws before
// the rows are made, and the rows come in the next passes.
TEST_F(RowsInStepsWindow, AStepInAPassSpentAlreadyLeavesItsRowsToTheNext)
{
    Fill(30);
    steps->setProperty("yieldsToABusyPass", true);
    // The budget watches the loop's passes from its first use.
    (void)StepBudget(0).Spent();
    QEventLoop loop;
    int rowsInTheSpentPass = -1;
    // Queued in this order, the three run in one pass: the page's freeing, the rows' first step,
    // and a look at the rows that step made.
    QMetaObject::invokeMethod(
        &loop,
        [] {
            const StepBudget freeing(RowsInSteps::WaitAfterNs);
            while (!freeing.Spent()) {
            }
        },
        Qt::QueuedConnection);
    steps->SetSource(QVariant::fromValue<QObject*>(&source));
    QMetaObject::invokeMethod(
        &loop, [&] { rowsInTheSpentPass = steps->rowCount(); }, Qt::QueuedConnection);
    QObject::connect(steps, &RowsInSteps::completeChanged, &loop, [&] {
        if (steps->Complete()) {
            loop.quit();
        }
    });
    QTimer::singleShot(5000, &loop, &QEventLoop::quit);
    loop.exec();
    EXPECT_EQ(rowsInTheSpentPass, 0) << "the step made rows in a pass that had spent its time";
    EXPECT_TRUE(steps->Complete()) << "the rows came in the passes after it";
    EXPECT_EQ(list->property("count").toInt(), 30);
}

} // namespace
} // namespace vellora::test

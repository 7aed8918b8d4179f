// A part of a page made in a step of its own (NextStep): the step comes after the one that made
// the page, before any timer's, once; and not at all when the page went before it.

#include "qmlwarnings.h"

#include "ui/Layout/nextstep.h"

#include <QCoreApplication>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QtQml/qqmlextensionplugin.h>

#include <gtest/gtest.h>

#include <memory>

Q_IMPORT_QML_PLUGIN(Vellora_UIPlugin)

using namespace Qt::StringLiterals;

namespace vellora::test {
namespace {

// The part is made as the loader's item, and reads the page's id when it is due.
constexpr auto PageQml = R"(
import QtQuick
import Vellora.UI
Item {
    id: page
    property int steps: 0
    Loader {
        id: part
        objectName: "part"
        active: false
        sourceComponent: Item { width: page.width }
    }
    NextStep {
        objectName: "step"
        onDue: {
            page.steps += 1
            part.active = true
        }
    }
}
)";

class NextStepTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        warnings.attach(engine);
        QQmlComponent component(&engine);
        component.setData(PageQml, QUrl());
        page.reset(qobject_cast<QQuickItem*>(component.create()));
        ASSERT_NE(page, nullptr) << component.errorString().toStdString();
    }

    int Steps() const { return page->property("steps").toInt(); }
    bool PartMade() const
    {
        const auto* part = page->findChild<QQuickItem*>(u"part"_s);
        return part != nullptr && part->property("item").value<QQuickItem*>() != nullptr;
    }

    QQmlEngine engine;
    QmlWarnings warnings;
    std::unique_ptr<QQuickItem> page;
};

TEST_F(NextStepTest, IsDueOnceInTheStepAfterThePagesOwn)
{
    EXPECT_EQ(Steps(), 0) << "due while the page was made";
    EXPECT_FALSE(PartMade());
    // The posted calls alone: no timer has fired yet.
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(Steps(), 1);
    EXPECT_TRUE(PartMade());
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(Steps(), 1) << "due again";
    EXPECT_TRUE(warnings.isEmpty()) << warnings.text().toStdString();
}

TEST_F(NextStepTest, IsNeverDueForAPageThatWentBeforeIt)
{
    QPointer<NextStep> step = page->findChild<NextStep*>(u"step"_s);
    ASSERT_NE(step, nullptr);
    int due = 0;
    QObject::connect(step, &NextStep::due, &engine, [&due] { ++due; });
    page.reset();
    EXPECT_TRUE(step.isNull()) << "the step outlived its page";
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(due, 0);
    EXPECT_TRUE(warnings.isEmpty()) << warnings.text().toStdString();
}

} // namespace
} // namespace vellora::test

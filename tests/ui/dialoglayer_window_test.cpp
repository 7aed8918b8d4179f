// The dialog layer in windows of several heights: a dialog taller than the window keeps its title
// and buttons in view and scrolls its content; one that fits does not scroll; the content's field
// takes the keys either way.

#include "qmlwarnings.h"
#include "quickitems.h"

#include "viewmodels/common/contentdialogmodel.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

#include <gtest/gtest.h>

#include <memory>

Q_IMPORT_QML_PLUGIN(Vellora_UIPlugin)

using namespace Qt::StringLiterals;

namespace vellora::test {
namespace {

struct Height
{
    int window;
    bool scrolls;
};

class DialogLayerWindow : public ::testing::TestWithParam<Height>
{
protected:
    void SetUp() override
    {
        engine.addImportPath(u"qrc:/"_s);
        warnings.attach(engine);
        // A multi-line text field of 200 px under a two-line description: about 380 px in all.
        dialog = std::make_unique<ContentDialogModel>(
            u"Edit remark"_s, u"What the student forgot,\nand what he should bring next time."_s, QUrl(),
            nullptr, ContentDialogModel::Buttons{u"Save"_s, nullptr, u"Cancel"_s, nullptr, {}, nullptr},
            false, false, QString());
        dialog->SetBuiltInContent(u"text"_s);
        dialog->SetWatermark(u"Remark"_s, true);
        QQmlComponent component(&engine);
        component.setData("import QtQuick\nimport Vellora.UI\nDialogLayer { anchors.fill: parent }", QUrl());
        layer.reset(qobject_cast<QQuickItem*>(component.create()));
        ASSERT_NE(layer, nullptr) << component.errorString().toStdString();
        window.resize(500, GetParam().window);
        layer->setParentItem(window.contentItem());
        layer->setProperty("dialogs", QVariantList{QVariant::fromValue<QObject*>(dialog.get())});
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    QQuickItem* Named(const QString& name) { return FindItemNamed(layer.get(), name); }

    QQmlEngine engine;
    QmlWarnings warnings;
    std::unique_ptr<ContentDialogModel> dialog;
    QQuickWindow window;
    // First to go: the dialog's controls leave before the dialog model and the window.
    std::unique_ptr<QQuickItem> layer;
};

TEST_P(DialogLayerWindow, KeepsTheButtonsInViewAndScrollsOnlyWhatDoesNotFit)
{
    QQuickItem* save = Named(u"PrimaryButton"_s);
    QQuickItem* body = Named(u"DialogBody"_s);
    ASSERT_NE(save, nullptr);
    ASSERT_NE(body, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return body->height() > 0; }, 2000));

    const QRectF button = save->mapRectToScene(QRectF(0, 0, save->width(), save->height()));
    EXPECT_GE(button.top(), 0);
    EXPECT_LE(button.bottom(), window.height());
    const qreal content = body->property("contentHeight").toReal();
    EXPECT_EQ(content > body->height() + 1, GetParam().scrolls)
        << "content " << content << ", shown " << body->height();
    // The field inside the scrolling part still takes the keys when the dialog opens.
    QQuickItem* focused = window.activeFocusItem();
    ASSERT_NE(focused, nullptr);
    EXPECT_TRUE(focused->inherits("QQuickTextArea")) << focused->metaObject()->className();
    EXPECT_TRUE(warnings.isEmpty()) << warnings.text().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Heights, DialogLayerWindow, ::testing::Values(Height{260, true}, Height{700, false}),
                         [](const auto& info) { return std::to_string(info.param.window); });

// The button that opened a dialog lies under the pointer while the dialog is open: without the
// layer taking the hover, the button kept it and showed its tooltip over the dialog.
TEST(DialogLayerOverAButton, TakesTheHoverFromTheButtonBelow)
{
    QQmlEngine engine;
    engine.addImportPath(u"qrc:/"_s);
    QmlWarnings warnings;
    warnings.attach(engine);
    ContentDialogModel dialog(
        u"Edit remark"_s, QString(), QUrl(), nullptr,
        ContentDialogModel::Buttons{u"Save"_s, nullptr, u"Cancel"_s, nullptr, {}, nullptr}, false, false,
        QString());
    QQuickWindow window;
    window.resize(500, 400);
    QQmlComponent component(&engine);
    component.setData(
        "import QtQuick\nimport Vellora.UI\nItem {\n"
        "    anchors.fill: parent\n"
        "    IconButton { objectName: \"Opener\"; x: 20; y: 20; hoverEnabled: true; text: \"Edit remark\" }\n"
        "    DialogLayer { objectName: \"Layer\"; anchors.fill: parent }\n"
        "}",
        QUrl());
    std::unique_ptr<QQuickItem> root(qobject_cast<QQuickItem*>(component.create()));
    ASSERT_NE(root, nullptr) << component.errorString().toStdString();
    root->setParentItem(window.contentItem());
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QQuickItem* opener = FindItemNamed(root.get(), u"Opener"_s);
    ASSERT_NE(opener, nullptr);
    const QPoint centre = opener->mapToScene(QPointF(opener->width() / 2, opener->height() / 2)).toPoint();
    QTest::mouseMove(&window, centre);
    ASSERT_TRUE(QTest::qWaitFor([&] { return opener->property("hovered").toBool(); }, 2000));

    FindItemNamed(root.get(), u"Layer"_s)
        ->setProperty("dialogs", QVariantList{QVariant::fromValue<QObject*>(&dialog)});
    // The pointer stays where it was, as after the click that opened the dialog.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !opener->property("hovered").toBool(); }, 2000));
    root.reset();
    EXPECT_TRUE(warnings.isEmpty()) << warnings.text().toStdString();
}

} // namespace
} // namespace vellora::test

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

#include <functional>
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

// A window with a button that opens dialogs and the dialog layer over it.
class LayerOverAButton
{
public:
    // The opener's properties are QML text; false, with a failure added, when the window does not show.
    bool Show(const char* properties)
    {
        engine.addImportPath(u"qrc:/"_s);
        warnings.attach(engine);
        window.resize(500, 400);
        QQmlComponent component(&engine);
        component.setData(QByteArray("import QtQuick\nimport Vellora.UI\nItem {\n"
                                     "    anchors.fill: parent\n"
                                     "    Item { objectName: \"Page\"; anchors.fill: parent\n"
                                     "        IconButton { objectName: \"Opener\"; x: 20; y: 20; ") +
                              properties +
                              " } }\n"
                              "    DialogLayer { objectName: \"Layer\"; anchors.fill: parent }\n"
                              "}",
                          QUrl());
        root.reset(qobject_cast<QQuickItem*>(component.create()));
        if (root == nullptr) {
            ADD_FAILURE() << component.errorString().toStdString();
            return false;
        }
        root->setParentItem(window.contentItem());
        window.show();
        page = FindItemNamed(root.get(), u"Page"_s);
        opener = FindItemNamed(root.get(), u"Opener"_s);
        layer = FindItemNamed(root.get(), u"Layer"_s);
        return QTest::qWaitForWindowExposed(&window) && opener != nullptr && layer != nullptr;
    }
    void Open(QObject* dialog) { layer->setProperty("dialogs", QVariantList{QVariant::fromValue(dialog)}); }
    void CloseAll() { layer->setProperty("dialogs", QVariantList()); }
    // The controls go before the engine that made them.
    void Finish() { root.reset(); }

    QQmlEngine engine;
    QmlWarnings warnings;
    QQuickWindow window;
    std::unique_ptr<QQuickItem> root;
    QQuickItem* page = nullptr;
    QQuickItem* opener = nullptr;
    QQuickItem* layer = nullptr;
};

// The button that opened a dialog lies under the pointer while the dialog is open: without the
// layer taking the hover, the button kept it and showed its tooltip over the dialog.
TEST(DialogLayerOverAButton, TakesTheHoverFromTheButtonBelow)
{
    ContentDialogModel dialog(
        u"Edit remark"_s, QString(), QUrl(), nullptr,
        ContentDialogModel::Buttons{u"Save"_s, nullptr, u"Cancel"_s, nullptr, {}, nullptr}, false, false,
        QString());
    LayerOverAButton view;
    ASSERT_TRUE(view.Show("hoverEnabled: true; text: \"Edit remark\""));
    QQuickItem* opener = view.opener;
    const QPoint centre = opener->mapToScene(QPointF(opener->width() / 2, opener->height() / 2)).toPoint();
    // Qt drops a move to where the pointer already is, as after this test's last run in one program.
    QTest::mouseMove(&view.window, QPoint(1, 1));
    QTest::mouseMove(&view.window, centre);
    ASSERT_TRUE(QTest::qWaitFor([&] { return opener->property("hovered").toBool(); }, 2000));

    view.Open(&dialog);
    // The pointer stays where it was, as after the click that opened the dialog.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !opener->property("hovered").toBool(); }, 2000));
    view.Finish();
    EXPECT_TRUE(view.warnings.isEmpty()) << view.warnings.text().toStdString();
}

// Closing the last dialog gives the keys back to the control that had them when it opened, with
// its focus ring when Tab had brought them there, and when the page under the dialogs takes input
// again if it waited disabled, as the program's page does; a control that hid meanwhile gets none.
// The keys fell to the window before, and the next Tab started at the top of the page.
TEST(DialogLayerOverAButton, GivesTheKeysBackToTheControlThatHadThem)
{
    struct Case
    {
        const char* name;
        Qt::FocusReason reason;
        bool hides;
        bool disablesThePage;
    };
    const Case cases[] = {
        {"reached by Tab", Qt::TabFocusReason, false, false},
        {"clicked", Qt::MouseFocusReason, false, false},
        {"hidden while the dialog is open", Qt::TabFocusReason, true, false},
        {"on a page disabled while the dialog is open", Qt::TabFocusReason, false, true},
    };
    for (const Case& c : cases) {
        ContentDialogModel dialog(
            u"Attendance"_s, QString(), QUrl(), nullptr,
            ContentDialogModel::Buttons{u"Close"_s, nullptr, QString(), nullptr, {}, nullptr}, false, false,
            QString());
        LayerOverAButton view;
        ASSERT_TRUE(view.Show("text: \"Attendance\"")) << c.name;
        QQuickItem* opener = view.opener;
        opener->forceActiveFocus(c.reason);
        ASSERT_TRUE(opener->hasActiveFocus()) << c.name;

        if (c.disablesThePage) {
            view.page->setEnabled(false);
        }
        view.Open(&dialog);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !opener->hasActiveFocus(); }, 2000)) << c.name;
        if (c.hides) {
            opener->setVisible(false);
        }
        view.CloseAll();
        QTest::qWait(50);
        if (c.disablesThePage) {
            EXPECT_FALSE(opener->hasActiveFocus()) << c.name;
            view.page->setEnabled(true);
            QTest::qWait(50);
        }
        EXPECT_EQ(opener->hasActiveFocus(), !c.hides) << c.name;
        EXPECT_EQ(opener->property("visualFocus").toBool(), !c.hides && c.reason == Qt::TabFocusReason)
            << c.name;
        view.Finish();
        EXPECT_TRUE(view.warnings.isEmpty()) << c.name << ": " << view.warnings.text().toStdString();
    }
}

// Stacked dialogs each stand at their own size: a short message over a tall dialog took the
// tall one's size, and the dialog below keeps its own once the message over it has gone.
TEST(DialogLayerOverAButton, EachStackedDialogStandsAtItsOwnSize)
{
    ContentDialogModel below(
        u"Edit remark"_s, u"What the student forgot,\nand what he should bring next time."_s, QUrl(), nullptr,
        ContentDialogModel::Buttons{u"Save"_s, nullptr, u"Cancel"_s, nullptr, {}, nullptr}, false, false,
        QString());
    below.SetBuiltInContent(u"text"_s);
    below.SetWatermark(u"Remark"_s, true);
    ContentDialogModel message(u"Not saved"_s, u"The remark is too long."_s, QUrl(), nullptr,
                               ContentDialogModel::Buttons{u"OK"_s, nullptr, QString(), nullptr, {}, nullptr},
                               false, false, QString());
    LayerOverAButton view;
    ASSERT_TRUE(view.Show("text: \"Remark\""));
    // Room for both dialogs whole.
    view.window.resize(800, 600);
    const auto dialogs = [&] {
        QList<QQuickItem*> found;
        const std::function<void(QQuickItem*)> look = [&](QQuickItem* item) {
            if (item->property("dialog").value<QObject*>() != nullptr) {
                found << item;
            }
            for (QQuickItem* child : item->childItems()) {
                look(child);
            }
        };
        look(view.layer);
        return found;
    };
    const auto expectOwnSize = [](QQuickItem* dialog, const char* which) {
        EXPECT_NEAR(dialog->width(), dialog->implicitWidth(), 1) << which;
        EXPECT_NEAR(dialog->height(), dialog->implicitHeight(), 1) << which;
    };

    view.layer->setProperty("dialogs", QVariantList{QVariant::fromValue<QObject*>(&below),
                                                    QVariant::fromValue<QObject*>(&message)});
    QTest::qWait(50);
    QList<QQuickItem*> shown = dialogs();
    ASSERT_EQ(shown.size(), 2);
    expectOwnSize(shown[0], "the dialog below");
    expectOwnSize(shown[1], "the message over it");
    EXPECT_LT(shown[1]->height(), shown[0]->height());

    view.Open(&below);
    QTest::qWait(50);
    shown = dialogs();
    ASSERT_EQ(shown.size(), 1);
    expectOwnSize(shown[0], "the dialog below, the message gone");
    view.Finish();
    EXPECT_TRUE(view.warnings.isEmpty()) << view.warnings.text().toStdString();
}

} // namespace
} // namespace vellora::test

/*
 * Compiles the QML files embedded under :/Vellora and checks that a translated text keeps the
 * language it was created in. Both tests use an engine of their own that finds modules under
 * qrc:/, and fail on any warning recorded from it.
 */
#include "qmlwarnings.h"

#include "localization/localizedstrings.h"

#include <QDirIterator>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickStyle>
#include <QtQml/qqmlextensionplugin.h>

#include <gtest/gtest.h>

#include <memory>

// Static plugins need these references, or the linker may drop them and the imports fail.
Q_IMPORT_QML_PLUGIN(Vellora_UIPlugin)
Q_IMPORT_QML_PLUGIN(Vellora_StylePlugin)

namespace vellora {
namespace {

// Every QML file that the linked modules embed compiles without error or warning.
TEST(QmlFiles, EveryEmbeddedFileCompilesWithoutWarnings)
{
    // The style has to be chosen before any QML that imports Qt Quick Controls loads.
    QQuickStyle::setStyle(QStringLiteral("Vellora.Style"));
    test::QmlWarnings warnings;
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    warnings.attach(engine);
    int count = 0;
    QDirIterator it(QStringLiteral(":/Vellora"), {QStringLiteral("*.qml")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // The iterator yields ":/Vellora/X.qml"; the prefix makes it the URL "qrc:/Vellora/X.qml".
        QQmlComponent component(&engine, QUrl(QStringLiteral("qrc") + path));
        EXPECT_FALSE(component.isError()) << component.errorString().toStdString();
        ++count;
    }
    // With no file found the loop checks nothing and would pass.
    EXPECT_GT(count, 0);
    EXPECT_TRUE(warnings.isEmpty()) << warnings.text().toStdString();
}

// The object outlives the component but must go before the engine.
std::unique_ptr<QObject> CreateText(QQmlEngine& engine)
{
    QQmlComponent component(&engine);
    component.setData("import QtQuick\nimport Vellora.UI\nText { text: Tr.text(\"Minutes\") }", QUrl());
    std::unique_ptr<QObject> object(component.create());
    EXPECT_TRUE(object) << component.errorString().toStdString();
    return object;
}

// The text is fixed when the item is created: a view built before a switch keeps its language.
TEST(TrInQml, TextIsPlacedWhenTheItemIsCreated)
{
    test::QmlWarnings warnings;
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    warnings.attach(engine);
    LocalizedStrings::SetLanguage(QStringLiteral("en"));
    const auto before = CreateText(engine);
    LocalizedStrings::SetLanguage(QStringLiteral("de"));
    const auto after = CreateText(engine);
    EXPECT_EQ(before->property("text").toString(), QStringLiteral("Minutes"));
    EXPECT_EQ(after->property("text").toString(), QStringLiteral("Minuten"));
    // The language is set statically, so later tests would otherwise start in German.
    LocalizedStrings::SetLanguage(QStringLiteral("en"));
    EXPECT_TRUE(warnings.isEmpty()) << warnings.text().toStdString();
}

} // namespace
} // namespace vellora

#include "app/composition/compositionroot.h"
#include "app/mainwindow.h"
#include "app/mainwindowgeometry.h"
#include "app/pageregistry.h"
#include "app/serviceprovider.h"
#include "platform/localfilewrapper.h"

#include "app/dialogservice.h"
#include "contracts/ibackupservice.h"
#include "contracts/icommandservice.h"
#include "contracts/iencryptionservice.h"
#include "contracts/inavigationservice.h"
#include "contracts/isyncstate.h"
#include "contracts/itoastservice.h"
#include "contracts/ivellorasettingsservice.h"
#include "contracts/navigationeventargs.h"
#include "core/dataservice.h"
#include "core/syncstate.h"
#include "fakehttpserver.h"
#include "localization/localizedstrings.h"
#include "programwindow.h"
#include "qmlwarnings.h"
#include "ui/QmlTypes/studentimageprovider.h"
#include "viewmodels/common/contentdialogmodel.h"
#include "viewmodels/common/icontentdialogservice.h"
#include "viewmodels/common/ipage.h"
#include "viewmodels/common/menuitemviewmodel.h"
#include "viewmodels/courses/courseviewmodel.h"
#include "viewmodels/home/addattendancedialogviewmodel.h"
#include "viewmodels/home/agendaitemviewmodel.h"
#include "viewmodels/shell/mainviewmodel.h"
#include "viewmodels/students/studentimagestore.h"
#include "waitfor.h"

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QLocale>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>

using namespace Qt::StringLiterals;

namespace vellora {
namespace {

// ---- A course from the home page to its deletion ----------------------------------------------

// The visible item under the given one whose text is the given one, or none.
QQuickItem* ItemWithText(QQuickItem* item, const QString& text)
{
    if (!item->isVisible()) {
        return nullptr;
    }
    if (item->property("text").toString() == text) {
        return item;
    }
    for (QQuickItem* child : item->childItems()) {
        if (QQuickItem* found = ItemWithText(child, text)) {
            return found;
        }
    }
    return nullptr;
}

class CourseInTheProgram : public ProgramWindow
{
protected:
    // Opens the menu of the tile's more button and clicks its entry.
    void ChooseFromTileMenu(const QString& course, const QString& entry)
    {
        QQuickItem* tile = Tile(course);
        ASSERT_NE(tile, nullptr) << course.toStdString();
        QQuickItem* button = Find(tile, u"CourseMenuButton"_s);
        ASSERT_NE(button, nullptr);
        Click(button);
        auto* menu = button->property("menu").value<QObject*>();
        ASSERT_NE(menu, nullptr);
        ASSERT_TRUE(menu->property("visible").toBool());
        auto* entries = menu->property("contentItem").value<QQuickItem*>();
        ASSERT_NE(entries, nullptr);
        QQuickItem* item = ItemWithText(entries, entry);
        ASSERT_NE(item, nullptr) << entry.toStdString();
        const QPointF point = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        QTest::mouseMove(window->Window(), point.toPoint());
        Settle();
        Click(item);
    }
    // Replaces the text of the named field as typed keys would.
    void Type(const QString& field, const QString& text)
    {
        QQuickItem* box = Item(field);
        ASSERT_NE(box, nullptr) << field.toStdString();
        box->forceActiveFocus();
        QTest::keySequence(window->Window(), QKeySequence::SelectAll);
        QTest::keyClick(window->Window(), Qt::Key_Backspace);
        for (const QChar c : text) {
            QTest::keyClick(window->Window(), c.toLatin1());
        }
        Settle();
    }
    // The home page's tile of the course with the title.
    QQuickItem* Tile(const QString& title)
    {
        QQuickItem* tiles = Item(u"CourseTiles"_s);
        if (tiles == nullptr) {
            return nullptr;
        }
        for (int index = 0; index < tiles->property("count").toInt(); ++index) {
            QQuickItem* tile = nullptr;
            QMetaObject::invokeMethod(tiles, "itemAtIndex", Q_RETURN_ARG(QQuickItem*, tile),
                                      Q_ARG(int, index));
            if (tile != nullptr && ItemWithText(tile, title) != nullptr) {
                return tile;
            }
        }
        return nullptr;
    }
    // The stored course of the title, read from the database file, not from memory.
    std::optional<Course> Stored(const QString& title)
    {
        for (const Course& course : provider.GetRequiredService<DataService>().GetCoursesFromDb(true)) {
            if (course.title == title) {
                return course;
            }
        }
        return std::nullopt;
    }
    bool OnPage(const QString& key)
    {
        return provider.GetRequiredService<INavigationService>().IsCurrentPage(key);
    }
};

// The teacher adds a course through the home page's dialog, opens it, looks at its tabs, renames
// it and deletes it; the database holds each step, and the bar reads on the course's pale colour.
TEST_F(CourseInTheProgram, IsAddedOpenedRenamedAndDeletedThroughItsDialogs)
{
    StartUp({1280, 800});
    QQuickItem* courses = Item(u"CourseTiles"_s);
    ASSERT_NE(courses, nullptr);
    QQuickItem* frame = courses->parentItem();
    while (frame != nullptr && !frame->property("addCommand").isValid()) {
        frame = frame->parentItem();
    }
    ASSERT_NE(frame, nullptr);
    QQuickItem* add = Find(frame, u"AddButton"_s);
    ASSERT_NE(add, nullptr);
    ASSERT_TRUE(add->isEnabled());

    // Add: a title, the pale yellow of the palette, the first grading system.
    Click(add);
    ASSERT_EQ(OpenDialogs(), 1);
    EXPECT_FALSE(add->isEnabled());
    EXPECT_FALSE(Item(u"PrimaryButton"_s)->isEnabled());
    Type(u"CourseTitleField"_s, u"Astronomy 8c"_s);
    EXPECT_FALSE(Item(u"PrimaryButton"_s)->isEnabled()) << "no grading system chosen yet";
    QQuickItem* picker = Item(u"CourseColorPicker"_s);
    ASSERT_NE(picker, nullptr);
    QQuickItem* yellow = nullptr;
    for (QQuickItem* square : picker->childItems()) {
        if (square->property("index").toInt() == 6 && square->property("modelData").isValid()) {
            yellow = square;
        }
    }
    Click(yellow);
    Item(u"GradingSystemBox"_s)->forceActiveFocus();
    QTest::keyClick(window->Window(), Qt::Key_Down);
    Settle();
    ASSERT_TRUE(Item(u"PrimaryButton"_s)->isEnabled());
    Click(Item(u"PrimaryButton"_s));
    ASSERT_TRUE(QTest::qWaitFor([this] { return OpenDialogs() == 0; }, 5000));
    const std::optional<Course> added = Stored(u"Astronomy 8c"_s);
    ASSERT_TRUE(added);
    EXPECT_EQ(added->courseColor, u"#FFFFBB33"_s);
    EXPECT_TRUE(add->isEnabled());

    // Open it from its tile: the bar shows it in its colour, in black on the pale yellow.
    ASSERT_TRUE(QTest::qWaitFor([this] { return Tile(u"Astronomy 8c"_s) != nullptr; }, 5000));
    Click(Tile(u"Astronomy 8c"_s));
    ASSERT_TRUE(QTest::qWaitFor([this] { return OnPage(u"Views.CourseView"_s); }, 5000));
    Settle();
    QQuickItem* title = Item(u"NavigationBarTitle"_s);
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->property("text").toString(), u"Astronomy 8c"_s);
    EXPECT_EQ(title->property("color").value<QColor>(), QColor(Qt::black));
    EXPECT_TRUE(Shown(u"MoreButton"_s));

    // Its tabs: the students, then the lessons again.
    QQuickItem* tabs = Item(u"CourseTabs"_s);
    ASSERT_NE(tabs, nullptr);
    Click(Item(u"StudentsTab"_s));
    EXPECT_EQ(tabs->property("currentIndex").toInt(), 1);
    Click(Item(u"LessonsTab"_s));
    EXPECT_EQ(tabs->property("currentIndex").toInt(), 0);

    // Back home, rename it through its tile's menu.
    Click(Item(u"BackButton"_s));
    ASSERT_TRUE(QTest::qWaitFor([this] { return OnPage(u"Views.HomeView"_s); }, 5000));
    ChooseFromTileMenu(u"Astronomy 8c"_s, u"Edit"_s);
    ASSERT_EQ(OpenDialogs(), 1);
    Type(u"CourseTitleField"_s, u"Astronomy 9c"_s);
    Type(u"CourseIdField"_s, u"AST9"_s);
    Click(Item(u"PrimaryButton"_s));
    ASSERT_TRUE(QTest::qWaitFor([this] { return OpenDialogs() == 0; }, 5000));
    const std::optional<Course> renamed = Stored(u"Astronomy 9c"_s);
    ASSERT_TRUE(renamed);
    EXPECT_EQ(renamed->id, added->id);
    EXPECT_EQ(renamed->courseId, u"AST9"_s);
    EXPECT_FALSE(Stored(u"Astronomy 8c"_s));
    ASSERT_TRUE(QTest::qWaitFor([this] { return Tile(u"Astronomy 9c"_s) != nullptr; }, 5000));

    // Delete it through its tile's menu: the home page stays, the course is gone.
    ChooseFromTileMenu(u"Astronomy 9c"_s, u"Delete"_s);
    ASSERT_EQ(OpenDialogs(), 1);
    Click(Item(u"PrimaryButton"_s));
    ASSERT_TRUE(QTest::qWaitFor([this] { return OpenDialogs() == 0; }, 5000));
    EXPECT_FALSE(Stored(u"Astronomy 9c"_s));
    EXPECT_TRUE(OnPage(u"Views.HomeView"_s));
    EXPECT_TRUE(QTest::qWaitFor([this] { return Tile(u"Astronomy 9c"_s) == nullptr; }, 5000));
    EXPECT_TRUE(warnings.isEmpty()) << warnings.text().toStdString();
}

class CoursePageGallery : public CourseInTheProgram, public ::testing::WithParamInterface<const char*>
{};

// The course page in the program: the bar in the course's colour (here the palest of the
// palette) with its title, code and menu, over the students tab.
TEST_P(CoursePageGallery, RendersACoursePageInAPaleColour)
{
    const QString language = QString::fromLatin1(GetParam());
    LocalizedStrings::SetLanguage(language);
    QLocale::setDefault(language == u"de"_s ? QLocale(QLocale::German, QLocale::Germany)
                                            : QLocale(QLocale::English, QLocale::UnitedStates));
    Settings().SetIsNavigationPanePinned(true);
    StartUp({1280, 800});
    const Course course = Main().Courses()->At(0)->Course();
    ICommandService& commands = provider.GetRequiredService<ICommandService>();
    test::WaitFor(commands.EditCourse(course.id, course.title, u"AST-8"_s, u"#FFFFBB33"_s));
    provider.GetRequiredService<INavigationService>().NavigateToCourse(course.id, QString(), false);
    ASSERT_TRUE(QTest::qWaitFor([this] { return OnPage(u"Views.CourseView"_s); }, 5000));
    Settle();
    Click(Item(u"StudentsTab"_s));
    SavePicture(u"course-page-in-program-%1.png"_s.arg(language));
    EXPECT_TRUE(warnings.isEmpty()) << warnings.text().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Shots, CoursePageGallery, ::testing::Values("en", "de"),
                         [](const auto& info) { return std::string(info.param); });

} // namespace
} // namespace vellora

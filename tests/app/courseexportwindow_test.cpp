#include "largestcourse.h"
#include "programwindow.h"
#include "spreadsheetreader.h"

#include "contracts/inavigationservice.h"
#include "core/dataservice.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace vellora {
namespace {

// The real program over the demo school: a course exported from its page's menu into a file
// answered in the save dialog, and a hidden course shown again from the home page's course list;
// each result read back from the file or the database.
class CourseExportWindow : public ProgramWindow
{
protected:
    INavigationService& Navigation() { return provider.GetRequiredService<INavigationService>(); }

    // The program started in a window of the size, on the page of the demo school's largest course.
    Course StartOnTheLargestCourse(QSize size)
    {
        StartUp(size);
        const Course largest = test::LargestCourse(Data());
        test::WaitFor(Navigation().NavigateTo(u"Views.CourseView"_s, QString::number(largest.id)));
        Settle();
        return largest;
    }

    // Opens the export from the course page's menu in the navigation bar.
    void OpenExport()
    {
        QQuickItem* bar = Named(u"RightStackPanel"_s);
        ASSERT_NE(bar, nullptr);
        Click(Named(u"MoreButton"_s, bar));
        PickMenuEntry(u"Export to Excel"_s);
        ASSERT_TRUE(QTest::qWaitFor([&] { return OpenDialogs() == 1; }, 5000));
        ASSERT_NE(WaitForNamed(u"IncludeCourseBookCheckBox"_s), nullptr);
    }
    bool Ticked(const QString& box) { return Named(box)->property("checked").toBool(); }

    // Answers the save dialog once it shows.
    void AnswerSaveDialog(const QString& path)
    {
        QObject* dialog = window->Window()->findChild<QObject*>(u"SaveFileDialog"_s);
        ASSERT_NE(dialog, nullptr);
        ASSERT_TRUE(QTest::qWaitFor([dialog] { return dialog->property("visible").toBool(); }, 5000));
        EXPECT_EQ(dialog->property("defaultSuffix").toString(), u"xlsx"_s);
        EXPECT_EQ(dialog->property("nameFilters").toStringList(), QStringList{u"Excel workbook (*.xlsx)"_s});
        // The dialog's own choice is made in its popup, which a test cannot reach reliably: the
        // choice is put in and the dialog answers as on the teacher's OK.
        dialog->setProperty("selectedFile", QUrl::fromLocalFile(path));
        QMetaObject::invokeMethod(dialog, "accepted");
        QMetaObject::invokeMethod(dialog, "close");
    }

    // Once saved, the program says where the file is: in a notice when a program opened it, else in
    // a message (this machine may have no opener), which is closed with its button.
    void ExpectToldWhereSaved(const QString& path)
    {
        const QString shown = QDir::toNativeSeparators(path);
        QQuickItem* told = WaitFor(
            [&](QQuickItem* item) {
                const char* property = item->objectName() == u"Toast"_s ? "message" : "text";
                return item->property(property).toString().contains(shown);
            },
            nullptr, 20000);
        ASSERT_NE(told, nullptr) << "nothing says where the file was saved";
        for (QQuickItem* box = told; box != nullptr; box = box->parentItem()) {
            if (box->objectName() == u"Toast"_s) {
                return;
            }
            if (QQuickItem* ok = Named(u"PrimaryButton"_s, box)) {
                Click(ok);
                return;
            }
        }
        ADD_FAILURE() << "the message has no button";
    }

    QTemporaryDir files;
};

TEST_F(CourseExportWindow, ExportsTheTickedPartsIntoTheAnsweredFile)
{
    const Course largest = StartOnTheLargestCourse(QSize(1200, 800));

    OpenExport();
    // Nothing is ticked on a fresh installation, so Export cannot be pressed.
    EXPECT_FALSE(Named(u"PrimaryButton"_s)->isEnabled());
    EXPECT_EQ(Named(u"ExcelExportIncludeRealGradesCheckBox"_s), nullptr) << "modifiers hidden";
    Click(Named(u"IncludeAttendanceCheckBox"_s));
    Click(Named(u"IncludeContactListCheckBox"_s));
    EXPECT_TRUE(Named(u"PrimaryButton"_s)->isEnabled());
    const QString path = files.filePath(u"course.xlsx"_s);
    Click(Named(u"PrimaryButton"_s));
    AnswerSaveDialog(path);
    ExpectToldWhereSaved(path);
    ASSERT_TRUE(QTest::qWaitFor([&] { return OpenDialogs() == 0; }, 20000)) << "the dialog closes when saved";
    ASSERT_TRUE(QFile::exists(path));
    const QJsonObject book = test::ReadSpreadsheet(path);
    EXPECT_EQ(book[u"sheets"_s].toArray(), (QJsonArray{u"Attendance"_s, u"Contact info"_s}));
    EXPECT_EQ(book[u"cells"_s].toObject()[u"Attendance!A1"_s].toObject()[u"value"_s].toString(),
              largest.title.value_or(QString()) + u" Attendance"_s);

    // A new dialog shows the same ticks. With the keyboard alone: the first box is focused, Space
    // ticks it, Return exports.
    OpenExport();
    EXPECT_TRUE(Ticked(u"IncludeAttendanceCheckBox"_s));
    EXPECT_TRUE(Ticked(u"IncludeContactListCheckBox"_s));
    EXPECT_FALSE(Ticked(u"IncludeCourseBookCheckBox"_s));
    EXPECT_TRUE(Named(u"IncludeCourseBookCheckBox"_s)->hasActiveFocus());
    QTest::keyClick(window->Window(), Qt::Key_Space);
    Settle();
    EXPECT_TRUE(Ticked(u"IncludeCourseBookCheckBox"_s));
    QTest::keyClick(window->Window(), Qt::Key_Return);
    const QString second = files.filePath(u"second.xlsx"_s);
    AnswerSaveDialog(second);
    ExpectToldWhereSaved(second);
    ASSERT_TRUE(QTest::qWaitFor([&] { return OpenDialogs() == 0; }, 20000));
    EXPECT_EQ(test::ReadSpreadsheet(second)[u"sheets"_s].toArray(),
              (QJsonArray{u"Course book"_s, u"Attendance"_s, u"Contact info"_s}));

    // Escape closes an idle dialog.
    OpenExport();
    QTest::keyClick(window->Window(), Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return OpenDialogs() == 0; }, 5000));
    EXPECT_TRUE(warnings.isEmpty()) << warnings.text().toStdString();
}

// Before an export the step line under the boxes takes no room, so no gap stands above the buttons;
// once Export is pressed it tells the step.
TEST_F(CourseExportWindow, TheStepLineShowsOnlyOnceTheExportHasAStep)
{
    StartOnTheLargestCourse(QSize(1024, 768));

    OpenExport();
    EXPECT_EQ(Named(u"ExportStepText"_s), nullptr) << "an empty step line takes room";
    Click(Named(u"IncludeCourseBookCheckBox"_s));
    Click(Named(u"PrimaryButton"_s));
    QQuickItem* step = WaitForNamed(u"ExportStepText"_s);
    ASSERT_NE(step, nullptr);
    EXPECT_FALSE(step->property("text").toString().isEmpty());
    EXPECT_GT(step->height(), 0);
    const QString path = files.filePath(u"steps.xlsx"_s);
    AnswerSaveDialog(path);
    ExpectToldWhereSaved(path);
    EXPECT_TRUE(QTest::qWaitFor([&] { return OpenDialogs() == 0; }, 20000));
    EXPECT_TRUE(warnings.isEmpty()) << warnings.text().toStdString();
}

TEST_F(CourseExportWindow, TheEyeShowsAHiddenCourseAgain)
{
    StartUp(QSize(1200, 800));
    ASSERT_TRUE(Settings().HideCourses());
    const auto tileOf = [&](int id) {
        return FindIf([&](QQuickItem* item) {
            const auto* shown = qvariant_cast<CourseViewModel*>(item->property("course"));
            return shown != nullptr && shown->CourseId() == id && item->isVisible() && item->height() > 0;
        });
    };
    const Course course = Data().GetCourses(false, false).first();
    QQuickItem* tile = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (tile = tileOf(course.id)) != nullptr; }, 5000));
    EXPECT_EQ(Named(u"ShowHiddenCoursesToggle"_s), nullptr) << "no hidden course, no eye";

    // Hidden from its tile's menu, it leaves the list and the eye appears.
    Click(Named(u"CourseMenuButton"_s, tile));
    PickMenuEntry(u"Hide course"_s);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Data().ReadByKey<Course>(course.id).isHidden; }, 5000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return tileOf(course.id) == nullptr; }, 5000));
    QQuickItem* eye = WaitForNamed(u"ShowHiddenCoursesToggle"_s);
    ASSERT_NE(eye, nullptr);

    // The eye shows it again, and its menu makes it a shown course.
    Click(eye);
    EXPECT_FALSE(Settings().HideCourses());
    ASSERT_TRUE(QTest::qWaitFor([&] { return (tile = tileOf(course.id)) != nullptr; }, 5000));
    Click(Named(u"CourseMenuButton"_s, tile));
    PickMenuEntry(u"Show course"_s);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !Data().ReadByKey<Course>(course.id).isHidden; }, 5000));
    EXPECT_TRUE(warnings.isEmpty()) << warnings.text().toStdString();
}

} // namespace
} // namespace vellora

#include "programwindow.h"

#include "contracts/inavigationservice.h"
#include "core/dataservice.h"
#include "localization/resources.h"
#include "viewmodels/common/command.h"
#include "viewmodels/students/contactviewmodels.h"
#include "viewmodels/students/editstudentviewmodel.h"
#include "viewmodels/students/studentpageviewmodel.h"
#include "viewmodels/students/studentviewmodel.h"

#include <QFile>
#include <QUrl>
#include <QtQml/qqmlextensionplugin.h>

#include <SQLiteCpp/SQLiteCpp.h>

#include <algorithm>

Q_IMPORT_QML_PLUGIN(Vellora_UIPlugin)
Q_IMPORT_QML_PLUGIN(Vellora_StylePlugin)
Q_IMPORT_QML_PLUGIN(Vellora_AppPlugin)

using namespace Qt::StringLiterals;

namespace vellora {
namespace {

// The teacher's way through the student pages of the real program in a narrow window over the demo
// school: a student of a course opened on its grades, both remarks typed, the next student, that
// student edited and saved, another edited and left unsaved, a CSV file imported and two students
// deleted from the home list; each step read back from the database file.
class StudentWindow : public ProgramWindow
{
protected:
    DataService& Data() { return provider.GetRequiredService<DataService>(); }
    INavigationService& Navigation() { return provider.GetRequiredService<INavigationService>(); }

    template <typename T>
    T* Current()
    {
        T* page = nullptr;
        QTest::qWaitFor([&] { return (page = qobject_cast<T*>(Navigation().CurrentViewModel())) != nullptr; },
                        5000);
        return page;
    }

    QQuickItem* Named(const QString& name)
    {
        QQuickItem* found = nullptr;
        QTest::qWaitFor(
            [&] {
                return (found = FindIf([&](QQuickItem* item) { return item->objectName() == name; })) !=
                       nullptr;
            },
            5000);
        return found;
    }

    // The entry of the open menu with this text.
    QQuickItem* MenuEntry(const QString& text)
    {
        QQuickItem* found = nullptr;
        QTest::qWaitFor(
            [&] {
                return (found = FindIf([&](QQuickItem* item) {
                            return item->inherits("QQuickMenuItem") &&
                                   item->property("text").toString() == text;
                        })) != nullptr;
            },
            5000);
        return found;
    }

    // Scrolls the page that holds the item until the item is in the window, as the teacher does
    // with the wheel.
    void ScrollIntoView(QQuickItem* item)
    {
        for (QQuickItem* parent = item->parentItem(); parent != nullptr; parent = parent->parentItem()) {
            if (!parent->inherits("QQuickFlickable")) {
                continue;
            }
            QQuickItem* content = parent->property("contentItem").value<QQuickItem*>();
            const QRectF box = item->mapRectToItem(content, QRectF(0, 0, item->width(), item->height()));
            const qreal top = parent->property("contentY").toReal();
            if (box.top() < top || box.bottom() > top + parent->height()) {
                const qreal most =
                    std::max<qreal>(0, parent->property("contentHeight").toReal() - parent->height());
                parent->setProperty("contentY",
                                    std::clamp<qreal>(box.center().y() - parent->height() / 2, 0, most));
                Settle();
            }
            return;
        }
    }

    // Waits until the item stands still: a page slides in when it opens, and a click aimed at where
    // the item was would land on its neighbour.
    static void WaitUntilStill(QQuickItem* item)
    {
        QPointF last = item->mapToScene(QPointF());
        QTest::qWaitFor(
            [&] {
                Settle();
                const QPointF now = item->mapToScene(QPointF());
                const bool still = now == last;
                last = now;
                return still;
            },
            5000);
    }

    void Click(QQuickItem* item)
    {
        ASSERT_NE(item, nullptr);
        ScrollIntoView(item);
        WaitUntilStill(item);
        QTest::mouseClick(window->Window(), Qt::LeftButton, {},
                          item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint());
        Settle();
    }

    // Clicks into the box, replaces its text by typing, and leaves it with Tab.
    void TypeInto(QQuickItem* box, const QString& text, bool replace = false)
    {
        ASSERT_NE(box, nullptr);
        Click(box);
        if (replace) {
            QTest::keySequence(window->Window(), QKeySequence::SelectAll);
        } else {
            QTest::keyClick(window->Window(), Qt::Key_End);
        }
        for (const QChar c : text) {
            QTest::keyClick(window->Window(), c.toLatin1());
        }
        Settle();
    }

    QString Query(const QString& sql)
    {
        SQLite::Database file(Data().DBPath().toStdString(), SQLite::OPEN_READONLY);
        SQLite::Statement query(file, sql.toStdString());
        return query.executeStep() ? QString::fromStdString(query.getColumn(0).getString()) : QString();
    }
};

TEST_F(StudentWindow, OpensEditsAndSavesStudentsWithMouseAndKeys)
{
    StartUp(QSize(900, 800));
    const Course course = Data().GetCourses(false, false).first();
    const QList<Student> students = Data().GetStudents(course.id);
    ASSERT_GE(students.size(), 2);

    Navigation().NavigateToStudent(course.id, students.first().id, u"Views.StudentInCourseGradesView"_s);
    StudentPageViewModel* page = Current<StudentPageViewModel>();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(page->HasCourse());
    const int first = page->Student()->Id();
    // Opened on the grades of the student in the course.
    EXPECT_EQ(page->SelectedTab(), StudentPageViewModel::GradesTab);
    QQuickItem* grades = Named(u"GradeNodes"_s);
    ASSERT_NE(grades, nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] { return grades->property("count").toInt() > 0; }, 5000));

    Click(Named(u"RemarksTab"_s));
    TypeInto(Named(u"CourseRemarksEditor"_s), u"Front row"_s);
    TypeInto(Named(u"RemarksEditor"_s), u"Plays chess"_s);
    Click(Named(u"NextButton"_s));
    ASSERT_NE(page->Student()->Id(), first);
    const int second = page->Student()->Id();
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return Query(u"select remark from Student where id = %1"_s.arg(first)) == u"Plays chess"_s; },
        5000));
    EXPECT_EQ(
        Query(u"select remark from CourseMembership where studentFK = %1 and courseFK = %2"_s.arg(first).arg(
            course.id)),
        u"Front row"_s);

    // The edit page of the second student: renamed, an e-mail added, female, saved.
    Click(Named(u"ContactInfoTab"_s));
    Click(Named(u"EditStudentButton"_s));
    EditStudentViewModel* editor = Current<EditStudentViewModel>();
    ASSERT_NE(editor, nullptr);
    TypeInto(Named(u"FirstNameField"_s), u"Maxima"_s, true);
    Click(Named(u"AddContactButton"_s));
    Click(MenuEntry(Resources::Email()));
    QQuickItem* mail = nullptr;
    QTest::qWaitFor(
        [&] {
            mail = FindIf([](QQuickItem* item) {
                return item->objectName() == u"ContactContentField"_s &&
                       item->property("text").toString().isEmpty();
            });
            return mail != nullptr;
        },
        5000);
    TypeInto(mail, u"maxima@example.org"_s);
    Click(Named(u"FemaleToggle"_s));
    EXPECT_TRUE(editor->IsFemale());
    Click(Named(u"SaveButton"_s));
    ASSERT_EQ(Current<StudentPageViewModel>(), page);
    EXPECT_EQ(page->Student()->Id(), second);
    EXPECT_EQ(Query(u"select firstName from Student where id = %1"_s.arg(second)), u"Maxima"_s);
    EXPECT_EQ(Query(u"select gender from Student where id = %1"_s.arg(second)), u"1"_s);
    EXPECT_EQ(
        Query(u"select count(*) from Contact where studentFK = %1 and contactContent = 'maxima@example.org'"_s
                  .arg(second)),
        u"1"_s);

    // Male on the first student, left without saving: nothing changes.
    const QString gender = Query(u"select gender from Student where id = %1"_s.arg(first));
    Navigation().NavigateToStudent(first);
    Settle();
    test::WaitFor(Navigation().InternalNavigate(u"Views.EditStudentView"_s, first));
    EditStudentViewModel* unsaved = Current<EditStudentViewModel>();
    ASSERT_NE(unsaved, nullptr);
    Click(Named(u"MaleToggle"_s));
    test::WaitFor(Navigation().GoBack());
    Settle();
    EXPECT_EQ(Query(u"select gender from Student where id = %1"_s.arg(first)), gender);

    // The home list: a CSV file imported through the import button, its open dialog and the
    // import dialog with one row ticked.
    test::WaitFor(Navigation().NavigateTo(u"Views.LegacyStudentsView"_s));
    Settle();
    const QString path = home.filePath(u"students.csv"_s);
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("First name,Last name,Birthday\r\nIlvy,Schneider,04/23/2009\r\nJonte,Sch\xC3\xA4"
                   "fer,07/15/2009\r\n");
    }
    Click(Named(u"ImportButton"_s));
    Click(Named(u"PrimaryButton"_s));
    QObject* picker = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            picker = window->Window()->findChild<QObject*>(u"OpenFileDialog"_s);
            return picker != nullptr && picker->property("visible").toBool();
        },
        5000));
    // The file dialog's own list lives in its popup, out of a test's reach: the choice is put in
    // and the dialog answers as on the teacher's OK.
    picker->setProperty("selectedFile", QUrl::fromLocalFile(path));
    QMetaObject::invokeMethod(picker, "accepted");
    QMetaObject::invokeMethod(picker, "close");
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            QQuickItem* list = Item(u"importList"_s);
            return list != nullptr && list->property("count").toInt() == 2;
        },
        5000));
    Settle();
    // By last name: Jonte Schäfer first.
    Click(Named(u"importRow0"_s));
    Click(Named(u"PrimaryButton"_s));
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return Query(u"select count(*) from Student where firstName = 'Jonte'"_s) == u"1"_s; }, 5000));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            QQuickItem* list = Item(u"importList"_s);
            return list != nullptr && list->isVisible() && list->property("count").toInt() == 1;
        },
        5000));
    Settle();
    QTest::keyClick(window->Window(), Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return OpenDialogs() == 0; }, 5000));
    EXPECT_EQ(Query(u"select count(*) from Student where firstName = 'Ilvy'"_s), u"0"_s);
    Settle();

    // Two ticked, deleted after the question.
    const QString before = Query(u"select count(*) from Student"_s);
    QList<QQuickItem*> boxes;
    FindIf([&](QQuickItem* item) {
        if (item->objectName() == u"SelectBox"_s) {
            boxes << item;
        }
        return false;
    });
    ASSERT_GE(boxes.size(), 2);
    Click(boxes.at(0));
    Click(boxes.at(1));
    // Ticking never opens a student.
    EXPECT_EQ(Current<MainViewModel>(), &Main());
    EXPECT_EQ(Main().SelectedStudentsCount(), 2);
    Click(Named(u"DeleteButton"_s));
    Click(Named(u"PrimaryButton"_s));
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return Query(u"select count(*) from Student"_s).toInt() == before.toInt() - 2; }, 5000));

    EXPECT_TRUE(warnings.isEmpty()) << warnings.text().toStdString();
}

} // namespace
} // namespace vellora

#include "programwindow.h"

#include "contracts/inavigationservice.h"
#include "core/dataservice.h"
#include "localization/resources.h"
#include "ui/Converters/converters.h"
#include "viewmodels/common/command.h"
#include "viewmodels/grading/studentgradesviewmodels.h"
#include "viewmodels/studentpages/studentdetailviewmodel.h"
#include "viewmodels/studentpages/studentpageviewmodel.h"
#include "viewmodels/studentpages/studentsmasterdetailviewmodel.h"
#include "viewmodels/students/contactpresetsviewmodel.h"
#include "viewmodels/students/contactviewmodels.h"
#include "viewmodels/students/editstudentviewmodel.h"
#include "viewmodels/students/studentviewmodel.h"

#include <QAccessible>
#include <QFile>
#include <QMap>
#include <QSignalSpy>
#include <QUrl>

#include <SQLiteCpp/SQLiteCpp.h>

#include <algorithm>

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
    INavigationService& Navigation() { return provider.GetRequiredService<INavigationService>(); }

    template <typename T>
    T* Current()
    {
        T* page = nullptr;
        (void)QTest::qWaitFor(
            [&] { return (page = qobject_cast<T*>(Navigation().CurrentViewModel())) != nullptr; }, 5000);
        return page;
    }

    QQuickItem* Named(const QString& name)
    {
        QQuickItem* found = nullptr;
        (void)QTest::qWaitFor(
            [&] {
                return (found = FindIf([&](QQuickItem* item) { return item->objectName() == name; })) !=
                       nullptr;
            },
            5000);
        return found;
    }

    // The "…" of a grade row that is shown now, or none yet.
    QQuickItem* ShownGradeMenuButton()
    {
        return FindIf(
            [](QQuickItem* item) { return item->objectName() == u"GradeMenuButton"_s && item->isVisible(); });
    }

    // The entry of the open menu with this text.
    QQuickItem* MenuEntry(const QString& text)
    {
        QQuickItem* found = nullptr;
        (void)QTest::qWaitFor(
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
        (void)QTest::qWaitFor(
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
    // A category's menu offers to overwrite that category's grade; Escape closes it.
    QQuickItem* more = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (more = ShownGradeMenuButton()) != nullptr; }, 5000));
    Click(more);
    QObject* menu = window->Window()->findChild<QObject*>(u"GradeMenu"_s);
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->property("visible").toBool());
    QQuickItem* overwrite = MenuEntry(Resources::OverwriteGrade());
    ASSERT_NE(overwrite, nullptr);
    EXPECT_TRUE(overwrite->isEnabled());
    QTest::keyClick(window->Window(), Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !menu->property("visible").toBool(); }, 5000));
    // The next student's grades and back: the rows shown are those of the student shown.
    for (const char* button : {"NextButton", "PreviousButton"}) {
        Click(Named(QString::fromLatin1(button)));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !page->Grades()->IsLoading(); }, 5000));
        Settle();
        QStringList expected;
        for (const StudentInCourseGradeNodeViewModel* node : page->Grades()->GradeNodes()) {
            expected << node->DisplayTitle();
        }
        // From top to bottom, as the teacher reads them.
        QMap<qreal, QString> titles;
        FindIf([&](QQuickItem* item) {
            if (item->objectName() == u"GradeTitle"_s && item->isVisible()) {
                titles.insert(item->mapToScene(QPointF()).y(), item->property("text").toString());
            }
            return false;
        });
        const QStringList shown = titles.values();
        ASSERT_FALSE(shown.isEmpty()) << button;
        EXPECT_EQ(shown, expected.mid(0, shown.size())) << button;
        // A screen reader hears each card's grade with its title, as the card shows them: the card
        // was named by its title alone.
        int graded = 0;
        FindIf([&](QQuickItem* card) {
            if (card->objectName() != u"GradeCard"_s || !card->isVisible()) {
                return false;
            }
            QStringList grades;
            for (const QString& name : {u"GradeText"_s, u"RealGradeText"_s}) {
                QQuickItem* text = Find(card, name);
                if (text != nullptr && text->isVisible() && !text->property("text").toString().isEmpty()) {
                    grades << text->property("text").toString();
                }
            }
            QAccessibleInterface* element = QAccessible::queryAccessibleInterface(card);
            EXPECT_NE(element, nullptr);
            if (element != nullptr && !grades.isEmpty()) {
                ++graded;
                EXPECT_EQ(element->text(QAccessible::Description), grades.join(u", "_s))
                    << element->text(QAccessible::Name).toStdString();
            }
            return false;
        });
        EXPECT_GT(graded, 0) << button;
    }
    ASSERT_EQ(page->Student()->Id(), first);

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
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            mail = FindIf([](QQuickItem* item) {
                return item->objectName() == u"ContactContentField"_s &&
                       item->property("text").toString().isEmpty();
            });
            return mail != nullptr;
        },
        5000));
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
    // import dialog with one row left ticked.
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
    // By last name: Jonte Schäfer first. Both come ticked; Ilvy Schneider is unticked.
    EXPECT_TRUE(Named(u"importRow0"_s)->property("checked").toBool());
    Click(Named(u"importRow1"_s));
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

// The student page of a wide window, by mouse and keys: a student searched and chosen, renamed, both
// remarks edited, an e-mail address added and changed, the birthday set and deleted, a grade of the
// term's grade tree changed, and another student deleted from its row; each step read from the
// database file.
// A category's "…" opens the list's one menu of the rows. While that menu is open for the button,
// the button's tooltip stays away, also when the pointer comes back to the button over the open
// menu; once the menu is closed it shows again.
TEST_F(StudentWindow, AGradeRowsMenuButtonKeepsItsTooltipAwayWhileItsMenuIsOpen)
{
    StartUp(QSize(900, 800));
    const Course course = Data().GetCourses(false, false).first();
    const QList<Student> students = Data().GetStudents(course.id);
    ASSERT_FALSE(students.isEmpty());
    Navigation().NavigateToStudent(course.id, students.first().id, u"Views.StudentInCourseGradesView"_s);
    ASSERT_NE(Current<StudentPageViewModel>(), nullptr);
    QQuickItem* more = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (more = ShownGradeMenuButton()) != nullptr; }, 5000));
    Settle();
    QQuickItem* list = Named(u"GradeNodes"_s);
    ASSERT_NE(list, nullptr);
    QObject* menu = window->Window()->findChild<QObject*>(u"GradeMenu"_s);
    ASSERT_NE(menu, nullptr);
    // Left of the rows' cards, where neither the menu nor a tooltip of its own lies.
    const QPoint away = list->mapToScene(QPointF(2, list->height() - 2)).toPoint();
    ExpectTooltipAwayWhileMenuOpen(more, menu, away);
    EXPECT_TRUE(warnings.isEmpty()) << warnings.text().toStdString();
}

TEST_F(StudentWindow, TheStudentPageStoresEachEditOfTheChosenStudent)
{
    StartUp(QSize(1280, 800));
    test::WaitFor(Navigation().NavigateTo(u"Views.NewStudentsPage"_s));
    Settle();
    // A student with grades in the course's running term.
    const Course course = Data().GetCourses(false, false).first();
    const Student student = Data().GetStudents(course.id).first();
    const QString id = QString::number(student.id);
    const QString lastName = student.lastName.value_or(QString());

    TypeInto(Named(u"MasterDetailSearch"_s), lastName, true);
    QTest::keyClick(window->Window(), Qt::Key_Return);
    Settle();
    QList<QQuickItem*> rows;
    FindIf([&](QQuickItem* item) {
        if (item->objectName() == u"StudentItem"_s) {
            rows << item;
        }
        return false;
    });
    ASSERT_EQ(rows.size(), 1) << "the search finds the one student";
    Click(rows.first());
    QQuickItem* name = Named(u"StudentDetailName"_s);
    ASSERT_NE(name, nullptr);
    EXPECT_TRUE(name->property("text").toString().contains(lastName));

    // The picture opens the photo menu, made on this first use; Escape closes it.
    Click(Named(u"StudentDetailPicture"_s));
    ASSERT_NE(MenuEntry(Resources::ChoosePhoto()), nullptr);
    EXPECT_NE(MenuEntry(Resources::DeletePhoto()), nullptr);
    QTest::keyClick(window->Window(), Qt::Key_Escape);
    Settle();
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            const QObject* menu = window->Window()->findChild<QObject*>(u"StudentDetailPhotoMenu"_s);
            return menu != nullptr && !menu->property("visible").toBool();
        },
        5000));

    // Renamed in the name dialog, which opens on the first name.
    Click(Named(u"StudentDetailEditName"_s));
    ASSERT_TRUE(QTest::qWaitFor([&] { return OpenDialogs() == 1; }, 5000));
    Settle();
    QTest::keySequence(window->Window(), QKeySequence::SelectAll);
    for (const QChar c : u"Quentin"_s) {
        QTest::keyClick(window->Window(), c.toLatin1());
    }
    QTest::keyClick(window->Window(), Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return OpenDialogs() == 0; }, 5000));
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return Query(u"select firstName from Student where id = "_s + id) == u"Quentin"_s; }, 5000));
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return name->property("text").toString().contains(u"Quentin"_s); }, 5000));

    // The course remark on the overview, the general remark on the information tab.
    const auto typeRemark = [&](const QString& button, const QString& text) {
        Click(Named(button));
        ASSERT_TRUE(QTest::qWaitFor([&] { return OpenDialogs() == 1; }, 5000));
        Settle();
        QTest::keySequence(window->Window(), QKeySequence::SelectAll);
        for (const QChar c : text) {
            QTest::keyClick(window->Window(), c.toLatin1());
        }
        Click(Named(u"PrimaryButton"_s));
        ASSERT_TRUE(QTest::qWaitFor([&] { return OpenDialogs() == 0; }, 5000));
    };
    typeRemark(u"StudentDetailEditCourseRemarks"_s, u"Sits by the window"_s);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return Query(
                       u"select remark from CourseMembership where studentFK = %1 and courseFK = %2"_s.arg(id)
                           .arg(course.id)) == u"Sits by the window"_s;
        },
        5000));
    Click(Named(u"StudentDetailInformationTab"_s));
    typeRemark(u"StudentDetailEditGeneralRemarks"_s, u"Plays the cello"_s);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return Query(u"select remark from Student where id = "_s + id) == u"Plays the cello"_s; },
        5000));

    // An e-mail address added from the contact card's menu: a name chosen by key, the address typed.
    const auto typeText = [&](const QString& text) {
        for (const QChar c : text) {
            QTest::keyClick(window->Window(), c.toLatin1());
        }
    };
    Click(Named(u"StudentDetailAddContact"_s));
    Click(MenuEntry(Resources::AddEmail()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return OpenDialogs() == 1; }, 5000));
    Settle();
    QTest::keyClick(window->Window(), Qt::Key_Down);
    QTest::keyClick(window->Window(), Qt::Key_Tab);
    typeText(u"quentin@example.org"_s);
    QTest::keyClick(window->Window(), Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return OpenDialogs() == 0; }, 5000));
    const QString mails =
        u"select group_concat(contactContent) from Contact where studentFK = %1 and contactType = 'mail' and contactName = '%2'"_s;
    const QString firstPreset = provider.GetRequiredService<ContactPresetsViewModel>().Items().value(0);
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return Query(mails.arg(id, firstPreset)) == u"quentin@example.org"_s; }, 5000));

    // Changed in its edit dialog: the line with the address opens it.
    QQuickItem* content = nullptr;
    QQuickItem* line = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            content = FindIf([](QQuickItem* item) {
                return item->objectName() == u"StudentDetailContactContent"_s &&
                       item->property("text").toString() == u"quentin@example.org"_s;
            });
            return content != nullptr;
        },
        5000));
    for (line = content; line != nullptr && line->objectName() != u"StudentDetailContact"_s;
         line = line->parentItem()) {
    }
    ASSERT_NE(line, nullptr);
    Click(Find(line, u"StudentDetailEditContact"_s));
    ASSERT_TRUE(QTest::qWaitFor([&] { return OpenDialogs() == 1; }, 5000));
    Settle();
    QTest::keyClick(window->Window(), Qt::Key_Tab);
    QTest::keySequence(window->Window(), QKeySequence::SelectAll);
    typeText(u"q.parent@example.org"_s);
    QTest::keyClick(window->Window(), Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return OpenDialogs() == 0; }, 5000));
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return Query(mails.arg(id, firstPreset)) == u"q.parent@example.org"_s; }, 5000));
    EXPECT_EQ(content->property("text").toString(), u"q.parent@example.org"_s) << "the line shows the change";

    // The birthday picked in the calendar, then deleted.
    Click(Named(u"StudentDetailBirthdayPicker"_s));
    Click(FindIf([](QQuickItem* item) {
        return item->property("day").toInt() == 15 && item->property("inShownMonth").toBool();
    }));
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return Query(u"select birthday from Student where id = "_s + id).mid(8, 2) == u"15"_s; },
        5000));
    Click(Named(u"StudentDetailDeleteBirthday"_s));
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return Query(u"select ifnull(birthday, '') from Student where id = "_s + id).isEmpty(); },
        5000));

    // Without a birthday the calendar opens twelve years back, where a student's birthday lies, and
    // a birthday typed in the program's language is taken with Enter.
    Click(Named(u"StudentDetailBirthdayPicker"_s));
    QQuickItem* month = WaitForNamed(u"DatePickerMonth"_s);
    ASSERT_NE(month, nullptr);
    const QDate back = QDate::currentDate().addYears(-12);
    EXPECT_EQ(month->property("text").toString().toStdString(),
              Converters::monthText(back.year(), back.month()).toStdString());
    Type(u"3/5/2013"_s);
    QTest::keyClick(window->Window(), Qt::Key_Return);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return Query(u"select birthday from Student where id = "_s + id).startsWith(u"2013-03-05"_s); },
        5000))
        << Query(u"select birthday from Student where id = "_s + id).toStdString();

    // A grade of the running term's tree, reached by opening the categories.
    Click(Named(u"StudentDetailOverviewTab"_s));
    const QString grades = u"select group_concat(grade) from GradingRecord where studentFk = "_s + id;
    const QString gradesBefore = Query(grades);
    QQuickItem* gradeButton = nullptr;
    for (int round = 0; round < 4 && gradeButton == nullptr; ++round) {
        gradeButton = FindIf([](QQuickItem* item) {
            if (item->objectName() != u"StudentDetailGradeButton"_s) {
                return false;
            }
            const QObject* grade = item->parentItem()->property("grade").value<QObject*>();
            return grade != nullptr && grade->property("isGrade").toBool();
        });
        if (gradeButton == nullptr) {
            // A closed category: its line's row says so.
            QQuickItem* closed = FindIf([](QQuickItem* item) {
                if (item->objectName() != u"StudentDetailGradeExpander"_s) {
                    return false;
                }
                const QObject* row = item->parentItem()->property("row").value<QObject*>();
                return row != nullptr && row->property("hasChildren").toBool() &&
                       !row->property("isExpanded").toBool();
            });
            ASSERT_NE(closed, nullptr) << "a category to open";
            Click(closed);
        }
    }
    ASSERT_NE(gradeButton, nullptr);
    const QString shown = gradeButton->property("text").toString();
    Click(gradeButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return OpenDialogs() == 1; }, 5000));
    Click(FindIf([&](QQuickItem* item) {
        return item->objectName() == u"GradeButton"_s && !item->property("text").toString().isEmpty() &&
               item->property("text").toString() != shown;
    }));
    ASSERT_TRUE(QTest::qWaitFor([&] { return OpenDialogs() == 0; }, 5000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return Query(grades) != gradesBefore; }, 5000));

    // Another student deleted from the menu of its row, after the question.
    TypeInto(Named(u"MasterDetailSearch"_s), QString(), true);
    QTest::keyClick(window->Window(), Qt::Key_Delete);
    QTest::keyClick(window->Window(), Qt::Key_Return);
    Settle();
    rows.clear();
    FindIf([&](QQuickItem* item) {
        if (item->objectName() == u"StudentItem"_s) {
            rows << item;
        }
        return false;
    });
    ASSERT_GE(rows.size(), 2);
    const QString before = Query(u"select count(*) from Student"_s);
    Click(Find(rows.last(), u"StudentItemMenu"_s));
    Click(MenuEntry(Resources::Delete()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return OpenDialogs() == 1; }, 5000));
    Click(Named(u"PrimaryButton"_s));
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return Query(u"select count(*) from Student"_s).toInt() == before.toInt() - 1; }, 5000));
    EXPECT_EQ(Query(u"select firstName from Student where id = "_s + id), u"Quentin"_s)
        << "not the chosen one";

    EXPECT_TRUE(warnings.isEmpty()) << warnings.text().toStdString();
}

// Every pane of the student page's lists, shown or hidden, by the student it shows; none for a
// list's pane that is not made.
QList<std::optional<int>> PanesIn(QQuickItem* item)
{
    QList<std::optional<int>> panes;
    if (item->objectName() == u"MasterDetailPane"_s) {
        const auto* pane = item->property("item").value<QQuickItem*>();
        const auto* detail =
            pane != nullptr
                ? qobject_cast<StudentDetailViewModel*>(pane->property("detail").value<QObject*>())
                : nullptr;
        panes << (detail != nullptr ? std::optional(detail->Student()->Id()) : std::nullopt);
    }
    for (QQuickItem* child : item->childItems()) {
        panes << PanesIn(child);
    }
    return panes;
}

std::string Describe(const QList<std::optional<int>>& panes)
{
    std::string text;
    for (const std::optional<int>& pane : panes) {
        text += pane ? std::to_string(*pane) + ' ' : std::string("none ");
    }
    return text;
}

// A student opened from the student page of a wide window comes as a new page over it, sharing its
// list: the page beneath makes no pane while hidden (it made one for every student the page on top
// chose), and shows the list's student again once the page on top is left.
// The students page keeps the list's search while the teacher is on another page. Shown again, its
// search box says what the rows are found by; it was empty over the rows of the search before.
TEST_F(StudentWindow, TheSearchBoxShowsTheSearchTheListKeptWhenThePageIsShownAgain)
{
    StartUp(QSize(1280, 800));
    test::WaitFor(Navigation().NavigateTo(u"Views.NewStudentsPage"_s));
    Settle();
    const Course course = Data().GetCourses(false, false).first();
    const QString lastName = Data().GetStudents(course.id).first().lastName.value_or(QString());
    TypeInto(Named(u"MasterDetailSearch"_s), lastName, true);
    QTest::keyClick(window->Window(), Qt::Key_Return);
    Settle();
    const auto rows = [this] {
        int count = 0;
        FindIf([&](QQuickItem* item) {
            count += item->objectName() == u"StudentItem"_s && item->isVisible() ? 1 : 0;
            return false;
        });
        return count;
    };
    ASSERT_EQ(rows(), 1) << "the search finds the one student";

    test::WaitFor(Navigation().NavigateTo(u"Views.NewCoursesPage"_s));
    Settle();
    test::WaitFor(Navigation().NavigateTo(u"Views.NewStudentsPage"_s));
    Settle();
    QQuickItem* search = WaitForNamed(u"MasterDetailSearch"_s);
    ASSERT_NE(search, nullptr);
    EXPECT_EQ(rows(), 1) << "the list kept its search";
    EXPECT_EQ(search->property("text").toString(), lastName);
    EXPECT_TRUE(warnings.isEmpty()) << warnings.text().toStdString();
}

TEST_F(StudentWindow, ThePageBelowAStudentOpenedFromTheStudentPageMakesNoPane)
{
    ASSERT_NO_FATAL_FAILURE(StartUp(QSize(1600, 1000)));
    test::WaitFor(Navigation().NavigateTo(u"Views.NewStudentsPage"_s));
    auto* page = Current<StudentsMasterDetailPage>();
    ASSERT_NE(page, nullptr);
    const auto shown = [&] { return PanesIn(window->Window()->contentItem()); };
    const auto detailId = [&]() -> std::optional<int> {
        const auto* detail = qobject_cast<StudentDetailViewModel*>(page->List()->Detail());
        return detail != nullptr ? std::optional(detail->Student()->Id()) : std::nullopt;
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return detailId() && shown() == QList{detailId()}; }, 5000))
        << Describe(shown());
    const QList<QObject*> rows = page->List()->AllItems();
    ASSERT_GE(rows.size(), 2);
    const int other = qobject_cast<StudentViewModel*>(rows.last())->Id();
    ASSERT_NE(std::optional(other), detailId());

    Navigation().NavigateToStudent(other);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            QObject* top = Navigation().CurrentViewModel();
            return top != page && qobject_cast<StudentsMasterDetailPage*>(top) != nullptr;
        },
        5000));
    // The list chose the student while the page beneath still showed, and the page on top covered
    // it in the same step: a pane kept for the second a covered page keeps its own made the new
    // student's terms unseen.
    const QList<std::optional<int>> covered = shown();
    ASSERT_EQ(covered.size(), 2) << Describe(covered);
    EXPECT_EQ(covered.front(), std::nullopt)
        << "the page beneath lets the pane it had no frame to show go as it is covered: "
        << Describe(covered);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return shown() == QList{std::optional<int>(), detailId()};
        },
        5000))
        << "the page beneath holds no pane, the page on top shows the list's student: " << Describe(shown());
    page->List()->SetSelectedItem(rows.last());
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return shown() == QList{std::optional<int>(), std::optional(other)};
        },
        5000))
        << "a student chosen on top makes no pane beneath: " << Describe(shown());

    // The first in the window is the page beneath's, which the page on top was pushed after.
    QQuickItem* beneath = Find(window->Window()->contentItem(), u"MasterDetailPane"_s);
    ASSERT_NE(beneath, nullptr);
    ASSERT_FALSE(beneath->isVisible());
    QSignalSpy made(beneath, SIGNAL(itemChanged()));
    test::WaitFor(Navigation().GoBack());
    EXPECT_TRUE(QTest::qWaitFor([&] { return shown() == QList{std::optional(other)}; }, 5000))
        << "back on the page beneath, its pane shows the list's student: " << Describe(shown());
    Settle();
    EXPECT_EQ(made.count(), 1) << "made once, for the pane the page read anew on its return";
    EXPECT_TRUE(warnings.isEmpty()) << warnings.text().toStdString();
}

// The student page's rows come in steps of their own, also when a search is cleared: the student
// chosen before is the list's highlighted row again once its row has come, and its pane shows. A
// list view moves its current row along with every row inserted before it, so a selection set
// before its row was there moved on with each step.
TEST_F(StudentWindow, TheStudentPageHighlightsTheChosenStudentOnceItsRowHasCome)
{
    ASSERT_NO_FATAL_FAILURE(StartUp(QSize(1600, 1000)));
    test::WaitFor(Navigation().NavigateTo(u"Views.NewStudentsPage"_s));
    auto* page = Current<StudentsMasterDetailPage>();
    ASSERT_NE(page, nullptr);
    Settle();
    const QList<QObject*> rows = page->List()->AllItems();
    ASSERT_GE(rows.size(), 6) << "enough students for the rows to come in several steps";
    const int chosen = 5;
    page->List()->select(chosen);
    const auto* student = qobject_cast<StudentViewModel*>(page->List()->SelectedItem());
    ASSERT_NE(student, nullptr);
    const int id = student->Id();
    Settle();

    page->List()->search(student->GetStudent().lastName.value_or(QString()));
    Settle();
    page->List()->search(QString());
    Settle();
    ASSERT_EQ(page->List()->SelectedRow(), chosen) << "the search kept the student chosen";
    QQuickItem* list = Named(u"MasterDetailItems"_s);
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] { return list->property("count").toInt() == int(rows.size()); }, 5000));
    EXPECT_EQ(list->property("currentIndex").toInt(), chosen);
    const auto* current = list->property("currentItem").value<QQuickItem*>();
    ASSERT_NE(current, nullptr);
    const auto* highlighted = current->property("student").value<StudentViewModel*>();
    ASSERT_NE(highlighted, nullptr);
    EXPECT_EQ(highlighted->Id(), id) << "the highlight lies on the chosen student's row";
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return PanesIn(window->Window()->contentItem()) == QList{std::optional(id)}; }, 5000))
        << Describe(PanesIn(window->Window()->contentItem()));
    EXPECT_TRUE(warnings.isEmpty()) << warnings.text().toStdString();
}

} // namespace
} // namespace vellora

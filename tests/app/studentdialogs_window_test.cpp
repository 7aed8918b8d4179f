#include "programwindow.h"

#include "app/dialogservice.h"
#include "core/dataservice.h"
#include "localization/localizedstrings.h"
#include "models/student.h"
#include "platform/localfilewrapper.h"
#include "viewmodels/common/contentdialogmodel.h"
#include "viewmodels/courses/addstudenttocourseviewmodel.h"
#include "viewmodels/shell/mainviewmodel.h"
#include "viewmodels/studentpages/importstudentssettingsviewmodel.h"
#include "viewmodels/students/studentlistmodel.h"

#include <QElapsedTimer>
#include <QFile>
#include <QLocale>
#include <QTimer>

#include <qcoro/qcorotask.h>

#include <iostream>

using namespace Qt::StringLiterals;

namespace vellora {
namespace {

// The student dialogs of the real program, met with keyboard and mouse.
class StudentDialogsInTheProgram : public ProgramWindow
{
protected:
    bool WaitForDialog()
    {
        return QTest::qWaitFor([this] { return Dialogs().TopDialog() != nullptr; }, 5000);
    }
    // The program started and its "Add student" dialog open and laid out.
    void StartAtAddStudent(AddStudentToCourseViewModel*& dialog)
    {
        StartUp({1280, 800});
        Main().AddStudentCommand()->execute();
        ASSERT_TRUE(WaitForDialog());
        Settle();
        dialog = qobject_cast<AddStudentToCourseViewModel*>(Dialogs().TopDialog()->DataContext());
        ASSERT_NE(dialog, nullptr);
    }
    QString FocusedName()
    {
        const QQuickItem* item = window->Window()->activeFocusItem();
        return item ? item->objectName() : QString();
    }
    void Click(QQuickItem* item)
    {
        const QPointF point = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        QTest::mouseClick(window->Window(), Qt::LeftButton, {}, point.toPoint());
    }
    int StudentsNamed(const QString& first, const QString& last)
    {
        const QList<Student> students =
            provider.GetRequiredService<DataService>().GetStudents(std::optional<QString>());
        return static_cast<int>(std::count_if(students.begin(), students.end(), [&](const Student& s) {
            return s.firstName == first && s.lastName == last;
        }));
    }
};

// The teacher types student after student: the first name takes the keys when the dialog opens and
// again after each Add, so no typed word is lost.
TEST_F(StudentDialogsInTheProgram, AddStudentTakesTheFirstNameOnOpeningAndAfterEachAdd)
{
    AddStudentToCourseViewModel* dialog = nullptr;
    ASSERT_NO_FATAL_FAILURE(StartAtAddStudent(dialog));
    dialog->SetSelectedCourseIndex(0);
    EXPECT_EQ(FocusedName(), u"FirstNameTextBox"_s);

    const int before = StudentsNamed(u"Jonte"_s, u"Ilvesson"_s);
    Type(u"Jonte"_s);
    QTest::keyClick(window->Window(), Qt::Key_Tab);
    Type(u"Ilvesson"_s);
    EXPECT_EQ(dialog->FirstName(), u"Jonte"_s);
    EXPECT_EQ(dialog->LastName(), u"Ilvesson"_s);
    QTest::keyClick(window->Window(), Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([dialog] { return dialog->LastName().isEmpty(); }, 5000));
    Settle();
    EXPECT_EQ(StudentsNamed(u"Jonte"_s, u"Ilvesson"_s), before + 1);
    EXPECT_EQ(FocusedName(), u"FirstNameTextBox"_s);
    Type(u"Yara"_s);
    EXPECT_EQ(dialog->FirstName(), u"Yara"_s);

    // Only a first name: Escape closes without asking.
    QTest::keyClick(window->Window(), Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([this] { return OpenDialogs() == 0; }, 5000));
    EXPECT_TRUE(warnings.isEmpty()) << warnings.text().toStdString();
}

// Each name stands under its label at the same gap: the last name's field stood twice as far below
// its label as the first name's, nearer to neither the label above nor the course below.
TEST_F(StudentDialogsInTheProgram, AddStudentsNamesStandUnderTheirLabelsAtOneGap)
{
    AddStudentToCourseViewModel* dialog = nullptr;
    ASSERT_NO_FATAL_FAILURE(StartAtAddStudent(dialog));
    const auto gapBelow = [this](const QString& label, const QString& fieldName) -> qreal {
        QQuickItem* field = Item(fieldName);
        if (field == nullptr) {
            return -1;
        }
        QQuickItem* text = FindIf(
            [&](QQuickItem* item) {
                return item->inherits("QQuickText") && item->property("text").toString() == label;
            },
            field->parentItem());
        if (text == nullptr) {
            return -1;
        }
        return field->mapToScene(QPointF(0, 0)).y() - text->mapToScene(QPointF(0, text->height())).y();
    };
    const qreal first = gapBelow(LocalizedStrings::Lookup(u"FirstName"_s), u"FirstNameTextBox"_s);
    const qreal last = gapBelow(LocalizedStrings::Lookup(u"LastName"_s), u"LastNameTextBox"_s);
    ASSERT_GE(first, 0);
    EXPECT_DOUBLE_EQ(last, first);
    EXPECT_TRUE(warnings.isEmpty()) << warnings.text().toStdString();
}

// "Done" with a student typed but no course chosen asks whether to add the student. Yes keeps the
// dialog and the names, the course box still there to choose from; once a course is chosen, Done and
// Yes add the student and close. No closes without adding.
TEST_F(StudentDialogsInTheProgram, YesOnDoneKeepsTheTypedStudentUntilACourseIsChosen)
{
    AddStudentToCourseViewModel* dialog = nullptr;
    ASSERT_NO_FATAL_FAILURE(StartAtAddStudent(dialog));
    ASSERT_TRUE(dialog->ShowCourseSelection());
    const int before = StudentsNamed(u"Ada"_s, u"Bloom"_s);
    Type(u"Ada"_s);
    QTest::keyClick(window->Window(), Qt::Key_Tab);
    Type(u"Bloom"_s);
    // The question's button of the text, not the add-student dialog's below it.
    const auto answer = [this](const QString& text) {
        ASSERT_TRUE(WaitForDialogs(2)) << "no question";
        QQuickItem* button = FindIf([&](QQuickItem* item) {
            return item->objectName().endsWith(u"Button"_s) && item->property("text").toString() == text;
        });
        ASSERT_NE(button, nullptr) << text.toStdString();
        Click(button);
    };

    Click(Named(u"SecondaryButton"_s));
    ASSERT_NO_FATAL_FAILURE(answer(u"Yes"_s));
    ASSERT_TRUE(QTest::qWaitFor([dialog] { return !dialog->CancelCommand()->running(); }, 5000));
    Settle();
    ASSERT_EQ(OpenDialogs(), 1) << "the dialog closed with the typed student not added";
    EXPECT_EQ(StudentsNamed(u"Ada"_s, u"Bloom"_s), before);
    EXPECT_EQ(Item(u"FirstNameTextBox"_s)->property("text").toString(), u"Ada"_s);
    EXPECT_EQ(Item(u"LastNameTextBox"_s)->property("text").toString(), u"Bloom"_s);
    EXPECT_TRUE(Shown(u"courseBox"_s));

    dialog->SetSelectedCourseIndex(0);
    Click(Named(u"SecondaryButton"_s));
    ASSERT_NO_FATAL_FAILURE(answer(u"Yes"_s));
    EXPECT_TRUE(WaitForNoDialog(5000));
    EXPECT_EQ(StudentsNamed(u"Ada"_s, u"Bloom"_s), before + 1);

    // No: the dialog closes and nobody is added.
    Main().AddStudentCommand()->execute();
    ASSERT_TRUE(WaitForDialog());
    Settle();
    Type(u"Ada"_s);
    QTest::keyClick(window->Window(), Qt::Key_Tab);
    Type(u"Bloom"_s);
    Click(Named(u"SecondaryButton"_s));
    ASSERT_NO_FATAL_FAILURE(answer(u"No"_s));
    EXPECT_TRUE(WaitForNoDialog(5000));
    EXPECT_EQ(StudentsNamed(u"Ada"_s, u"Bloom"_s), before + 1);
    EXPECT_TRUE(warnings.isEmpty()) << warnings.text().toStdString();
}

// Picking the course with the mouse leaves the keys on its drop-down box; Enter there still adds the
// student, as it does from the name fields, while Enter in the open list only picks its entry.
TEST_F(StudentDialogsInTheProgram, EnterAddsTheStudentAfterTheCourseIsPickedWithTheMouse)
{
    AddStudentToCourseViewModel* dialog = nullptr;
    ASSERT_NO_FATAL_FAILURE(StartAtAddStudent(dialog));
    ASSERT_TRUE(dialog->ShowCourseSelection());
    ASSERT_GE(dialog->Courses()->rowCount(), 2);
    const int before = StudentsNamed(u"Mila"_s, u"Okafor"_s);
    Type(u"Mila"_s);
    QTest::keyClick(window->Window(), Qt::Key_Tab);
    Type(u"Okafor"_s);

    QQuickItem* box = Item(u"courseBox"_s);
    ASSERT_NE(box, nullptr);
    auto* popup = box->property("popup").value<QObject*>();
    ASSERT_NE(popup, nullptr);
    const auto pick = [&](int index) {
        Click(box);
        Settle();
        ASSERT_TRUE(popup->property("visible").toBool());
        auto* list = popup->property("contentItem").value<QQuickItem*>();
        ASSERT_NE(list, nullptr);
        QQuickItem* entry = nullptr;
        QMetaObject::invokeMethod(list, "itemAtIndex", Q_RETURN_ARG(QQuickItem*, entry), Q_ARG(int, index));
        ASSERT_NE(entry, nullptr);
        Click(entry);
        Settle();
        ASSERT_FALSE(popup->property("visible").toBool());
    };

    pick(0);
    // The list opened again and left with Enter: the entry is picked, nobody is added yet.
    Click(box);
    Settle();
    ASSERT_TRUE(popup->property("visible").toBool());
    QTest::keyClick(window->Window(), Qt::Key_Down);
    QTest::keyClick(window->Window(), Qt::Key_Return);
    Settle();
    EXPECT_FALSE(popup->property("visible").toBool());
    EXPECT_EQ(dialog->SelectedCourseIndex(), 1);
    EXPECT_EQ(StudentsNamed(u"Mila"_s, u"Okafor"_s), before);

    pick(1);
    EXPECT_EQ(FocusedName(), u"courseBox"_s);
    QTest::keyClick(window->Window(), Qt::Key_Return);
    EXPECT_TRUE(QTest::qWaitFor([&] { return StudentsNamed(u"Mila"_s, u"Okafor"_s) == before + 1; }, 5000));
    EXPECT_TRUE(warnings.isEmpty()) << warnings.text().toStdString();
}

struct ImportCase
{
    const char* name;
    const char* language;
    QByteArray file;
    QStringList rows; // as the dialog lists them
};

class ImportInTheProgram : public StudentDialogsInTheProgram, public ::testing::WithParamInterface<ImportCase>
{};

// A file as a teacher's spreadsheet exports it: the dialog lists its students, each with a tick box,
// in alphabetical order; the ticked one is imported and the rest wait in the dialog shown again.
TEST_P(ImportInTheProgram, ListsTheFilesStudentsAndImportsTheTickedOne)
{
    const ImportCase& c = GetParam();
    const bool german = QByteArray(c.language) == "de";
    LocalizedStrings::SetLanguage(QString::fromLatin1(c.language));
    QLocale::setDefault(german ? QLocale(QLocale::German, QLocale::Germany)
                               : QLocale(QLocale::English, QLocale::UnitedStates));
    StartUp({1280, 800});
    const QString path = home.filePath(u"students.csv"_s);
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.file);
    }
    auto& import = provider.GetRequiredService<ImportStudentsSettingsViewModel>();
    QCoro::Task<void> running = import.ImportFile(std::make_unique<LocalFileWrapper>(path));
    ASSERT_TRUE(WaitForDialog());
    Settle();

    QQuickItem* list = Item(u"importList"_s);
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->isVisible());
    ASSERT_EQ(list->property("count").toInt(), c.rows.size());
    const QRectF shown = list->mapRectToScene(QRectF(0, 0, list->width(), list->height()));
    QStringList texts;
    for (int i = 0; i < c.rows.size(); ++i) {
        QQuickItem* row = Item(u"importRow"_s + QString::number(i));
        ASSERT_NE(row, nullptr) << i;
        texts << row->property("text").toString();
        const QRectF rect = row->mapRectToScene(QRectF(0, 0, row->width(), row->height()));
        EXPECT_TRUE(row->isVisible() && rect.height() > 0 && shown.contains(rect)) << i;
        EXPECT_TRUE(row->property("checked").toBool()) << i << ": the file's students come ticked";
    }
    EXPECT_EQ(texts, c.rows);
    EXPECT_TRUE(Item(u"PrimaryButton"_s)->isEnabled());

    // Nobody ticked: nothing to import.
    Click(Item(u"selectAll"_s));
    EXPECT_EQ(import.SelectedCount(), 0);
    EXPECT_FALSE(Item(u"importRow1"_s)->property("checked").toBool());
    EXPECT_FALSE(Item(u"PrimaryButton"_s)->isEnabled());
    Click(Item(u"importRow1"_s));
    EXPECT_EQ(import.SelectedCount(), 1);
    EXPECT_TRUE(Item(u"importRow1"_s)->property("checked").toBool());
    Click(Item(u"PrimaryButton"_s));
    const qsizetype blank = c.rows[1].indexOf(u' ');
    const QString first = c.rows[1].left(blank), last = c.rows[1].mid(blank + 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return StudentsNamed(first, last) == 1; }, 5000));
    // The rest waits in the dialog shown again.
    ASSERT_TRUE(QTest::qWaitFor(
        [this, &c] {
            QQuickItem* again = Item(u"importList"_s);
            return again != nullptr && again->property("count").toInt() == c.rows.size() - 1;
        },
        5000));
    Settle();
    QTest::keyClick(window->Window(), Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([&running] { return running.isReady(); }, 5000));
    EXPECT_EQ(OpenDialogs(), 0);
    EXPECT_EQ(StudentsNamed(u"Yara"_s, u"Öztürk"_s) + StudentsNamed(u"Jonte"_s, u"Schäfer"_s) +
                  StudentsNamed(u"Ilvy"_s, u"Schneider"_s),
              1);
    EXPECT_TRUE(warnings.isEmpty()) << warnings.text().toStdString();
}

// A school's whole roll through the dialog: the window keeps drawing and taking events while the
// students are written, shows how far the import is, and is done when the home list shows them.
TEST_F(StudentDialogsInTheProgram, ALargeFileImportsWhileTheWindowKeepsDrawing)
{
    StartUp({1280, 800});
    constexpr int count = 400;
    const QString path = home.filePath(u"roll.csv"_s);
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        QByteArray text = "firstname,lastname,email\r\n";
        for (int i = 0; i < count; ++i) {
            text += "Roll" + QByteArray::number(i) + ",Pupil,r" + QByteArray::number(i) + "@example.com\r\n";
        }
        file.write(text);
    }
    // The home page's students tab, where the teacher imports: its list is read when it first shows.
    QQuickItem* tabs = Item(u"HomeTabs"_s);
    ASSERT_NE(tabs, nullptr);
    tabs->setProperty("currentIndex", 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Main().HasStudents(); }, 5000));
    Settle();
    const int before = Main().Students()->rowCount();
    auto& import = provider.GetRequiredService<ImportStudentsSettingsViewModel>();
    QCoro::Task<void> running = import.ImportFile(std::make_unique<LocalFileWrapper>(path));
    ASSERT_TRUE(WaitForDialog());
    Settle();
    ASSERT_EQ(import.SelectedCount(), count);
    QQuickItem* progress = Item(u"importProgress"_s);
    ASSERT_NE(progress, nullptr);
    EXPECT_FALSE(progress->isVisible());

    // The longest time the GUI thread did not come back to its event loop, and what it drew.
    qint64 longest = 0;
    int frames = 0;
    bool progressShown = false;
    QElapsedTimer sinceTurn;
    QTimer turn;
    QObject::connect(&turn, &QTimer::timeout, [&] {
        longest = std::max(longest, sinceTurn.restart());
        progressShown = progressShown || (import.Importing() && progress->isVisible());
    });
    const QMetaObject::Connection drawn =
        QObject::connect(window->Window(), &QQuickWindow::frameSwapped, [&] { ++frames; });
    QElapsedTimer took;
    took.start();
    sinceTurn.start();
    turn.start(0);
    Click(Item(u"PrimaryButton"_s));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return running.isReady() && Main().Students()->rowCount() == before + count; }, 30000));
    const qint64 elapsed = took.elapsed();
    turn.stop();
    QObject::disconnect(drawn);

    EXPECT_TRUE(progressShown);
    EXPECT_GT(frames, 2);
    // Generous for a loaded test machine; the benchmark holds the real figures.
    EXPECT_LT(longest, 1000) << "ms without an event-loop turn";
    EXPECT_LT(elapsed, 15000);
    EXPECT_EQ(StudentsNamed(u"Roll0"_s, u"Pupil"_s), 1);
    EXPECT_EQ(OpenDialogs(), 0);
    std::cout << "imported " << count << " students in " << elapsed << " ms, longest GUI step " << longest
              << " ms, " << frames << " frames\n";
    EXPECT_TRUE(warnings.isEmpty()) << warnings.text().toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Spreadsheets, ImportInTheProgram,
    ::testing::Values(
        ImportCase{"English",
                   "en",
                   "First name,Last name,Birthday,E-Mail\r\nIlvy,Schneider,04/23/2009,ilvy@example.com\r\n"
                   "Yara,\xC3\x96zt\xC3\xBCrk,11/02/2008,yara@example.com\r\n"
                   "Jonte,Sch\xC3\xA4"
                   "fer,07/15/2009,jonte@example.com\r\n",
                   {u"Yara Öztürk"_s, u"Jonte Schäfer"_s, u"Ilvy Schneider"_s}},
        ImportCase{"German",
                   "de",
                   "\xEF\xBB\xBFVorname;Nachname;Geburtsdatum;E-Mail\r\nIlvy;Schneider;23.04.2009;ilvy@"
                   "example.com\r\n"
                   "Yara;\xC3\x96zt\xC3\xBCrk;02.11.2008;yara@example.com\r\n"
                   "Jonte;Sch\xC3\xA4"
                   "fer;15.07.2009;jonte@example.com\r\n",
                   {u"Yara Öztürk"_s, u"Jonte Schäfer"_s, u"Ilvy Schneider"_s}}),
    [](const ::testing::TestParamInfo<ImportCase>& info) { return info.param.name; });

} // namespace
} // namespace vellora

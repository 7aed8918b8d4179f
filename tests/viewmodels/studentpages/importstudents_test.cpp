/*
 * Drives the CSV import from a file on disk to the stored students. The fixture writes the bytes
 * to a temporary file, lets the view model import it and waits; meanwhile the dialog double ticks
 * rows and presses Import or closes. Afterwards the tests compare the store, the preview rows, the
 * toasts, the message boxes and the messages sent to other pages. The course Math with its one
 * student Anna Berg is shared by the tests, so a file that names her brings no new student.
 */
#include "students/studentdialogfakes.h"
#include "students/studentsfixture.h"

#include "viewmodels/common/command.h"
#include "viewmodels/common/messenger.h"
#include "viewmodels/studentpages/importstudentssettingsviewmodel.h"
#include "viewmodels/students/studentmessages.h"
#include "viewmodels/students/studenttoimportviewmodel.h"

#include "common/csvparserservice.h"
#include "localization/localizedstrings.h"
#include "platform/localfilewrapper.h"

#include <QAbstractItemModelTester>
#include <QFile>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace vellora::test {
namespace {

class ImportStudentsTest : public StudentsStoreTest
{
protected:
    void SetUp() override
    {
        // The base set-up has to come first, because the course, the student and the view model
        // below are built on the store and services it provides.
        StudentsStoreTest::SetUp();
        LocalizedStrings::SetLanguage(u"en"_s);
        math = NewCourse(u"Math"_s);
        NewStudent(math, u"Anna"_s, u"Berg"_s);
        vm = std::make_unique<ImportStudentsSettingsViewModel>(ImportStudentsSettingsViewModel::Services{
            services, &parser, &dialogs, &messageBoxes, &toasts, &messenger});
        recipient = std::make_unique<QObject>();
        messenger.Register<StudentChangedMessage>(recipient.get(), [this](const StudentChangedMessage& m) {
            // A change message for a single student lands here. The import tests expect this list
            // to stay empty, since an import is announced as a whole.
            sent << m.Student->firstName.value_or(QString());
        });
        messenger.Register<StudentsAddedMessage>(recipient.get(), [this](const StudentsAddedMessage& m) {
            QStringList names;
            for (const Student& student : m.Students) {
                names << student.firstName.value_or(QString());
            }
            // One entry for each import message, such as "Math: Ben, Carl". The tests count commas
            // to get the number of students, which works because neither the course title nor the
            // names used contain one.
            batches << m.Course.title.value_or(QString()) + u": "_s + names.join(u", "_s);
        });
    }
    // The language is shared by the whole process, so a test that switched to German would
    // otherwise change the texts expected by the tests after it.
    void TearDown() override { LocalizedStrings::SetLanguage(u"en"_s); }

    // Runs one whole import. It returns when ImportFile has finished, which includes every dialog
    // round the script answers, so what a test expects after this call describes the final state.
    // A failed assertion in here leaves this helper but not the calling test.
    void Import(const QByteArray& bytes)
    {
        const QString path = dir.filePath(u"students.csv"_s);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        // Closing flushes the bytes to disk before the importer opens the same path. A second call
        // in one test overwrites the file, because WriteOnly truncates it.
        file.close();
        Await(vm->ImportFile(std::make_unique<LocalFileWrapper>(path)));
    }

    // The names in preview order. Called inside a dialog script it tells what the user would see
    // at that moment, and after the import it tells what is still waiting.
    QStringList Rows() const
    {
        QStringList rows;
        for (const StudentToImportViewModel* row : vm->Students()->Rows()) {
            rows << row->DisplayName();
        }
        return rows;
    }

    QStringList MathStudents()
    {
        QStringList names;
        for (const Student& s : data->GetStudents(math.id)) {
            names << StudentExtensions::FullName(s);
        }
        return names;
    }

    Course math;
    CSVParserService parser;
    ScriptedDialogs dialogs;
    RecordingMessageBoxes messageBoxes;
    RecordingToasts toasts;
    Messenger messenger;
    // Declared after the parser, the dialog doubles and the messenger it points to. Members are
    // destroyed in reverse order, so the view model goes before them.
    std::unique_ptr<ImportStudentsSettingsViewModel> vm;
    std::unique_ptr<QObject> recipient;
    QStringList sent;
    QStringList batches;
};

TEST_F(ImportStudentsTest, ImportsTwoOfFiveThenTheRestWaits)
{
    QStringList previews;
    // Counts the dialogs shown. The first round imports two rows; as three are left, the view
    // model asks again, and the second round closes the dialog.
    int round = 0;
    dialogs.answer = [&](const DialogRequest& request) {
        EXPECT_EQ(request.Template, u"ImportStudentsTemplate"_s);
        EXPECT_EQ(request.Title, u"Import students"_s);
        EXPECT_EQ(request.PrimaryText, u"Import"_s);
        // Taken at the start of each round. The file has six lines but the first preview has five
        // names, as Anna Berg is already stored. They come sorted by last name: Adler, Cook,
        // Ernst, Mohr, Zorn.
        previews << Rows().join(u", "_s);
        if (round++ == 0) {
            // Created before the rows are ticked, so it checks the signals the model emits for the
            // changes below. In Fatal mode an inconsistency aborts the run. It is gone when this
            // round returns.
            QAbstractItemModelTester tester(vm->Students(),
                                            QAbstractItemModelTester::FailureReportingMode::Fatal);
            // The file's students come ticked.
            EXPECT_EQ(vm->SelectedCount(), 5);
            EXPECT_TRUE(vm->AllSelected());
            EXPECT_TRUE(vm->Students()->At(2)->IsSelected());
            EXPECT_TRUE(request.PrimaryCommand->canExecute());
            vm->SetAllSelected(false);
            EXPECT_FALSE(request.PrimaryCommand->canExecute());
            // Row 3 is Carl Mohr and row 0 is Ben Adler. They are ticked in this order on purpose,
            // as the import message is expected to name Ben first.
            vm->SetRowChecked(vm->Students()->At(3), true);
            vm->SetRowChecked(vm->Students()->At(0), true);
            EXPECT_TRUE(request.PrimaryCommand->canExecute());
            // The answer 1 stands for Import and 2 for closing. This double does not run the
            // primary command, so the view model has to import on the result alone.
            return 1;
        }
        return 2;
    };
    Import("firstname,lastname,gender,birthday\nEva,Zorn,f,23.04.2009\nBen,Adler,m,\nAnna,Berg,f,\n"
           "Carl,Mohr,x,\nDora,Cook,w,\nFinn,Ernst,,");
    EXPECT_EQ(previews, (QStringList{u"Ben Adler, Dora Cook, Finn Ernst, Carl Mohr, Eva Zorn"_s,
                                     u"Dora Cook, Finn Ernst, Eva Zorn"_s}));
    EXPECT_EQ(toasts.shown, (QStringList{u"2 students have been imported in course/class Math. 3 students of "
                                         u"the file have not been imported yet."_s}));
    // One message for the import, the last ticked row first.
    EXPECT_EQ(batches, (QStringList{u"Math: Ben, Carl"_s}));
    EXPECT_TRUE(sent.isEmpty());
    EXPECT_EQ(MathStudents(), (QStringList{u"Anna Berg"_s, u"Ben Adler"_s, u"Carl Mohr"_s}));
    // Index 1 is Ben by the order checked in the line before. His "m" in the file must have become
    // the male gender, while Carl's unknown "x" did not keep him from being imported.
    const Student ben = data->GetStudents(math.id)[1];
    EXPECT_EQ(ben.gender, static_cast<int>(Gender::Male));
    // Closing the dialog with three students left empties the preview and the selection, so
    // nothing of this file is carried into the next import.
    EXPECT_EQ(Rows(), QStringList());
    EXPECT_EQ(vm->SelectedCount(), 0);
    EXPECT_TRUE(messageBoxes.shown.isEmpty());
}

// The answer 1 with no row ticked must store nothing and show no toast, but offer the dialog
// again. The second round then takes both students, which gives two dialogs, one toast and three
// students with Anna. The file also covers semicolons as separators, German column names and a
// quoted address that contains a semicolon.
TEST_F(ImportStudentsTest, ImportWithNothingTickedIsNotOfferedAndTellsNothing)
{
    int round = 0;
    dialogs.answer = [&](const DialogRequest& request) {
        if (round++ == 0) {
            vm->SetAllSelected(false);
            EXPECT_FALSE(request.PrimaryCommand->canExecute());
            return 1; // as if Import were pressed all the same
        }
        vm->SetAllSelected(true);
        EXPECT_TRUE(vm->AllSelected());
        return 1;
    };
    Import("vorname;nachname;adresse\nTom;Test;Weg 1\nUlf;Ohm;\"Am Hang 3; Haus 2\"");
    EXPECT_EQ(toasts.shown, (QStringList{u"2 students have been imported in course/class Math."_s}));
    EXPECT_EQ(dialogs.shown.size(), 2u);
    EXPECT_EQ(data->GetStudents(math.id).size(), 3);
}

// One student imported, or one left, is told in the singular, in both languages.
TEST_F(ImportStudentsTest, OneStudentIsToldInTheSingular)
{
    struct Case
    {
        QString language;
        QString firstImport;
        QString secondImport;
    };
    const Case cases[] = {
        {u"en"_s,
         u"1 student has been imported in course/class Math. 1 student of the file has not been imported yet."_s,
         u"1 student has been imported in course/class Math."_s},
        {u"de"_s,
         u"1 Sch\u00fcler in Kurs/Klasse Math importiert. 1 Sch\u00fcler der Datei ist noch nicht importiert."_s,
         u"1 Sch\u00fcler in Kurs/Klasse Math importiert."_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language.toStdString());
        LocalizedStrings::SetLanguage(c.language);
        toasts.shown.clear();
        int round = 0;
        dialogs.answer = [&](const DialogRequest&) {
            switch (round++) {
            case 0:
                // Both rows come ticked, so unticking one leaves one to import and one waiting,
                // the case in which both sentences of the toast are singular.
                vm->SetRowChecked(vm->Students()->At(0), false);
                return 1;
            case 1:
                // The row left over is still unticked from the round before. With it imported
                // nothing waits, so the second toast lacks the sentence about the rest.
                vm->SetAllSelected(true);
                return 1;
            default:
                return 2;
            }
        };
        // Both languages run against the same store. The second file needs other names, since Tom
        // and Ulf are stored by then and would be left out as existing students.
        const QByteArray file = c.language == u"en" ? "firstname,lastname\nTom,Test\nUlf,Ohm\n"
                                                    : "firstname,lastname\nVera,Vogt\nWim,Wolf\n";
        Import(file);
        // Joining the toasts into one text also checks their number: a missing or an extra toast
        // makes the texts differ.
        EXPECT_EQ(toasts.shown.join(u'\n').toStdString(),
                  (c.firstImport + u'\n' + c.secondImport).toStdString());
    }
}

TEST_F(ImportStudentsTest, AnAddressWithASemicolonInACommaFileImports)
{
    LocalizedStrings::SetLanguage(u"de"_s);
    dialogs.answer = [&](const DialogRequest&) {
        // The script gives the same answer each time. The import still ends, because after the
        // first round no student is left to ask about.
        vm->SetAllSelected(true);
        return 1;
    };
    Import("firstname,lastname,address\nTom,Test,Hauptstr. 5; Haus 2");
    ASSERT_EQ(data->GetStudents(math.id).size(), 2);
    // The header is separated by commas, so the semicolon inside the address must stay part of the
    // field and not split it, also while German is set.
    EXPECT_EQ(data->GetStudents(math.id)[1].address, u"Hauptstr. 5; Haus 2"_s);
}

// Dialogs that press Import as the window does: the primary command runs while the dialog is open,
// and the dialog closes when it is done.
class PressingDialogs final : public DialogServiceStub
{
public:
    using DialogServiceStub::ShowAsync;
    int shown = 0;
    QCoro::Task<int> ShowRequest(DialogRequest request) override
    {
        ++shown;
        // A second dialog is closed with 2, so an import that leaves students waiting cannot go
        // round without end. A request without a primary command is closed in the same way.
        if (shown > 1 || !request.PrimaryCommand) {
            co_return 2;
        }
        auto running = request.PrimaryCommand->ExecuteAsync();
        // The dialog stays open for as long as the command runs. Its success becomes the result 1,
        // its failure 0.
        const bool succeeded = co_await std::move(running);
        co_return succeeded ? 1 : 0;
    }
};

// A large file through the dialog's Import: the students are written in steps with the event loop
// between them while the dialog tells how far it is, and the pages hear of the import once.
TEST_F(ImportStudentsTest, ALargeImportShowsProgressAndLetsTheWindowRun)
{
    PressingDialogs pressing;
    // Replaces the fixture's view model by one that uses the pressing dialogs. The signal
    // connections below have to come after this, or they would belong to the old object.
    vm = std::make_unique<ImportStudentsSettingsViewModel>(ImportStudentsSettingsViewModel::Services{
        services, &parser, &pressing, &messageBoxes, &toasts, &messenger});
    constexpr int count = 1200;
    QByteArray file = "firstname,lastname,email\n";
    for (int i = 0; i < count; ++i) {
        file += QByteArray("Pupil") + QByteArray::number(i) + ",Import,p" + QByteArray::number(i) +
                "@example.com\n";
    }
    QList<std::pair<int, int>> progress;
    QStringList texts;
    QObject::connect(vm.get(), &ImportStudentsSettingsViewModel::progressChanged, recipient.get(), [&] {
        progress.append({vm->ImportedCount(), vm->ImportTotal()});
        texts << vm->ProgressText();
    });
    int turns = 0;
    QTimer ticker;
    // An interval of 0 fires whenever the event loop gets a turn. Only turns during the import
    // count, so an import that ran in one go would leave the count at 0.
    QObject::connect(&ticker, &QTimer::timeout, [&] { turns += vm->Importing() ? 1 : 0; });
    ticker.start(0);
    Import(file);
    ticker.stop();

    EXPECT_EQ(data->GetStudents(math.id).size(), count + 1);
    ASSERT_GE(progress.size(), 4) << "a start, steps and an end";
    EXPECT_EQ(progress.first(), (std::pair<int, int>{0, count}));
    EXPECT_EQ(texts.first(), u"Importing students: 0 of 1200"_s);
    EXPECT_EQ(progress.last(), (std::pair<int, int>{0, 0}));
    EXPECT_FALSE(vm->Importing());
    // Leaves out the first entry, the start, and the last, the reset to 0 of 0. With four entries
    // it checks 1 and 2: each step must have stored more than the one before, of the same total.
    for (qsizetype i = 1; i + 1 < progress.size(); ++i) {
        EXPECT_GT(progress.at(i).first, progress.at(i - 1).first) << i;
        EXPECT_EQ(progress.at(i).second, count) << i;
    }
    EXPECT_EQ(progress.at(progress.size() - 2).first, count);
    EXPECT_GT(turns, 0) << "the event loop ran between the steps";
    EXPECT_TRUE(sent.isEmpty());
    ASSERT_EQ(batches.size(), 1);
    // 1200 names joined by commas hold 1199 commas, hence the 1 added.
    EXPECT_EQ(batches.first().count(u',') + 1, count);
    EXPECT_EQ(toasts.shown, (QStringList{u"1200 students have been imported in course/class Math."_s}));
    EXPECT_EQ(pressing.shown, 1);
    EXPECT_TRUE(messageBoxes.shown.isEmpty());
}

// A step that fails ends the import with the failure told; the students of the steps before it stay
// stored, leave the preview and reach the pages, and the rest wait in the preview.
TEST_F(ImportStudentsTest, AFailedStepKeepsTheStepsStoredBeforeIt)
{
    PressingDialogs pressing;
    vm = std::make_unique<ImportStudentsSettingsViewModel>(ImportStudentsSettingsViewModel::Services{
        services, &parser, &pressing, &messageBoxes, &toasts, &messenger});
    constexpr int count = 1200;
    QByteArray file = "firstname,lastname\n";
    for (int i = 0; i < count; ++i) {
        file += QByteArray("Pupil") + QByteArray::number(i) + ",Import\n";
    }
    // The course goes away after the first step, so the next one cannot be stored.
    bool deleted = false;
    QObject::connect(vm.get(), &ImportStudentsSettingsViewModel::progressChanged, recipient.get(), [&] {
        if (!deleted && vm->ImportedCount() > 0) {
            // Set before the deletion, so that later progress signals do not delete the course
            // again. The slot runs inside the signal, which puts the deletion between two steps.
            deleted = true;
            data->DeleteObject(math);
        }
    });
    Import(file);

    ASSERT_TRUE(deleted);
    ASSERT_EQ(messageBoxes.shown.size(), 1);
    EXPECT_TRUE(messageBoxes.shown.first().startsWith(
        u"Error while importing: The formatting of the file seems to be invalid. - \"Course "_s))
        << messageBoxes.shown.first().toStdString();
    EXPECT_TRUE(toasts.shown.isEmpty());
    ASSERT_EQ(batches.size(), 1);
    // The size of a step is not fixed here. The number stored is taken from the message, and the
    // store, the preview and the selection must all agree with it.
    const int stored = static_cast<int>(batches.first().count(u',')) + 1;
    EXPECT_GT(stored, 0);
    EXPECT_LT(stored, count);
    // The course is gone, so the students are counted without a course filter. The 1 added is Anna
    // Berg, who was there before.
    EXPECT_EQ(data->GetStudents(std::optional<QString>()).size(), stored + 1);
    EXPECT_EQ(vm->Students()->rowCount(), count - stored);
    EXPECT_EQ(vm->SelectedCount(), count - stored);
    EXPECT_FALSE(vm->Importing());
    EXPECT_EQ(pressing.shown, 1);
}

struct MessageCase
{
    // Becomes the end of the test's name, so it may hold only letters and digits and must differ
    // between the cases.
    const char* name;
    QByteArray bytes;
    QString message;
};

class ImportMessages : public ImportStudentsTest, public ::testing::WithParamInterface<MessageCase>
{};

TEST_P(ImportMessages, TellWhyNothingCanBeImported)
{
    const MessageCase& c = GetParam();
    Import(c.bytes);
    // The file is turned down before a preview exists, so the message box is the sole thing the
    // user sees.
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_EQ(messageBoxes.shown, QStringList{c.message});
}

// Each case stops at another point: no usable column, no line after the header, no new student,
// lines with a wrong number of fields, and a repeated column. In SkippedLinesAreTold the header
// has two columns, so "Tom" with one field and "Ulf,Ohm,x" with three make the 2 lines told.
// RepeatedColumnName shows that column names are compared without regard to case.
INSTANTIATE_TEST_SUITE_P(
    Students, ImportMessages,
    ::testing::Values(
        MessageCase{
            "NoKnownColumn", "given,family\nTom,Test",
            u"Error while importing: Could not load students from file. Please check format.\n\nThe "
            u"first line of the file must name the columns \"firstname\" and \"lastname\" / \"name\"; "
            u"it may also name \"id\", \"birthday\", \"address\", \"email\", \"phone\", \"gender\". The "
            u"first line of this file names: given, family"_s},
        MessageCase{"HeaderWithoutStudents", "firstname,lastname\n",
                    u"Error while importing: Could not load students from file. Please check format."_s},
        MessageCase{"OnlyExistingStudents", "firstname,lastname\nAnna,Berg",
                    u"Error while importing: No new students found in CSV file."_s},
        MessageCase{
            "SkippedLinesAreTold", "firstname,lastname\nAnna,Berg\nTom\nUlf,Ohm,x",
            u"Error while importing: No new students found in CSV file.\n\nLines of the file that could not "
            u"be read and were left out: 2"_s},
        MessageCase{"RepeatedColumnName", "firstname,lastname,FIRSTNAME\nTom,Test,T",
                    u"Error while importing: The formatting of the file seems to be invalid. - \"Line 2: The "
                    u"column name \"FIRSTNAME\" appears twice in the header row\"\r\n "_s}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ImportStudentsTest, SkippedLinesShowInThePreview)
{
    QString notice;
    dialogs.answer = [&](const DialogRequest&) {
        // Read while the dialog is open, when the preview still holds Tom. Closing with 2 empties
        // the preview and stores nobody, so Anna stays the one student.
        notice = vm->SkippedLinesText();
        return 2;
    };
    Import("firstname,lastname\nTom,Test\nbroken\n");
    EXPECT_EQ(notice, u"Lines of the file that could not be read and were left out: 1"_s);
    EXPECT_EQ(vm->Students()->rowCount(), 0);
    EXPECT_EQ(data->GetStudents(math.id).size(), 1);
}

} // namespace
} // namespace vellora::test

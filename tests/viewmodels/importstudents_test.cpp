/*
 * Runs CSV imports of students from a file on disk to the records in the store. Import writes the
 * bytes to a file and awaits the view model, which either opens the preview dialog or shows a
 * message box. The scripted dialog's answer function plays the teacher: it ticks rows while the
 * dialog is open and returns the button pressed. Toasts, boxes and change messages are recorded
 * and compared afterwards, together with the stored students.
 */
#include "studentdialogfakes.h"
#include "studentsfixture.h"

#include "viewmodels/common/command.h"
#include "viewmodels/common/messenger.h"
#include "viewmodels/students/importstudentssettingsviewmodel.h"
#include "viewmodels/students/studentmessages.h"
#include "viewmodels/students/studenttoimportviewmodel.h"

#include "common/csvparserservice.h"
#include "localization/localizedstrings.h"
#include "platform/localfilewrapper.h"

#include <QAbstractItemModelTester>
#include <QFile>

using namespace Qt::StringLiterals;

namespace vellora::test {
namespace {

class ImportStudentsTest : public StudentsStoreTest
{
protected:
    void SetUp() override
    {
        StudentsStoreTest::SetUp();
        // The expected texts are English, so the language is set before anything produces one.
        LocalizedStrings::SetLanguage(u"en"_s);
        math = NewCourse(u"Math"_s);
        // Anna Berg is in the course from the start. Files that name her again show how existing
        // students are left out, and counts of stored students include her.
        NewStudent(math, u"Anna"_s, u"Berg"_s);
        vm = std::make_unique<ImportStudentsSettingsViewModel>(ImportStudentsSettingsViewModel::Services{
            services, &parser, &dialogs, &messageBoxes, &toasts, &messenger});
        recipient = std::make_unique<QObject>();
        messenger.Register<StudentChangedMessage>(recipient.get(), [this](const StudentChangedMessage& m) {
            sent << m.Student->firstName.value_or(QString());
        });
    }
    // The language is set through a static call and would carry over into later tests; one test
    // here switches it to German.
    void TearDown() override { LocalizedStrings::SetLanguage(u"en"_s); }

    void Import(const QByteArray& bytes)
    {
        const QString path = dir.filePath(u"students.csv"_s);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        // Closed before the import reads the path, so that the buffered bytes are on disk.
        file.close();
        Await(vm->ImportFile(std::make_unique<LocalFileWrapper>(path)));
    }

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
    std::unique_ptr<ImportStudentsSettingsViewModel> vm;
    std::unique_ptr<QObject> recipient;
    QStringList sent;
};

// Six students are in the file, but Anna Berg already exists, so five are offered. The answer 1
// imports the ticked rows and the dialog opens again with the rest; 2 ends the import.
TEST_F(ImportStudentsTest, ImportsTwoOfFiveThenTheRestWaits)
{
    QStringList previews;
    int round = 0;
    dialogs.answer = [&](const DialogRequest& request) {
        EXPECT_EQ(request.Template, u"ImportStudentsTemplate"_s);
        EXPECT_EQ(request.Title, u"Import students"_s);
        EXPECT_EQ(request.PrimaryText, u"Import"_s);
        previews << Rows().join(u", "_s);
        if (round++ == 0) {
            // Checks the model's signals and indexes while rows are ticked, and aborts the program
            // on a violation. It lives just for this round.
            QAbstractItemModelTester tester(vm->Students(),
                                            QAbstractItemModelTester::FailureReportingMode::Fatal);
            EXPECT_TRUE(request.PrimaryCommand->canExecute());
            // The preview is ordered by last name: Adler, Cook, Ernst, Mohr, Zorn. Row 3 is
            // therefore Carl Mohr and row 0 Ben Adler.
            vm->SetRowChecked(vm->Students()->At(3), true);
            vm->SetRowChecked(vm->Students()->At(0), true);
            return 1;
        }
        return 2;
    };
    Import("firstname,lastname,gender,birthday\nEva,Zorn,f,23.04.2009\nBen,Adler,m,\nAnna,Berg,f,\n"
           "Carl,Mohr,x,\nDora,Cook,w,\nFinn,Ernst,,");
    EXPECT_EQ(previews, (QStringList{u"Ben Adler, Dora Cook, Finn Ernst, Carl Mohr, Eva Zorn"_s,
                                     u"Dora Cook, Finn Ernst, Eva Zorn"_s}));
    EXPECT_EQ(toasts.shown, (QStringList{u"2 students have been imported in course/class Math."_s}));
    // The last ticked row first.
    EXPECT_EQ(sent, (QStringList{u"Ben"_s, u"Carl"_s}));
    EXPECT_EQ(MathStudents(), (QStringList{u"Anna Berg"_s, u"Ben Adler"_s, u"Carl Mohr"_s}));
    // The stored list is not in the preview's order: Anna, Ben, Carl, which puts Ben at index 1.
    const Student ben = data->GetStudents(math.id)[1];
    EXPECT_EQ(ben.gender, static_cast<int>(Gender::Male));
    EXPECT_EQ(Rows(), QStringList());
    EXPECT_EQ(vm->SelectedCount(), 0);
    EXPECT_TRUE(messageBoxes.shown.isEmpty());
}

// The first answer imports without a tick, which reports 0 and keeps the rows. The second ticks
// both; no row is left then, so there is no third dialog. The quoted address contains the
// separator and still counts as one field, so Ulf is not lost as a malformed line.
TEST_F(ImportStudentsTest, ImportWithNothingTickedToastsZeroAndAsksAgain)
{
    int round = 0;
    dialogs.answer = [&](const DialogRequest&) {
        if (round++ == 0) {
            return 1;
        }
        vm->SetAllSelected(true);
        EXPECT_TRUE(vm->AllSelected());
        return 1;
    };
    Import("vorname;nachname;adresse\nTom;Test;Weg 1\nUlf;Ohm;\"Am Hang 3; Haus 2\"");
    EXPECT_EQ(toasts.shown, (QStringList{u"0 students have been imported in course/class Math."_s,
                                         u"2 students have been imported in course/class Math."_s}));
    EXPECT_EQ(dialogs.shown.size(), 2u);
    EXPECT_EQ(data->GetStudents(math.id).size(), 3);
}

// With German set, the comma still has to be recognised as the separator. The semicolon inside the
// address stays part of the text.
TEST_F(ImportStudentsTest, AnAddressWithASemicolonInACommaFileImports)
{
    LocalizedStrings::SetLanguage(u"de"_s);
    dialogs.answer = [&](const DialogRequest&) {
        vm->SetAllSelected(true);
        return 1;
    };
    Import("firstname,lastname,address\nTom,Test,Hauptstr. 5; Haus 2");
    ASSERT_EQ(data->GetStudents(math.id).size(), 2);
    EXPECT_EQ(data->GetStudents(math.id)[1].address, u"Hauptstr. 5; Haus 2"_s);
}

struct MessageCase
{
    // Becomes part of the test's name, so it must be unique and consist of letters, digits and
    // underscores.
    const char* name;
    QByteArray bytes;
    QString message;
};

class ImportMessages : public ImportStudentsTest, public ::testing::WithParamInterface<MessageCase>
{};

// With nothing to offer, the preview must not open; a single message box gives the reason.
TEST_P(ImportMessages, TellWhyNothingCanBeImported)
{
    const MessageCase& c = GetParam();
    Import(c.bytes);
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_EQ(messageBoxes.shown, QStringList{c.message});
}

// In SkippedLinesAreTold, "Tom" has one field and "Ulf,Ohm,x" three where the header names two,
// which makes two skipped lines. Anna is read but already exists. RepeatedColumnName shows that
// column names are compared without regard to case.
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
        // Taken while the dialog is open, as the teacher would see it. "broken" has one field
        // instead of two; the line end after it does not count as another skipped line.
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

/*
 * Tests how an ActivationHandler sorts the argument a program is started with and what it then
 * does with it. A table first checks the pure classification of paths and links. The remaining
 * tests run real temporary files and links through a handler whose targets append a line to one
 * shared list, while a fake message box records what the user would be told. A test adjusts the
 * settings or targets, builds its handler, waits for the returned task and then compares that
 * list, the recorded boxes and the settings.
 */
#include "app/activationhandler.h"
#include "app/handedfile.h"
#include "platform/filestorageservice.h"

#include "common/error.h"
#include "contracts/ilogger.h"
#include "contracts/imessageboxservice.h"
#include "fakesettings.h"
#include "localization/localizedstrings.h"
#include "waitfor.h"

#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

#include <fcntl.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace vellora {

namespace {

using Kind = ActivationHandler::Kind;

struct ClassifyCase
{
    // Becomes the last part of the test's name, so it must be unique in the table and made of
    // letters and digits.
    const char* name;
    QString argument;
    // The code configured in the settings; left empty it stands for an installation without one.
    QString resetCode;
    Kind expected;
};

class ClassifiesAnArgument : public ::testing::TestWithParam<ClassifyCase>
{};

// Classify is called without a handler and given just two strings, so the paths in the table need
// not exist.
TEST_P(ClassifiesAnArgument, ByItsForm)
{
    EXPECT_EQ(ActivationHandler::Classify(GetParam().argument, GetParam().resetCode).kind,
              GetParam().expected);
}

// Endings are compared with case, so list.CSV is ignored. A file URL is decoded first:
// class%207b.csv counts as class 7b.csv. A relative path is ignored even when its ending would
// fit. A reset needs both the program's own scheme and the exact code: K7-QY against a configured
// K7-QX falls through to a sign-in redirect, as does the right code in an https link.
INSTANTIATE_TEST_SUITE_P(
    Cases, ClassifiesAnArgument,
    ::testing::Values(
        ClassifyCase{"StudentList", u"/home/t/class 7b.csv"_s, {}, Kind::StudentList},
        ClassifyCase{"StudentListAsFileUrl", u"file:///home/t/class%207b.csv"_s, {}, Kind::StudentList},
        ClassifyCase{"UpperCaseEndingIsNoStudentList", u"/home/t/list.CSV"_s, {}, Kind::Ignored},
        ClassifyCase{"SyncFile", u"/home/t/vellora-sync.vlsync"_s, {}, Kind::SyncFile},
        ClassifyCase{"Backup", u"/home/t/backup.vellora"_s, {}, Kind::Backup},
        // Another file is never taken for a sign-in redirect.
        ClassifyCase{"OtherFile", u"/home/t/notes.txt"_s, {}, Kind::Ignored},
        ClassifyCase{"OtherFileUrl", u"file:///home/t/notes.txt"_s, {}, Kind::Ignored},
        ClassifyCase{"RelativePath", u"lists/class.csv"_s, {}, Kind::Ignored},
        ClassifyCase{"RelativeFileUrl", u"file:lists/class.csv"_s, {}, Kind::Ignored},
        ClassifyCase{"RelativeFileUrlOfASyncFile", u"file:sync/vellora-sync.vlsync"_s, {}, Kind::Ignored},
        ClassifyCase{"FileUrlWithoutPath", u"file:"_s, {}, Kind::Ignored},
        ClassifyCase{"Empty", {}, {}, Kind::Ignored},
        ClassifyCase{"ResetLink", u"velloraplus://reset?code=K7-QX"_s, u"K7-QX"_s, Kind::PasswordReset},
        ClassifyCase{"ResetLinkWithAnotherCode", u"velloraplus://reset?code=K7-QY"_s, u"K7-QX"_s,
                     Kind::SignInRedirect},
        // Without a configured code no link resets anything.
        ClassifyCase{"ResetLinkWithoutCode", u"velloraplus://reset?code="_s, {}, Kind::SignInRedirect},
        ClassifyCase{"CodeInAnotherScheme", u"https://example.org/?code=K7-QX"_s, u"K7-QX"_s,
                     Kind::SignInRedirect},
        ClassifyCase{"SignInRedirect", u"velloraplus://auth?code=abc&state=1"_s, {}, Kind::SignInRedirect}),
    [](const auto& info) { return std::string(info.param.name); });

// Answers every question with the given answer and counts the boxes.
class AnsweringMessages final : public IMessageBoxService
{
public:
    // No is the default, so a test in which the user agrees has to say so.
    MessagingResult answer = MessagingResult::No;
    QStringList shown;
    // Filled by the plain message alone, not by the question with buttons, so its entries line up
    // with those of shown only while no question was asked.
    QStringList titles;

    // Finishes at once, as if the user had closed the box immediately, so the handler's task goes
    // on without an event from outside.
    QCoro::Task<void> ShowAsync(QString message, QString title) override
    {
        shown << message;
        titles << title;
        co_return;
    }
    QCoro::Task<MessagingResult> ShowAsync(QString message, QString, MessageBoxButtons) override
    {
        shown << message;
        co_return answer;
    }
};

// The targets are coroutine lambdas that write a word for the feature plus the file name or
// redirect into routed. A test can thus compare one list to learn which feature was called, with
// what, and in which order.
class Activation : public ::testing::Test
{
protected:
    Activation()
    {
        // The starting point of the reset tests: a known code, protection switched on and a stored
        // password, so that a reset shows as a change in both of the latter.
        settings.m_StartupPasswordResetCode = u"K7-QX"_s;
        settings.m_ProtectStartup = true;
        settings.m_LoginPassword2 = u"stored"_s;
        targets.importStudents = [this](std::unique_ptr<IStorageFileWrapper> file) -> QCoro::Task<void> {
            routed << u"import "_s + file->Name();
            co_return;
        };
        targets.restoreSyncFile = [this](std::unique_ptr<IStorageFileWrapper> file) -> QCoro::Task<void> {
            routed << u"sync "_s + file->Name();
            co_return;
        };
        targets.restoreBackup = [this](std::unique_ptr<IStorageFileWrapper> file) -> QCoro::Task<void> {
            routed << u"backup "_s + file->Name();
            co_return;
        };
        // The cause is written as well, so a test sees that it came from the settings: cause 2
        // gives "sign-in 2 " followed by the link.
        targets.continueSignIn = [this](int cause, QUrl redirect) -> QCoro::Task<void> {
            routed << u"sign-in %1 %2"_s.arg(cause).arg(redirect.toString());
            co_return;
        };
    }

    // Uses EXPECT because ASSERT needs a function returning void. The single byte reaches the disk
    // when the QFile is destroyed on return, before the handler opens the path.
    QString MakeFile(const QString& name)
    {
        QFile file(folder.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("x");
        return file.fileName();
    }

    // Call this after the test has changed targets, as the tests here do. The result is built
    // directly in the caller's variable, so the handler need not be movable.
    ActivationHandler Handler()
    {
        return ActivationHandler(settings, storage, messages, nullptr, targets, std::chrono::milliseconds(1));
    }

    QTemporaryDir folder;
    test::FakeSettings settings;
    FileStorageService storage;
    AnsweringMessages messages;
    ActivationTargets targets;
    QStringList routed;
};

// Each task is awaited before the next begins, which fixes the order in routed. The text file adds
// no entry, so comparing the whole list also proves that it was ignored.
TEST_F(Activation, HandsEachFileToItsFeature)
{
    ActivationHandler handler = Handler();
    test::WaitFor(handler.Handle(MakeFile(u"class.csv"_s)));
    test::WaitFor(handler.Handle(MakeFile(u"data.vlsync"_s)));
    test::WaitFor(handler.Handle(MakeFile(u"db.vellora"_s)));
    test::WaitFor(handler.Handle(MakeFile(u"notes.txt"_s)));
    EXPECT_EQ(routed, (QStringList{u"import class.csv"_s, u"sync data.vlsync"_s, u"backup db.vellora"_s}));
}

// The ending alone classifies the path as a student list; that the file is missing shows only on
// opening, and the user gets one box that names it.
TEST_F(Activation, TellsAMissingFileAndRoutesNothing)
{
    ActivationHandler handler = Handler();
    test::WaitFor(handler.Handle(folder.filePath(u"gone.csv"_s)));
    EXPECT_TRUE(routed.isEmpty());
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_TRUE(messages.shown.front().contains(u"gone.csv"_s));
}

// A file far larger than any class list, sync file or backup is refused before it is read; the
// files are sparse, so the test writes next to nothing.
TEST_F(Activation, RefusesAHugeFileBeforeReadingIt)
{
    struct Case
    {
        QString name;
        quint64 size;
        bool opened;
    };
    // The limit itself is still allowed: a list of exactly MaxStudentListBytes is routed, one byte
    // more is refused.
    const Case cases[] = {
        {u"class.csv"_s, ActivationHandler::MaxStudentListBytes, true},
        {u"huge.csv"_s, ActivationHandler::MaxStudentListBytes + 1, false},
        {u"huge.vlsync"_s, ActivationHandler::MaxSyncOrBackupBytes + 1, false},
        {u"huge.vellora"_s, ActivationHandler::MaxSyncOrBackupBytes + 1, false},
    };
    ActivationHandler handler = Handler();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        routed.clear();
        messages.shown.clear();
        QFile file(MakeFile(c.name));
        // Grows the one-byte file to its full length without writing the data. QFile counts in
        // qint64, hence the cast from the unsigned limit.
        ASSERT_TRUE(file.resize(qint64(c.size)));
        test::WaitFor(handler.Handle(file.fileName()));
        // Exactly one of the two happens: the file reaches its feature without a box, or a box
        // appears and nothing is routed.
        EXPECT_EQ(routed.size(), c.opened ? 1 : 0);
        ASSERT_EQ(messages.shown.size(), c.opened ? 0 : 1);
        if (!c.opened) {
            EXPECT_TRUE(messages.shown.front().contains(u"is larger than"_s))
                << messages.shown.front().toStdString();
        }
    }
}

// Hundreds of files handed over at once that cannot be opened stack no pile of boxes.
// A sync file or backup whose restore fails (it decrypts but holds no archive, the disk fills while
// it is unpacked) is told in the program's language with the cause; the program stays on its data.
TEST_F(Activation, TellsARestoreThatFailsInTheProgramsLanguage)
{
    struct Case
    {
        const char* language;
        QString file;
        QString title;
        // The words expected directly after the file's path in the message, in the language of the
        // case.
        QString first;
    };
    const Case cases[] = {
        {"en", u"data.vlsync"_s, u"Restore failed"_s, u"was not restored."_s},
        {"de", u"db.vellora"_s, u"Wiederherstellen fehlgeschlagen"_s, u"wurde nicht wiederhergestellt."_s},
    };
    const auto failing = [](std::unique_ptr<IStorageFileWrapper> file) -> QCoro::Task<void> {
        throw IoError(
            u"\"%1\" is damaged or is not a sync file.\n\nNo space left on device"_s.arg(file->Name()));
        // Never reached, but it makes the lambda a coroutine: the exception is then kept in the
        // task and rethrown where the handler awaits it, instead of leaving the call itself.
        co_return;
    };
    targets.restoreSyncFile = failing;
    targets.restoreBackup = failing;
    ActivationHandler handler = Handler();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        // The language is shared by the whole program, which is why the test sets it back to
        // English at the end.
        LocalizedStrings::SetLanguage(QString::fromUtf8(c.language));
        messages.shown.clear();
        messages.titles.clear();
        const QString path = MakeFile(c.file);
        test::WaitFor(handler.Handle(path));
        ASSERT_EQ(messages.shown.size(), 1);
        EXPECT_EQ(messages.titles.front(), c.title);
        EXPECT_TRUE(messages.shown.front().contains(path + u' ' + c.first))
            << messages.shown.front().toStdString();
        // The error text ends with the cause after a blank line, and that cause must survive as
        // the end of the translated message.
        EXPECT_TRUE(messages.shown.front().endsWith(u"No space left on device"_s));
    }
    LocalizedStrings::SetLanguage(u"en"_s);
}

TEST_F(Activation, GathersTheFilesThatCannotBeOpenedIntoOneMessage)
{
    ActivationHandler handler = Handler();
    // The tasks are all started before the first is awaited, so the thirty failures overlap and
    // can be gathered; awaiting each in the loop above would handle them one by one.
    std::vector<QCoro::Task<void>> handling;
    for (int i = 0; i < 30; ++i) {
        handling.push_back(handler.Handle(folder.filePath(u"gone%1.csv"_s.arg(i))));
    }
    for (QCoro::Task<void>& task : handling) {
        test::WaitFor(std::move(task));
    }
    ASSERT_EQ(messages.shown.size(), 1);
    const QString shown = messages.shown.front();
    // The files fail in the order their checks finish: ten of them are named, the rest counted.
    int named = 0;
    for (int i = 0; i < 30; ++i) {
        named += shown.contains(u"gone%1.csv "_s.arg(i)) ? 1 : 0;
    }
    EXPECT_EQ(named, 10) << shown.toStdString();
    // Thirty failures less the ten named leave twenty to be counted.
    EXPECT_TRUE(shown.contains(u"(+20)"_s)) << shown.toStdString();

    // A later failure is told again.
    test::WaitFor(handler.Handle(folder.filePath(u"later.csv"_s)));
    // The earlier box is finished by now, so this failure opens a second one instead of joining
    // it.
    ASSERT_EQ(messages.shown.size(), 2);
    EXPECT_TRUE(messages.shown.back().contains(u"later.csv"_s));
}

// A file named in Latin-1 is handed over through a link of a readable name that keeps its ending.
TEST_F(Activation, OpensAFileWhoseNameIsNoUtf8)
{
    // The byte E4 announces a longer UTF-8 sequence, but a full stop follows, so the name cannot
    // be decoded. It is appended as a raw byte because a QString could not carry it.
    const QByteArray raw = QFile::encodeName(folder.path()) + "/Klasse \xe4.csv";
    // The temporary folder removes its files by their decoded names, which this one has none of.
    const auto removeRaw = qScopeGuard([&raw] { ::unlink(raw.constData()); });
    {
        // The plain system call takes the name as bytes, whereas QFile would need it decoded.
        const int fd = ::open(raw.constData(), O_WRONLY | O_CREAT, 0600);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::write(fd, "x", 1), 1);
        ::close(fd);
    }
    // The test does not create the links folder beforehand; UsablePath has to return a path that
    // opens all the same.
    const QString usable = HandedFile::UsablePath(raw, folder.filePath(u"links"_s));
    EXPECT_TRUE(usable.endsWith(u".csv"_s)) << usable.toStdString();
    QFile file(usable);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << usable.toStdString();
    EXPECT_EQ(file.readAll(), QByteArray("x"));
    ActivationHandler handler = Handler();
    test::WaitFor(handler.Handle(usable));
    // The link kept the ending .csv, so the handler still recognises a student list.
    EXPECT_EQ(routed.size(), 1);

    // A name that decodes without loss is used as it is.
    const QString plain = MakeFile(u"Klasse ä.csv"_s);
    EXPECT_EQ(HandedFile::UsablePath(QFile::encodeName(plain), folder.filePath(u"links"_s)), plain);
}

// Both answers go through the same handler and link: after No the settings are untouched, after
// Yes protection is off and the password is gone. The empty routed list shows that a matching
// reset link is not passed on as a sign-in too.
TEST_F(Activation, ResetsTheStartupPasswordOnlyWhenTheUserAgrees)
{
    ActivationHandler handler = Handler();
    messages.answer = MessagingResult::No;
    test::WaitFor(handler.Handle(u"velloraplus://reset?code=K7-QX"_s));
    EXPECT_EQ(messages.shown.size(), 1);
    EXPECT_TRUE(settings.ProtectStartup());
    EXPECT_EQ(settings.LoginPassword2(), u"stored"_s);

    messages.answer = MessagingResult::Yes;
    test::WaitFor(handler.Handle(u"velloraplus://reset?code=K7-QX"_s));
    EXPECT_FALSE(settings.ProtectStartup());
    EXPECT_TRUE(settings.LoginPassword2().isEmpty());
    EXPECT_TRUE(routed.isEmpty());
}

// The link's empty code equals the cleared setting, yet this must not count as a match. Even with
// Yes prepared no question is asked, and the link goes on as an ordinary redirect with cause 0.
TEST_F(Activation, AnEmptyResetCodeResetsNothing)
{
    settings.m_StartupPasswordResetCode.clear();
    messages.answer = MessagingResult::Yes;
    ActivationHandler handler = Handler();
    test::WaitFor(handler.Handle(u"velloraplus://reset?code="_s));
    EXPECT_TRUE(messages.shown.isEmpty());
    EXPECT_TRUE(settings.ProtectStartup());
    EXPECT_EQ(settings.LoginPassword2(), u"stored"_s);
    EXPECT_EQ(routed, QStringList{u"sign-in 0 velloraplus://reset?code="_s});
}

// Handling the stored argument uses it up: the second call finds nothing to do, so routed holds
// one entry rather than two.
TEST_F(Activation, HandlesTheFirstArgumentOnce)
{
    settings.m_OAuthLoginCause = 2;
    ActivationHandler handler = Handler();
    handler.SetInitialArgument(u"velloraplus://auth?code=abc"_s);
    test::WaitFor(handler.HandleInitialArgument());
    test::WaitFor(handler.HandleInitialArgument());
    EXPECT_EQ(routed, QStringList{u"sign-in 2 velloraplus://auth?code=abc"_s});
}

class SignInLog final : public ILogger
{
public:
    QStringList lines;
    void Write(LogLevel, QStringView, const QString& renderedMessage, const QString&) override
    {
        lines << renderedMessage;
    }
};

// After the wait the redirect goes to the feature whose sign-in waits: the sync settings or the
// schedule; a cause without a feature only leaves a log line.
TEST_F(Activation, HandsARedirectToTheFeatureOfItsSignIn)
{
    SignInContinuations signIns;
    signIns.sync = [this](QString redirect) -> QCoro::Task<void> {
        routed << u"sync "_s + redirect;
        co_return;
    };
    signIns.calendar = [this](QString redirect) -> QCoro::Task<void> {
        routed << u"calendar "_s + redirect;
        co_return;
    };
    SignInLog log;
    // Replaces the fixture's recording target with the real choice by cause, so it has to happen
    // before Handler() is called.
    targets.continueSignIn = signIns.ByCause(&log);
    const QString redirect = u"velloraplus://msftlogin?code=abc&state=s"_s;
    struct Case
    {
        int cause;
        QStringList routed;
    };
    // Cause 0 belongs to the sync settings and 2 to the calendar; 1 and 7 have no feature here, so
    // nothing may be routed for them.
    const Case cases[] = {
        {0, {u"sync "_s + redirect}},
        {2, {u"calendar "_s + redirect}},
        {1, {}},
        {7, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cause);
        routed.clear();
        log.lines.clear();
        settings.m_OAuthLoginCause = c.cause;
        ActivationHandler handler = Handler();
        test::WaitFor(handler.Handle(redirect));
        EXPECT_EQ(routed, c.routed);
        // The log has to be empty exactly when a feature took the redirect, so a line is expected
        // for causes 1 and 7 and none for 0 and 2.
        EXPECT_EQ(log.lines.isEmpty(), !c.routed.isEmpty());
    }
}

} // namespace

} // namespace vellora

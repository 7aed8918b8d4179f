/*
 * Tests how a second start finds the running program and passes its arguments on. SingleInstance
 * guards a folder with a lock and names the socket in it; ArgumentServer listens there and emits
 * the argument list of each complete message. A message is a four-byte length followed by the
 * arguments joined with line feeds. The server mostly runs in the test's own thread, so it makes
 * progress only while the test runs the event loop, as the qWait calls do. Two tests start the
 * real program as a child process.
 */
#include "platform/argumentserver.h"
#include "platform/singleinstance.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLocalSocket>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <gtest/gtest.h>

#include <pwd.h>
#include <unistd.h>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace vellora {
namespace {

// Takes a signed length so that tests can announce a negative one. The four uninitialized bytes
// are all overwritten by the conversion.
QByteArray Header(qint32 length)
{
    QByteArray header(4, Qt::Uninitialized);
    qToLittleEndian<qint32>(length, header.data());
    return header;
}

class ArgumentHandOver : public ::testing::Test
{
protected:
    // A constructor cannot use the ASSERT macros, since they return a value from the function;
    // hence EXPECT_TRUE. The timeout is shortened to 500 ms so that tests with a silent client end
    // soon.
    ArgumentHandOver()
    {
        server.SetClientTimeout(500);
        EXPECT_TRUE(server.Listen(instance.SocketPath())) << server.ErrorString().toStdString();
        QObject::connect(&server, &ArgumentServer::ArgumentsReceived, &server,
                         [this](const QStringList& arguments) { received << arguments; });
    }

    // Runs the event loop while it waits, which the server needs in order to read at all. The 3000
    // ms are an upper limit, not a fixed delay.
    bool WaitForMessages(qsizetype count)
    {
        return QTest::qWaitFor([&] { return received.size() >= count; }, 3000);
    }

    QTemporaryDir folder;
    SingleInstance instance{folder.path()};
    ArgumentServer server;
    QList<QStringList> received;
};

struct ClientCase
{
    // Becomes part of the test's name, for which GoogleTest allows letters, digits and
    // underscores, so no spaces here.
    const char* name;
    QByteArray bytes;
    // The client closes after sending; else it stays connected and silent.
    bool closes;
    // What the server hands on from this client; empty when it drops the message.
    QList<QStringList> handedOn;
};

class EveryClient : public ArgumentHandOver, public ::testing::WithParamInterface<ClientCase>
{};

// Whatever one client sends or fails to send, the next client is served at once.
TEST_P(EveryClient, LeavesTheServerToTheNextClient)
{
    const ClientCase& c = GetParam();
    QLocalSocket first;
    first.connectToServer(instance.SocketPath());
    ASSERT_TRUE(first.waitForConnected(1000));
    first.write(c.bytes);
    // The result is not checked, because the idle client has nothing to write and gets false.
    first.waitForBytesWritten(1000);
    if (c.closes) {
        first.disconnectFromServer();
    }
    // Lets the server accept the first client and read its bytes before the next one comes.
    QTest::qWait(20);

    ASSERT_TRUE(ArgumentServer::Send(instance.SocketPath(), {u"/home/teacher/next.csv"_s}));
    QList<QStringList> expected = c.handedOn;
    expected << QStringList{u"/home/teacher/next.csv"_s};
    ASSERT_TRUE(WaitForMessages(expected.size()));
    // Waits a little longer, so that a surplus message from the first client would arrive and
    // break the exact comparison.
    QTest::qWait(20);
    EXPECT_EQ(received, expected);
}

INSTANTIATE_TEST_SUITE_P(
    ArgumentServer, EveryClient,
    ::testing::Values(
        ClientCase{"TwoArguments", ArgumentMessage::Encode({u"a"_s, u"b"_s}), true, {{u"a"_s, u"b"_s}}},
        ClientCase{"NoArguments", Header(0), true, {{QString()}}},
        ClientCase{"Umlauts",
                   ArgumentMessage::Encode({u"/home/jürgen/Klasse 7ä.csv"_s}),
                   true,
                   {{u"/home/jürgen/Klasse 7ä.csv"_s}}},
        ClientCase{"LengthAboveTheCap", Header(1024 * 1024 + 1), false, {}},
        ClientCase{"NegativeLength", Header(-1) + "abc", false, {}},
        ClientCase{"StopsAfterFiveOfTenBytes", Header(10) + "abcde", true, {}},
        ClientCase{"StopsInsideTheLength", QByteArray("\x05\x00", 2), true, {}},
        ClientCase{"StaysIdle", QByteArray(), false, {}}),
    [](const ::testing::TestParamInfo<ClientCase>& info) { return std::string(info.param.name); });

TEST(ArgumentMessage, JoinsArgumentsWithALineFeedAfterALittleEndianLength)
{
    // The literal is split because a hexadecimal escape takes in all hex digits that follow:
    // written in one piece, the last zero byte would swallow the letter a. The size 7 is 4 bytes
    // of length plus 3 of text, and has to be given because the zero bytes would end the string
    // early.
    EXPECT_EQ(ArgumentMessage::Encode({u"a"_s, u"b"_s}), QByteArray("\x03\x00\x00\x00"
                                                                    "a\nb",
                                                                    7));
    EXPECT_EQ(ArgumentMessage::Decode(QByteArray()), QStringList{QString()});
    // The limit of 1048576 bytes is itself allowed; one byte more gives no length.
    EXPECT_EQ(ArgumentMessage::PayloadLength(Header(1024 * 1024)), 1024u * 1024u);
    EXPECT_FALSE(ArgumentMessage::PayloadLength(Header(1024 * 1024 + 1)));
    EXPECT_FALSE(ArgumentMessage::PayloadLength(Header(-1)));
}

TEST_F(ArgumentHandOver, DropsAClientThatAnnouncesTooMuchOrStaysSilent)
{
    QLocalSocket tooLong;
    QLocalSocket silent;
    tooLong.connectToServer(instance.SocketPath());
    silent.connectToServer(instance.SocketPath());
    ASSERT_TRUE(tooLong.waitForConnected(1000));
    ASSERT_TRUE(silent.waitForConnected(1000));
    tooLong.write(Header(1024 * 1024 + 1));
    // Sends the header now, so that its drop is not delayed and can be told apart from the silent
    // client's timeout.
    tooLong.flush();
    EXPECT_TRUE(QTest::qWaitFor([&] { return tooLong.state() == QLocalSocket::UnconnectedState; }, 1000));
    // Has to be checked right after the first drop, while the 500 ms of this client are still
    // running.
    EXPECT_EQ(silent.state(), QLocalSocket::ConnectedState);
    // The silent one is dropped when its time is up, not before.
    EXPECT_TRUE(QTest::qWaitFor([&] { return silent.state() == QLocalSocket::UnconnectedState; }, 3000));
    EXPECT_TRUE(received.isEmpty());
}

TEST(SingleInstance, HoldsTheLockUntilReleased)
{
    QTemporaryDir folder;
    SingleInstance first(folder.path() + u"/run"_s);
    SingleInstance second(folder.path() + u"/run"_s);
    ASSERT_TRUE(first.TryLock());
    EXPECT_FALSE(second.TryLock());
    // Asked after the failed attempt, which is what tells this object that the lock is taken. Both
    // objects live in one process, so the lock has to exclude a second holder there too.
    EXPECT_TRUE(second.HeldByAnother());
    EXPECT_EQ(QFile::permissions(first.Folder()) & (QFile::ReadOther | QFile::ReadGroup),
              QFile::Permissions());
    first.Unlock();
    EXPECT_TRUE(second.TryLock());
}

// A folder another user made, or none at all, is no proof of a running instance: the lock fails
// without saying that another instance holds it.
TEST(SingleInstance, AFolderNotOurOwnHoldsNoLock)
{
    SingleInstance nowhere{QString()};
    EXPECT_FALSE(nowhere.TryLock());
    EXPECT_FALSE(nowhere.HeldByAnother());
    // Placed after the checks for the empty path, so those run for ordinary users as well.
    if (::geteuid() != 0) {
        GTEST_SKIP() << "only root can give a folder to another user";
    }
    QTemporaryDir folder;
    const QString squatted = folder.path() + u"/run"_s;
    ASSERT_TRUE(QDir().mkpath(squatted));
    // Root could still write to this folder, so a refusal has to come from comparing the owner,
    // not from a failed file access.
    ASSERT_EQ(::chown(QFile::encodeName(squatted).constData(), 65534, 65534), 0);
    SingleInstance instance(squatted);
    EXPECT_FALSE(instance.TryLock());
    EXPECT_FALSE(instance.HeldByAnother());
}

// Without XDG_RUNTIME_DIR Qt's runtime folder lies in the temporary folder, where another user may
// have made it first. The program starts all the same, with its lock in a folder of its own.
TEST(SingleInstance, TheProgramStartsBesideAnotherUsersRuntimeFolder)
{
    if (::geteuid() != 0) {
        GTEST_SKIP() << "only root can give a folder to another user";
    }
    QTemporaryDir scratch;
    const QString temporary = scratch.path() + u"/tmp"_s;
    const QString home = scratch.path() + u"/home"_s;
    // The name Qt gives its substitute runtime folder: runtime- and the user's login name, below
    // TMPDIR.
    const QString squatted =
        temporary + u"/runtime-"_s + QString::fromLocal8Bit(::getpwuid(::geteuid())->pw_name);
    ASSERT_TRUE(QDir().mkpath(squatted));
    ASSERT_TRUE(QDir().mkpath(home));
    ASSERT_EQ(::chown(QFile::encodeName(squatted).constData(), 65534, 65534), 0);

    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Removed so that the child finds its folders through HOME and TMPDIR, and does not touch the
    // real ones of whoever runs the test.
    for (const char* name :
         {"XDG_RUNTIME_DIR", "VELLORA_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME"}) {
        environment.remove(QString::fromLatin1(name));
    }
    environment.insert(u"HOME"_s, home);
    environment.insert(u"TMPDIR"_s, temporary);
    environment.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
    // The test runs as root here, and the browser engine refuses to start as root with its sandbox
    // on.
    environment.insert(u"QTWEBENGINE_DISABLE_SANDBOX"_s, u"1"_s);
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(VELLORA_EXECUTABLE), {});
    // Built just to ask for the path; it does not take the lock.
    const QString lock = SingleInstance(home + u"/.cache/Orvanta/Vellora/run"_s).LockPath();
    // Also ends when the program does, so a crash at the start shows at once and not after 30
    // seconds.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return QFile::exists(lock) || program.state() == QProcess::NotRunning; }, 30000));
    EXPECT_EQ(program.state(), QProcess::Running) << program.readAllStandardError().toStdString();
    EXPECT_TRUE(QFile::exists(lock));
    program.kill();
    // Collects the killed child before the scratch folder under it is removed.
    program.waitForFinished();
}

TEST(ArgumentServerClient, GivesUpWithoutAServer)
{
    QTemporaryDir folder;
    EXPECT_FALSE(ArgumentServer::Send(folder.path() + u"/nobody"_s, {u"a.csv"_s}, 300));
}

// A second start of the real program hands its file to the running one and ends.
TEST(SingleInstance, SecondStartHandsItsFileOverAndEnds)
{
    QTemporaryDir home;
    SingleInstance running(home.path() + u"/run"_s);
    // The test itself plays the first instance: it holds the lock and listens on the socket in the
    // folder the child will look in, because VELLORA_HOME points there.
    ASSERT_TRUE(running.TryLock());
    ArgumentServer server;
    ASSERT_TRUE(server.Listen(running.SocketPath()));
    QList<QStringList> received;
    QObject::connect(&server, &ArgumentServer::ArgumentsReceived, &server,
                     [&received](const QStringList& arguments) { received << arguments; });

    QProcess second;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"VELLORA_HOME"_s, home.path());
    environment.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
    second.setProcessEnvironment(environment);
    // The space in the name shows that the path arrives as one argument.
    const QString list = home.path() + u"/Klasse 7b.csv"_s;
    QElapsedTimer clock;
    clock.start();
    second.start(QStringLiteral(VELLORA_EXECUTABLE), {list});
    // Uses qWaitFor and not waitForFinished, because the server in this thread has to serve the
    // child while it runs.
    ASSERT_TRUE(QTest::qWaitFor([&] { return second.state() == QProcess::NotRunning; }, 10000));
    std::printf("The second start ended after %lld ms.\n", static_cast<long long>(clock.elapsed()));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0) << second.readAllStandardError().toStdString();
    // The child may end before its message has been read here, so the test waits once more.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !received.isEmpty(); }, 1000));
    EXPECT_EQ(received, (QList<QStringList>{{list}}));
}

} // namespace
} // namespace vellora

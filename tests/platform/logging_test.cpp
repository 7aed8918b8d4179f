/*
 * Runs logging and crash reporting against real files, sockets and child processes, then compares
 * what they leave behind with the expected text. Logging cases set a fixed clock, write into a
 * scratch folder, let the logger go and only then read the daily file. Crash cases end a forked
 * child or the program itself and look for the report from the surviving test process, with a
 * small HTTP server as the endpoint. The clock and Qt's message handler are process-wide, so a
 * case that sets one must put it back. Expected times need a local zone at UTC+1 in winter and
 * UTC+2 in summer.
 */
#include "addresssanitizer.h"
#include "common/messagetemplate.h"
#include "platform/crashreporter.h"
#include "platform/crashreportinitializer.h"
#include "platform/dailylogfilesink.h"
#include "platform/loggersetup.h"
#include "platform/programguard.h"
#include "platform/qtlogforwarding.h"
#include "platform/singleinstance.h"
#include "waitfor.h"

#include <QCoro/QCoroTask>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <csignal>

#include <signal.h>

#include <spdlog/logger.h>

using namespace Qt::StringLiterals;
using namespace vellora;

namespace {

// Values go to names in order of first appearance: in "{A} and {B} then {A}" A takes 1 and B takes
// true, and the second A reuses 1 without using up a value. Numeric names are indexes instead, so
// "{1} {0}" with zero, one gives "one zero".
TEST(MessageTemplate, RendersNamedPlaceholders)
{
    struct Case
    {
        QString messageTemplate;
        std::vector<LogPropertyValue> values;
        QString rendered;
    };
    // The odd inputs fix the edges: a name without a value stays as written, doubled braces become
    // single ones, and text that is no valid name is copied through. Width and format are parsed
    // but have no effect, so {Count:000} with 7 gives "7", not "007".
    const Case cases[] = {
        {u"InternalNavigate called. SourcePageTypeName={SourcePageTypeName}"_s,
         {ToLogValue(u"HomeView"_s)},
         u"InternalNavigate called. SourcePageTypeName=HomeView"_s},
        {u"{A} and {B} then {A}"_s, {ToLogValue(1), ToLogValue(true)}, u"1 and True then 1"_s},
        {u"Missing {First} {Second}"_s, {ToLogValue(2.5)}, u"Missing 2.5 {Second}"_s},
        {u"Escaped {{braces}} and {@Item} {$Other,10} {Count:000}"_s,
         {ToLogValue(QStringList{u"a"_s, u"b\"c"_s}), ToLogValue(u"x"_s), ToLogValue(7)},
         u"Escaped {braces} and [\"a\",\"b\\\"c\"] x 7"_s},
        {u"Not placeholders: { } {a b} {x"_s, {ToLogValue(1)}, u"Not placeholders: { } {a b} {x"_s},
        {u"Positional {1} {0}"_s, {ToLogValue(u"zero"_s), ToLogValue(u"one"_s)}, u"Positional one zero"_s},
        {u"Null {Value}"_s, {ToLogValue(QVariant())}, u"Null null"_s},
    };
    for (const Case& c : cases) {
        // The template is printed on a mismatch because the loop goes on through the remaining
        // cases and the line number alone would not tell them apart.
        EXPECT_EQ(MessageTemplate::Render(c.messageTemplate, c.values), c.rendered)
            << qPrintable(c.messageTemplate);
    }
}

// A scratch log folder and a clock the test moves.
class LoggingFixture : public ::testing::Test
{
protected:
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no case runs without a
    // folder to write into.
    void SetUp() override { ASSERT_TRUE(folder.isValid()); }
    // The clock is static and outlives the fixture; without this, later tests would run at the
    // last time set here.
    void TearDown() override { DateTime::SetClock({}); }
    void SetUtc(const DateTime& utc)
    {
        // Captured by value, since the clock is called long after the reference parameter has
        // gone.
        DateTime::SetClock([utc]() { return utc; });
    }
    // Takes the local date as it stands in the file name, for example 20260115. A file that cannot
    // be opened gives "<missing>", which a comparison can tell from an empty log.
    QString Read(const QString& date) const
    {
        QFile file(QDir(folder.path()).filePath(u"vellora-log-%1.txt"_s.arg(date)));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : u"<missing>"_s;
    }
    // Sorting by name also puts the dated logs in date order, so whole lists can be compared.
    QStringList Files() const { return QDir(folder.path()).entryList(QDir::Files, QDir::Name); }

    QTemporaryDir folder;
};

TEST_F(LoggingFixture, LinesFollowTheTemplate)
{
    {
        // The logger lives only inside this block, so it is released before the file is read back.
        const std::shared_ptr<ILogger> logger = LoggerSetup::InitLogger(folder.path());
        SetUtc(DateTime(2026, 1, 15, 7, 30, 12, 45, DateTimeKind::Utc));
        logger->Information(u"Opened {FileName} in {Ms} ms"_s, u"students.csv"_s, 42);
        SetUtc(DateTime(2026, 1, 15, 7, 30, 13, 0, DateTimeKind::Utc));
        // The error comes first and is written below the message as type and text. Its line break
        // is kept, so "second line" stands alone without a time or level in front.
        logger->Error(IoError(u"disk full\nsecond line"_s), u"Backup failed for {Folder}"_s, u"/backups"_s);
        logger->Verbose(u"v"_s);
        logger->Debug(u"d"_s);
        logger->Warning(u"w"_s);
        // A standard exception gets its readable type name as well, std::runtime_error, not only
        // the program's own error types.
        logger->Fatal(std::runtime_error("boom"), u"f"_s);
    }
    EXPECT_EQ(Read(u"20260115"_s), u"2026-01-15 08:30:12.045 +01:00 [INF] Opened students.csv in 42 ms\n"
                                   u"2026-01-15 08:30:13.000 +01:00 [ERR] Backup failed for /backups\n"
                                   u"vellora::IoError: disk full\n"
                                   u"second line\n"
                                   u"2026-01-15 08:30:13.000 +01:00 [VRB] v\n"
                                   u"2026-01-15 08:30:13.000 +01:00 [DBG] d\n"
                                   u"2026-01-15 08:30:13.000 +01:00 [WRN] w\n"
                                   u"2026-01-15 08:30:13.000 +01:00 [FTL] f\n"
                                   u"std::runtime_error: boom\n"_s);
}

// Writes on nine consecutive local dates, 1 to 9 July, and expects the files of 3 to 9 July to
// remain: seven days, counting the current one.
TEST_F(LoggingFixture, FilesRollAtLocalMidnightAndKeepSevenDays)
{
    {
        const std::shared_ptr<ILogger> logger = LoggerSetup::InitLogger(folder.path());
        // 23:59:59 and 00:00:01 local time in summer (UTC+2).
        SetUtc(DateTime(2026, 7, 1, 21, 59, 59, 0, DateTimeKind::Utc));
        logger->Information(u"before midnight"_s);
        logger->Information(u"same day"_s);
        SetUtc(DateTime(2026, 7, 1, 22, 0, 1, 0, DateTimeKind::Utc));
        logger->Information(u"after midnight"_s);
        // Each step moves the clock to a new date, so the roll and the removal of old files have
        // to happen while one logger stays open, not just when it starts.
        for (int day = 3; day <= 9; ++day) {
            SetUtc(DateTime(2026, 7, day, 10, 0, 0, 0, DateTimeKind::Utc));
            logger->Information(u"day {Day}"_s, day);
        }
    }
    EXPECT_EQ(Files(), (QStringList{u"vellora-log-20260703.txt"_s, u"vellora-log-20260704.txt"_s,
                                    u"vellora-log-20260705.txt"_s, u"vellora-log-20260706.txt"_s,
                                    u"vellora-log-20260707.txt"_s, u"vellora-log-20260708.txt"_s,
                                    u"vellora-log-20260709.txt"_s}));
    EXPECT_EQ(Read(u"20260709"_s), u"2026-07-09 12:00:00.000 +02:00 [INF] day 9\n"_s);
}

// Both times fall on 1 July in UTC, yet the third line belongs to 2 July. This shows that the
// local date picks the file, and that a second line on the same day is appended.
TEST_F(LoggingFixture, SameDayAndMidnightRolling)
{
    {
        const std::shared_ptr<ILogger> logger = LoggerSetup::InitLogger(folder.path());
        SetUtc(DateTime(2026, 7, 1, 21, 59, 59, 0, DateTimeKind::Utc));
        logger->Information(u"one"_s);
        logger->Information(u"two"_s);
        SetUtc(DateTime(2026, 7, 1, 22, 0, 1, 0, DateTimeKind::Utc));
        logger->Information(u"three"_s);
    }
    EXPECT_EQ(Read(u"20260701"_s), u"2026-07-01 23:59:59.000 +02:00 [INF] one\n"
                                   u"2026-07-01 23:59:59.000 +02:00 [INF] two\n"_s);
    EXPECT_EQ(Read(u"20260702"_s), u"2026-07-02 00:00:01.000 +02:00 [INF] three\n"_s);
}

// On 9 January the seven days kept are 3 to 9 January. The file of the 2nd goes although far fewer
// than seven logs exist, so the date decides and not the number of files.
TEST_F(LoggingFixture, RetentionGoesByTheDateInTheNameAcrossGaps)
{
    // The last two names carry no date after the prefix or lack the prefix altogether; retention
    // has to leave such files alone.
    for (const QString& name : {u"vellora-log-20250101.txt"_s, u"vellora-log-20260102.txt"_s,
                                u"vellora-log-20260103.txt"_s, u"notes.txt"_s, u"vellora-log-latest.txt"_s}) {
        // Opening for writing creates an empty file stamped with the present moment. Its
        // modification time therefore says nothing about its age, and only the name can.
        QFile file(QDir(folder.path()).filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    {
        const std::shared_ptr<ILogger> logger = LoggerSetup::InitLogger(folder.path());
        SetUtc(DateTime(2026, 1, 9, 12, 0, 0, 0, DateTimeKind::Utc));
        logger->Information(u"after a week away"_s);
    }
    EXPECT_EQ(Files(), (QStringList{u"notes.txt"_s, u"vellora-log-20260103.txt"_s,
                                    u"vellora-log-20260109.txt"_s, u"vellora-log-latest.txt"_s}));
}

// Each text is 40 digits and its own newline, 41 bytes. By the text alone two make 82 of the 100
// bytes allowed, and a third would reach 123.
TEST_F(LoggingFixture, FileAtItsSizeLimitTakesNoMoreLines)
{
    {
        auto sink = std::make_shared<DailyLogFileSink>(folder.path(), u"vellora-log-"_s, u".txt"_s, 100);
        // Built directly on the sink, without LoggerSetup, because the size limit is an argument
        // of the sink. spdlog's default level lets info messages through.
        spdlog::logger logger("test", sink);
        for (int i = 0; i < 5; ++i) {
            logger.info("0123456789012345678901234567890123456789\n");
        }
    }
    const QStringList files = Files();
    // Still a single file: lines over the limit are dropped, not carried into a second file. The
    // assertion also guards the files.at(0) below.
    ASSERT_EQ(files.size(), 1);
    // If the file cannot be opened the text is empty and the count below is 0, so the test fails
    // there.
    const QString text = QString::fromUtf8([&] {
        QFile file(QDir(folder.path()).filePath(files.at(0)));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }());
    EXPECT_EQ(text.count(u'\n'), 2);
}

// No minimum level is given, so Qt leaves debug messages enabled by default; the [DBG] line
// expected below depends on that.
Q_LOGGING_CATEGORY(lcBackupSteps, "vellora.backup")
Q_LOGGING_CATEGORY(lcSyncFileSteps, "vellora.syncfile")
Q_LOGGING_CATEGORY(lcStoreSteps, "vellora.store")

// The messages a handler installed beside the forwarding received.
QStringList g_handed;
// Qt takes a plain function pointer as handler, which cannot carry state, so the messages go into
// a namespace-level list that each test using it clears first.
void RecordHanded(QtMsgType, const QMessageLogContext&, const QString& message)
{
    g_handed << message;
}

// The store, backup and sync-file steps log through Qt's categories; their lines reach the daily
// file with their level and category, and the handler before still gets every message.
TEST_F(LoggingFixture, QtMessagesReachTheDailyFileWithTheirCategory)
{
    g_handed.clear();
    // Installed before the forwarding starts, so it is the handler the forwarding finds and must
    // pass every message on to.
    const QtMessageHandler before = qInstallMessageHandler(&RecordHanded);
    {
        SetUtc(DateTime(2026, 1, 15, 7, 30, 12, 45, DateTimeKind::Utc));
        // Active only until the end of the block. It has to go before the handler below is
        // restored, so the two are undone in the reverse order of their setup.
        const QtLogForwarding forwarding(LoggerSetup::InitLogger(folder.path()));
        qCInfo(lcStoreSteps) << "CreateConnection called";
        qCInfo(lcBackupSteps) << "Validating backup DB file";
        // QDebug puts quotes around a streamed QString, and noquote() keeps them out of the
        // expected line. The plain literals above need no such call.
        qCWarning(lcSyncFileSteps).noquote() << u"Cannot delete working file sync.zip"_s;
        qCCritical(lcBackupSteps).noquote() << u"BackupDB missing folder: gone"_s;
        qCDebug(lcStoreSteps) << "UpdateDB started";
        // Logged without a category, which Qt reports under the name "default".
        qWarning("plain %d", 5);
    }
    qInstallMessageHandler(before);
    EXPECT_EQ(Read(u"20260115"_s),
              u"2026-01-15 08:30:12.045 +01:00 [INF] [vellora.store] CreateConnection called\n"
              u"2026-01-15 08:30:12.045 +01:00 [INF] [vellora.backup] Validating backup DB file\n"
              u"2026-01-15 08:30:12.045 +01:00 [WRN] [vellora.syncfile] Cannot delete working file sync.zip\n"
              u"2026-01-15 08:30:12.045 +01:00 [ERR] [vellora.backup] BackupDB missing folder: gone\n"
              u"2026-01-15 08:30:12.045 +01:00 [DBG] [vellora.store] UpdateDB started\n"
              u"2026-01-15 08:30:12.045 +01:00 [WRN] [default] plain 5\n"_s);
    // The earlier handler gets the bare text: the category in brackets is added only to the line
    // for the file.
    EXPECT_EQ(g_handed,
              (QStringList{u"CreateConnection called"_s, u"Validating backup DB file"_s,
                           u"Cannot delete working file sync.zip"_s, u"BackupDB missing folder: gone"_s,
                           u"UpdateDB started"_s, u"plain 5"_s}));
}

// A recorder installed while the forwarding runs (a test's QML-warning recorder) sees the
// messages, and keeps its place when the forwarding ends.
TEST_F(LoggingFixture, AHandlerInstalledLaterKeepsItsPlace)
{
    g_handed.clear();
    // Qt has no call that merely reads the current handler, so it is taken out by installing null
    // and put straight back.
    const QtMessageHandler before = qInstallMessageHandler(nullptr);
    qInstallMessageHandler(before);
    QtMessageHandler replaced = nullptr;
    {
        const QtLogForwarding forwarding(LoggerSetup::InitLogger(folder.path()));
        // Takes the place of the forwarding's handler while the forwarding is still alive. When
        // the block ends, the forwarding must notice that it is no longer the current one and
        // leave this one in.
        replaced = qInstallMessageHandler(&RecordHanded);
    }
    qWarning("after");
    // Installing returns the handler that was current, so this one call both checks that the
    // recorder survived and restores the state from before the test.
    EXPECT_EQ(qInstallMessageHandler(before), &RecordHanded);
    EXPECT_NE(replaced, nullptr);
    EXPECT_EQ(g_handed, QStringList{u"after"_s});
}

// Checks the line as text, without installing a handler. Only the value is masked and its key
// stays, and a value ends at "&" or a space: "code=4/0AbC&state=x" becomes "code=***&state=x". A
// null category is shown as "default".
TEST(QtLogForwarding, LinesHideSecretValues)
{
    struct Case
    {
        const char* category;
        QString message;
        QString line;
    };
    const Case cases[] = {
        {"qt.network", u"GET https://login.example/cb?code=4/0AbC&state=x"_s,
         u"[qt.network] GET https://login.example/cb?code=***&state=x"_s},
        {"js", u"form password=hunter2 sent"_s, u"[js] form password=*** sent"_s},
        {"vellora.sync", u"refresh_token=1//xyz access_token=ya29.q"_s,
         u"[vellora.sync] refresh_token=*** access_token=***"_s},
        {nullptr, u"nothing to hide"_s, u"[default] nothing to hide"_s},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(QtLogForwarding::LineOf(c.category, c.message), c.line) << qPrintable(c.message);
    }
}

// A crumb is dropped only when its type is http and its url names one of the two services. Case
// matters in both: "HTTP" and "Graph" are kept.
TEST(CrashReporting, BreadcrumbFilterDropsOnlyDriveAndGraphRequests)
{
    struct Case
    {
        QString type;
        std::optional<QMap<QString, QString>> data;
        bool kept;
    };
    using Data = QMap<QString, QString>;
    // Crumbs without any data, or with data but no url, must pass through; the filter may not take
    // a url for granted.
    const Case cases[] = {
        {u"http"_s, Data{{u"url"_s, u"https://graph.example.com/v1.0/me/drive"_s}}, false},
        {u"http"_s, Data{{u"url"_s, u"https://www.example.com/drive/v3/files"_s}}, false},
        {u"http"_s, Data{{u"url"_s, u"https://Graph.example.com/v1.0/me"_s}}, true},
        {u"HTTP"_s, Data{{u"url"_s, u"https://graph.example.com/"_s}}, true},
        {u"http"_s, std::nullopt, true},
        {u"http"_s, Data{{u"method"_s, u"GET"_s}}, true},
        {u"http"_s, Data{{u"url"_s, u"https://dav.example.org/remote"_s}}, true},
        {u"navigation"_s, Data{{u"url"_s, u"graph"_s}}, true},
    };
    for (const Case& c : cases) {
        Breadcrumb crumb;
        crumb.Type = c.type;
        crumb.Data = c.data;
        // The filter returns an optional, and an empty one means the crumb was dropped.
        EXPECT_EQ(CrashReportInitializer::FilterBreadcrumb(crumb).has_value(), c.kept)
            << qPrintable(c.type) << " " << qPrintable(c.data ? c.data->value(u"url"_s) : u"-"_s);
    }
}

TEST(CrashReporting, RuntimeTagCountsFromTheFirstReport)
{
    // One processor handles both events, because it remembers the time of the first as its
    // starting point; the first tag is therefore zero.
    RuntimeCrashEventProcessor processor;
    DateTime::SetClock([] { return DateTime(2026, 3, 29, 0, 30, 0, 0, DateTimeKind::Utc); });
    EXPECT_EQ(processor.Process(CrashEvent()).Tags.value(u"app_runtime"_s), u"00h:00m:00s"_s);
    // Across the change to summer time (02:00 local became 03:00): 75 minutes of running, not the
    // 135 minutes the wall clock shows.
    DateTime::SetClock([] { return DateTime(2026, 3, 29, 1, 45, 0, 0, DateTimeKind::Utc); });
    // From 00:30 to 01:45 UTC is 75 minutes, so 01h:15m:00s. Local clocks went from 01:30 to
    // 03:45, which would give 02h:15m.
    EXPECT_EQ(processor.Process(CrashEvent()).Tags.value(u"app_runtime"_s), u"01h:15m:00s"_s);
    // Done by hand as this test has no fixture. The checks above are EXPECT and not ASSERT, so a
    // failed one does not return before this line.
    DateTime::SetClock({});
}

// Accepts HTTP requests and answers each with the given status, keeping the bodies.
class FakeEndpoint
{
public:
    explicit FakeEndpoint(int status)
        : m_status(status)
    {
        // No port is given, so the system picks a free one, and Url() reads it back. Tests running
        // side by side do not collide.
        m_server.listen(QHostAddress::LocalHost);
        QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] {
            QTcpSocket* socket = m_server.nextPendingConnection();
            // The socket is also the context object, so the connection ends with it and the lambda
            // is not called for a deleted socket.
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { OnData(socket); });
        });
    }
    QString Url() const { return u"http://127.0.0.1:%1/report"_s.arg(m_server.serverPort()); }
    QList<QByteArray> bodies;

private:
    // Called for each piece of data that arrives. A request may come in several pieces, so they
    // are collected until headers and body are complete, and only then is the body kept and an
    // answer sent.
    void OnData(QTcpSocket* socket)
    {
        m_buffers[socket] += socket->readAll();
        const QByteArray& buffer = m_buffers[socket];
        const qsizetype headerEnd = buffer.indexOf("\r\n\r\n");
        if (headerEnd < 0) {
            return;
        }
        // Header names may come in any case, so the search runs on a lowercased copy. Positions
        // are the same in both, and can be used on the original buffer.
        const qsizetype lengthAt = buffer.toLower().indexOf("content-length:");
        const qsizetype lineEnd = buffer.indexOf("\r\n", lengthAt);
        // 15 is the length of "content-length:". From "Content-Length: 42" this leaves " 42",
        // trimmed to 42. Requests must carry this header, as the body's end is found no other way.
        const int length = buffer.mid(lengthAt + 15, lineEnd - lengthAt - 15).trimmed().toInt();
        // The 4 stands for the blank line "\r\n\r\n" between headers and body; until that many
        // bytes are there, the next readyRead continues.
        if (buffer.size() < headerEnd + 4 + length) {
            return;
        }
        bodies.append(buffer.mid(headerEnd + 4, length));
        socket->write("HTTP/1.1 " + QByteArray::number(m_status) +
                      " X\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
        // Closes only after the pending answer has been written, so the client still receives the
        // status.
        socket->disconnectFromHost();
    }
    int m_status;
    QTcpServer m_server;
    // One buffer for each connection, so that requests open at the same time do not mix.
    QHash<QTcpSocket*, QByteArray> m_buffers;
};

// Follows one folder through reporters with no endpoint, a refusing one and an accepting one.
// Pending reports are found by looking in the folder, so each new reporter picks up what an
// earlier one left.
TEST(CrashReporting, ReportsAreSentOnlyToAConfiguredEndpoint)
{
    QTemporaryDir folder;
    CrashReportOptions options = CrashReportInitializer::DefaultOptions(QString());
    options.ReportFolder = folder.path();
    CrashReporter withoutEndpoint(options);
    CrashEvent event;
    event.Level = u"error"_s;
    event.Message = u"Sync failed"_s;
    // Without an endpoint an ordinary event is neither given an id nor written, so reports nobody
    // can send do not pile up.
    EXPECT_FALSE(withoutEndpoint.CaptureEvent(event).has_value());
    EXPECT_TRUE(QDir(folder.path()).entryList(QDir::Files).isEmpty());
    QNetworkAccessManager network;
    EXPECT_EQ(vellora::test::WaitFor(withoutEndpoint.SendPendingReportsAsync(&network)), 0);

    // A fatal report is written even without an endpoint, and waits for one.
    const QString fatal = withoutEndpoint.WriteReport(withoutEndpoint.Prepare(event));
    EXPECT_TRUE(QFile::exists(fatal));

    FakeEndpoint refusing(500);
    options.Dsn = refusing.Url();
    CrashReporter refused(options);
    // The server shares this thread and can answer only while the wait runs the event loop. A 500
    // counts as not sent, and the file must stay for another try.
    EXPECT_EQ(vellora::test::WaitFor(refused.SendPendingReportsAsync(&network)), 0);
    EXPECT_TRUE(QFile::exists(fatal));

    FakeEndpoint endpoint(200);
    options.Dsn = endpoint.Url();
    CrashReporter reporter(options);
    Breadcrumb crumb;
    crumb.Type = u"default"_s;
    crumb.Message = u"Opened the sync page"_s;
    reporter.AddBreadcrumb(crumb);
    const std::optional<QString> captured = reporter.CaptureEvent(event);
    ASSERT_TRUE(captured.has_value());
    // Two reports: the fatal one left from the first reporter and the one just captured. Each is
    // deleted once the endpoint has answered 200.
    EXPECT_EQ(vellora::test::WaitFor(reporter.SendPendingReportsAsync(&network)), 2);
    EXPECT_TRUE(QDir(folder.path()).entryList(QDir::Files).isEmpty());
    ASSERT_EQ(endpoint.bodies.size(), 2);
    // Joined because the order in which the two arrive does not matter. The breadcrumb can only
    // come from the second, since it was added to this reporter.
    const QByteArray all = endpoint.bodies.join();
    EXPECT_TRUE(all.contains("\"message\":\"Sync failed\""));
    EXPECT_TRUE(all.contains("Opened the sync page"));
    EXPECT_TRUE(all.contains("\"app_runtime\""));
}

// Runs in the forked child and must not return. The reporter has to be started first, as it is
// what turns the uncaught error into a file.
void DieOfAnUncaughtError(const QString& folder)
{
    CrashReportOptions options = CrashReportInitializer::DefaultOptions(QString());
    options.ReportFolder = folder;
    CrashReporter::Start(options);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wterminate"
    // Leaving a noexcept function calls std::terminate at once. A plain throw would be caught by
    // GoogleTest's death test code and never count as uncaught.
    []() noexcept { throw IoError(u"the disk is gone"_s); }();
#pragma GCC diagnostic pop
}

TEST(CrashReportingDeathTest, UncaughtErrorLeavesAReportFile)
{
    // Forked without a new start, so that the child writes into this test's folder.
    GTEST_FLAG_SET(death_test_style, "fast");
    QTemporaryDir folder;
    // The empty pattern accepts any error output; what matters is that the child dies and what it
    // leaves in the folder, which the parent reads afterwards.
    EXPECT_DEATH(DieOfAnUncaughtError(folder.path()), "");
    const QStringList reports = QDir(folder.path()).entryList({u"crash-*.json"_s}, QDir::Files);
    // The pattern also matches the signal reports' names, so exactly one file means that ending
    // the process did not write a second report.
    ASSERT_EQ(reports.size(), 1);
    QFile file(QDir(folder.path()).filePath(reports.at(0)));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray report = file.readAll();
    EXPECT_TRUE(report.contains("the disk is gone")) << report.constData();
    EXPECT_TRUE(report.contains("\"level\":\"fatal\""));
}

void DieOfASignal(const QString& folder)
{
    CrashReportOptions options = CrashReportInitializer::DefaultOptions(QString());
    options.ReportFolder = folder;
    CrashReporter::Start(options);
    // Raises the signal directly instead of touching bad memory, so the result does not depend on
    // how a compiler treats undefined behaviour.
    std::raise(SIGSEGV);
}

TEST(CrashReportingDeathTest, FatalSignalLeavesAReportFile)
{
    // The child has to continue from this point, as in the test above: a fresh start would make a
    // temporary folder of its own.
    GTEST_FLAG_SET(death_test_style, "fast");
    QTemporaryDir folder;
    EXPECT_DEATH(DieOfASignal(folder.path()), "");
    const QStringList reports = QDir(folder.path()).entryList({u"crash-signal-*.json"_s}, QDir::Files);
    ASSERT_EQ(reports.size(), 1);
    QFile file(QDir(folder.path()).filePath(reports.at(0)));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QJsonParseError parsed;
    // Parsed as a whole rather than searched for words, so a report cut short or badly closed by
    // the signal handler would be noticed.
    const QJsonObject report = QJsonDocument::fromJson(file.readAll(), &parsed).object();
    EXPECT_EQ(parsed.error, QJsonParseError::NoError) << qPrintable(parsed.errorString());
    EXPECT_EQ(report.value(u"level"_s).toString(), u"fatal"_s);
    EXPECT_EQ(report.value(u"message"_s).toString(), u"Fatal signal SIGSEGV"_s);
}

// What main() does with a failure that escapes it, after a step was logged.
void DieOfAnErrorEscapingTheProgram(const QString& folder)
{
    CrashReportOptions options = CrashReportInitializer::DefaultOptions(QString());
    options.ReportFolder = folder;
    CrashReporter::Start(options);
    // The logs get a subfolder, which keeps them apart from the reports that the test counts in
    // the folder itself.
    const std::shared_ptr<ILogger> logger = LoggerSetup::InitLogger(folder + u"/logs"_s);
    // As from main(): nothing above catches what the guard raises again.
    [&logger]() noexcept {
        ProgramGuard::Run(
            [&logger]() -> int {
                // Logged before the failure so that it can turn up among the report's breadcrumbs;
                // the test looks for the rendered text, "Opened the course Maths 7b".
                logger->Information(u"Opened the course {Title}"_s, u"Maths 7b"_s);
                throw IoError(u"the disk is gone"_s);
            },
            [&logger] { return logger.get(); });
    }();
}

// An unreadable file gives empty bytes, so the contains() checks that follow fail instead of the
// helper itself.
QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(CrashReportingDeathTest, ErrorEscapingTheProgramIsLoggedAndReportedWithWhatLedToIt)
{
    GTEST_FLAG_SET(death_test_style, "fast");
    QTemporaryDir folder;
    EXPECT_DEATH(DieOfAnErrorEscapingTheProgram(folder.path()), "");
    const QDir dir(folder.path());
    const QStringList reports = dir.entryList({u"crash-*.json"_s}, QDir::Files);
    // The error is both logged as fatal by the guard and left uncaught afterwards, yet the two
    // together may produce only one report.
    ASSERT_EQ(reports.size(), 1);
    const QByteArray report = ReadAll(dir.filePath(reports.at(0)));
    // Matched letter for letter, spelling included, here and in the log below; changing the
    // program's text means changing both.
    EXPECT_TRUE(report.contains("\"message\":\"An error occured\"")) << report.constData();
    EXPECT_TRUE(report.contains("the disk is gone")) << report.constData();
    EXPECT_TRUE(report.contains("Opened the course Maths 7b")) << report.constData();
    // The log file has the fatal line with the error below it, written before the process ended.
    const QStringList logs = QDir(dir.filePath(u"logs"_s)).entryList(QDir::Files);
    ASSERT_EQ(logs.size(), 1);
    const QByteArray log = ReadAll(dir.filePath(u"logs/"_s + logs.at(0)));
    EXPECT_TRUE(log.contains("[FTL] An error occured")) << log.constData();
    EXPECT_TRUE(log.contains("the disk is gone")) << log.constData();
}

// The real program offscreen in its own home, sending no reports.
QProcessEnvironment ProgramEnvironment(const QString& home)
{
    // Starts from the test's own environment, so that library paths and the like still reach the
    // program, and overrides only what has to differ.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"VELLORA_HOME"_s, home);
    environment.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
    environment.insert(u"QTWEBENGINE_DISABLE_SANDBOX"_s, u"1"_s);
    // An endpoint set on the machine running the tests would otherwise be inherited, and reports
    // would go there.
    environment.remove(u"VELLORA_CRASH_REPORT_ENDPOINT"_s);
    return environment;
}

// The real program killed by a fatal signal leaves its report; its next start sends it to the
// configured endpoint, which takes it off the disk.
TEST(ProgramCrash, FatalSignalLeavesAReportThatTheNextStartSends)
{
    QTemporaryDir home;
    QProcessEnvironment environment = ProgramEnvironment(home.path());
    QProcess first;
    // AddressSanitizer handles SIGSEGV itself by default, which in such a build would come before
    // the program's own report. The second start is not killed and takes the plain environment.
    first.setProcessEnvironment(vellora::test::LeavingFatalSignalsToTheProgram(environment));
    first.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    first.start(QStringLiteral(VELLORA_EXECUTABLE), QStringList());
    // It listens for later starts once its crash reporter runs.
    const QString socket = SingleInstance(home.path() + u"/run"_s).SocketPath();
    // The signal may be sent only after the crash reporter runs, or no report would be written.
    // The socket file is the sign of that, and the long limit allows for a slow start.
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFileInfo::exists(socket); }, 120000));
    ::kill(static_cast<pid_t>(first.processId()), SIGSEGV);
    ASSERT_TRUE(QTest::qWaitFor([&] { return first.state() == QProcess::NotRunning; }, 30000));
    // Writing the report must not turn the crash into a normal exit: the process still has to end
    // by the signal.
    EXPECT_EQ(first.exitStatus(), QProcess::CrashExit);
    const QDir reports(home.path() + u"/local/temp/crash-reports"_s);
    const QStringList left = reports.entryList({u"crash-*.json"_s}, QDir::Files);
    ASSERT_EQ(left.size(), 1);
    EXPECT_TRUE(ReadAll(reports.filePath(left.at(0))).contains("Fatal signal SIGSEGV"));

    FakeEndpoint endpoint(200);
    environment.insert(u"VELLORA_CRASH_REPORT_ENDPOINT"_s, endpoint.Url());
    QProcess next;
    // Same home as the first start, since that is where the report was left; only the endpoint has
    // been added.
    next.setProcessEnvironment(environment);
    next.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    next.start(QStringLiteral(VELLORA_EXECUTABLE), {u"--self-test"_s});
    // Waiting here also runs the event loop that lets the endpoint answer. The program needs that
    // answer before it can delete the report.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !endpoint.bodies.isEmpty(); }, 120000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return next.state() == QProcess::NotRunning; }, 120000));
    // Counted after the program has ended, so a report sent twice would show up as well.
    ASSERT_EQ(endpoint.bodies.size(), 1);
    EXPECT_TRUE(endpoint.bodies.at(0).contains("Fatal signal SIGSEGV"));
    EXPECT_TRUE(reports.entryList({u"crash-*.json"_s}, QDir::Files).isEmpty());
}

// The real program forwards Qt's logging: the store's steps of its start are in the daily file a
// crash report's breadcrumbs come from, with their category.
TEST(ProgramLog, StoreStepsOfTheStartReachTheDailyFile)
{
    QTemporaryDir home;
    QProcess program;
    program.setProcessEnvironment(ProgramEnvironment(home.path()));
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program.start(QStringLiteral(VELLORA_EXECUTABLE), {u"--self-test"_s});
    ASSERT_TRUE(QTest::qWaitFor([&] { return program.state() == QProcess::NotRunning; }, 120000));
    EXPECT_EQ(program.exitCode(), 0);
    const QDir logs(home.path() + u"/local/temp/logs"_s);
    QByteArray log;
    // Reads every daily file, because a run that passes midnight leaves two.
    for (const QString& name : logs.entryList({u"vellora-log-*.txt"_s}, QDir::Files)) {
        log += ReadAll(logs.filePath(name));
    }
    EXPECT_TRUE(log.contains("[INF] [vellora.store] CreateConnection called")) << log.constData();
}

} // namespace

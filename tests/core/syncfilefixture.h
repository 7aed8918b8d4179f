/*
 * Sets up a throwaway data store with the sync file services on top of it, and lets tests craft,
 * damage and compare sync files. SetUp moves the home folder into a temporary directory, opens the
 * data service, builds the folder, sync state and backup services, which are handed what was built
 * before them, and then adds a few rows. TearDown takes the services down in the reverse order.
 * Message boxes, toasts, closed dialogs and sync steps are recorded in members, so a test acts
 * through the services and then reads what was noted.
 */
#pragma once

#include "fakenavigation.h"
#include "fakesettings.h"
#include "storetestsupport.h"

#include "contracts/imessageboxservice.h"
#include "contracts/itoastservice.h"
#include "contracts/modelvalidationexception.h"
#include "contracts/v1.h"
#include "core/backupservice.h"
#include "core/dataservice.h"
#include "core/eventcreatorservice.h"
#include "core/memorytables.h"
#include "core/schemascripts.h"
#include "core/syncfolderservice.h"
#include "core/syncstate.h"
#include "core/tablemapping.h"
#include "localization/localizedstrings.h"
#include "localization/resources.h"
#include "models/checklist.h"
#include "models/contact.h"
#include "models/course.h"
#include "models/student.h"
#include "platform/applicationinfoservice.h"
#include "platform/encryptionservice.h"
#include "platform/filestorageservice.h"
#include "platform/picturepickerservice.h"
#include "platform/ziparchive.h"

#include <QBuffer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QThread>

#include <qcoro/qcorotimer.h>

#include <gtest/gtest.h>

#include <sys/inotify.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace vellora {
namespace {

using test::Await;

// One recorded box. The title comes first here, whereas ShowAsync takes the message first, so the
// two are swapped when a box is noted.
struct ShownBox
{
    QString title;
    QString message;
};

// Both overloads note the box and finish without suspending, so the code under test does not wait
// for a person. The overload with buttons returns answer, which a test sets beforehand; the
// buttons asked for are not recorded.
class RecordingMessageBox final : public IMessageBoxService
{
public:
    std::vector<ShownBox> shown;
    MessagingResult answer = MessagingResult::Yes;

    QCoro::Task<void> ShowAsync(QString message, QString title) override
    {
        shown.push_back({title, message});
        co_return;
    }
    QCoro::Task<MessagingResult> ShowAsync(QString message, QString title, MessageBoxButtons) override
    {
        shown.push_back({title, message});
        co_return answer;
    }
};

class RecordingToast final : public IToastService
{
public:
    QStringList titles;
    void Show(const QString& title, const QString&, ToastDuration, std::function<void()>) override
    {
        titles << title;
    }
};

// A file that cannot be opened yields a marker text instead of empty bytes, so a comparison tells
// a missing file from an empty one.
inline QByteArray FileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Every user table as text, row by row, for comparing two states of the database.
// Every file below the folder, as paths relative to it, sorted.
inline QStringList AllFiles(const QString& root)
{
    QStringList files;
    // Hidden and system entries are asked for explicitly, because QDir leaves them out by default
    // and a stray dot file would go unnoticed. Empty folders do not show up in the result.
    QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        files << QDir(root).relativeFilePath(it.next());
    }
    // The iterator promises no order, so two listings are comparable only after sorting.
    files.sort();
    return files;
}

// Writes one line per row, the table name followed by the column values, such as "Course:|1|5a
// Maths". Ordering by id makes equal contents give equal text. The table list is fixed here, so a
// table added to the schema is compared only once it is named below.
inline QString DumpTables(DbConnection& connection)
{
    QString dump;
    for (const QString& table :
         {u"Metadata"_s, u"Student"_s, u"Contact"_s, u"Course"_s, u"CourseAncestry"_s, u"CourseMembership"_s,
          u"AppointmentRule"_s, u"Appointment"_s, u"Attendance"_s, u"GradingCriteria"_s, u"GradingRecord"_s,
          u"Checklist"_s, u"ChecklistEntry"_s, u"RemarkStatus"_s, u"AttendanceRemark"_s, u"GradingKey"_s}) {
        connection.Query(u"SELECT * FROM \"%1\" ORDER BY id"_s.arg(table), {}, [&](SQLite::Statement& s) {
            dump += table + u':';
            for (int i = 0; i < s.getColumnCount(); ++i) {
                dump += u'|' + DbConnection::ColumnValue(s.getColumn(i)).toString();
            }
            dump += u'\n';
        });
    }
    return dump;
}

class SyncFiles : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_scratch.isValid());
        m_oldHome = qgetenv("VELLORA_HOME");
        // The home lies inside m_scratch, so what the services write there goes away with the
        // temporary directory.
        qputenv("VELLORA_HOME", QFile::encodeName(m_scratch.path() + u"/home"_s));
        LocalizedStrings::SetLanguage(u"en"_s);
        QDir().mkpath(m_storage.GetLocalFolderPath());
        QDir().mkpath(m_storage.GetTemporaryFolderPath());
        m_settings.m_SyncPassword = u"secret"_s;
        m_settings.m_DatabaseHasBeenDeleted = true; // no demo rows: the tests add their own
        StoreEnvironment environment{
            m_storage.GetLocalFolderPath(), m_storage.GetTemporaryFolderPath(), u"1.2.3.4"_s, {}};
        environment.encryption = &m_encryption;
        environment.pictures = &m_pictures;
        environment.showMessage = [this](QString caption, QString text) -> QCoro::Task<void> {
            m_messageBox.shown.push_back({caption, text});
            // The box is already recorded when this wait starts. With the flag set the coroutine
            // really suspends and resumes from the event loop, so code that fails to await the
            // message behaves differently from code that does.
            if (m_messageBoxesWait) {
                co_await QCoro::sleepFor(std::chrono::milliseconds(1));
            }
        };
        // The result, and how many message boxes had been shown when the dialog was closed.
        environment.closeDialog = [this](int result) {
            m_closedDialogs.emplace_back(result, m_messageBox.shown.size());
        };
        // Scripts() is virtual and is called here rather than in a constructor, so the override of
        // a derived fixture takes effect.
        m_data = std::make_unique<DataService>(m_settings, environment, Scripts());
        Await(m_data->InitConnection(nullptr));
        m_folders = std::make_unique<SyncFolderService>(*m_data, m_messageBox);
        BackupEnvironment backupEnvironment;
        m_syncState = std::make_unique<SyncState>(m_navigation, m_messageBox, m_settings);
        // The sync state is its own context object, so the connection ends with it and the lambda
        // cannot run after the reset in TearDown. Steps published as A, A, B are noted as A, B; a
        // return to A later would be noted again.
        QObject::connect(m_syncState.get(), &SyncState::UpdateSyncStatus, m_syncState.get(), [this] {
            // Each step once, as the views show it; a publish without a new step adds nothing.
            if (m_syncState->SyncStep() != m_lastPublishedStep) {
                m_lastPublishedStep = m_syncState->SyncStep();
                m_steps << m_lastPublishedStep;
            }
        });
        QObject::connect(m_syncState.get(), &SyncState::SyncFinished, m_syncState.get(),
                         [this] { ++m_fileRestores; });
        backupEnvironment.deviceName = u"LAPTOP-7"_s;
        backupEnvironment.settleDelay = std::chrono::milliseconds(0);
        SyncFileServices services{m_folders.get(), &m_storage, &m_applicationInfo,
                                  &m_messageBox,   &m_toast,   m_syncState.get()};
        m_backup =
            std::make_unique<BackupService>(*m_data, m_settings, m_encryption, backupEnvironment, services);
        AddRows();
    }
    // The backup service was given raw pointers to the folder service and the sync state, and a
    // reference to the data service, so it goes first and the data service last.
    void TearDown() override
    {
        m_backup.reset();
        m_syncState.reset();
        m_folders.reset();
        // googletest runs TearDown even when the assertion at the start of SetUp has failed, and
        // then there is no data service to close.
        if (m_data) {
            Await(m_data->CloseConnection());
        }
        m_data.reset();
        qputenv("VELLORA_HOME", m_oldHome);
    }

    void AddRows()
    {
        DbConnection& c = *m_data->Connection();
        // The second student carries quotes, umlauts and an address with a line break, characters
        // that a text format has to escape or encode to bring them back unchanged.
        for (const auto& [first, last] :
             {std::pair(u"Anna"_s, u"Adler"_s), std::pair(u"Ben \"B\" Ökel"_s, u"Bär"_s)}) {
            Student student;
            student.firstName = first;
            student.lastName = last;
            student.address = u"Weg 1\nBerlin"_s;
            student.picture = u"AAAA"_s;
            TableMapping::Insert(c, student);
        }
        Contact contact;
        // Relies on the first student inserted into the new database having id 1. The course and
        // the checklist are referred to by the id found in the object after its insert.
        contact.studentFK = 1;
        contact.contactName = u"Mother"_s;
        contact.contactContent = u"0171"_s;
        contact.contactType = u"phone"_s;
        TableMapping::Insert(c, contact);
        Course course;
        course.title = u"5a Maths"_s;
        course.isHidden = true;
        course.courseColor = u"#336699"_s;
        TableMapping::Insert(c, course);
        CourseMembership membership;
        membership.studentFK = 1;
        membership.courseFK = course.id;
        membership.remark = u"quiet"_s;
        TableMapping::Insert(c, membership);
        Checklist checklist;
        checklist.title = u"Seats"_s;
        checklist.courseFK = course.id;
        checklist.checklisttypeFK = u"checklist"_s;
        TableMapping::Insert(c, checklist);
        // Three kinds of remark: text that looks like JSON but must stay text, plain text, and a
        // null string.
        for (const QString& remark : {u"{\"Column\":1,\"Row\":2}"_s, u"forgot the book"_s, QString()}) {
            ChecklistEntry entry;
            entry.checklistFK = checklist.id;
            entry.studentFK = 1;
            entry.remark = remark;
            TableMapping::Insert(c, entry);
        }
        // Written past the store: memory reads them as it would have mirrored the store's writes.
        m_data->InvalidateAll();
    }

    // Derived fixtures override this to open the database with other schema scripts.
    virtual SchemaScripts Scripts() const { return SchemaScripts(); }

    QString DbPath() const { return m_data->DBPath(); }
    QString TemporaryPath() const { return m_storage.GetTemporaryFolderPath(); }

    // Names in the temporary folder that are working copies of sync files.
    QStringList WorkingCopies() const
    {
        QStringList names;
        for (const QString& name : QDir(TemporaryPath()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot)) {
            if (name.startsWith(u"syncFolder"_s) || name.startsWith(u"unsync"_s) ||
                name.startsWith(u"localsync"_s)) {
                names << name;
            }
        }
        return names;
    }

    QString WriteSyncFile()
    {
        std::unique_ptr<IStorageFileWrapper> file = Await(m_backup->CreateSyncFile(false, false, nullptr));
        return file->Name();
    }

    // A sync file in the temporary folder made of the given entries, encrypted with the password.
    QString Craft(const std::vector<ZipArchive::Entry>& entries, const QString& password = u"secret"_s,
                  int cutArchiveTo = -1, int damageBeforeSalt = 0)
    {
        QByteArray archive = ZipArchive::Write(entries);
        // The cut is made before the encryption, so decrypting succeeds and the damage appears in
        // the archive. A value of 0 leaves an empty archive, and -1 leaves it whole.
        if (cutArchiveTo >= 0) {
            archive.truncate(cutArchiveTo);
        }
        const QString name = u"crafted%1.vlsync"_s.arg(++m_crafted);
        QFile file(QDir(TemporaryPath()).filePath(name));
        // EXPECT is used because the ASSERT macros return without a value, which a function
        // returning QString does not allow.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        QByteArray encrypted = m_encryption.Encrypt(password, archive);
        if (damageBeforeSalt > 0) {
            // The position is counted from the end and leaves the last 48 bytes alone: with 200
            // encrypted bytes and a value of 1, byte 151 changes. XOR with a non-zero value is
            // certain to alter it. The data must be longer than 48 bytes plus the value.
            encrypted[encrypted.size() - 48 - damageBeforeSalt] ^= 0x5a;
        }
        file.write(encrypted);
        return name;
    }

    // Only the two version numbers vary, so a test can pose as a file from an older or newer
    // program while the rest of the metadata stays fixed.
    static ZipArchive::Entry MetaEntry(int protocol, int datamodel)
    {
        return {u"metadata"_s,
                u"{\"protocolVersion\":%1,\"appVersion\":\"1.0.0.0\",\"datamodelVersion\":%2,"
                "\"deviceName\":\"PC\",\"appName\":\"Vellora\",\"timestamp\":\"2024-03-15 14:05:00\"}"_s
                    .arg(protocol)
                    .arg(datamodel)
                    .toUtf8()};
    }

    // The table entries of a sync file of the current database.
    std::vector<ZipArchive::Entry> CurrentTableEntries()
    {
        std::vector<ZipArchive::Entry> entries;
        for (auto& [name, content] : SyncFolderService::BuildSyncFiles(*m_data->Connection(), false)) {
            entries.push_back({name, content});
        }
        return entries;
    }

    // Declared first and therefore destroyed last, after the services that have files in it.
    QTemporaryDir m_scratch;
    QByteArray m_oldHome;
    mutable FileStorageService m_storage;
    test::FakeSettings m_settings;
    EncryptionService m_encryption;
    PicturePickerService m_pictures;
    ApplicationInfoService m_applicationInfo{u"Vellora"_s, u"1.2.3.4"_s};
    RecordingMessageBox m_messageBox;
    std::vector<std::pair<int, std::size_t>> m_closedDialogs;
    bool m_messageBoxesWait = false;
    RecordingToast m_toast;
    std::unique_ptr<DataService> m_data;
    std::unique_ptr<SyncFolderService> m_folders;
    std::unique_ptr<BackupService> m_backup;
    test::FakeNavigation m_navigation;
    std::unique_ptr<SyncState> m_syncState;
    QString m_lastPublishedStep;
    QStringList m_steps;
    int m_fileRestores = 0; // "sync finished" told
    int m_crafted = 0;
};

inline QStringList Column(DbConnection& connection, const QString& sql)
{
    return test::Column(connection, sql);
}

// Awaits the task and notes its end under the label.
template <class T>
QCoro::Task<void> Finish(QCoro::Task<T> task, QStringList& ends, QString label)
{
    // The result of the task is dropped; what counts is the order in which labels arrive when
    // several tasks run. A failure is noted and thrown on, so whoever awaits this still sees it.
    // The list is held by reference and must outlive the coroutine.
    try {
        co_await std::move(task);
    } catch (...) {
        ends << label + u" failed"_s;
        throw;
    }
    ends << label;
}

} // namespace
} // namespace vellora

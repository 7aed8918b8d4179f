#pragma once

#include "programwindow.h"

#include "contracts/icommandservice.h"
#include "core/dataservice.h"
#include "core/tablemapping.h"
#include "models/attendance.h"
#include "syncfiletool.h"

#include <SQLiteCpp/SQLiteCpp.h>

namespace vellora {

using namespace Qt::StringLiterals;

// The backup and sync pages of the real program: the pane's Sync menu, the first attendance of the demo
// school as the database file holds it, and an attendance changed before an upload and read back from the
// upload.
class SyncPageWindow : public ProgramWindow
{
protected:
    // An entry of the pane's Sync menu, by its text.
    void FromSyncMenu(const QString& entry)
    {
        OpenPane();
        Click(Named(u"SyncButton"_s));
        Click(WithText(entry, "QQuickMenuItem"));
    }
    // The status of the first attendance of the demo school, read from the database file.
    QString FirstAttendance()
    {
        SQLite::Database db(Data().DBPath().toStdString(), SQLite::OPEN_READONLY);
        SQLite::Statement query(db, (u"SELECT attendancestatusFK FROM \"%1\" ORDER BY id LIMIT 1"_s.arg(
                                         TableMapping::TableOf(Attendance::Descriptor())))
                                        .toStdString());
        return query.executeStep() ? QString::fromStdString(query.getColumn(0).getString()) : QString();
    }
    // Another status for the first attendance, written straight into the database.
    QString ChangeFirstAttendance(const QString& from)
    {
        const QString changed = from == u"present"_s ? u"late"_s : u"present"_s;
        Data().Connection()->Execute(
            u"UPDATE \"%1\" SET attendancestatusFK = '%2' WHERE id = (SELECT MIN(id) FROM \"%1\")"_s.arg(
                TableMapping::TableOf(Attendance::Descriptor()), changed));
        return changed;
    }
    bool WaitForFirstAttendance(const QString& wanted)
    {
        return QTest::qWaitFor(
            [&] {
                try {
                    return FirstAttendance() == wanted;
                } catch (const std::exception&) {
                    // Replaced meanwhile.
                    return false;
                }
            },
            60000);
    }
    // A present attendance of the demo school marked late through the command service, as the
    // lesson page marks it: its id, 0 when the school has none.
    int MarkAPresentAttendanceLate()
    {
        int id = 0;
        int membership = 0;
        int appointment = 0;
        {
            SQLite::Database db(Data().DBPath().toStdString(), SQLite::OPEN_READONLY);
            SQLite::Statement query(db, (u"SELECT id, coursemembershipFK, appointmentFK FROM \"%1\" "
                                         u"WHERE attendancestatusFK = 'present' ORDER BY id LIMIT 1"_s.arg(
                                             TableMapping::TableOf(Attendance::Descriptor())))
                                            .toStdString());
            if (!query.executeStep()) {
                return 0;
            }
            id = query.getColumn(0).getInt();
            membership = query.getColumn(1).getInt();
            appointment = query.getColumn(2).getInt();
        }
        test::WaitFor(provider.GetRequiredService<ICommandService>().UpdateAttendance(
            membership, appointment, id, AttendanceStatusEnum::Late));
        return id;
    }
    // The status of attendance `id` in the database the sync file restores into `restored`, or
    // what the restore said when it failed.
    QString RestoredAttendance(const QString& syncFile, const QString& password, const QString& restored,
                               int id)
    {
        const bench::SyncFileOutcome outcome =
            test::WaitFor(bench::RestoreSyncFile(syncFile, password, restored));
        if (outcome.exitCode != 0) {
            return u"restore failed: "_s + outcome.messages.join(u'\n');
        }
        SQLite::Database db(restored.toStdString(), SQLite::OPEN_READONLY);
        SQLite::Statement query(db, (u"SELECT attendancestatusFK FROM \"%1\" WHERE id = ?"_s.arg(
                                         TableMapping::TableOf(Attendance::Descriptor())))
                                        .toStdString());
        query.bind(1, id);
        return query.executeStep() ? QString::fromStdString(query.getColumn(0).getString())
                                   : u"no attendance %1"_s.arg(id);
    }
    // The restore's question, which stands over the sync-in-progress dialog, answered with Return;
    // false when no question came.
    bool ConfirmRestoreByKey()
    {
        if (!QTest::qWaitFor([this] { return OpenDialogs() == 2; }, 30000)) {
            return false;
        }
        Settle();
        QTest::keyClick(window->Window(), Qt::Key_Return);
        return true;
    }
    // The Backup/Sync tab of the preferences.
    void OpenSyncTab()
    {
        OpenFromPane(u"Preferences"_s);
        ASSERT_NE(WaitForNamed(u"SettingsTabControl"_s), nullptr);
        Click(Named(u"SyncTab"_s));
    }
};

} // namespace vellora

#pragma once

#include "programwindow.h"

#include "core/dataservice.h"
#include "core/tablemapping.h"
#include "models/attendance.h"

#include <SQLiteCpp/SQLiteCpp.h>

#include <algorithm>

namespace vellora {

using namespace Qt::StringLiterals;

// The backup and sync pages of the real program: finding, clicking and typing in them, the pane's
// Sync menu, and the first attendance of the demo school as the database file holds it.
class SyncPageWindow : public ProgramWindow
{
protected:
    DataService& Data() { return provider.GetRequiredService<DataService>(); }

    QQuickItem* Named(const QString& name)
    {
        return FindIf([&](QQuickItem* item) { return item->objectName() == name; });
    }
    QQuickItem* WaitForNamed(const QString& name)
    {
        QQuickItem* found = nullptr;
        return QTest::qWaitFor([&] { return (found = Named(name)) != nullptr; }, 5000) ? found : nullptr;
    }
    QQuickItem* WithText(const QString& text, const char* type)
    {
        return FindIf([&](QQuickItem* item) {
            return item->inherits(type) && item->property("text").toString() == text;
        });
    }
    void ScrollTo(QQuickItem* item)
    {
        for (QQuickItem* parent = item->parentItem(); parent != nullptr; parent = parent->parentItem()) {
            if (parent->inherits("QQuickFlickable")) {
                auto* content = parent->property("contentItem").value<QQuickItem*>();
                const qreal y = item->mapToItem(content, QPointF(0, 0)).y();
                parent->setProperty("contentY", std::max<qreal>(0, y - 20));
                Settle();
                return;
            }
        }
    }
    void Click(QQuickItem* item)
    {
        ASSERT_NE(item, nullptr);
        QTest::mouseClick(window->Window(), Qt::LeftButton, {},
                          item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint());
        Settle();
    }
    void Type(const QString& text)
    {
        for (const QChar c : text) {
            QTest::keyClick(window->Window(), c.toLatin1());
        }
    }
    void OpenPane()
    {
        if (!Main().IsPaneOpen()) {
            Click(Named(u"ShowHideOverlayButton"_s));
        }
    }
    // An entry of the pane's Sync menu, by its text.
    void FromSyncMenu(const QString& entry)
    {
        OpenPane();
        Click(Named(u"SyncButton"_s));
        Click(WithText(entry, "QQuickMenuItem"));
    }
    bool WaitForNoDialog(int timeout = 30000)
    {
        return QTest::qWaitFor([&] { return OpenDialogs() == 0; }, timeout);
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
    // The Backup/Sync tab of the preferences.
    void OpenSyncTab()
    {
        OpenPane();
        Click(FindIf([](QQuickItem* item) {
            return item->objectName() == u"PaneButton"_s &&
                   item->property("text").toString() == u"Preferences"_s;
        }));
        ASSERT_NE(WaitForNamed(u"SettingsTabControl"_s), nullptr);
        Click(Named(u"SyncTab"_s));
    }
};

} // namespace vellora

#pragma once

#include "common/datetime.h"

#include <QAbstractListModel>
#include <QString>

#include <vector>

namespace vellora {

// The backups the start offers when the database cannot be used: a file handed to the program
// first, then the backups of the backup folder, the newest first.
class StartupBackupListModel : public QAbstractListModel
{
    Q_OBJECT

public:
    enum Roles
    {
        TitleRole = Qt::UserRole + 1,
        FileNameRole,
    };

    struct Entry
    {
        // What the list shows: the backup's date, time and reason.
        QString Title;
        QString Path;
        DateTime LastWrite;
    };

    explicit StartupBackupListModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // Replaces the backups of the folder by these, the newest first; a handed file stays on top.
    void SetFound(std::vector<Entry> found);
    // Puts a file handed to the program on top, once.
    void AddHanded(Entry handed);
    const Entry* At(int row) const;

private:
    std::vector<Entry> m_entries;
    int m_handed = 0;
};

} // namespace vellora

/*
 * Holds one flat list in two blocks: the first m_handed rows are files handed to the program, the
 * rest come from the backup folder. SetFound replaces only the second block and AddHanded grows
 * only the first, each announcing its row changes to the views.
 */
#include "startupbackuplistmodel.h"

#include <QFileInfo>

#include <algorithm>

namespace vellora {

StartupBackupListModel::StartupBackupListModel(QObject* parent)
    : QAbstractListModel(parent)
{}

int StartupBackupListModel::rowCount(const QModelIndex& parent) const
{
    // A valid parent is a row of this list, and rows have no children.
    return parent.isValid() ? 0 : static_cast<int>(m_entries.size());
}

QVariant StartupBackupListModel::data(const QModelIndex& index, int role) const
{
    Q_ASSERT(checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid));
    const Entry& entry = m_entries[static_cast<std::size_t>(index.row())];
    switch (role) {
    case TitleRole:
        return entry.Title;
    case FileNameRole:
        return QFileInfo(entry.Path).fileName();
    default:
        return {};
    }
}

QHash<int, QByteArray> StartupBackupListModel::roleNames() const
{
    return {{TitleRole, "title"}, {FileNameRole, "fileName"}};
}

void StartupBackupListModel::SetFound(std::vector<Entry> found)
{
    // The newest first; of two written at the same moment, the one later in the folder's order.
    std::stable_sort(found.begin(), found.end(),
                     [](const Entry& a, const Entry& b) { return a.LastWrite > b.LastWrite; });
    const int count = static_cast<int>(m_entries.size());
    // With one handed file and four old backups, rows 1 to 4 are removed; three found ones then
    // become rows 1 to 3. Empty ranges are skipped because Qt requires the last row not to be
    // below the first.
    if (count > m_handed) {
        beginRemoveRows(QModelIndex(), m_handed, count - 1);
        m_entries.erase(m_entries.begin() + m_handed, m_entries.end());
        endRemoveRows();
    }
    if (!found.empty()) {
        beginInsertRows(QModelIndex(), m_handed, m_handed + static_cast<int>(found.size()) - 1);
        std::move(found.begin(), found.end(), std::back_inserter(m_entries));
        endInsertRows();
    }
}

void StartupBackupListModel::AddHanded(Entry handed)
{
    // Only handed entries are compared, by exact path; a folder entry with the same path does not
    // stop the insert. The latest handed file takes row 0 and moves the earlier ones down.
    const auto same = std::find_if(m_entries.begin(), m_entries.begin() + m_handed,
                                   [&](const Entry& entry) { return entry.Path == handed.Path; });
    if (same != m_entries.begin() + m_handed) {
        return;
    }
    beginInsertRows(QModelIndex(), 0, 0);
    m_entries.insert(m_entries.begin(), std::move(handed));
    ++m_handed;
    endInsertRows();
}

const StartupBackupListModel::Entry* StartupBackupListModel::At(int row) const
{
    if (row < 0 || row >= static_cast<int>(m_entries.size())) {
        return nullptr;
    }
    // The pointer holds only until the next SetFound or AddHanded, which may move the entries.
    return &m_entries[static_cast<std::size_t>(row)];
}

} // namespace vellora

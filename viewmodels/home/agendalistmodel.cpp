#include "viewmodels/home/agendalistmodel.h"

#include "viewmodels/home/agendaitemviewmodel.h"

#include <QSet>

namespace vellora {

AgendaListModel::AgendaListModel(QObject* parent)
    : QAbstractListModel(parent)
{}

int AgendaListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

QVariant AgendaListModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) {
        return {};
    }
    AgendaItemViewModel* item = m_rows.at(index.row()).item;
    switch (role) {
    case ItemRole:
        return QVariant::fromValue<QObject*>(item);
    case IsDayRole:
        return item->IsDay();
    default:
        return {};
    }
}

QHash<int, QByteArray> AgendaListModel::roleNames() const
{
    return {{ItemRole, "item"}, {IsDayRole, "isDay"}};
}

void AgendaListModel::Apply(const QList<AgendaPlanDay>& plan, const EntryFactory& makeEntry)
{
    struct Target
    {
        Key key;
        const AgendaPlanDay* day;
        const AgendaEntry* entry; // none for the day's header
    };
    QList<Target> targets;
    QSet<Key> wanted;
    for (const AgendaPlanDay& day : plan) {
        targets.append({Key(day.day.Ticks(), -1), &day, nullptr});
        for (const AgendaEntry& entry : day.entries) {
            targets.append({Key(day.day.Ticks(), entry.appointment.id), &day, &entry});
        }
    }
    for (const Target& target : targets) {
        wanted.insert(target.key);
    }
    const qsizetype before = m_rows.size();

    const auto make = [&](const Target& target) -> AgendaItemViewModel* {
        if (target.entry == nullptr) {
            return new AgendaItemDayViewModel(target.day->day, this);
        }
        AgendaItemAppointmentViewModel* line = makeEntry(*target.entry, target.day->day);
        line->setParent(this);
        return line;
    };

    int row = 0;
    for (const Target& target : targets) {
        while (row < m_rows.size() && !wanted.contains(m_rows.at(row).key)) {
            RemoveRow(row);
        }
        if (row < m_rows.size() && m_rows.at(row).key == target.key) {
            auto* line = qobject_cast<AgendaItemAppointmentViewModel*>(m_rows.at(row).item);
            if (line != nullptr && !(line->Entry() == *target.entry)) {
                m_rows[row].item = make(target);
                line->deleteLater();
                const QModelIndex changed = index(row);
                Q_EMIT dataChanged(changed, changed);
            }
            ++row;
            continue;
        }
        // A line that moved within its day (its time changed) is taken out where it was.
        for (int later = row + 1; later < m_rows.size(); ++later) {
            if (m_rows.at(later).key == target.key) {
                RemoveRow(later);
                break;
            }
        }
        InsertRow(row, Row{target.key, make(target)});
        ++row;
    }
    if (row < m_rows.size()) {
        beginRemoveRows(QModelIndex(), row, static_cast<int>(m_rows.size()) - 1);
        for (int i = row; i < m_rows.size(); ++i) {
            m_rows.at(i).item->deleteLater();
        }
        m_rows.remove(row, m_rows.size() - row);
        endRemoveRows();
    }
    if (m_rows.size() != before) {
        Q_EMIT countChanged();
    }
}

void AgendaListModel::InsertRow(int row, Row line)
{
    beginInsertRows(QModelIndex(), row, row);
    m_rows.insert(row, line);
    endInsertRows();
}

void AgendaListModel::RemoveRow(int row)
{
    beginRemoveRows(QModelIndex(), row, row);
    m_rows.at(row).item->deleteLater();
    m_rows.removeAt(row);
    endRemoveRows();
}

} // namespace vellora

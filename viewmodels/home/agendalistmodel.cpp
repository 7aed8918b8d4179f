/*
 * Merges a freshly built agenda plan into the rows on show. Apply flattens the plan into keyed
 * targets, then walks targets and rows side by side, keeping, replacing, inserting or removing one
 * line at a time. InsertRow and RemoveRow change the lines and their keys together, since the
 * merge identifies a row by its key alone.
 */
#include "viewmodels/home/agendalistmodel.h"

#include "viewmodels/home/agendaitemviewmodel.h"

#include <QSet>

namespace vellora {

namespace {

const ObjectListRole<AgendaItemViewModel> AgendaRoles[] = {
    {AgendaListModel::ItemRole, "item",
     [](AgendaItemViewModel* item) { return QVariant::fromValue<QObject*>(item); }},
    {AgendaListModel::IsDayRole, "isDay", ValueOf<&AgendaItemViewModel::IsDay>},
};

} // namespace

AgendaListModel::AgendaListModel(QObject* parent)
    : ObjectListModel(AgendaRoles, parent)
{}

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
    // Holds the keys the new plan still contains, so the walk can tell a row that is gone from one
    // that only comes later.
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

    // Rows before this index already match the plan. With rows D, 1, 2, 3 and targets D, 3, 1, 2,
    // D is kept, 3 is taken out at the end and inserted at index 1, and 1 and 2 then match
    // untouched.
    int row = 0;
    for (const Target& target : targets) {
        while (row < m_rows.size() && !wanted.contains(m_keys.at(row))) {
            RemoveRow(row);
        }
        if (row < m_rows.size() && m_keys.at(row) == target.key) {
            // The cast gives null for a day's header, which keeps the header's null entry from
            // being dereferenced below.
            auto* line = qobject_cast<AgendaItemAppointmentViewModel*>(m_rows.at(row));
            if (line != nullptr && !(line->Entry() == *target.entry)) {
                m_rows[row] = make(target);
                // Deletion waits for the event loop, so views can switch to the new line before
                // the old one goes.
                line->deleteLater();
                const QModelIndex changed = index(row);
                Q_EMIT dataChanged(changed, changed);
            }
            ++row;
            continue;
        }
        // A line that moved within its day (its time changed) is taken out where it was.
        for (int later = row + 1; later < m_rows.size(); ++later) {
            if (m_keys.at(later) == target.key) {
                RemoveRow(later);
                break;
            }
        }
        InsertRow(row, target.key, make(target));
        ++row;
    }
    // Rows left past the last target are no longer in the plan and go in one announced block.
    if (row < m_rows.size()) {
        beginRemoveRows(QModelIndex(), row, static_cast<int>(m_rows.size()) - 1);
        for (int i = row; i < m_rows.size(); ++i) {
            m_rows.at(i)->deleteLater();
        }
        m_rows.remove(row, m_rows.size() - row);
        m_keys.remove(row, m_keys.size() - row);
        endRemoveRows();
    }
    // Announced once after the whole merge, and not when as many rows came as went.
    if (m_rows.size() != before) {
        Q_EMIT countChanged();
    }
}

void AgendaListModel::InsertRow(int row, Key key, AgendaItemViewModel* item)
{
    beginInsertRows(QModelIndex(), row, row);
    m_rows.insert(row, item);
    m_keys.insert(row, key);
    endInsertRows();
}

void AgendaListModel::RemoveRow(int row)
{
    beginRemoveRows(QModelIndex(), row, row);
    m_rows.at(row)->deleteLater();
    m_rows.removeAt(row);
    m_keys.removeAt(row);
    endRemoveRows();
}

} // namespace vellora

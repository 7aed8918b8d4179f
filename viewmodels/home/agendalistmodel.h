#pragma once

#include "viewmodels/common/objectlistmodel.h"
#include "viewmodels/home/agendaplan.h"

#include <QList>
#include <QPair>

#include <functional>

namespace vellora {

class AgendaItemAppointmentViewModel;
class AgendaItemViewModel;

// The lines of the agenda: each day's header followed by its entries. A new build is merged in:
// lines that stayed the same keep their view models, only changed, added and removed lines are
// announced, so the list never jumps back to its top for one changed lesson.
class AgendaListModel : public ObjectListModel<AgendaItemViewModel>
{
    Q_OBJECT
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)

public:
    enum Role
    {
        ItemRole = Qt::UserRole + 1,
        IsDayRole,
    };
    Q_ENUM(Role)

    // Makes the line of one entry under its day; the list takes it over.
    using EntryFactory =
        std::function<AgendaItemAppointmentViewModel*(const AgendaEntry& entry, const DateTime& day)>;

    explicit AgendaListModel(QObject* parent = nullptr);

    // Makes the list show the plan.
    void Apply(const QList<AgendaPlanDay>& plan, const EntryFactory& makeEntry);

    AgendaItemViewModel* At(int row) const { return m_rows.at(row); }

Q_SIGNALS:
    void countChanged();

private:
    // The day (ticks) and the appointment's id; -1 for the day's header.
    using Key = QPair<qint64, int>;

    void InsertRow(int row, Key key, AgendaItemViewModel* item);
    void RemoveRow(int row);

    // The key of each row, beside the row's line in m_rows.
    QList<Key> m_keys;
};

} // namespace vellora

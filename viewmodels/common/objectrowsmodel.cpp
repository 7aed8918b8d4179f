/*
 * Turns a list of variants into rows of weak object pointers and tells a view only of the
 * differences. SetObjects compares old and new rows by position, reports the changed stretch first
 * and then the rows added or removed at the end. The nullable property goes the same way, once
 * null has been sorted out.
 */
#include "viewmodels/common/objectrowsmodel.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace vellora {

ObjectRowsModel::ObjectRowsModel(QObject* parent)
    : QAbstractListModel(parent)
{}

int ObjectRowsModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_objects.size());
}

QVariant ObjectRowsModel::data(const QModelIndex& index, int role) const
{
    Q_ASSERT(checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid));
    if (role != ObjectRole) {
        return {};
    }
    // A row whose object is gone still answers a valid variant, which holds a null pointer.
    return QVariant::fromValue<QObject*>(m_objects.at(index.row()).data());
}

QHash<int, QByteArray> ObjectRowsModel::roleNames() const
{
    return {{ObjectRole, "object"_ba}};
}

QVariantList ObjectRowsModel::Objects() const
{
    QVariantList list;
    list.reserve(m_objects.size());
    for (const QPointer<QObject>& object : m_objects) {
        list.append(QVariant::fromValue<QObject*>(object.data()));
    }
    return list;
}

void ObjectRowsModel::SetObjects(const QVariantList& objects)
{
    QList<QPointer<QObject>> next;
    next.reserve(objects.size());
    for (const QVariant& entry : objects) {
        // An entry without an object gives null and keeps its row, so later positions do not
        // shift.
        next.append(entry.value<QObject*>());
    }
    if (next == m_objects) {
        return;
    }
    const qsizetype kept = std::min(m_objects.size(), next.size());
    qsizetype firstChanged = -1;
    qsizetype lastChanged = -1;
    // From A, B, C, D to A, X, C, Y, Z, rows 1 and 3 differ: one signal covers rows 1 to 3,
    // unchanged row 2 included, and row 4 is inserted afterwards.
    for (qsizetype row = 0; row < kept; ++row) {
        if (m_objects.at(row) != next.at(row)) {
            m_objects[row] = next.at(row);
            if (firstChanged < 0) {
                firstChanged = row;
            }
            lastChanged = row;
        }
    }
    if (firstChanged >= 0) {
        Q_EMIT dataChanged(index(static_cast<int>(firstChanged)), index(static_cast<int>(lastChanged)),
                           {ObjectRole});
    }
    if (next.size() > m_objects.size()) {
        beginInsertRows({}, static_cast<int>(m_objects.size()), static_cast<int>(next.size() - 1));
        m_objects.append(next.mid(m_objects.size()));
        endInsertRows();
    } else if (next.size() < m_objects.size()) {
        // The range includes both ends: going from five rows to two removes rows 2 to 4.
        beginRemoveRows({}, static_cast<int>(next.size()), static_cast<int>(m_objects.size() - 1));
        m_objects.resize(next.size());
        endRemoveRows();
    }
    Q_EMIT objectsChanged();
}

QVariant ObjectRowsModel::LoadedObjects() const
{
    return Objects();
}

void ObjectRowsModel::SetLoadedObjects(const QVariant& objects)
{
    // QML's undefined arrives as an invalid variant and its null as a nullptr_t; toList would make
    // either an empty list and so remove every row.
    if (!objects.isValid() || objects.metaType() == QMetaType::fromType<std::nullptr_t>()) {
        return;
    }
    SetObjects(objects.toList());
}

} // namespace vellora

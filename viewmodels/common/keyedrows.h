#pragma once

#include <QList>
#include <QModelIndex>

#include <functional>
#include <utility>

namespace vellora {

// The steps that turn the rows of a list model, each known by a key, into a new list of keys,
// so that a view keeps the items of the rows that stay: the rows whose key is gone are removed,
// the rows that changed their place move, and the new keys are inserted. A row that stays keeps
// its place when it can; only the rows out of order move (those outside the longest run of rows
// already in the new order).
struct KeyedRowSteps
{
    // The row at the position leaves.
    std::function<void(int at)> remove;
    // The row at from goes to the position to, counted in the list after the move.
    std::function<void(int from, int to)> move;
    // The key at position source of the new list comes in at the position at.
    std::function<void(int at, int source)> insert;
};

// Calls the steps in the order a model applies them, each position counted in the rows as the
// earlier steps left them. Each key stands once in each list.
void ChangeKeyedRows(QList<int> rows, const QList<int>& keys, const KeyedRowSteps& steps);

// What ChangeKeyedObjects took out of a model's rows: the objects that left it (removed, or
// replaced by the fresh object of their key), which the model frees once the views let go, and the
// rows whose object was replaced, which the model announces as changed in its own roles.
template <typename T>
struct KeyedObjectChange
{
    QList<T*> gone;
    QList<int> replaced;
};

// Turns a model's rows of objects (rows, each known by its key in rowKeys) into fresh (keyed by
// freshKeys), announcing each step through the model's begin/end calls. Afterwards rows holds
// fresh's objects in its order; a row that was already showing the fresh object of its key keeps
// its place untouched. The announcements are protected members of QAbstractItemModel, so a model
// that calls this befriends it.
template <typename Model, typename T>
KeyedObjectChange<T> ChangeKeyedObjects(Model& model, QList<T*>& rows, const QList<int>& rowKeys,
                                        const QList<T*>& fresh, const QList<int>& freshKeys)
{
    KeyedObjectChange<T> change;
    ChangeKeyedRows(rowKeys, freshKeys,
                    {[&](int at) {
                         model.beginRemoveRows({}, at, at);
                         change.gone.append(rows.takeAt(at));
                         model.endRemoveRows();
                     },
                     [&](int from, int to) {
                         model.beginMoveRows({}, from, from, {}, to > from ? to + 1 : to);
                         rows.move(from, to);
                         model.endMoveRows();
                     },
                     [&](int at, int source) {
                         model.beginInsertRows({}, at, at);
                         rows.insert(at, fresh.at(source));
                         model.endInsertRows();
                     }});
    for (int row = 0; row < rows.size(); ++row) {
        if (rows.at(row) != fresh.at(row)) {
            change.gone.append(std::exchange(rows[row], fresh.at(row)));
            change.replaced.append(row);
        }
    }
    return change;
}

} // namespace vellora

#pragma once

#include <QList>

#include <functional>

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

} // namespace vellora

#include "viewmodels/common/keyedrows.h"

#include <QHash>
#include <QSet>

#include <algorithm>

namespace vellora {

namespace {

// The entries of the longest strictly increasing run (not necessarily adjacent) of the values.
QSet<int> LongestIncreasing(const QList<int>& values)
{
    // tails[k]: the index of the smallest last value of a run of length k + 1.
    QList<int> tails;
    QList<int> previous(values.size(), -1);
    for (int i = 0; i < values.size(); ++i) {
        const auto at = std::lower_bound(tails.begin(), tails.end(), values.at(i),
                                         [&](int index, int value) { return values.at(index) < value; });
        if (at != tails.begin()) {
            previous[i] = *(at - 1);
        }
        if (at == tails.end()) {
            tails.append(i);
        } else {
            *at = i;
        }
    }
    QSet<int> run;
    for (int i = tails.isEmpty() ? -1 : tails.last(); i >= 0; i = previous.at(i)) {
        run.insert(i);
    }
    return run;
}

} // namespace

void ChangeKeyedRows(QList<int> rows, const QList<int>& keys, const KeyedRowSteps& steps)
{
    QHash<int, int> wanted;
    for (int i = 0; i < keys.size(); ++i) {
        wanted.insert(keys.at(i), i);
    }
    for (int i = static_cast<int>(rows.size()) - 1; i >= 0; --i) {
        if (!wanted.contains(rows.at(i))) {
            steps.remove(i);
            rows.removeAt(i);
        }
    }
    QList<int> places;
    places.reserve(rows.size());
    for (const int key : std::as_const(rows)) {
        places.append(wanted.value(key));
    }
    QSet<int> staying;
    for (const int index : LongestIncreasing(places)) {
        staying.insert(rows.at(index));
    }
    // Each key in the new order goes right after the one before it, which is in its place by then.
    for (int t = 0; t < keys.size(); ++t) {
        const int key = keys.at(t);
        const int after = t == 0 ? 0 : static_cast<int>(rows.indexOf(keys.at(t - 1))) + 1;
        const int from = static_cast<int>(rows.indexOf(key));
        if (from < 0) {
            steps.insert(after, t);
            rows.insert(after, key);
        } else if (!staying.contains(key)) {
            const int to = from < after ? after - 1 : after;
            if (to != from) {
                steps.move(from, to);
                rows.move(from, to);
            }
        }
    }
}

} // namespace vellora

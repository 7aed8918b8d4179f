#pragma once

#include "dbconnection.h"
#include "memorytables.h"
#include "models/student.h"

#include <QList>

#include <algorithm>

#include <cstdint>
#include <optional>

namespace vellora {

// Small reads that attendance, checklists, grades and lesson plans share.
namespace StoreLookups {

// The tables are read and patched in key order, so a binary search finds a row without walking
// the whole table (a year's attendances are tens of thousands); a row it misses, as in a list out
// of order, is looked for row by row.
template <class Rows>
std::optional<typename Rows::value_type> FindById(const Rows& rows, std::int32_t id)
{
    const auto at = std::lower_bound(rows.begin(), rows.end(), id,
                                     [](const auto& row, std::int32_t key) { return row.id < key; });
    if (at != rows.end() && at->id == id) {
        return *at;
    }
    for (const auto& row : rows) {
        if (row.id == id) {
            return row;
        }
    }
    return std::nullopt;
}

// The ids of the terms of the course's chain, oldest first: its predecessors, itself, its successors.
QList<std::int32_t> GetTermIds(const MemoryTables& tables, std::int32_t courseId);

// The listed students as the database holds them, in query order; ids without a row are left out.
QList<Student> QueryStudents(DbConnection& connection, const QList<int>& ids);

} // namespace StoreLookups

} // namespace vellora

#pragma once

#include "dbconnection.h"
#include "memorytables.h"
#include "models/student.h"

#include <QList>

#include <cstdint>
#include <optional>

namespace vellora {

// Small reads that attendance, checklists, grades and lesson plans share.
namespace StoreLookups {

template <class Rows>
std::optional<typename Rows::value_type> FindById(const Rows& rows, std::int32_t id)
{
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

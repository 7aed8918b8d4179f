#pragma once

#include "core/dbconnection.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <optional>

namespace vellora::test {

// Runs every schema pass (no demo data) on a new database file and answers its path.
QString CreateSchemaDatabase(const QTemporaryDir& dir, std::optional<int> stopAtPass = std::nullopt,
                             const QString& name = QStringLiteral("db"));

// One line per table column, foreign key and index, as SQLite reports them, sorted by object name.
QString DescribeSchema(DbConnection& connection);

// All values of the first column, in the order SQLite returns them.
QStringList Column(DbConnection& connection, const QString& sql);

// Text of a checked-in reference file.
QString ReadTestData(const QString& name);

} // namespace vellora::test

#pragma once

#include "core/dataservice.h"
#include "core/dbconnection.h"
#include "emptystore.h"
#include "fakesettings.h"
#include "waitfor.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

#include <ostream>

QT_BEGIN_NAMESPACE
// Readable texts in test failures.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}
QT_END_NAMESPACE

namespace vellora::test {

// Runs every schema pass (no demo data) on a new database file and answers its path.
QString CreateSchemaDatabase(const QTemporaryDir& dir, std::optional<int> stopAtPass = std::nullopt,
                             const QString& name = QStringLiteral("db"));

// One line per table column, foreign key and index, as SQLite reports them, sorted by object name.
QString DescribeSchema(DbConnection& connection);

// All values of the first column, in the order SQLite returns them.
QStringList Column(DbConnection& connection, const QString& sql);

// Waits for a task and passes its error on.
template <typename T>
T Await(QCoro::Task<T> task)
{
    return WaitFor(std::move(task));
}

// Text of a checked-in reference file.
QString ReadTestData(const QString& name);

} // namespace vellora::test

#pragma once

#include "core/dataservice.h"
#include "core/dbconnection.h"
#include "emptystore.h"
#include "fakesettings.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <qcoro/qcorotask.h>

#include <exception>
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

// Waits for a task and passes its error on (QCoro::waitFor would wait forever on an error).
template <typename T>
T Await(QCoro::Task<T> task)
{
    std::exception_ptr failure;
    std::optional<std::conditional_t<std::is_void_v<T>, bool, T>> result;
    auto run = [&]() -> QCoro::Task<void> {
        try {
            if constexpr (std::is_void_v<T>) {
                co_await std::move(task);
                result = true;
            } else {
                result = co_await std::move(task);
            }
        } catch (...) {
            failure = std::current_exception();
        }
    };
    QCoro::waitFor(run());
    if (failure) {
        std::rethrow_exception(failure);
    }
    if constexpr (!std::is_void_v<T>) {
        return std::move(*result);
    }
}

// Text of a checked-in reference file.
QString ReadTestData(const QString& name);

} // namespace vellora::test

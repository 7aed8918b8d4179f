#pragma once

#include "fakesettings.h"

#include "core/dataservice.h"

#include <QTemporaryDir>

#include <qcoro/qcorotask.h>

#include <exception>
#include <memory>

namespace vellora::test {

// A started store in the folder without demo rows: the settings say the database was deleted. A
// start that fails raises its error in the fixture: QCoro::waitFor would wait on it for good.
inline std::unique_ptr<DataService> StartEmptyStore(const QTemporaryDir& dir, FakeSettings& settings)
{
    StoreEnvironment environment;
    environment.localFolder = dir.path();
    environment.temporaryFolder = dir.path();
    settings.m_DatabaseHasBeenDeleted = true;
    auto store = std::make_unique<DataService>(settings, environment);
    std::exception_ptr failure;
    QCoro::waitFor(store->InitConnection({}).then(
        [] {}, [&failure](const std::exception&) { failure = std::current_exception(); }));
    if (failure) {
        std::rethrow_exception(failure);
    }
    return store;
}

} // namespace vellora::test

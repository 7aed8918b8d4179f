#pragma once

#include "fakesettings.h"
#include "waitfor.h"

#include "core/dataservice.h"

#include <QTemporaryDir>

#include <qcoro/qcorotask.h>

#include <memory>

namespace vellora::test {

// A started store in the folder without demo rows: the settings say the database was deleted. A
// start that fails raises its error in the fixture.
inline std::unique_ptr<DataService> StartEmptyStore(const QTemporaryDir& dir, FakeSettings& settings)
{
    StoreEnvironment environment;
    environment.localFolder = dir.path();
    environment.temporaryFolder = dir.path();
    settings.m_DatabaseHasBeenDeleted = true;
    auto store = std::make_unique<DataService>(settings, environment);
    WaitFor(store->InitConnection({}));
    return store;
}

} // namespace vellora::test

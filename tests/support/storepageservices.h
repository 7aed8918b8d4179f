#pragma once

#include "fakenavigation.h"
#include "fakesettings.h"
#include "nullshellservices.h"

#include "core/commandservice.h"
#include "core/dataservice.h"
#include "core/eventcreatorservice.h"
#include "viewmodels/common/messenger.h"

#include <QTemporaryDir>

#include <memory>

namespace vellora::test {

// A store in a folder of its own and what a page's view models take beside it: the commands over
// the store, silent dialogs and message boxes, a navigation that only records, and a messenger.
// The store is opened by the user of this struct and handed over with Use().
struct StorePageServices
{
    // Takes over the opened store and makes the commands over it.
    void Use(std::unique_ptr<DataService> opened)
    {
        data = std::move(opened);
        commands = std::make_unique<CommandService>(*data, creator);
    }

    QTemporaryDir folder;
    FakeSettings settings;
    std::unique_ptr<DataService> data;
    EventCreatorService creator;
    std::unique_ptr<CommandService> commands;
    NoDialogs dialogs;
    NoMessageBoxes messageBoxes;
    FakeNavigation navigation;
    Messenger messenger;
};

} // namespace vellora::test

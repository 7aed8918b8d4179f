/*
 * Gives a test a complete main view model whose surroundings it can control and inspect. SetUp
 * prepares the store, the language and the page lookup; the test then adjusts settings, fakes or
 * courses and calls Start, which builds the view model from them and opens the home page. From
 * there Run executes commands and empties the dispatcher's queue, so their effects can be read
 * right after it.
 */
#pragma once

#include "homestore.h"
#include "shellfakes.h"

#include "core/commandservice.h"
#include "core/eventcreatorservice.h"
#include "core/syncstate.h"
#include "localization/localizedstrings.h"
#include "viewmodels/common/command.h"
#include "viewmodels/common/messenger.h"
#include "viewmodels/shell/mainviewmodel.h"
#include "viewmodels/students/studentimagestore.h"

#include <gtest/gtest.h>

namespace vellora::test {

// The main view model on a store of its own, with fakes for the window's services. Pages are
// opened through `pages`; the home page's view model is the main view model itself.
class MainViewModelTest : public HomeStoreTest
{
protected:
    // The expected texts are English, so the language is set first. The lookup reads `main` when
    // it is called, not now, so it finds the view model that Start builds later.
    void SetUp() override
    {
        LocalizedStrings::SetLanguage(QStringLiteral("en"));
        HomeStoreTest::SetUp();
        pages.viewModelOf = [this](const QString& key) -> QObject* {
            if (key == QStringLiteral("Views.HomeView")) {
                return main.get();
            }
            return pageViewModels.contains(key) ? pageViewModels.value(key) : nullptr;
        };
    }
    // The clock is shared by the whole process; an empty function takes back what a test set, so
    // the next test does not inherit its date.
    void TearDown() override { DateTime::SetClock({}); }

    MainViewModelDialogs AllDialogs()
    {
        MainViewModelDialogs dialogs;
        const auto make = [this]() { return std::make_unique<FakeDialogViewModel>(&dialogCommand); };
        dialogs.addCourse = make;
        dialogs.addGrade = make;
        dialogs.addAttendance = make;
        dialogs.addStudent = [this]() {
            auto viewModel = std::make_unique<FakeDialogViewModel>(&dialogCommand);
            // Ownership goes to the caller; this pointer just lets a test reach the open dialog.
            lastStudentDialog = viewModel.get();
            return viewModel;
        };
        dialogs.feedback = [this]() {
            auto viewModel = std::make_unique<FakeDialogViewModel>(&dialogCommand);
            viewModel->displayTitle = QStringLiteral("Feedback 26.1.0.0_18_18");
            return viewModel;
        };
        dialogs.updateHistory = make;
        dialogs.importStudents = [this](std::unique_ptr<IStorageFileWrapper> file) -> QCoro::Task<void> {
            imported << file->Name();
            co_return;
        };
        return dialogs;
    }

    // Builds the main view model; the pages open with the home page.
    void Start(MainViewModelDialogs dialogs)
    {
        // Created before the view model, which is given a reference to it.
        commands = std::make_unique<CommandService>(*data, creator);
        main = std::make_unique<MainViewModel>(
            MainViewModelServices{
                *data, pages, settings, dispatcher, outside, dialogsShown, cache, *commands, syncState,
                picker, toasts, messenger,
                StudentServices{data.get(), commands.get(), &settings, nullptr, &imageStore}, nullptr,
                &logger},
            std::move(dialogs));
        Await(pages.InternalNavigate(QStringLiteral("Views.HomeView")));
        dispatcher.RunAll();
    }
    void Start() { Start(AllDialogs()); }

    // Starts a command and lets the work handed to the GUI thread run.
    void Run(Command* command, const QVariant& parameter = {})
    {
        // A failed assertion leaves only this helper, so the calling test carries on after it.
        ASSERT_TRUE(command->canExecute());
        command->execute(parameter);
        dispatcher.RunAll();
    }

    PageStack pages;
    QHash<QString, QObject*> pageViewModels;
    QueuedDispatcher dispatcher;
    FakeDialogs dialogsShown;
    FakeFilePicker picker;
    FakeCache cache;
    FakeToasts toasts;
    FakeOutside outside;
    FakeLogger logger;
    Messenger messenger;
    EventCreatorService creator;
    std::unique_ptr<CommandService> commands;
    StudentImageStore imageStore;
    SyncState syncState{pages, outside, settings};
    Command dialogCommand{[] {}, {}, nullptr};
    FakeDialogViewModel* lastStudentDialog = nullptr;
    QStringList imported;
    // Declared last and therefore destroyed first, while the services it refers to still exist.
    std::unique_ptr<MainViewModel> main;
};

} // namespace vellora::test

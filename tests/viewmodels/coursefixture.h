#pragma once

#include "homestore.h"
#include "mainfakes.h"
#include "shellfakes.h"

#include "core/commandservice.h"
#include "core/eventcreatorservice.h"
#include "localization/localizedstrings.h"
#include "viewmodels/common/coursemessages.h"
#include "viewmodels/common/messenger.h"
#include "viewmodels/courses/courseviewmodel.h"

#include <QCoreApplication>
#include <QList>
#include <QStringList>
#include <QThreadPool>

#include <memory>

namespace vellora::test {

// Opens the mail program in name only: records the addresses, or fails when told to.
class FakeMail final : public IEmailService
{
public:
    QList<QStringList> sent;
    bool fail = false;

    QCoro::Task<void> Send(QString, QString) override { co_return; }
    QCoro::Task<void> Send(QString) override { co_return; }
    QCoro::Task<void> Send(QString, QString, std::vector<IStorageFileWrapper*>) override { co_return; }
    QCoro::Task<void> Send(QStringList addresses) override
    {
        if (fail) {
            throw Error(QStringLiteral("No mail program"));
        }
        sent << addresses;
        co_return;
    }
};

// Course view models on a store of their own, with the real command service and fakes for the
// window's services.
class CourseStoreTest : public HomeStoreTest
{
protected:
    // What the test's view models handed to deleteLater goes while the messenger they unregister
    // from is still there, not in the next test's event loop; workers still reading the store (a
    // course's students, their count) end before it goes.
    ~CourseStoreTest() override
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QThreadPool::globalInstance()->waitForDone();
    }

    void SetUp() override
    {
        LocalizedStrings::SetLanguage(QStringLiteral("en"));
        HomeStoreTest::SetUp();
        commands = std::make_unique<CommandService>(*data, creator);
    }

    CourseViewModelServices Services()
    {
        return CourseViewModelServices{*data, *commands, dialogs, outside, mail, pages, messenger};
    }

    std::unique_ptr<CourseViewModel> ViewModelOf(const Course& course)
    {
        auto viewModel = std::make_unique<CourseViewModel>(settings, Services());
        viewModel->SetCourse(course);
        viewModel->UpdateVisibility();
        return viewModel;
    }

    // Runs a command to its end.
    bool Run(Command* command, const QVariant& parameter = {})
    {
        return Await(command->ExecuteAsync(parameter));
    }

    EventCreatorService creator;
    std::unique_ptr<CommandService> commands;
    PageStack pages;
    FakeDialogs dialogs;
    FakeOutside outside;
    FakeMail mail;
    Messenger messenger;
};

} // namespace vellora::test

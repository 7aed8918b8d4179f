/*
 * Checks how messages travel from a sender to the handlers registered for them. A registration is
 * identified by recipient, message type and an optional token, and Send calls the matching
 * handlers directly, in the order they were registered. Recipients are not owned: a destroyed one
 * drops out by itself. The handlers write into locals captured by reference, so each test reads
 * the result right after Send.
 */
#include "viewmodels/common/messenger.h"

#include "common/error.h"

#include <QThread>

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace vellora {
namespace {

// Carries no data: the type alone selects the handlers.
struct PinChanged
{};
struct VisibilityChanged
{
    bool IsVisible = false;
};

TEST(Messenger, DeliversByTypeAndTokenInRegistrationOrder)
{
    Messenger messenger;
    QObject first;
    QObject second;
    QStringList calls;
    messenger.Register<VisibilityChanged>(&first, [&](const VisibilityChanged& m) {
        calls << (m.IsVisible ? u"first:true"_s : u"first:false"_s);
    });
    messenger.Register<VisibilityChanged>(&second, [&](const VisibilityChanged&) { calls << u"second"_s; });
    messenger.Register<PinChanged>(&first, [&](const PinChanged&) { calls << u"pin"_s; });
    // Same message type as above but under a token. The two channels are separate: a plain Send
    // reaches only first, a Send with the token only second.
    messenger.Register<PinChanged>(
        &second, [&](const PinChanged&) { calls << u"pin on channel"_s; }, u"CourseDeleted"_s);

    messenger.Send(VisibilityChanged{true});
    messenger.Send(PinChanged{});
    messenger.Send(PinChanged{}, u"CourseDeleted"_s);

    EXPECT_EQ(calls, (QStringList{u"first:true"_s, u"second"_s, u"pin"_s, u"pin on channel"_s}));
}

TEST(Messenger, HoldsRecipientsWeakly)
{
    Messenger messenger;
    int calls = 0;
    auto recipient = std::make_unique<QObject>();
    // Dangles once the recipient is reset, so it serves only as a value to look up and must not be
    // dereferenced.
    QObject* const address = recipient.get();
    messenger.Register<PinChanged>(address, [&](const PinChanged&) { ++calls; });
    recipient.reset();

    messenger.Send(PinChanged{});
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(messenger.IsRegistered<PinChanged>(address));
}

TEST(Messenger, UnregistersOneTypeOrEverything)
{
    Messenger messenger;
    QObject recipient;
    int pins = 0;
    int visibility = 0;
    messenger.Register<PinChanged>(&recipient, [&](const PinChanged&) { ++pins; });
    messenger.Register<VisibilityChanged>(&recipient, [&](const VisibilityChanged&) { ++visibility; });

    messenger.Unregister<PinChanged>(&recipient);
    messenger.Send(PinChanged{});
    messenger.Send(VisibilityChanged{});
    EXPECT_EQ(pins, 0);
    EXPECT_EQ(visibility, 1);

    messenger.UnregisterAll(&recipient);
    messenger.Send(VisibilityChanged{});
    EXPECT_EQ(visibility, 1);
    EXPECT_THROW(messenger.Register<PinChanged>(nullptr, [](const PinChanged&) {}), ArgumentError);
}

TEST(Messenger, RefusesASecondRegistrationOfOneRecipient)
{
    Messenger messenger;
    QObject recipient;
    messenger.Register<PinChanged>(&recipient, [](const PinChanged&) {});
    EXPECT_THROW(messenger.Register<PinChanged>(&recipient, [](const PinChanged&) {}), InvalidOperationError);
    // Another token makes it a different registration, so the same recipient and type are
    // accepted.
    EXPECT_NO_THROW(messenger.Register<PinChanged>(
        &recipient, [](const PinChanged&) {}, u"other"_s));
}

TEST(Messenger, AHandlerMayUnregisterOthersWhileAMessageTravels)
{
    Messenger messenger;
    QObject first;
    QObject second;
    int secondCalls = 0;
    // first registered earlier and so runs first, removing second before its turn. Send therefore
    // has to respect removals made during delivery.
    messenger.Register<PinChanged>(&first,
                                   [&](const PinChanged&) { messenger.Unregister<PinChanged>(&second); });
    messenger.Register<PinChanged>(&second, [&](const PinChanged&) { ++secondCalls; });

    messenger.Send(PinChanged{});
    EXPECT_EQ(secondCalls, 0);
}

TEST(Messenger, DeliversOnTheSendingThread)
{
    Messenger messenger;
    QObject recipient;
    QThread* seenOn = nullptr;
    messenger.Register<PinChanged>(&recipient, [&](const PinChanged&) { seenOn = QThread::currentThread(); });

    std::unique_ptr<QThread> worker(QThread::create([&] { messenger.Send(PinChanged{}); }));
    worker->start();
    // The wait ends the worker before seenOn is read, which avoids a data race. This thread runs
    // no event loop meanwhile, so a delivery queued to the recipient's thread would leave seenOn
    // null.
    worker->wait();
    EXPECT_EQ(seenOn, worker.get());
}

} // namespace
} // namespace vellora

#include "core/syncstate.h"

#include "app/await.h"

#include "app/secretprotector.h"
#include "app/settingsservice.h"
#include "app/vellorasettingsservice.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace vellora {
namespace {

class SyncStateTest : public ::testing::Test
{
protected:
    SyncStateTest()
        : store(folder.path())
        , protector(folder.path())
        , settings(store, protector)
    {}
    ~SyncStateTest() override { DateTime::SetClock(nullptr); }

    QTemporaryDir folder;
    SettingsService store;
    SecretProtector protector;
    VelloraSettingsService settings;
    SyncState state{settings};
};

TEST_F(SyncStateTest, LocalDataChangedStoresTheTimeAndPublishes)
{
    const DateTime now(2024, 3, 31, 1, 30, 0, 0, DateTimeKind::Utc);
    DateTime::SetClock([now] { return now; });
    int published = 0;
    QObject::connect(&state, &SyncState::UpdateSyncStatus, &state, [&] { ++published; });
    state.LocalDataChanged();
    EXPECT_EQ(settings.LastLocalDataChange().Ticks(), now.Ticks());
    EXPECT_EQ(published, 1);
}

TEST_F(SyncStateTest, StartingTwiceKeepsTheRunGoingWithNoStep)
{
    state.SetSyncStep(u"Upload..."_s);
    test::Await(state.StartSync());
    test::Await(state.StartSync());
    EXPECT_TRUE(state.IsSyncInProgress());
    EXPECT_TRUE(state.SyncStep().isEmpty());
}

TEST_F(SyncStateTest, ASecondSignInWaitsForTheFirstToFinish)
{
    QList<int> signIn;
    QObject::connect(&state, &SyncState::UpdateSignInStatus, &state,
                     [&](int cause) { signIn.append(cause); });
    test::Await(state.StartSignIn(LoginCause::Sync));
    state.SetIsSignedIn(true);
    bool secondStarted = false;
    auto second = [&]() -> QCoro::Task<void> {
        co_await state.StartSignIn(LoginCause::Calendar);
        secondStarted = true;
    }();
    EXPECT_FALSE(secondStarted);
    EXPECT_TRUE(state.IsSignedIn());
    state.FinishSignIn(LoginCause::Sync);
    test::Await(std::move(second));
    EXPECT_TRUE(secondStarted);
    EXPECT_FALSE(state.IsSignedIn());
    EXPECT_TRUE(state.IsSignedInChecking());
    EXPECT_EQ(signIn, (QList<int>{0, 0, 2}));
}

} // namespace
} // namespace vellora

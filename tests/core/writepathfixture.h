/*
 * Puts a command service on top of a store that starts empty in a temporary directory, so that a
 * test can send commands and then look at what they left behind. SetUp starts the store, attaches
 * the counting sync state and only then builds the command service on it. Tests write through the
 * commands, read through the store, and can finish by comparing the tables held in memory with
 * tables loaded anew over the same connection.
 */
#pragma once

#include "core/commandservice.h"
#include "core/dataservice.h"
#include "fakesettings.h"
#include "storetestsupport.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace vellora::test {

// Counts what the store tells the sync state.
class CountingSyncState final : public ISyncState
{
public:
    QString SyncStep() const override { return {}; }
    void SetSyncStep(const QString&) override {}
    // The answer is fixed, so a caller still reads false after setting the flag to true.
    bool IsSyncInProgress() const override { return false; }
    void SetIsSyncInProgress(bool) override {}
    bool IsSignedInChecking() const override { return false; }
    void SetIsSignedInChecking(bool) override {}
    bool IsSignedIn() const override { return false; }
    void SetIsSignedIn(bool) override {}
    QCoro::Task<void> StartSync() override { co_return; }
    void FinishSync() override {}
    QCoro::Task<void> StartSignIn(LoginCause) override { co_return; }
    void FinishSignIn(LoginCause) override {}
    QCoro::Task<void> SignInFailed(QString) override { co_return; }
    void SignInFailedSilent() override {}
    // The one call with an effect; a test compares the counter before and after a command.
    void LocalDataChanged() override { ++changes; }
    QCoro::Task<void> FileRestore() override { co_return; }
    QCoro::Task<void> DecryptionFailed() override { co_return; }
    void PublishSyncChange() override {}
    void PublishSignInChange(LoginCause) override {}

    int changes = 0;
};

// A started, empty store with the command service in front of it.
class WritePathTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure here makes the framework skip the test body, which would otherwise use
        // null pointers.
        ASSERT_TRUE(dir.isValid());
        data = StartEmptyStore(dir, settings);
        // Attached after the start, so nothing the start does reaches the counter.
        data->SetSyncState(&sync);
        commands = std::make_unique<CommandService>(*data, creator);
    }

    // Memory equals a fresh read of the database.
    void ExpectMemoryEqualsDatabase()
    {
        // Tables of their own, filled from the connection, so a write that reached only the memory
        // or only the database shows up as a difference.
        MemoryTables fresh;
        fresh.InvalidateAll(*data->Connection());
        const MemoryTables& memory = data->Tables();
        EXPECT_EQ(*memory.courses.Get(), *fresh.courses.Get());
        EXPECT_EQ(*memory.currentCourses.Get(), *fresh.currentCourses.Get());
        EXPECT_EQ(*memory.courseAncestries.Get(), *fresh.courseAncestries.Get());
        EXPECT_EQ(*memory.courseMemberships.Get(), *fresh.courseMemberships.Get());
        EXPECT_EQ(*memory.students.Get(), *fresh.students.Get());
        EXPECT_EQ(*memory.contacts.Get(), *fresh.contacts.Get());
        EXPECT_EQ(*memory.gradingCriterias.Get(), *fresh.gradingCriterias.Get());
        EXPECT_EQ(*memory.gradingKeys.Get(), *fresh.gradingKeys.Get());
        EXPECT_EQ(*memory.appointmentRules.Get(), *fresh.appointmentRules.Get());
        EXPECT_EQ(*memory.appointments.Get(), *fresh.appointments.Get());
        EXPECT_EQ(*memory.blockerEvents.Get(), *fresh.blockerEvents.Get());
    }

    int Count(const QString& table)
    {
        // A table name cannot be a bound parameter, so it is put into the statement as a quoted
        // identifier. COUNT gives one row even for an empty table, so there is a value to read.
        return data->Connection()
            ->ExecuteScalar(QStringLiteral("SELECT COUNT(*) FROM \"%1\"").arg(table))
            ->toInt();
    }

    Course NewCourse(const QString& title)
    {
        // The result is dereferenced unchecked: call this only where the command must succeed.
        return *Await(commands->AddCourse(title, QStringLiteral("#112233"), 1));
    }

    Student NewStudent(const Course& course, const QString& firstName)
    {
        return *Await(
            commands->AddNewStudentToCourse(firstName, QStringLiteral("Test"), course, Gender::Female));
    }

    // Members are destroyed from the last to the first: the commands go before the store they work
    // on, and the directory goes last. Keep this order.
    QTemporaryDir dir;
    FakeSettings settings;
    CountingSyncState sync;
    EventCreatorService creator;
    std::unique_ptr<DataService> data;
    std::unique_ptr<CommandService> commands;
};

} // namespace vellora::test

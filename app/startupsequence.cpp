/*
 * Runs a fixed table of asynchronous steps one after another and turns the outcome into the state
 * that QML reads through the properties. Run and RunAgain both go through RunFrom and differ in
 * the index they start it at. A step reports failure by throwing: RunFrom catches the exception,
 * stops there and lets Fail build the shown text. That error text doubles as the failed flag, so
 * clearing it takes the sequence out of failure.
 */
#include "startupsequence.h"

#include "common/startuptimeline.h"
#include "contracts/ilogger.h"
#include "localization/localizedstrings.h"

#include <QElapsedTimer>

#include <iterator>

using namespace Qt::StringLiterals;

namespace vellora {

StartupSequence::StartupSequence(StartupSteps steps, ILogger* logger, QObject* parent)
    : QObject(parent)
    , m_steps(std::move(steps))
    , m_logger(logger)
{}

QString StartupSequence::ErrorTitle() const
{
    return HasFailed() ? LocalizedStrings::Lookup(u"StartupFailedTitle"_s) : QString();
}

namespace {

// The stage with which the database's own steps begin; a run again starts there.
constexpr int CheckStage = 1;

} // namespace

QCoro::Task<void> StartupSequence::Run()
{
    if (m_started) {
        co_return;
    }
    m_started = true;
    co_await RunFrom(0);
}

QCoro::Task<void> StartupSequence::RunAgain()
{
    if (!CanRescue() || m_running) {
        co_return;
    }
    // Clearing the text turns CanRescue false before the signal goes out, so a second call made
    // from a slot returns at once.
    m_errorText.clear();
    m_failedOnDatabase = false;
    Q_EMIT stateChanged();
    co_await RunFrom(CheckStage);
}

QCoro::Task<void> StartupSequence::RunFrom(int first)
{
    struct Stage
    {
        const StartupSteps::Step* step;
        QString name;
        QString failureKey;
        bool database;
    };
    // Settings first; the database is checked before the backups, which must not copy a damaged
    // file, and the backups come before it is opened: a migration may need the backup made just
    // before it.
    const Stage stages[] = {
        {&m_steps.migrateSettings, u"settings migration"_s, u"StartupSettingsFailed"_s, false},
        {&m_steps.checkDatabase, u"checking the database"_s, u"StartupDatabaseFailed"_s, true},
        {&m_steps.backUp, u"start-up backup"_s, u"StartupBackupFailed"_s, false},
        {&m_steps.openDatabase, u"opening the database"_s, u"StartupDatabaseFailed"_s, true},
        {&m_steps.showMainView, u"showing the main view"_s, u"StartupMainViewFailed"_s, false},
    };
    static_assert(CheckStage == 1, "the check of the database is the second stage");
    m_running = true;
    for (int index = first; index < static_cast<int>(std::size(stages)); ++index) {
        const Stage& stage = stages[index];
        // A step left unset, as checkDatabase is by default, is passed over; calling an empty
        // std::function would throw and count as a failed step.
        if (!*stage.step) {
            continue;
        }
        QElapsedTimer timer;
        timer.start();
        StartupTimeline::Mark(u"step %1 begun"_s.arg(stage.name));
        try {
            QCoro::Task<void> running = (*stage.step)();
            co_await std::move(running);
        } catch (const std::exception& error) {
            // Both flags are set before Fail sends stateChanged: its receivers may read canRescue
            // or call RunAgain right then.
            m_running = false;
            m_failedOnDatabase = stage.database;
            Fail(stage.name, stage.failureKey, error);
            co_return;
        }
        SetProgress(-1);
        // Only finished steps are recorded, and a second run appends: when opening the database
        // failed, the check before it is listed twice.
        m_stepTimes.push_back({stage.name, timer.elapsed()});
        if (m_logger) {
            m_logger->Information(u"The start-up step {Step} took {Milliseconds} ms"_s, stage.name,
                                  static_cast<int>(timer.elapsed()));
        }
    }
    m_running = false;
    m_ready = true;
    Q_EMIT stateChanged();
}

void StartupSequence::SetProgress(double progress)
{
    if (progress == m_progress) {
        return;
    }
    m_progress = progress;
    Q_EMIT progressChanged();
}

void StartupSequence::Fail(const QString& step, const QString& textKey, const std::exception& error)
{
    if (m_logger) {
        m_logger->Error(error, u"The start-up step {Step} failed", step);
    }
    // The text goes on after the reason with a full stop of its own.
    QString reason = QString::fromUtf8(error.what()).trimmed();
    // All closing full stops go, not just one: "Disk full..." becomes "Disk full".
    while (reason.endsWith(u'.')) {
        reason.chop(1);
    }
    m_errorText = LocalizedStrings::Lookup(textKey).replace(u"{0}"_s, reason);
    Q_EMIT stateChanged();
}

} // namespace vellora

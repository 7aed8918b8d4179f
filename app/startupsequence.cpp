#include "startupsequence.h"

#include "contracts/ilogger.h"
#include "localization/localizedstrings.h"

#include <QElapsedTimer>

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

QCoro::Task<void> StartupSequence::Run()
{
    if (m_started) {
        co_return;
    }
    m_started = true;
    struct Stage
    {
        const StartupSteps::Step* step;
        QString name;
        QString failureKey;
    };
    // Settings and backups first: a database migration may need the backup made just before it.
    const Stage stages[] = {
        {&m_steps.migrateSettings, u"settings migration"_s, u"StartupSettingsFailed"_s},
        {&m_steps.backUp, u"start-up backup"_s, u"StartupBackupFailed"_s},
        {&m_steps.openDatabase, u"opening the database"_s, u"StartupDatabaseFailed"_s},
        {&m_steps.showMainView, u"showing the main view"_s, u"StartupMainViewFailed"_s},
    };
    for (const Stage& stage : stages) {
        if (!*stage.step) {
            continue;
        }
        QElapsedTimer timer;
        timer.start();
        try {
            QCoro::Task<void> running = (*stage.step)();
            co_await std::move(running);
        } catch (const std::exception& error) {
            Fail(stage.name, stage.failureKey, error);
            co_return;
        }
        SetProgress(-1);
        m_stepTimes.push_back({stage.name, timer.elapsed()});
        if (m_logger) {
            m_logger->Information(u"The start-up step {Step} took {Milliseconds} ms"_s, stage.name,
                                  static_cast<int>(timer.elapsed()));
        }
    }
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
    m_errorText = LocalizedStrings::Lookup(textKey).replace(u"{0}"_s, QString::fromUtf8(error.what()));
    Q_EMIT stateChanged();
}

} // namespace vellora

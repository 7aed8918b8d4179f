#include "startupsequence.h"

#include "contracts/ilogger.h"
#include "localization/localizedstrings.h"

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
    // Settings and backups first: a database migration may need the backup made just before it.
    try {
        co_await m_steps.migrateSettings();
    } catch (const std::exception& error) {
        Fail(u"settings migration"_s, u"StartupSettingsFailed"_s, error);
        co_return;
    }
    try {
        co_await m_steps.backUp();
    } catch (const std::exception& error) {
        Fail(u"start-up backup"_s, u"StartupBackupFailed"_s, error);
        co_return;
    }
    try {
        co_await m_steps.openDatabase();
    } catch (const std::exception& error) {
        Fail(u"opening the database"_s, u"StartupDatabaseFailed"_s, error);
        co_return;
    }
    try {
        if (m_steps.showMainView) {
            co_await m_steps.showMainView();
        }
    } catch (const std::exception& error) {
        Fail(u"showing the main view"_s, u"StartupMainViewFailed"_s, error);
        co_return;
    }
    m_ready = true;
    Q_EMIT stateChanged();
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

#pragma once

#include <QObject>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <vector>

namespace vellora {

class ILogger;

// The steps behind the splash, in their order; each is awaited before the next starts.
struct StartupSteps
{
    using Step = std::function<QCoro::Task<void>()>;
    // Brings the stored settings up to the current layout.
    Step migrateSettings;
    // The backup after a program update and the daily one.
    Step backUp;
    // Opens, creates or migrates the database off the GUI thread and loads it; it may tell how
    // far it has come through the sequence's SetProgress.
    Step openDatabase;
    // Replaces the splash by the main view with the home page.
    Step showMainView;
    // Reads the database file through before anything backs it up or opens it, off the GUI thread:
    // a damaged file takes no backup's place. Runs after the settings migration.
    Step checkDatabase{};
};

// What the splash shows while the program starts: running, ready (the main view may come), or
// failed with the reason and what the teacher can do. A step that fails is logged and shown; the
// splash never waits silently for a step that will not end well.
class StartupSequence : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool ready READ IsReady NOTIFY stateChanged)
    Q_PROPERTY(bool failed READ HasFailed NOTIFY stateChanged)
    Q_PROPERTY(QString errorTitle READ ErrorTitle NOTIFY stateChanged)
    Q_PROPERTY(QString errorText READ ErrorText NOTIFY stateChanged)
    // The database could not be checked or opened: a backup may take its place (RunAgain after it).
    Q_PROPERTY(bool canRescue READ CanRescue NOTIFY stateChanged)
    // Below 0 while no step can tell how far it is, else the share of the step done, 0 to 1.
    Q_PROPERTY(double progress READ Progress NOTIFY progressChanged)

public:
    StartupSequence(StartupSteps steps, ILogger* logger, QObject* parent = nullptr);

    // Runs the steps once; a second call returns at once.
    QCoro::Task<void> Run();
    // After the database failed and a backup took its place: runs the steps again from the check
    // of the database on. Returns at once unless CanRescue.
    QCoro::Task<void> RunAgain();

    bool IsReady() const { return m_ready; }
    bool HasFailed() const { return !m_errorText.isEmpty(); }
    QString ErrorTitle() const;
    QString ErrorText() const { return m_errorText; }
    bool CanRescue() const { return HasFailed() && m_failedOnDatabase; }
    double Progress() const { return m_progress; }
    void SetProgress(double progress);

    // How long each finished step took, in their order.
    struct StepTime
    {
        QString step;
        qint64 milliseconds = 0;
    };
    const std::vector<StepTime>& StepTimes() const { return m_stepTimes; }

Q_SIGNALS:
    void stateChanged();
    void progressChanged();

private:
    // Runs the stages from the one at the index on.
    QCoro::Task<void> RunFrom(int first);
    void Fail(const QString& step, const QString& textKey, const std::exception& error);

    StartupSteps m_steps;
    ILogger* m_logger;
    bool m_started = false;
    bool m_ready = false;
    bool m_running = false;
    bool m_failedOnDatabase = false;
    QString m_errorText;
    double m_progress = -1;
    std::vector<StepTime> m_stepTimes;
};

} // namespace vellora

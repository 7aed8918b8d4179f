#pragma once

#include "contracts/istoragefilewrapper.h"

#include <QString>
#include <QStringList>
#include <QUrl>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace vellora {

class ILogger;
class IMessageBoxService;
class IStorageService;
class IVelloraSettingsService;

// Where a file or link handed to the program goes.
struct ActivationTargets
{
    using FileTarget = std::function<QCoro::Task<void>(std::unique_ptr<IStorageFileWrapper>)>;
    // A student list (".csv"): the student import.
    FileTarget importStudents;
    // A sync file (".vlsync"): its restore, after asking.
    FileTarget restoreSyncFile;
    // A database backup (".vellora"): its restore, after asking.
    FileTarget restoreBackup;
    // The browser's redirect of a pending sign-in, by the cause the sign-in stored; may be empty
    // while no feature signs in.
    std::function<QCoro::Task<void>(int cause, QUrl redirect)> continueSignIn;
};

// The features that finish a sign-in whose browser redirect reached the program from outside, by
// the cause the waiting sign-in stored: the sync settings (0), the lesson page (1), the schedule
// (2). Each takes the redirect's text.
struct SignInContinuations
{
    using Continuation = std::function<QCoro::Task<void>(QString redirect)>;
    Continuation sync;
    Continuation oneNote;
    Continuation calendar;

    // The target of ActivationTargets::continueSignIn; a cause without a feature is logged.
    std::function<QCoro::Task<void>(int cause, QUrl redirect)> ByCause(ILogger* logger) const;
};

// Routes what a start of the program was handed (its own first argument, or a later start's) by its
// form: a student list, a sync file or backup, the start-up password reset link, or a sign-in
// redirect. A file of any other kind and a relative path are ignored with a log line.
class ActivationHandler
{
public:
    enum class Kind
    {
        Ignored,
        StudentList,
        SyncFile,
        Backup,
        PasswordReset,
        SignInRedirect,
    };

    struct Activation
    {
        Kind kind = Kind::Ignored;
        // The local file, for the file kinds.
        QString path;
        // The link, for the reset and the sign-in redirect.
        QUrl url;
    };

    // The scheme of the program's own links.
    static QString Scheme();
    // What an argument asks for. Endings compare case-sensitively (".CSV" is not a student list);
    // the reset needs a non-empty code that the link contains.
    static Activation Classify(const QString& argument, const QString& resetCode);

    // The largest files the program opens when it is handed them: far above a real class list or a
    // school year with photos, and read no further when passed.
    static constexpr quint64 MaxStudentListBytes = 64ULL * 1024 * 1024;
    static constexpr quint64 MaxSyncOrBackupBytes = 1024ULL * 1024 * 1024;

    // The sign-in redirect waits signInDelay before it goes on, as the browser hands it over before
    // the sign-in that waits for it is ready.
    ActivationHandler(IVelloraSettingsService& settings, IStorageService& storage,
                      IMessageBoxService& messages, ILogger* logger, ActivationTargets targets,
                      std::chrono::milliseconds signInDelay = std::chrono::seconds(3));

    // Handles one argument; failures are logged and told, never thrown.
    QCoro::Task<void> Handle(QString argument);

    // The first instance's own argument, handled once the main view is shown.
    void SetInitialArgument(QString argument) { m_initial = std::move(argument); }
    QCoro::Task<void> HandleInitialArgument();
    // Whether the argument is the start-up password's reset link, the one thing handled while the
    // program waits for its password.
    bool IsPasswordReset(const QString& argument) const;
    bool InitialArgumentIsPasswordReset() const { return m_initial && IsPasswordReset(*m_initial); }

private:
    QCoro::Task<void> Route(Activation activation);
    // Hands the file to the target; with tellFailure a failure of the target is told to the user.
    QCoro::Task<void> OpenFile(QString path, quint64 maxBytes, const ActivationTargets::FileTarget& target,
                               bool tellFailure);
    // Files handed over together that cannot be opened are told in one message, not one each.
    QCoro::Task<void> TellNotOpened(QString line);
    QCoro::Task<void> ResetStartupPassword();
    QCoro::Task<void> ContinueSignIn(QUrl redirect);

    IVelloraSettingsService& m_settings;
    IStorageService& m_storage;
    IMessageBoxService& m_messages;
    ILogger* m_logger;
    ActivationTargets m_targets;
    std::chrono::milliseconds m_signInDelay;
    std::optional<QString> m_initial;
    QStringList m_notOpened;
    bool m_tellingNotOpened = false;
    // Expires with this object. A dialog awaited here ends (as cancelled) also when the window's
    // dialogs go at exit, after this object; what follows the wait must not touch it then.
    std::shared_ptr<const bool> m_alive = std::make_shared<const bool>(true);
};

} // namespace vellora

/*
 * Turns a text handed to the program into an action. Handle classifies it by its form alone, and
 * Route then sends a file to OpenFile, a reset link to ResetStartupPassword and other links to
 * ContinueSignIn, whose target has the shape of the function ByCause builds. A std::exception
 * thrown on the way ends in Handle, which logs it. Refused files gather in m_notOpened so that one
 * message can name several. Where members are needed after a dialog or a target was awaited, a
 * weak copy of m_alive taken beforehand tells whether the handler still exists.
 */
#include "activationhandler.h"

#include "common/stringextensions.h"
#include "contracts/ilogger.h"
#include "contracts/imessageboxservice.h"
#include "contracts/istorageservice.h"
#include "contracts/ivellorasettingsservice.h"
#include "localization/localizedstrings.h"

#include <QDir>

#include <qcoro/qcorotimer.h>

using namespace Qt::StringLiterals;

namespace vellora {

namespace {

QString Text(const QString& key)
{
    return LocalizedStrings::Lookup(key);
}

} // namespace

std::function<QCoro::Task<void>(int, QUrl)> SignInContinuations::ByCause(ILogger* logger) const
{
    // Copies all three continuations into the returned function, so it does not depend on this
    // struct staying alive. The logger is only pointed to and must outlive the function.
    return [continuations = *this, logger](int cause, QUrl redirect) -> QCoro::Task<void> {
        const Continuation* target = cause == 0   ? &continuations.sync
                                     : cause == 1 ? &continuations.oneNote
                                     : cause == 2 ? &continuations.calendar
                                                  : nullptr;
        // Two cases end here: a cause other than 0, 1 or 2, and a known cause whose continuation
        // was left empty. Calling an empty std::function would throw.
        if (target == nullptr || !*target) {
            if (logger) {
                logger->Information(u"A sign-in redirect of cause {Cause} has no feature that takes it"_s,
                                    cause);
            }
            co_return;
        }
        // The encoded form keeps the link as it travels in a URL: a space stays %20 instead of
        // turning into a bare space.
        QCoro::Task<void> continuing = (*target)(redirect.toString(QUrl::FullyEncoded));
        co_await std::move(continuing);
    };
}

QString ActivationHandler::Scheme()
{
    return u"velloraplus"_s;
}

// Tests for a file first and for a link second. A Windows path such as C:/lists/class.csv would
// otherwise parse as a link with the scheme "c". Whatever passes neither test keeps the default
// kind, Ignored.
ActivationHandler::Activation ActivationHandler::Classify(const QString& argument, const QString& resetCode)
{
    Activation activation;
    QString path;
    if (argument.startsWith(u"file:"_s)) {
        path = QUrl(argument).toLocalFile();
        if (!QDir::isAbsolutePath(path)) {
            // "file:lists/class.csv" names a file relative to whatever folder the program runs in:
            // no file of the teacher's, and no redirect of a sign-in either.
            return activation;
        }
    } else if (QDir::isAbsolutePath(argument)) {
        // Resolves dots and doubled separators, so /lists/../class.csv becomes /class.csv before
        // its ending is looked at.
        path = QDir::cleanPath(argument);
    }
    if (!path.isEmpty()) {
        activation.path = path;
        if (path.endsWith(u"csv"_s)) {
            activation.kind = Kind::StudentList;
        } else if (path.endsWith(u"vlsync"_s)) {
            activation.kind = Kind::SyncFile;
        } else if (path.endsWith(u"vellora"_s)) {
            activation.kind = Kind::Backup;
        }
        // Any other file is no redirect of a sign-in: it stays ignored.
        return activation;
    }
    const QUrl url(argument, QUrl::StrictMode);
    // A bare word or a relative path such as class.csv has no scheme and leaves here as Ignored,
    // with both path and url empty.
    if (!url.isValid() || url.scheme().isEmpty() || url.isRelative()) {
        return activation;
    }
    activation.url = url;
    // An empty code must be ruled out first, because every text contains the empty text and each
    // link of the program's own scheme would then count as a reset. QUrl gives the scheme in lower
    // case, so the case used in the link does not matter.
    if (url.scheme() == Scheme() && !resetCode.isEmpty() && argument.contains(resetCode)) {
        activation.kind = Kind::PasswordReset;
    } else {
        // Takes every remaining link, including one of another scheme and one of the program's own
        // scheme without the code.
        activation.kind = Kind::SignInRedirect;
    }
    return activation;
}

// The three services are kept by reference and the logger by pointer, so they must outlive the
// handler. The logger may be null, in which case the log lines are left out.
ActivationHandler::ActivationHandler(IVelloraSettingsService& settings, IStorageService& storage,
                                     IMessageBoxService& messages, ILogger* logger, ActivationTargets targets,
                                     std::chrono::milliseconds signInDelay)
    : m_settings(settings)
    , m_storage(storage)
    , m_messages(messages)
    , m_logger(logger)
    , m_targets(std::move(targets))
    , m_signInDelay(signInDelay)
{}

QCoro::Task<void> ActivationHandler::Handle(QString argument)
{
    Activation activation = Classify(argument, m_settings.StartupPasswordResetCode());
    try {
        QCoro::Task<void> routing = Route(std::move(activation));
        co_await std::move(routing);
    } catch (const std::exception& error) {
        // The argument may carry a code; only its kind is logged.
        if (m_logger) {
            // The activation was moved into Route, so the kind is worked out again. With an empty
            // code a reset link cannot be recognised, and its kind is logged as that of a sign-in
            // redirect, 5 instead of 4.
            m_logger->Error(error, u"Handling an argument of kind {Kind} failed"_s,
                            static_cast<int>(Classify(argument, QString()).kind));
        }
    }
}

bool ActivationHandler::IsPasswordReset(const QString& argument) const
{
    // Uses the same test and the same stored code as Handle, so both judge an argument alike as
    // long as the code does not change in between.
    return Classify(argument, m_settings.StartupPasswordResetCode()).kind == Kind::PasswordReset;
}

QCoro::Task<void> ActivationHandler::HandleInitialArgument()
{
    if (!m_initial) {
        co_return;
    }
    // Taken out and cleared before the wait, so a second call finds nothing, even while the first
    // is still running, and the argument is handled once.
    const QString argument = *m_initial;
    m_initial.reset();
    if (!argument.isEmpty()) {
        QCoro::Task<void> handling = Handle(argument);
        co_await std::move(handling);
    }
}

QCoro::Task<void> ActivationHandler::Route(Activation activation)
{
    switch (activation.kind) {
    case Kind::StudentList:
    case Kind::SyncFile:
    case Kind::Backup: {
        // Refers into m_targets instead of copying, so the target lives as long as the handler. An
        // empty one is dealt with in OpenFile.
        const ActivationTargets::FileTarget& target =
            activation.kind == Kind::StudentList ? m_targets.importStudents
            : activation.kind == Kind::SyncFile  ? m_targets.restoreSyncFile
                                                 : m_targets.restoreBackup;
        const quint64 maxBytes =
            activation.kind == Kind::StudentList ? MaxStudentListBytes : MaxSyncOrBackupBytes;
        // A restore that fails says why: the program stays open on the old data, and the teacher
        // would otherwise see only its progress dialog come and go.
        QCoro::Task<void> opening =
            OpenFile(activation.path, maxBytes, target, activation.kind != Kind::StudentList);
        co_await std::move(opening);
        break;
    }
    case Kind::PasswordReset:
        co_await ResetStartupPassword();
        break;
    case Kind::SignInRedirect: {
        QCoro::Task<void> continuing = ContinueSignIn(activation.url);
        co_await std::move(continuing);
        break;
    }
    case Kind::Ignored:
        if (m_logger) {
            m_logger->Information(
                u"An argument that is neither a known file nor a link was ignored: {Path}"_s,
                activation.path);
        }
        break;
    }
}

QCoro::Task<void> ActivationHandler::OpenFile(QString path, quint64 maxBytes,
                                              const ActivationTargets::FileTarget& target, bool tellFailure)
{
    // Checked before the storage is asked, so a kind of file without a feature is only logged and
    // shows the user no message.
    if (!target) {
        if (m_logger) {
            m_logger->Warning(u"Nothing opens the file {Path} yet"_s, path);
        }
        co_return;
    }
    std::unique_ptr<IStorageFileWrapper> file;
    QString reason;
    try {
        QCoro::Task<std::unique_ptr<IStorageFileWrapper>> getting = m_storage.GetFileFromPathAsync(path);
        file = co_await std::move(getting);
    } catch (const std::exception& error) {
        // Kept for the code below because a catch block may not contain co_await. A null file
        // without an exception takes the same way, with an empty reason.
        reason = QString::fromUtf8(error.what());
    }
    if (!file) {
        if (m_logger) {
            m_logger->Warning(u"The file {Path} handed to the program cannot be opened: {Reason}"_s, path,
                              reason);
        }
        QCoro::Task<void> telling = TellNotOpened(Text(u"ActivationFileFailed"_s).replace(u"{0}"_s, path));
        co_await std::move(telling);
        co_return;
    }
    // Refused before a byte is read: a file of gigabytes would otherwise be read whole.
    QCoro::Task<quint64> sizing = file->GetSizeAsync();
    // A failure to read the size is not caught here. It passes through Route to Handle, which logs
    // it.
    const quint64 size = co_await std::move(sizing);
    // The limit itself is still allowed: a student list of exactly 67108864 bytes (64 MiB) is
    // opened, one byte more is refused.
    if (size > maxBytes) {
        if (m_logger) {
            m_logger->Warning(u"The file {Path} handed to the program is too large: {Size} bytes"_s, path,
                              QString::number(size));
        }
        QCoro::Task<void> telling =
            TellNotOpened(Text(u"ActivationFileTooLarge"_s)
                              .replace(u"{0}"_s, path)
                              .replace(u"{1}"_s, StringExtensions::ToFileSize(maxBytes)));
        co_await std::move(telling);
        co_return;
    }
    std::exception_ptr failure;
    QString message;
    // Taken before the target runs, since m_alive itself cannot be read once the handler is gone.
    const std::weak_ptr<const bool> alive = m_alive;
    try {
        QCoro::Task<void> opening = target(std::move(file));
        co_await std::move(opening);
    } catch (const std::exception& error) {
        failure = std::current_exception();
        message = QString::fromUtf8(error.what());
    } catch (...) {
        // Something thrown that is not a std::exception has no text to show, so message stays
        // empty and the dialog leaves out the reason.
        failure = std::current_exception();
    }
    // Gone with the window: nobody is left to tell.
    if (!failure || alive.expired()) {
        co_return;
    }
    if (!tellFailure) {
        // A student list's failure goes up to Handle without a dialog from here.
        std::rethrow_exception(failure);
    }
    if (m_logger) {
        m_logger->Warning(u"The file {Path} handed to the program was not restored: {Reason}"_s, path,
                          message);
    }
    QString text = Text(u"ActivationRestoreFailed"_s).replace(u"{0}"_s, path);
    if (!message.isEmpty()) {
        text += u"\n\n"_s + message;
    }
    QCoro::Task<void> telling = m_messages.ShowAsync(text, Text(u"RestoreFailed"_s));
    co_await std::move(telling);
}

QCoro::Task<void> ActivationHandler::TellNotOpened(QString line)
{
    // Queued before the flag is tested, so a call that returns at once has still left its line for
    // the call that is showing messages.
    m_notOpened << std::move(line);
    if (m_tellingNotOpened) {
        // The message on its way or on screen takes this one along, or the next one does.
        co_return;
    }
    m_tellingNotOpened = true;
    const std::weak_ptr<const bool> alive = m_alive;
    // Files handed over together arrive one after another: gather them first.
    QCoro::Task<> gathering = QCoro::sleepFor(std::chrono::milliseconds(200));
    co_await std::move(gathering);
    if (alive.expired()) {
        co_return;
    }
    std::exception_ptr failure;
    try {
        // Lines can arrive while a message is on screen. Each round shows what has gathered, and
        // the loop ends only when nothing came in during the last message.
        while (!m_notOpened.isEmpty()) {
            constexpr qsizetype MaxLines = 10;
            QStringList lines = m_notOpened.mid(0, MaxLines);
            if (m_notOpened.size() > MaxLines) {
                // Keeps the dialog to a readable height: 13 refused files give ten lines and then
                // "… (+3)".
                lines << u"… (+%1)"_s.arg(m_notOpened.size() - MaxLines);
            }
            // Emptied before the wait, so lines added while the message is open are kept for the
            // next round and not wiped with those already shown.
            m_notOpened.clear();
            QCoro::Task<void> telling =
                m_messages.ShowAsync(lines.join(u"\n\n"_s), Text(u"ActivationFileFailedTitle"_s));
            co_await std::move(telling);
            if (alive.expired()) {
                co_return;
            }
        }
    } catch (...) {
        // Held back so that the queue and the flag are reset first. With the flag left set, later
        // calls would add their line and return without any message.
        failure = std::current_exception();
    }
    m_notOpened.clear();
    m_tellingNotOpened = false;
    if (failure) {
        std::rethrow_exception(failure);
    }
}

QCoro::Task<void> ActivationHandler::ResetStartupPassword()
{
    // Asks nothing when there is nothing to switch off. Either the protection or a leftover
    // password is enough to go on.
    if (!m_settings.ProtectStartup() && m_settings.LoginPassword2().isEmpty()) {
        co_return;
    }
    // A link anybody could send must not switch the protection off behind the user's back.
    QCoro::Task<MessagingResult> asking =
        m_messages.ShowAsync(Text(u"StartupPasswordResetQuestion"_s), Text(u"StartupPasswordResetTitle"_s),
                             MessageBoxButtons::YesNo);
    const std::weak_ptr<const bool> alive = m_alive;
    const MessagingResult answer = co_await std::move(asking);
    if (alive.expired()) {
        co_return;
    }
    // Any answer other than Yes, a cancelled dialog included, leaves both settings as they are.
    if (answer != MessagingResult::Yes) {
        if (m_logger) {
            m_logger->Information(u"The start-up password reset was declined"_s);
        }
        co_return;
    }
    // Both settings go together. If one stayed, the test at the top would let the next reset link
    // ask again.
    m_settings.SetProtectStartup(false);
    m_settings.SetLoginPassword2(QString());
    if (m_logger) {
        m_logger->Information(u"The start-up password was switched off by a reset link"_s);
    }
}

QCoro::Task<void> ActivationHandler::ContinueSignIn(QUrl redirect)
{
    co_await QCoro::sleepFor(m_signInDelay);
    // Read after the delay, so a cause stored while the redirect was waiting is the one used.
    const int cause = m_settings.OAuthLoginCause();
    if (!m_targets.continueSignIn) {
        if (m_logger) {
            m_logger->Information(
                u"A sign-in redirect arrived, but no sign-in of cause {Cause} waits for it"_s, cause);
        }
        co_return;
    }
    QCoro::Task<void> continuing = m_targets.continueSignIn(cause, std::move(redirect));
    co_await std::move(continuing);
}

} // namespace vellora

/*
 * Lets a coroutine wait for a sign-in that a web page carries out. AuthenticateAsync awaits
 * SignIn, which publishes the request and then sleeps until the ended signal. A matching address
 * given to navigate, or a call of cancel, leads to End, which stores the result and wakes it. A
 * missing result becomes OperationCanceledError.
 */
#include "webviewbroker.h"

#include "common/error.h"
#include "common/guithreadcall.h"

#include "common/awaitsignal.h"
#include "common/programmodules.h"

#include <QMetaMethod>
#include <QPointer>

using namespace Qt::StringLiterals;

namespace vellora {

namespace {

QString PathOf(const QUrl& url)
{
    const QString path = url.path(QUrl::FullyEncoded);
    return path.isEmpty() ? u"/"_s : path;
}

} // namespace

void SignInRequests::watchProfile(QObject* profile)
{
    IWebEngineSupport* support = WebEngineModule::Loaded();
    if (support == nullptr || profile == nullptr) {
        return;
    }
    // The callback is kept beyond this call, so it holds a guarded pointer and does nothing once
    // this object is gone.
    support->CatchProgramSchemes(profile, [self = QPointer<SignInRequests>(this)](const QUrl& url) {
        if (self) {
            self->navigate(url);
        }
    });
}

QCoro::Task<std::optional<QUrl>> SignInRequests::SignIn(QUrl request, QUrl callback)
{
    // Without a window that shows the page, waiting would never end.
    if (!isSignalConnected(QMetaMethod::fromSignal(&SignInRequests::activeChanged))) {
        throw InvalidOperationError(u"No window is there to show the sign-in page."_s);
    }
    if (m_active) {
        throw InvalidOperationError(u"A sign-in is already running."_s);
    }
    // The web engine is loaded before its first page, so that it knows the program's schemes.
    QPointer<SignInRequests> self(this);
    QCoro::Task<IWebEngineSupport*> loading = WebEngineModule::LoadAsync();
    co_await std::move(loading);
    if (!self) {
        co_return std::nullopt;
    }
    // Asked again, because another call may have passed the first check while this one waited for
    // the engine.
    if (m_active) {
        throw InvalidOperationError(u"A sign-in is already running."_s);
    }
    m_request = std::move(request);
    m_callback = std::move(callback);
    m_result.reset();
    SetPageHost(m_request.host());
    m_active = true;
    Q_EMIT activeChanged();
    co_await AwaitSignal(this, &SignInRequests::ended);
    co_return m_result;
}

bool SignInRequests::isCallback(const QUrl& url) const
{
    // port() gives -1 when the address names none, so a written ":443" does not match an omitted
    // one.
    return url.isValid() && url.scheme() == m_callback.scheme() && url.host() == m_callback.host() &&
           url.port() == m_callback.port() && PathOf(url) == PathOf(m_callback);
}

bool SignInRequests::navigate(const QUrl& url)
{
    if (!m_active) {
        return false;
    }
    if (!isCallback(url)) {
        SetPageHost(url.host());
        return false;
    }
    End(url);
    return true;
}

void SignInRequests::cancel()
{
    if (m_active) {
        End(std::nullopt);
    }
}

void SignInRequests::SetPageHost(const QString& host)
{
    if (m_pageHost != host) {
        m_pageHost = host;
        Q_EMIT pageHostChanged();
    }
}

void SignInRequests::End(std::optional<QUrl> result)
{
    // The result is stored before ended goes out, because SignIn reads it when that signal wakes
    // it.
    m_result = std::move(result);
    m_active = false;
    m_request.clear();
    Q_EMIT activeChanged();
    Q_EMIT ended();
}

QCoro::Task<QString> WebViewBroker::AuthenticateAsync(const QUrl& requestUri, const QUrl& callbackUri)
{
    // A coroutine's frame keeps only the references for reference parameters; these copies live in
    // it and outlast the caller's objects.
    const QUrl request = requestUri;
    const QUrl callback = callbackUri;
    const std::optional<QUrl> answer = co_await m_requests.SignIn(request, callback);
    if (!answer) {
        throw OperationCanceledError(u"The sign-in was cancelled."_s);
    }
    co_return answer->toString(QUrl::FullyEncoded);
}

} // namespace vellora

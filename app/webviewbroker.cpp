#include "webviewbroker.h"

#include "common/error.h"
#include "common/guithreadcall.h"

#include <QMetaMethod>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>
#include <QWebEngineUrlSchemeHandler>
#include <QtWebEngineQuick/qquickwebengineprofile.h>

#include <qcoro/qcorosignal.h>

using namespace Qt::StringLiterals;

namespace vellora {

namespace {

QString PathOf(const QUrl& url)
{
    const QString path = url.path(QUrl::FullyEncoded);
    return path.isEmpty() ? u"/"_s : path;
}

// Hands the program's own addresses to the sign-in and loads nothing for them.
class CallbackSchemeHandler final : public QWebEngineUrlSchemeHandler
{
public:
    CallbackSchemeHandler(SignInRequests& requests)
        : QWebEngineUrlSchemeHandler(&requests)
        , m_requests(requests)
    {}

    void requestStarted(QWebEngineUrlRequestJob* job) override
    {
        const QUrl url = job->requestUrl();
        job->fail(QWebEngineUrlRequestJob::RequestAborted);
        m_requests.navigate(url);
    }

private:
    SignInRequests& m_requests;
};

} // namespace

void SignInRequests::RegisterCallbackScheme()
{
    QWebEngineUrlScheme scheme(CallbackScheme);
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::Host);
    QWebEngineUrlScheme::registerScheme(scheme);
    // Google's callback "velloraplus.ggllogin:/oauth2redirect" has a path and no host.
    QWebEngineUrlScheme google(GoogleCallbackScheme);
    google.setSyntax(QWebEngineUrlScheme::Syntax::Path);
    QWebEngineUrlScheme::registerScheme(google);
}

void SignInRequests::watchProfile(QObject* profile)
{
    auto* webProfile = qobject_cast<QQuickWebEngineProfile*>(profile);
    if (webProfile == nullptr) {
        return;
    }
    if (m_schemeHandler == nullptr) {
        m_schemeHandler = new CallbackSchemeHandler(*this);
    }
    for (const char* scheme : {CallbackScheme, GoogleCallbackScheme}) {
        if (webProfile->urlSchemeHandler(scheme) == nullptr) {
            webProfile->installUrlSchemeHandler(scheme, static_cast<CallbackSchemeHandler*>(m_schemeHandler));
        }
    }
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
    m_request = std::move(request);
    m_callback = std::move(callback);
    m_result.reset();
    SetPageHost(m_request.host());
    m_active = true;
    Q_EMIT activeChanged();
    co_await qCoro(this, &SignInRequests::ended);
    co_return m_result;
}

bool SignInRequests::isCallback(const QUrl& url) const
{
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
    m_result = std::move(result);
    m_active = false;
    m_request.clear();
    Q_EMIT activeChanged();
    Q_EMIT ended();
}

QCoro::Task<QString> WebViewBroker::AuthenticateAsync(const QUrl& requestUri, const QUrl& callbackUri)
{
    const QUrl request = requestUri;
    const QUrl callback = callbackUri;
    const std::optional<QUrl> answer = co_await m_requests.SignIn(request, callback);
    if (!answer) {
        throw OperationCanceledError(u"The sign-in was cancelled."_s);
    }
    co_return answer->toString(QUrl::FullyEncoded);
}

} // namespace vellora

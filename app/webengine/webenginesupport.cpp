#include "common/webenginesupport.h"
#include "app/callbackschemes.h"

#include <QObject>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>
#include <QWebEngineUrlSchemeHandler>
#include <QtWebEngineQuick/qquickwebengineprofile.h>

#include <utility>

namespace vellora {

namespace {

// Hands the program's own addresses to the sign-in and loads nothing for them.
class CallbackSchemeHandler final : public QWebEngineUrlSchemeHandler
{
public:
    CallbackSchemeHandler(std::function<void(const QUrl&)> navigate, QObject* parent)
        : QWebEngineUrlSchemeHandler(parent)
        , m_navigate(std::move(navigate))
    {}

    void requestStarted(QWebEngineUrlRequestJob* job) override
    {
        const QUrl url = job->requestUrl();
        job->fail(QWebEngineUrlRequestJob::RequestAborted);
        m_navigate(url);
    }

private:
    std::function<void(const QUrl&)> m_navigate;
};

} // namespace

// The web engine's part of the program, loaded at its first page.
class WebEngineSupport final : public QObject, public IWebEngineSupport
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID VelloraWebEngineSupport_iid)
    Q_INTERFACES(vellora::IWebEngineSupport)

public:
    // Made once, before any page: the engine takes schemes only before it starts.
    WebEngineSupport()
    {
        QWebEngineUrlScheme scheme(CallbackScheme);
        scheme.setSyntax(QWebEngineUrlScheme::Syntax::Host);
        QWebEngineUrlScheme::registerScheme(scheme);
        // Google's callback "velloraplus.ggllogin:/oauth2redirect" has a path and no host.
        QWebEngineUrlScheme google(GoogleCallbackScheme);
        google.setSyntax(QWebEngineUrlScheme::Syntax::Path);
        QWebEngineUrlScheme::registerScheme(google);
    }

    void CatchProgramSchemes(QObject* profile, std::function<void(const QUrl&)> navigate) override
    {
        auto* webProfile = qobject_cast<QQuickWebEngineProfile*>(profile);
        if (webProfile == nullptr) {
            return;
        }
        // One handler per profile, living as long as the profile does.
        auto* handler = new CallbackSchemeHandler(std::move(navigate), webProfile);
        for (const char* scheme : {CallbackScheme, GoogleCallbackScheme}) {
            if (webProfile->urlSchemeHandler(scheme) == nullptr) {
                webProfile->installUrlSchemeHandler(scheme, handler);
            }
        }
    }
};

} // namespace vellora

#include "webenginesupport.moc"

#pragma once

#include "contracts/iwebauthenticationservice.h"

#include <QObject>
#include <QUrl>

#include <optional>

namespace vellora {

// The window half of the sign-in: while a sign-in runs, the main window shows the provider's
// page in a web view of its own and reports every address the page is sent to. The sign-in ends
// at the first address that is the callback, before the view loads it, or when the teacher
// cancels. One sign-in at a time.
class SignInRequests : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool active READ IsActive NOTIFY activeChanged)
    Q_PROPERTY(QUrl requestUrl READ RequestUrl NOTIFY activeChanged)
    // The host of the page the view goes to, so the teacher sees who asks for the password.
    Q_PROPERTY(QString pageHost READ PageHost NOTIFY pageHostChanged)
public:
    using QObject::QObject;

    bool IsActive() const { return m_active; }
    QUrl RequestUrl() const { return m_request; }
    QString PageHost() const { return m_pageHost; }

    // The callback address the page was sent to, with the provider's answer in its query; none
    // when the teacher cancelled. Raises InvalidOperationError when a sign-in already runs, no
    // window shows the page or the web engine cannot be loaded.
    QCoro::Task<std::optional<QUrl>> SignIn(QUrl request, QUrl callback);

    // Whether the address is the callback: the same scheme, host, port and path (an empty path
    // and "/" are the same); the query and fragment are the provider's answer.
    Q_INVOKABLE bool isCallback(const QUrl& url) const;
    // The view reports an address the page is sent to; a callback ends the sign-in. True when it
    // did, so the view does not load it.
    Q_INVOKABLE bool navigate(const QUrl& url);
    Q_INVOKABLE void cancel();
    // The view's web profile: addresses of the program's own scheme never reach the view as
    // navigations (the engine does not know the scheme), so they are caught here.
    Q_INVOKABLE void watchProfile(QObject* profile);

Q_SIGNALS:
    void activeChanged();
    void pageHostChanged();
    void ended();

private:
    void End(std::optional<QUrl> result);
    void SetPageHost(const QString& host);

    bool m_active = false;
    QUrl m_request;
    QUrl m_callback;
    std::optional<QUrl> m_result;
    QString m_pageHost;
};

// The broker of the desktop: the provider's page in the main window's web view.
class WebViewBroker final : public IWebAuthenticationBroker
{
public:
    explicit WebViewBroker(SignInRequests& requests)
        : m_requests(requests)
    {}

    // The callback as text, percent-encoding kept, so the code extractor reads the answer as the
    // provider wrote it. A cancelled sign-in raises OperationCanceledError; so the caller's
    // sign-in ends with that error, as with any broker that the user closes.
    QCoro::Task<QString> AuthenticateAsync(const QUrl& requestUri, const QUrl& callbackUri) override;

private:
    SignInRequests& m_requests;
};

} // namespace vellora

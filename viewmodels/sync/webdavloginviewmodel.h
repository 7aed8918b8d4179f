#pragma once

#include "viewmodels/common/command.h"

#include "contracts/webauthenticationresponse.h"

#include <QObject>
#include <QString>

#include <qcoro/qcorotask.h>

namespace vellora {

class IContentDialogService;
class IVelloraSettingsService;
class IWebDavService;

struct WebDavLoginServices
{
    IVelloraSettingsService& settings;
    IWebDavService& webDav;
    IContentDialogService& dialogs;
};

// The WebDAV log-in dialog: server address, user name and password. Its primary command tries the
// log-in with them and closes this dialog, whatever the outcome; the opener reads the result and
// stores what was entered. A new one is made for every opening.
class WebDavLoginViewModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString serverUrl READ ServerUrl WRITE SetServerUrl NOTIFY serverUrlChanged)
    Q_PROPERTY(QString username READ Username WRITE SetUsername NOTIFY usernameChanged)
    Q_PROPERTY(QString password READ Password WRITE SetPassword NOTIFY passwordChanged)
    Q_PROPERTY(bool isRunning READ IsRunning NOTIFY isRunningChanged)
    Q_PROPERTY(vellora::Command* confirmWebDavLoginCommand READ ConfirmWebDavLoginCommand CONSTANT)

public:
    explicit WebDavLoginViewModel(WebDavLoginServices services, QObject* parent = nullptr);

    QString ServerUrl() const { return m_serverUrl; }
    void SetServerUrl(const QString& value);
    QString Username() const { return m_username; }
    void SetUsername(const QString& value);
    QString Password() const { return m_password; }
    void SetPassword(const QString& value);
    bool IsRunning() const { return m_isRunning; }
    // The outcome of the last try; a failure with an empty message before any.
    WebDavLoginResult LoginResult() const { return m_loginResult; }

    bool CanConfirmWebDavLogin() const;
    Command* ConfirmWebDavLoginCommand() { return &m_confirm; }
    // Tries the log-in with the entered data, the address ending in "/", then closes the dialog
    // shown with this view model with the primary button's result.
    QCoro::Task<void> ConfirmWebDavLogin();

Q_SIGNALS:
    void serverUrlChanged();
    void usernameChanged();
    void passwordChanged();
    void isRunningChanged();

private:
    void SetIsRunning(bool value);

    WebDavLoginServices m_services;
    QString m_serverUrl;
    QString m_username;
    QString m_password;
    bool m_isRunning = false;
    WebDavLoginResult m_loginResult{false, QString()};
    Command m_confirm;
};

} // namespace vellora

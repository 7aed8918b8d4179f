#include "webdavloginviewmodel.h"

#include "viewmodels/common/assignandnotify.h"

#include "contracts/ivellorasettingsservice.h"
#include "contracts/iwebdavservice.h"
#include "viewmodels/common/icontentdialogservice.h"

#include "common/error.h"

#include <QPointer>

using namespace Qt::StringLiterals;

namespace vellora {

WebDavLoginViewModel::WebDavLoginViewModel(WebDavLoginServices services, QObject* parent)
    : QObject(parent)
    , m_services(services)
    , m_confirm([this] { return ConfirmWebDavLogin(); }, [this] { return CanConfirmWebDavLogin(); }, this)
{}

void WebDavLoginViewModel::SetServerUrl(const QString& value)
{
    if (AssignAndNotify(m_serverUrl, value, this, &WebDavLoginViewModel::serverUrlChanged)) {
        m_confirm.raiseCanExecuteChanged();
    }
}

void WebDavLoginViewModel::SetUsername(const QString& value)
{
    if (AssignAndNotify(m_username, value, this, &WebDavLoginViewModel::usernameChanged)) {
        m_confirm.raiseCanExecuteChanged();
    }
}

void WebDavLoginViewModel::SetPassword(const QString& value)
{
    if (AssignAndNotify(m_password, value, this, &WebDavLoginViewModel::passwordChanged)) {
        m_confirm.raiseCanExecuteChanged();
    }
}

void WebDavLoginViewModel::SetIsRunning(bool value)
{
    if (AssignAndNotify(m_isRunning, value, this, &WebDavLoginViewModel::isRunningChanged)) {
        m_confirm.raiseCanExecuteChanged();
    }
}

bool WebDavLoginViewModel::CanConfirmWebDavLogin() const
{
    // Blanks count: a password may be a single blank.
    return !m_isRunning && !m_serverUrl.isEmpty() && !m_username.isEmpty() && !m_password.isEmpty();
}

QCoro::Task<void> WebDavLoginViewModel::ConfirmWebDavLogin()
{
    QPointer<WebDavLoginViewModel> self(this);
    SetIsRunning(true);
    QString url = m_serverUrl;
    if (!url.endsWith(u'/')) {
        url += u'/';
    }
    WebDavLoginResult result(false, QString());
    try {
        QCoro::Task<WebDavLoginResult> trying = m_services.webDav.PerformWebDavLogin(
            url, m_username, m_password, m_services.settings.IgnoreWebDavCertificateErrors());
        result = co_await std::move(trying);
    } catch (const Error& error) {
        // The opener tells every failure from the result.
        result = WebDavLoginResult(false, error.Message());
    } catch (const std::exception& error) {
        result = WebDavLoginResult(false, QString::fromUtf8(error.what()));
    }
    if (!self) {
        co_return;
    }
    m_loginResult = result;
    SetIsRunning(false);
    // This dialog, wherever it lies: a message shown above it meanwhile stays open. Its opener
    // resumes at once and may let this view model go, so nothing here runs after it.
    m_services.dialogs.FinishDialogOf(this, 1);
}

} // namespace vellora

/*
 * Gathers what a feedback dialog shows and does from the services it is given. The title is put
 * together once in the constructor, while the availability checks and the mail subject ask the
 * services at each call. The four commands send the mail or open the store, community and forum
 * pages. The services are held by reference and must outlive this object.
 */
#include "viewmodels/shell/feedbackviewmodel.h"

#include "viewmodels/common/command.h"

#include "contracts/iapplicationinfoservice.h"
#include "contracts/iemailservice.h"
#include "contracts/ilauncherservice.h"
#include "contracts/imessageboxservice.h"
#include "contracts/istoreappservice.h"
#include "contracts/istoreversion.h"
#include "contracts/ivellorasettingsservice.h"
#include "localization/icultureservice.h"
#include "localization/resources.h"

#include <QSysInfo>

namespace vellora {

FeedbackViewModel::FeedbackViewModel(Services services, FeedbackAddresses addresses, QString systemName,
                                     QObject* parent)
    : QObject(parent)
    , m_services(services)
    , m_addresses(std::move(addresses))
    , m_systemName(systemName.isEmpty() ? QSysInfo::prettyProductName() : std::move(systemName))
{
    const std::optional<int> stored = m_services.storeVersion.DetermineDataModelVersion();
    m_displayTitle =
        Resources::Feedback() + u' ' + m_services.applicationInfoService.GetApplicationVersion() + u'_' +
        QString::number(m_services.settingsService.DataModelVersion()) + u'_' +
        (stored ? QString::number(*stored) : QString()) + (IsBeta() ? QStringLiteral(" BETA") : QString());

    // The empty second argument means that no condition is given for the command; the same goes
    // for the three below.
    m_sendMail = new Command([this]() { return SendMail(); }, {}, this);
    m_visitStore = new Command([this]() { return m_services.storeAppService.LaunchReviewPage(); }, {}, this);
    m_visitFacebook = new Command(
        [this]() -> QCoro::Task<void> {
            co_await m_services.launcherService.LaunchUriAsync(m_addresses.socialNetworkPage);
        },
        {}, this);
    m_visitUserVoice = new Command(
        [this]() -> QCoro::Task<void> {
            co_await m_services.launcherService.LaunchUriAsync(m_addresses.feedbackForum);
        },
        {}, this);
}

bool FeedbackViewModel::IsAvailableInAppStore() const
{
    return m_services.storeAppService.IsAvailable();
}

bool FeedbackViewModel::IsSocialMediaAvailable() const
{
    // Also decides IsUservoiceAvailable, so the community and forum pages appear or vanish
    // together.
    return m_services.cultureService.IsGerman();
}

bool FeedbackViewModel::IsBeta() const
{
    return m_services.applicationInfoService.IsBeta();
}

QString FeedbackViewModel::MailSubject() const
{
    // The reader of the mail learns the system the user runs, as the feedback is about this one.
    return QStringLiteral("Vellora-Feedback-") + m_systemName +
           (IsBeta() ? QStringLiteral(" BETA") : QString()) + u'-' +
           m_services.applicationInfoService.GetApplicationVersion();
}

QCoro::Task<void> FeedbackViewModel::SendMail()
{
    // Carries the failure out of the handler, since C++ does not allow co_await inside a catch
    // block and the message box has to be awaited.
    bool sent = true;
    try {
        co_await m_services.emailService.Send(m_addresses.supportMail, MailSubject());
    } catch (const std::exception&) {
        // Any failure means the same to the user: no program took the mail.
        sent = false;
    }
    if (!sent) {
        co_await m_services.messageBoxService.ShowAsync(Resources::NoEmailClientInstalled(),
                                                        Resources::SendEmailFailed());
    }
}

} // namespace vellora

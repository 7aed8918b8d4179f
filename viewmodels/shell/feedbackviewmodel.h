#pragma once

#include "viewmodels/common/idialogviewmodel.h"
#include <QObject>
#include <QString>
#include <QUrl>

#include <qcoro/qcorotask.h>

namespace vellora {

class Command;
class IStoreVersion;
class IApplicationInfoService;
class ICultureService;
class IEmailService;
class ILauncherService;
class IMessageBoxService;
class IStoreAppService;
class IVelloraSettingsService;

// Where feedback goes; set by whoever publishes the program.
struct FeedbackAddresses
{
    QString supportMail = QStringLiteral("support@vellora.example");
    QUrl socialNetworkPage = QUrl(QStringLiteral("https://vellora.example/community"));
    QUrl feedbackForum = QUrl(QStringLiteral("https://vellora.example/feedback"));
};

// The feedback dialog: versions in the title for the reader of the mail, a feedback mail, the
// review page of the store and, for German users, the community and forum pages.
class FeedbackViewModel : public QObject, public IDialogViewModel
{
    Q_OBJECT
    Q_PROPERTY(QString displayTitle READ DisplayTitle CONSTANT)
    Q_PROPERTY(bool isAvailableInAppStore READ IsAvailableInAppStore CONSTANT)
    Q_PROPERTY(bool isSocialMediaAvailable READ IsSocialMediaAvailable CONSTANT)
    Q_PROPERTY(bool isUservoiceAvailable READ IsUservoiceAvailable CONSTANT)
    Q_PROPERTY(bool isBeta READ IsBeta CONSTANT)
    Q_PROPERTY(vellora::Command* sendMailCommand READ SendMailCommand CONSTANT)
    Q_PROPERTY(vellora::Command* visitStoreCommand READ VisitStoreCommand CONSTANT)
    Q_PROPERTY(vellora::Command* visitFacebookCommand READ VisitFacebookCommand CONSTANT)
    Q_PROPERTY(vellora::Command* visitUserVoiceCommand READ VisitUserVoiceCommand CONSTANT)

public:
    // The dialog as the shell shows it.
    QObject* DialogContext() override { return this; }
    Command* DialogSaveCommand() override { return nullptr; }
    QString DialogTitle() const override { return DisplayTitle(); }

    struct Services
    {
        ILauncherService& launcherService;
        IApplicationInfoService& applicationInfoService;
        IVelloraSettingsService& settingsService;
        IEmailService& emailService;
        IStoreAppService& storeAppService;
        ICultureService& cultureService;
        IStoreVersion& storeVersion;
        IMessageBoxService& messageBoxService;
    };

    // systemName: the operating system the mail names; empty for the one the program runs on.
    explicit FeedbackViewModel(Services services, FeedbackAddresses addresses = {}, QString systemName = {},
                               QObject* parent = nullptr);

    // "Feedback 26.1.0.0_18_18", then " BETA" for a beta build; the last part is what the database
    // itself says (empty when it cannot tell).
    QString DisplayTitle() const { return m_displayTitle; }
    // Only when the program has a store listing to rate it in.
    bool IsAvailableInAppStore() const;
    bool IsSocialMediaAvailable() const;
    bool IsUservoiceAvailable() const { return IsSocialMediaAvailable(); }
    bool IsBeta() const;

    // "Vellora-Feedback-<system>[ BETA]-<version>".
    QString MailSubject() const;

    Command* SendMailCommand() const { return m_sendMail; }
    Command* VisitStoreCommand() const { return m_visitStore; }
    Command* VisitFacebookCommand() const { return m_visitFacebook; }
    Command* VisitUserVoiceCommand() const { return m_visitUserVoice; }

private:
    QCoro::Task<void> SendMail();

    Services m_services;
    FeedbackAddresses m_addresses;
    QString m_systemName;
    QString m_displayTitle;
    Command* m_sendMail;
    Command* m_visitStore;
    Command* m_visitFacebook;
    Command* m_visitUserVoice;
};

} // namespace vellora

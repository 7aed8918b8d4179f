#pragma once

#include "core/cloud/cloudservice.h"

#include "contracts/icloudprovider.h"
#include "contracts/ioauthservice.h"

namespace vellora {

class IVelloraSettingsService;
class IWebAuthenticationService;

// A Google account signed in for the drive of the whole account (the legacy sign-in), a calendar
// or nothing else: endpoints, scopes and token forms. Hosts and the client id are settings.
class GoogleCloudServicev2 : public CloudService, public IOAuthService
{
public:
    GoogleCloudServicev2(IVelloraSettingsService& settings, IWebAuthenticationService& web,
                         ILogger* logger = nullptr);

    virtual CloudProviderKind CloudProvider() const;
    virtual QString ClientId() const override;
    QString ClientIdSetting() const override { return QStringLiteral("GoogleClientIdv2"); }
    virtual QString DisplayName() const;
    // Fails with NotSupportedError "Google Notes" for OneNote.
    virtual QString GetScopes(LoginCause cause) const;
    virtual QString AccountDisplayName() const;
    virtual bool IsOAuth() const { return true; }

    QString AccessToken() const override { return CloudService::AccessToken(); }
    void SetAccessToken(const QString& token) override { CloudService::SetAccessToken(token); }
    QString TokenUri() const override;
    QString RedirectUri() const override;
    QList<QPair<QString, QString>> GetAccessTokenForm(LoginCause cause, const QString& code) const override;
    QList<QPair<QString, QString>> GetRefreshTokenForm(LoginCause cause,
                                                       const QString& refreshToken) const override;
    QCoro::Task<WebAuthenticationResponse> PerformLogin(LoginCause cause, PkceVerifiers verifiers) override;

    // The code of a sign-in callback: between "?code=" and "&scope=", or all after "?code=".
    static QString ExtractCode(const QString& callbackUri);

protected:
    // The address of a path on the Google APIs host.
    QString ApiAddress(QStringView path) const;
    // The entries of a drive listing from its first page's address on, every page of it: its
    // fields must name the page token, or the service never says there is more.
    QCoro::Task<std::vector<nlohmann::json>> GetEveryPage(QString firstPage, const char* member);
    // The Google APIs host: the only one the token goes to.
    QString ServiceHost() const override;
    IVelloraSettingsService& Settings() const { return m_settings; }

private:
    IVelloraSettingsService& m_settings;
    IWebAuthenticationService& m_web;
};

// A Google account signed in for the application's own data space of the drive.
class GoogleCloudServicev3 : public GoogleCloudServicev2
{
public:
    using GoogleCloudServicev2::GoogleCloudServicev2;

    QString ClientId() const override;
    QString ClientIdSetting() const override { return QStringLiteral("GoogleClientIdv3"); }
    QString GetScopes(LoginCause cause) const override;
};

// A Microsoft account signed in for OneDrive, OneNote or the calendar.
class MicrosoftCloudService : public CloudService, public IOAuthService
{
public:
    MicrosoftCloudService(IVelloraSettingsService& settings, IWebAuthenticationService& web,
                          ILogger* logger = nullptr);

    virtual CloudProviderKind CloudProvider() const { return CloudProviderKind::MicrosoftOneDrive; }
    virtual QString DisplayName() const;
    virtual QString AccountDisplayName() const;
    virtual bool IsOAuth() const { return true; }
    QString GetScopes(LoginCause cause) const;

    QString AccessToken() const override { return CloudService::AccessToken(); }
    void SetAccessToken(const QString& token) override { CloudService::SetAccessToken(token); }
    QString ClientId() const override;
    QString ClientIdSetting() const override { return QStringLiteral("MicrosoftClientId"); }
    QString TokenUri() const override;
    QString RedirectUri() const override;
    QList<QPair<QString, QString>> GetAccessTokenForm(LoginCause cause, const QString& code) const override;
    QList<QPair<QString, QString>> GetRefreshTokenForm(LoginCause cause,
                                                       const QString& refreshToken) const override;
    QCoro::Task<WebAuthenticationResponse> PerformLogin(LoginCause cause, PkceVerifiers verifiers) override;

    // The code of a sign-in callback: before "&lc=", else before "&session_state=", else all after
    // "?code=".
    static QString ExtractCode(const QString& callbackUri);

protected:
    // The address of a path below the user's root of the Graph service ("/v1.0/me/").
    QString GraphAddress(QStringView path) const;
    // The Graph host: the only one the token goes to.
    QString ServiceHost() const override;
    IVelloraSettingsService& Settings() const { return m_settings; }

private:
    IVelloraSettingsService& m_settings;
    IWebAuthenticationService& m_web;
};

// The callback without its "state" parameter: the state is checked apart from the code, and the
// code is read as the providers place it when there is no state.
QString WithoutStateParameter(const QString& callbackUri);

} // namespace vellora

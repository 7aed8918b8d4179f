/*
 * Supplies what sets the Google and Microsoft sign-ins apart: page addresses, client ids, scopes,
 * the forms of the token requests and the way a code is cut out of the callback. PerformLogin
 * hands the provider's sign-in page to the web authentication service, together with ExtractCode
 * as the reader of the callback. The code found there belongs in GetAccessTokenForm, a refresh
 * token in GetRefreshTokenForm, and both forms are meant for TokenUri. Hosts and client ids are
 * read from the settings at each call instead of being kept here.
 */
#include "oauthproviders.h"

#include "common/jsonreader.h"
#include "contracts/ivellorasettingsservice.h"
#include "contracts/iwebauthenticationservice.h"
#include "contracts/platformerrors.h"
#include "localization/resources.h"

#include <QStringList>

#include <nlohmann/json.hpp>

using namespace Qt::StringLiterals;

namespace vellora {

namespace {

// Scopes are identifiers of the authorization service, not addresses the program calls: they
// stay the same when the hosts are pointed elsewhere.
const QString GoogleScopeRoot = u"https://www.googleapis.com/auth/"_s;

// Drops all slashes at the end of the host and one at the start of the path, so a host setting may
// be typed with or without a slash: "host//" and "/token" give "host/token".
QString JoinHost(const QString& host, QStringView path)
{
    QString base = host;
    while (base.endsWith(u'/')) {
        base.chop(1);
    }
    return base + u'/' + (path.startsWith(u'/') ? path.mid(1) : path).toString();
}

// The text between the first start marker and the first end marker after it; empty when either
// is missing.
QString Between(const QString& text, QStringView start, QStringView end)
{
    const qsizetype from = text.indexOf(start);
    if (from < 0) {
        return QString();
    }
    // The search for the end marker starts behind the start marker, so an end marker standing
    // earlier in the text cannot give a negative length.
    const qsizetype begin = from + start.size();
    const qsizetype to = text.indexOf(end, begin);
    if (to < 0) {
        return QString();
    }
    return text.mid(begin, to - begin);
}

// A missing marker gives an empty string, so a callback without a code yields no code instead of
// its whole text.
QString After(const QString& text, QStringView marker)
{
    const qsizetype from = text.indexOf(marker);
    return from < 0 ? QString() : text.mid(from + marker.size());
}

// The fields both providers send for a refresh. The scope is not among them: Microsoft appends its
// own, Google sends none.
QList<QPair<QString, QString>> RefreshForm(const QString& clientId, const QString& refreshToken,
                                           const PkceVerifiers& pkce)
{
    return {
        {u"client_id"_s, clientId},
        {u"grant_type"_s, u"refresh_token"_s},
        {u"refresh_token"_s, refreshToken},
        {u"state"_s, pkce.State},
        {u"code_challenge"_s, pkce.CodeChallenge},
        {u"code_challenge_method"_s, u"S256"_s},
    };
}

} // namespace

// ExtractCode looks for "?code=" with its question mark, so a state standing first would hide the
// code. "cb?state=x&code=abc&scope=s" becomes "cb?code=abc&scope=s"; with the state as the only
// field, "cb?" is left.
QString WithoutStateParameter(const QString& callbackUri)
{
    const qsizetype question = callbackUri.indexOf(u'?');
    if (question < 0) {
        return callbackUri;
    }
    QStringList kept;
    const QStringList fields = callbackUri.mid(question + 1).split(u'&');
    for (const QString& field : fields) {
        // Compares the start of the field, so "session_state=" is kept; Microsoft's ExtractCode
        // needs it as an end marker.
        if (!field.startsWith(u"state="_s)) {
            kept << field;
        }
    }
    return callbackUri.left(question + 1) + kept.join(u'&');
}

// Google

GoogleCloudServicev2::GoogleCloudServicev2(IVelloraSettingsService& settings, IWebAuthenticationService& web,
                                           ILogger* logger)
    : CloudService(logger)
    , m_settings(settings)
    , m_web(web)
{}

CloudProviderKind GoogleCloudServicev2::CloudProvider() const
{
    return CloudProviderKind::GoogleDriveLegacy;
}

QString GoogleCloudServicev2::ClientId() const
{
    return m_settings.GoogleClientIdv2();
}

QString GoogleCloudServicev2::DisplayName() const
{
    return Resources::GoogleAccount();
}

QString GoogleCloudServicev2::AccountDisplayName() const
{
    return Resources::GoogleAccountShortDisplayName();
}

QString GoogleCloudServicev2::GetScopes(LoginCause cause) const
{
    switch (cause) {
    case LoginCause::Sync:
        return GoogleScopeRoot + u"drive"_s;
    case LoginCause::OneNote:
        throw NotSupportedError(u"Google Notes"_s);
    case LoginCause::Calendar:
        return GoogleScopeRoot + u"calendar.readonly"_s;
    }
    // Reached only with a value outside the enumeration, since each named cause returns or throws
    // above.
    return QString();
}

QString GoogleCloudServicev2::TokenUri() const
{
    return ApiAddress(u"oauth2/v4/token");
}

QString GoogleCloudServicev2::RedirectUri() const
{
    return u"velloraplus.ggllogin:/oauth2redirect"_s;
}

QString GoogleCloudServicev2::ApiAddress(QStringView path) const
{
    return JoinHost(m_settings.GoogleApisHost(), path);
}

// Follows the page tokens until an answer has none and joins the arrays found under the given
// member. A failed request, a missing member or one that is no array throws, and the entries
// gathered so far are lost with it: the caller gets the whole list or an error.
QCoro::Task<std::vector<nlohmann::json>> GoogleCloudServicev2::GetEveryPage(QString firstPage,
                                                                            const char* member)
{
    std::vector<nlohmann::json> entries;
    QString pageToken;
    do {
        // The token is joined with "&", so the first address must already hold a query. It is
        // added to that first address each time, so tokens do not pile up: after "t1" and "t2" the
        // third request carries only "t2".
        const QString address = pageToken.isEmpty() ? firstPage : firstPage + u"&pageToken="_s + pageToken;
        QCoro::Task<HttpResponse> getting = Get(address);
        const HttpResponse response = co_await std::move(getting);
        response.EnsureSuccessStatusCode();
        const nlohmann::json answer = ParseJsonBody(response.Body);
        const nlohmann::json& page = RequiredMember(answer, member);
        if (!page.is_array()) {
            throw JsonError(u"The member \"%1\" is no array."_s.arg(QLatin1StringView(member)));
        }
        entries.insert(entries.end(), page.begin(), page.end());
        pageToken = answer.contains("nextPageToken") ? JsonText(answer.at("nextPageToken")) : QString();
    } while (!pageToken.isEmpty());
    co_return entries;
}

QString GoogleCloudServicev2::ServiceHost() const
{
    return m_settings.GoogleApisHost();
}

QList<QPair<QString, QString>> GoogleCloudServicev2::GetAccessTokenForm(LoginCause cause,
                                                                        const QString& code) const
{
    // Refused here as well as in GetScopes, because this form holds no scope and so would not run
    // into that check.
    if (cause == LoginCause::OneNote) {
        throw NotSupportedError(u"Google Notes"_s);
    }
    // OAuth requires the redirect address to equal the one sent with the sign-in, which is why
    // PerformLogin and this form both take it from RedirectUri.
    return {
        {u"code"_s, code},
        {u"client_id"_s, ClientId()},
        {u"redirect_uri"_s, RedirectUri()},
        {u"grant_type"_s, u"authorization_code"_s},
    };
}

QList<QPair<QString, QString>> GoogleCloudServicev2::GetRefreshTokenForm(LoginCause cause,
                                                                         const QString& refreshToken) const
{
    if (cause == LoginCause::OneNote) {
        throw NotSupportedError(u"Google Notes"_s);
    }
    return RefreshForm(ClientId(), refreshToken, m_web.CreatePkceVerifiers());
}

// ClientId and GetScopes are virtual, so GoogleCloudServicev3 signs in through this same method
// with its own id and scope. For OneNote GetScopes throws before the web service is called.
QCoro::Task<WebAuthenticationResponse> GoogleCloudServicev2::PerformLogin(LoginCause cause,
                                                                          PkceVerifiers verifiers)
{
    QCoro::Task<WebAuthenticationResponse> signingIn = m_web.AuthenticateWithVerifiersAsync(
        JoinHost(m_settings.GoogleAccountsHost(), u"o/oauth2/v2/auth"), ClientId(), RedirectUri(),
        GetScopes(cause), &GoogleCloudServicev2::ExtractCode, std::move(verifiers));
    co_return co_await std::move(signingIn);
}

// "cb?code=abc&scope=s" gives "abc". Without a scope field the code is taken to run to the end of
// the callback.
QString GoogleCloudServicev2::ExtractCode(const QString& callbackUri)
{
    const QString text = WithoutStateParameter(callbackUri);
    if (text.contains(u"&scope"_s)) {
        return Between(text, u"?code=", u"&scope=");
    }
    return After(text, u"?code=");
}

QString GoogleCloudServicev3::ClientId() const
{
    return Settings().GoogleClientIdv3();
}

// Only the scope for Sync is narrower here; the calendar scope and the refusal of OneNote come
// from the base class.
QString GoogleCloudServicev3::GetScopes(LoginCause cause) const
{
    if (cause == LoginCause::Sync) {
        return GoogleScopeRoot + u"drive.appdata"_s;
    }
    return GoogleCloudServicev2::GetScopes(cause);
}

// Microsoft

MicrosoftCloudService::MicrosoftCloudService(IVelloraSettingsService& settings,
                                             IWebAuthenticationService& web, ILogger* logger)
    : CloudService(logger)
    , m_settings(settings)
    , m_web(web)
{}

QString MicrosoftCloudService::DisplayName() const
{
    return Resources::MicrosoftAccount();
}

QString MicrosoftCloudService::AccountDisplayName() const
{
    return Resources::MicrosoftAccountShortDisplayName();
}

// Each list ends with offline_access, the scope without which Microsoft's identity service issues
// no refresh token.
QString MicrosoftCloudService::GetScopes(LoginCause cause) const
{
    switch (cause) {
    case LoginCause::Sync:
        return u"user.read files.readwrite files.read.all sites.read.all offline_access"_s;
    case LoginCause::OneNote:
        return u"notes.read notes.read.all sites.read.all sites.readwrite.all team.readbasic.all offline_access"_s;
    case LoginCause::Calendar:
        return u"calendars.read offline_access"_s;
    }
    return QString();
}

QString MicrosoftCloudService::ClientId() const
{
    return m_settings.MicrosoftClientId();
}

QString MicrosoftCloudService::TokenUri() const
{
    return JoinHost(m_settings.MicrosoftIdentityHost(), u"common/oauth2/v2.0/token");
}

QString MicrosoftCloudService::RedirectUri() const
{
    return u"velloraplus://msftlogin"_s;
}

// The path must come without a leading slash: JoinHost sees it only behind "v1.0/me/", so "drive"
// gives "v1.0/me/drive" but "/drive" would keep a double slash.
QString MicrosoftCloudService::GraphAddress(QStringView path) const
{
    return JoinHost(m_settings.MicrosoftGraphHost(), u"v1.0/me/"_s + path.toString());
}

QString MicrosoftCloudService::ServiceHost() const
{
    return m_settings.MicrosoftGraphHost();
}

QList<QPair<QString, QString>> MicrosoftCloudService::GetAccessTokenForm(LoginCause cause,
                                                                         const QString& code) const
{
    return {
        {u"client_id"_s, ClientId()},
        {u"scope"_s, GetScopes(cause)},
        {u"code"_s, code},
        {u"redirect_uri"_s, RedirectUri()},
        {u"grant_type"_s, u"authorization_code"_s},
    };
}

QList<QPair<QString, QString>> MicrosoftCloudService::GetRefreshTokenForm(LoginCause cause,
                                                                          const QString& refreshToken) const
{
    // CreatePkceVerifiers is called anew for each form, apart from the verifiers PerformLogin was
    // given.
    QList<QPair<QString, QString>> form = RefreshForm(ClientId(), refreshToken, m_web.CreatePkceVerifiers());
    form.append({u"scope"_s, GetScopes(cause)});
    return form;
}

QCoro::Task<WebAuthenticationResponse> MicrosoftCloudService::PerformLogin(LoginCause cause,
                                                                           PkceVerifiers verifiers)
{
    QCoro::Task<WebAuthenticationResponse> signingIn = m_web.AuthenticateWithVerifiersAsync(
        JoinHost(m_settings.MicrosoftIdentityHost(), u"common/oauth2/v2.0/authorize"), ClientId(),
        RedirectUri(), GetScopes(cause), &MicrosoftCloudService::ExtractCode, std::move(verifiers));
    co_return co_await std::move(signingIn);
}

// "cb?code=abc&session_state=s" gives "abc". A callback with neither end marker is read to its
// end, and one without "?code=" gives an empty string.
QString MicrosoftCloudService::ExtractCode(const QString& callbackUri)
{
    const QString text = WithoutStateParameter(callbackUri);
    if (text.contains(u"&lc"_s)) {
        return Between(text, u"?code=", u"&lc=");
    }
    if (text.contains(u"&session_state"_s)) {
        return Between(text, u"?code=", u"&session_state=");
    }
    return After(text, u"?code=");
}

} // namespace vellora

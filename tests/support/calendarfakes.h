/*
 * Replaces the services around calendar access with in-memory ones, so that a test sets each
 * outcome through public fields and reads back what was asked. Both calendar accounts answer from
 * lists and hand themselves out as their IOAuthService; the login fake accepts such a service but
 * works only on the FakeSettings it shares with the test. The coroutines await nothing, so their
 * tasks are finished when the call returns. Fields are read during a call and must be set before
 * it.
 */
#pragma once

#include "fakesettings.h"
#include "tokenonly.h"

#include "contracts/icalendarproviders.h"
#include "contracts/inetworkservice.h"
#include "contracts/ioauthloginservice.h"
#include "contracts/itoastservice.h"
#include "contracts/iwebauthenticationservice.h"
#include "contracts/platformerrors.h"

#include <map>
#include <vector>

namespace vellora::test {

using namespace Qt::StringLiterals;

// A calendar account that answers from lists and records what it was asked ("id|start|end").
class FakeGoogleCalendar final : public IGoogleCalendarServicev3, public TokenOnly
{
public:
    explicit FakeGoogleCalendar(CloudProviderKind kind)
        : m_kind(kind)
    {}
    QStringList asked;
    std::map<QString, std::vector<GoogleCalendarEvent>> events;
    std::vector<GoogleCalendarList> calendars;
    bool fail = false;

    QString AccountDisplayName() const override { return {}; }
    QString DisplayName() const override { return {}; }
    CloudProviderKind CloudProvider() const override { return m_kind; }
    bool IsOAuth() const override { return true; }
    IOAuthService& OAuth() override { return *this; }
    QCoro::Task<std::vector<GoogleCalendarList>> GetCalendars() override
    {
        // A copy: a member named in co_return is moved from.
        std::vector<GoogleCalendarList> list = calendars;
        co_return list;
    }
    // Asks without a calendar id: the lookup goes to the events stored under an empty key, and the
    // line in asked begins with "|".
    QCoro::Task<std::vector<GoogleCalendarEvent>> GetEvents(DateTime start, DateTime end) override
    {
        return GetEventsByCalendar(QString(), start, end);
    }
    QCoro::Task<std::vector<GoogleCalendarEvent>> GetEventsByCalendar(QString id, DateTime start,
                                                                      DateTime end) override
    {
        // Recorded before the failure check, so a call that throws still shows up in asked.
        asked << id + u'|' + start.ToString(u"yyyy-MM-dd HH:mm:ss") + u'|' +
                     end.ToString(u"yyyy-MM-dd HH:mm:ss");
        if (fail) {
            // Thrown inside a coroutine, the error is kept in the task and reaches the caller
            // where it awaits the result.
            throw NotSupportedError(u"The calendar is gone."_s);
        }
        std::vector<GoogleCalendarEvent> list;
        // The range is only recorded, not applied: events outside start and end come back too. An
        // id without events gives an empty list, because operator[] adds an empty entry for it.
        for (const GoogleCalendarEvent& event : events[id]) {
            list.push_back(event);
        }
        co_return list;
    }

private:
    CloudProviderKind m_kind;
};

// An Outlook account with a single event list for all its calendars: GetEvents notes the id alone
// and returns the whole list whatever id or range it gets, so two calendars synchronised in a row
// yield the same events twice.
class FakeOutlookCalendar final : public IOutlookService, public TokenOnly
{
public:
    QStringList asked;
    std::vector<OutlookEvent> events;
    std::vector<OutlookCalendar> calendars;
    QString AccountDisplayName() const override { return {}; }
    QString DisplayName() const override { return {}; }
    CloudProviderKind CloudProvider() const override { return CloudProviderKind::MicrosoftOneDrive; }
    bool IsOAuth() const override { return true; }
    IOAuthService& OAuth() override { return *this; }
    QCoro::Task<std::vector<OutlookCalendar>> GetCalendars() override
    {
        std::vector<OutlookCalendar> list = calendars;
        co_return list;
    }
    QCoro::Task<std::vector<OutlookEvent>> GetEvents(QString id, DateTime, DateTime) override
    {
        asked << id;
        std::vector<OutlookEvent> list = events;
        co_return list;
    }
};

// The sign-in: a browser sign-in stores a refresh token; a handed-over redirect counts as the test says.
class FakeCalendarLogin final : public IOauthLoginService
{
public:
    explicit FakeCalendarLogin(FakeSettings& settings)
        : m_settings(settings)
    {}
    int logins = 0;
    bool continues = true;
    bool refreshes = true;
    // One entry per call of any of the three methods, in call order; logins counts the calls of
    // Login alone.
    std::vector<LoginCause> causes;
    QCoro::Task<void> Login(IOAuthService&, LoginCause cause) override
    {
        ++logins;
        causes.push_back(cause);
        // Written straight to the settings the test handed in, which must outlive this object.
        m_settings.m_CalendarRefreshToken = u"refresh"_s;
        co_return;
    }
    QCoro::Task<bool> ContinueOAuthLogin(WebAuthenticationResponse, IOAuthService&, LoginCause cause) override
    {
        causes.push_back(cause);
        if (continues) {
            m_settings.m_CalendarRefreshToken = u"refresh"_s;
        }
        co_return continues;
    }
    // Reports the outcome only: no token is stored or removed, so a test that needs a changed
    // token sets it itself.
    QCoro::Task<bool> RefreshAccessToken(IOAuthService&, LoginCause cause) override
    {
        causes.push_back(cause);
        co_return refreshes;
    }

private:
    FakeSettings& m_settings;
};

// A web sign-in without a browser: both ways to authenticate finish at once with a default
// response, and only ParseResponse can yield a code.
class NoWebSignIn final : public IWebAuthenticationService
{
public:
    QCoro::Task<WebAuthenticationResponse> AuthenticateAsync(int, QString, QString, QString, QString, QString,
                                                             QString, QString, CodeExtractor, int) override
    {
        co_return {};
    }
    QCoro::Task<WebAuthenticationResponse>
    AuthenticateWithVerifiersAsync(QString, QString, QString, QString, CodeExtractor, PkceVerifiers) override
    {
        co_return {};
    }
    PkceVerifiers CreatePkceVerifiers() const override { return {}; }
    // Whether a redirect reads as the answer of the sign-in that waits (its state matches).
    bool parses = true;
    // The arguments are not read; parses alone decides between the fixed code and verifier and the
    // error text.
    WebAuthenticationResponse ParseResponse(const QString&, const QString&, const QString&) const override
    {
        if (!parses) {
            return {false, {}, {}, u"The state does not match."_s};
        }
        return {true, u"code"_s, u"verifier"_s, {}};
    }
};

class SwitchableNetwork final : public INetworkService
{
public:
    bool up = true;
    // Read afresh on each call, so a test can drop the network between two steps.
    bool IsNetworkAvailable() override { return up; }
};

class ToastRecorder final : public IToastService
{
public:
    QStringList shown;
    // Duration and click action are dropped, so the action of a toast never runs here.
    void Show(const QString& title, const QString& message, ToastDuration, std::function<void()>) override
    {
        shown << title + u'|' + message;
    }
};

} // namespace vellora::test

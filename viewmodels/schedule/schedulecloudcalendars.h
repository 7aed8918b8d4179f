#pragma once

#include "viewmodels/common/command.h"
#include "viewmodels/common/idialogviewmodel.h"
#include "viewmodels/schedule/ischeduleentrysource.h"

#include "contracts/googlecalendar.h"
#include "contracts/outlookcalendar.h"

#include <QObject>
#include <QVariantList>

#include <functional>
#include <memory>
#include <vector>

namespace vellora {

class ChooseCalendarsViewModel;
class ICachingService;
class ICalendarProvider;
class IContentDialogService;
class IGoogleCalendarServicev2;
class IGoogleCalendarServicev3;
class IMessageBoxService;
class INetworkService;
class IOauthLoginService;
class IOutlookService;
class IToastService;
class IVelloraSettingsService;
class IWebAuthenticationService;
class Messenger;

struct ScheduleCloudServices
{
    IVelloraSettingsService& settings;
    IOauthLoginService& oauth;
    IWebAuthenticationService& web;
    ICachingService& cache;
    INetworkService& network;
    IContentDialogService& dialogs;
    IMessageBoxService& messageBox;
    IToastService& toast;
    Messenger& messenger;
    IOutlookService& outlook;
    IGoogleCalendarServicev2& googlev2;
    IGoogleCalendarServicev3& googlev3;
    std::function<std::unique_ptr<ChooseCalendarsViewModel>()> chooseCalendars;
};

// The schedule's cloud calendar: the account it is connected to (Outlook or Google, signed in for
// the calendar), the chosen calendars, and their events of the shown days as read-only entries
// that are never stored. It is also the connect dialog's content.
class ScheduleCloudCalendars : public QObject, public IScheduleEntrySource, public IDialogViewModel
{
    Q_OBJECT
    // The provider kinds offered: Outlook 0, Google (legacy sign-in) 1, Google 3.
    Q_PROPERTY(QVariantList cloudProviders READ CloudProviderKinds CONSTANT)
    Q_PROPERTY(int selectedProviderIndex READ SelectedProviderIndex WRITE SetSelectedProviderIndex NOTIFY
                   selectedProviderChanged)
    Q_PROPERTY(bool isSignedIn READ IsSignedIn NOTIFY isSignedInChanged)
public:
    explicit ScheduleCloudCalendars(ScheduleCloudServices services, QObject* parent = nullptr);

    QVariantList CloudProviderKinds() const { return {0, 1, 3}; }
    int SelectedProviderIndex() const;
    // Another provider forgets the calendars chosen at the one before.
    void SetSelectedProviderIndex(int index);
    ICalendarProvider& SelectedProvider() const;
    bool IsSignedIn() const { return m_isSignedIn; }

    Command* ConnectToCalendarCommand();
    Command* ConfirmConnectionToCalendarCommand();
    Command* DisconnectFromCalendarCommand();
    Command* RefreshCalendarCommand();
    Command* ChooseCalendarsCommand();

    // A sign-in redirect that reached the program from outside while a calendar sign-in waits.
    QCoro::Task<void> ContinueBrowserLogin(QString redirect);
    // The events of the days as schedule entries; a failure is told as a toast and gives none.
    QCoro::Task<QList<CourseAppointmentAppointmentRuleAggregate>> GetCloudAppointments(QList<DateTime> days);
    QCoro::Task<void> ConfirmConnectionToCalendar();
    QCoro::Task<void> Disconnect();
    QCoro::Task<void> Refresh();
    QCoro::Task<void> ChooseCalendars();

    // The conversions of the loaded events: all-day events clamped to the first day and split into
    // single days, times of day and days in local time, ids below zero.
    static QList<CourseAppointmentAppointmentRuleAggregate>
    FromGoogle(std::vector<GoogleCalendarEvent> events, const QList<DateTime>& days);
    static QList<CourseAppointmentAppointmentRuleAggregate> FromOutlook(std::vector<OutlookEvent> events,
                                                                        const QList<DateTime>& days);

    // IScheduleEntrySource
    bool IsConnected() const override { return m_isSignedIn; }
    QCoro::Task<bool> RefreshAccess() override;
    QCoro::Task<QList<CourseAppointmentAppointmentRuleAggregate>> GetEntries(QList<DateTime> days) override;
    void NoteShownDays(const QList<DateTime>& days) override { m_lastDays = days; }
    QList<MenuItemViewModel*> MenuItems(QObject* owner) override;

    // IDialogViewModel: the connect dialog.
    QObject* DialogContext() override { return this; }
    Command* DialogSaveCommand() override { return ConfirmConnectionToCalendarCommand(); }

Q_SIGNALS:
    void selectedProviderChanged();
    void isSignedInChanged();

private:
    void SetIsSignedIn(bool signedIn);
    void RaiseCommands();
    QStringList CalendarIds() const;
    Command* Cached(Command*& slot, std::function<QCoro::Task<void>()> action, std::function<bool()> can);

    ScheduleCloudServices m_services;
    bool m_isSignedIn = false;
    bool m_isRefreshing = false;
    QList<DateTime> m_lastDays;
    Command* m_connect = nullptr;
    Command* m_confirm = nullptr;
    Command* m_disconnect = nullptr;
    Command* m_refresh = nullptr;
    Command* m_choose = nullptr;
};

} // namespace vellora

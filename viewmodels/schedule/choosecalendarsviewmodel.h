#pragma once

#include "viewmodels/common/assignandnotify.h"
#include "viewmodels/common/command.h"
#include "viewmodels/common/idialogviewmodel.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QVariantList>

#include <qcoro/qcorotask.h>

namespace vellora {

class IGoogleCalendarServicev2;
class IGoogleCalendarServicev3;
class IOutlookService;
class IVelloraSettingsService;

// One calendar of the account, offered for choosing.
class CalendarViewModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString title READ Title CONSTANT)
    Q_PROPERTY(QString id READ Id CONSTANT)
    Q_PROPERTY(bool isSelected READ IsSelected WRITE SetIsSelected NOTIFY isSelectedChanged)
public:
    CalendarViewModel(QString title, QString id, bool selected, QObject* parent)
        : QObject(parent)
        , m_title(std::move(title))
        , m_id(std::move(id))
        , m_isSelected(selected)
    {}
    QString Title() const { return m_title; }
    QString Id() const { return m_id; }
    bool IsSelected() const { return m_isSelected; }
    void SetIsSelected(bool selected)
    {
        AssignAndNotify(m_isSelected, selected, this, &CalendarViewModel::isSelectedChanged);
    }

Q_SIGNALS:
    void isSelectedChanged();

private:
    QString m_title;
    QString m_id;
    bool m_isSelected;
};

struct ChooseCalendarsServices
{
    IVelloraSettingsService& settings;
    IOutlookService* outlook = nullptr;
    IGoogleCalendarServicev2* googlev2 = nullptr;
    IGoogleCalendarServicev3* googlev3 = nullptr;
};

// The dialog that picks the calendars of the signed-in account whose events the schedule shows;
// none chosen shows the primary (default) calendar.
class ChooseCalendarsViewModel : public QObject, public IDialogViewModel
{
    Q_OBJECT
    Q_PROPERTY(QVariantList calendars READ CalendarObjects NOTIFY calendarsChanged)
    Q_PROPERTY(bool isLoading READ IsLoading NOTIFY isLoadingChanged)
public:
    explicit ChooseCalendarsViewModel(ChooseCalendarsServices services, QObject* parent = nullptr);

    int ProviderKind() const { return m_providerKind; }
    void SetProviderKind(int kind) { m_providerKind = kind; }
    // The account's calendars by name, those of the setting Calendars selected; a failure leaves
    // the list empty.
    QCoro::Task<void> LoadCalendars();
    const QList<CalendarViewModel*>& Calendars() const { return m_calendars; }
    bool IsLoading() const { return m_isLoading; }
    // The selected ids in list order joined by "|"; empty when none is selected.
    QString SelectedCalendarsToSettings() const;

    QObject* DialogContext() override { return this; }
    Command* DialogSaveCommand() override { return m_choose; }

Q_SIGNALS:
    void calendarsChanged();
    void isLoadingChanged();

private:
    QVariantList CalendarObjects() const;

    ChooseCalendarsServices m_services;
    int m_providerKind = -1;
    bool m_isLoading = false;
    QList<CalendarViewModel*> m_calendars;
    Command* m_choose;
};

} // namespace vellora

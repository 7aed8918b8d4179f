#pragma once

#include "viewmodels/common/command.h"
#include "viewmodels/schedule/scheduleentryformviewmodel.h"

#include "models/appointmentrulerepetitionenum.h"

#include "common/datetime.h"
#include "common/timespan.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>

#include <qcoro/qcorotask.h>

namespace vellora {

class ICommandService;
class Messenger;

// The add-appointment dialog: an appointment without course, all-day until a time is set, on one
// day, on several days or repeating, which may prevent lessons.
// The base is named with its namespace so that QML tooling sees the inherited properties.
class AddAppointmentViewModel : public vellora::ScheduleEntryFormViewModel
{
    Q_OBJECT
    Q_PROPERTY(QString title READ Title WRITE SetTitle NOTIFY changed)
    Q_PROPERTY(QString description READ Description WRITE SetDescription NOTIFY changed)
    Q_PROPERTY(QString location READ Location WRITE SetLocation NOTIFY changed)
    Q_PROPERTY(bool isBlockingLessons READ IsBlockingLessons WRITE SetIsBlockingLessons NOTIFY changed)
    Q_PROPERTY(QDateTime endsAt READ EndsAtDate WRITE SetEndsAtDate NOTIFY changed)
    Q_PROPERTY(bool hasTime READ HasTime NOTIFY changed)
    Q_PROPERTY(bool hasMultipleDays READ HasMultipleDays NOTIFY changed)
    Q_PROPERTY(QString startsAtHeader READ StartsAtHeader NOTIFY changed)
    Q_PROPERTY(QString endDateHeader READ EndDateHeader NOTIFY changed)
    Q_PROPERTY(QString endTimeHeader READ EndTimeHeader NOTIFY changed)
    Q_PROPERTY(vellora::Command* setMultipleDaysCommand READ SetMultipleDaysCommand CONSTANT)

public:
    AddAppointmentViewModel(ICommandService& commands, Messenger& messenger, QObject* parent = nullptr);

    void Init(const DateTime& date);

    QString Title() const { return m_title; }
    void SetTitle(const QString& title);
    QString Description() const { return m_description; }
    void SetDescription(const QString& description);
    QString Location() const { return m_location; }
    void SetLocation(const QString& location);
    bool IsBlockingLessons() const { return m_isBlockingLessons; }
    void SetIsBlockingLessons(bool blocking);
    DateTime EndsAt() const { return m_endsAt; }
    void SetEndsAt(const DateTime& day);
    bool HasTime() const { return m_hasTime; }
    bool HasMultipleDays() const { return m_hasMultipleDays; }
    QString StartsAtHeader() const;
    QString EndDateHeader() const;
    QString EndTimeHeader() const;
    static QList<AppointmentRuleRepetitionEnum> Repetitions();
    QString ValidationMessage() const override;

    Command* SetMultipleDaysCommand();

protected:
    // The last day is pulled along when the first day passes it.
    void StartDayMoved() override;
    // Keeps the length: the end moves with the start.
    void StartTimeMoved(TimeSpan previous) override;
    // The appointment gets a time, from 8:00 to 8:45.
    void SetTime() override;
    bool CanSaveEntry() const override;
    QCoro::Task<void> Save() override;

private:
    QDateTime EndsAtDate() const { return m_endsAt.Date().ToQDateTime(); }
    void SetEndsAtDate(const QDateTime& date) { SetEndsAt(DateTime::FromQDate(date.toLocalTime().date())); }

    ICommandService& m_commands;
    QString m_title;
    QString m_description;
    QString m_location;
    bool m_isBlockingLessons = false;
    DateTime m_endsAt;
    bool m_hasTime = false;
    bool m_hasMultipleDays = false;
    Command* m_setMultipleDaysCommand = nullptr;
};

} // namespace vellora

#pragma once

#include "viewmodels/common/command.h"
#include "viewmodels/common/idialogviewmodel.h"

#include "common/datetime.h"

#include <QDate>
#include <QDateTime>
#include <QObject>
#include <QString>

#include <qcoro/qcorotask.h>

namespace vellora {

class ICommandService;
class IMessageBoxService;
class Messenger;

// Cancels (with a reason, optionally moving the lesson plans on) or accepts again every lesson and
// appointment of a range of days. The last day never lies before the first.
class AcceptCancelDaysViewModel : public QObject, public IDialogViewModel
{
    Q_OBJECT
    Q_PROPERTY(bool isCancelMode READ IsCancelMode CONSTANT)
    Q_PROPERTY(bool showCancelReason READ IsCancelMode CONSTANT)
    Q_PROPERTY(QDateTime firstDay READ FirstDayValue WRITE SetFirstDayValue NOTIFY daysChanged)
    Q_PROPERTY(QDateTime lastDay READ LastDayValue WRITE SetLastDayValue NOTIFY daysChanged)
    Q_PROPERTY(QString cancelReason READ CancelReason WRITE SetCancelReason NOTIFY cancelReasonChanged)
    Q_PROPERTY(bool moveLessons READ MoveLessons WRITE SetMoveLessons NOTIFY moveLessonsChanged)
    Q_PROPERTY(vellora::Command* confirmCancelDaysCommand READ ConfirmCancelDaysCommand CONSTANT)

public:
    // The dialog as the shell shows it.
    QObject* DialogContext() override { return this; }
    Command* DialogSaveCommand() override { return ConfirmCancelDaysCommand(); }

    AcceptCancelDaysViewModel(ICommandService& commands, IMessageBoxService& messageBoxes,
                              Messenger& messenger, DateTime day, bool cancelMode, QObject* parent = nullptr);

    bool IsCancelMode() const { return m_cancelMode; }
    DateTime FirstDay() const { return m_firstDay; }
    void SetFirstDay(const DateTime& day);
    DateTime LastDay() const { return m_lastDay; }
    void SetLastDay(const DateTime& day);
    QString CancelReason() const { return m_cancelReason; }
    void SetCancelReason(const QString& reason);
    bool MoveLessons() const { return m_moveLessons; }
    void SetMoveLessons(bool move);
    Command* ConfirmCancelDaysCommand();

Q_SIGNALS:
    void daysChanged();
    void cancelReasonChanged();
    void moveLessonsChanged();

private:
    // Sets the first or the last day (field); a last day before the first becomes the first.
    void SetDay(DateTime& field, const DateTime& day);
    QDateTime FirstDayValue() const { return m_firstDay.Date().ToQDateTime(); }
    void SetFirstDayValue(const QDateTime& date)
    {
        SetFirstDay(DateTime::FromQDate(date.toLocalTime().date()));
    }
    QDateTime LastDayValue() const { return m_lastDay.Date().ToQDateTime(); }
    void SetLastDayValue(const QDateTime& date)
    {
        SetLastDay(DateTime::FromQDate(date.toLocalTime().date()));
    }
    QCoro::Task<void> Confirm();

    ICommandService& m_commands;
    IMessageBoxService& m_messageBoxes;
    Messenger& m_messenger;
    bool m_cancelMode;
    DateTime m_firstDay;
    DateTime m_lastDay;
    QString m_cancelReason;
    bool m_moveLessons = false;
    bool m_confirmed = false;
    Command* m_confirmCommand = nullptr;
};

} // namespace vellora

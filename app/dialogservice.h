#pragma once

#include "viewmodels/common/icontentdialogservice.h"

#include <QList>
#include <QObject>

namespace vellora {

class ContentDialogModel;
class IDialogControlFactory;
class ILogger;
class Messenger;

// The in-window dialogs. They stack: the newest covers the others, which wait disabled. The main
// view's dialog layer shows `dialogs` and attaches itself before the first dialog.
class DialogService final : public QObject, public IContentDialogService
{
    Q_OBJECT
    Q_PROPERTY(QList<QObject*> dialogs READ DialogObjects NOTIFY dialogsChanged)
    Q_PROPERTY(bool anyOpen READ AnyOpen NOTIFY dialogsChanged)

public:
    DialogService(const IDialogControlFactory& templates, Messenger& messenger, ILogger* logger = nullptr,
                  QObject* parent = nullptr);

    // The dialog layer of the main view is ready; dialogs asked for before fail.
    Q_INVOKABLE void attachHost() { m_hostAttached = true; }

    using IContentDialogService::ShowAsync;
    QCoro::Task<int> ShowAsync(IDialogViewModel& viewModel) override;
    void Confirm() override;
    void CloseTopDialog(bool force = false) override;
    int OpenDialogCount() const override { return static_cast<int>(m_dialogs.size()); }
    void FinishDialogOf(QObject* dataContext, int result) override;
    // Closes every open dialog unanswered (DialogResult::None), the newest first, also those that
    // prevent cancelling and those a resumed caller opens meanwhile: each caller returns inside this
    // call. For the window going, while the services the callers return into are still there.
    void CloseAllUnanswered();

    QCoro::Task<int> ShowConfirmationDialog(QString title, QString message, QString primaryText,
                                            QString secondaryText) override;
    QCoro::Task<void> ShowInformationDialog(QString title, QString message, QString buttonText) override;
    QCoro::Task<InputTextResult> ShowInputTextDialog(QString title, QString watermark, QString primaryText,
                                                     QString secondaryText, bool multiLine,
                                                     QString initialText) override;
    QCoro::Task<DateResult> ShowDateDialog(QString title, QString message, QString primaryText,
                                           QString secondaryText, QDate date) override;
    QCoro::Task<TimeResult> ShowTimeDialog(QString title, QString primaryText, QString secondaryText,
                                           QTime start, QTime end) override;
    QCoro::Task<DayOfWeekResult> ShowDayOfWeekDialog(QString title, QString message, QString primaryText,
                                                     QString secondaryText, int dayOfWeek) override;
    QCoro::Task<void> ShowProgressDialog(QString title) override;
    QCoro::Task<int> ShowSelectionDialog(QString title, QString primaryText, QStringList items) override;

    ContentDialogModel* TopDialog() const { return m_dialogs.isEmpty() ? nullptr : m_dialogs.last(); }
    bool AnyOpen() const { return !m_dialogs.isEmpty(); }

Q_SIGNALS:
    void dialogsChanged();

private:
    ContentDialogModel* Create(const DialogRequest& request);
    // Shows the dialog and completes with the pressed button, after it is gone.
    QCoro::Task<int> Show(ContentDialogModel* dialog);
    QList<QObject*> DialogObjects() const;
    void FinishTop(int result);

    const IDialogControlFactory& m_templates;
    Messenger& m_messenger;
    ILogger* m_logger;
    bool m_hostAttached = false;
    QList<ContentDialogModel*> m_dialogs;
};

} // namespace vellora

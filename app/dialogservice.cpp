/*
 * Opens the in-window dialogs and hands each answer back to the coroutine that asked for it. The
 * public methods describe a dialog in a DialogRequest, Create checks it and builds the model, and
 * Show puts the model on the stack m_dialogs and waits until it is finished. Confirm,
 * CloseTopDialog, FinishDialogOf and CloseAllUnanswered finish a model from outside and leave its
 * removal to the waiting Show. Creating a dialog needs attachHost to have been called; the last
 * entry of m_dialogs is the one on top.
 */
#include "dialogservice.h"

#include "viewmodels/common/contentdialogmodel.h"

#include "common/error.h"
#include "contracts/idialogcontrolfactory.h"
#include "contracts/ilogger.h"
#include "localization/resources.h"
#include "viewmodels/common/command.h"
#include "viewmodels/common/messenger.h"
#include "viewmodels/common/shellmessages.h"

#include <QLocale>
#include <QPointer>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace vellora {

namespace {

// Used for log lines only. Confirm finishes with 1 and CloseTopDialog with 2; the 0 of
// CloseAllUnanswered falls to None, as does an unlisted number.
QString ResultName(int result)
{
    switch (result) {
    case 1:
        return u"Primary"_s;
    case 2:
        return u"Secondary"_s;
    case 3:
        return u"Tertiary"_s;
    default:
        return u"None"_s;
    }
}

int MinutesOf(const QTime& time)
{
    return time.isValid() ? time.hour() * 60 + time.minute() : 0;
}

// Reverses MinutesOf: 510 gives 08:30. The hour wraps at 24, so 1440 becomes 00:00.
QTime TimeOf(int minutes)
{
    return QTime(minutes / 60 % 24, minutes % 60);
}

DialogRequest Plain(QString title, QString message, QString primaryText, QString secondaryText)
{
    DialogRequest request;
    request.Title = std::move(title);
    request.Description = std::move(message);
    request.PrimaryText = std::move(primaryText);
    request.SecondaryText = std::move(secondaryText);
    return request;
}

} // namespace

DialogService::DialogService(const IDialogControlFactory& templates, Messenger& messenger, ILogger* logger,
                             QObject* parent)
    : QObject(parent)
    , m_templates(templates)
    , m_messenger(messenger)
    , m_logger(logger)
{}

// Builds the model without showing it, so that callers can still set content and start values
// before passing it to Show. The template is checked before the host, so an unknown one is
// reported even when no host is attached.
ContentDialogModel* DialogService::Create(const DialogRequest& request)
{
    if (m_logger != nullptr) {
        m_logger->Information(u"Creating dialog with template: {Template} and title: {Title}"_s,
                              request.Template, request.Title);
    }
    // An unknown template fails here, before anything is shown.
    const QUrl content = request.Template.isEmpty() ? QUrl() : m_templates.CreateControl(request.Template);
    if (!m_hostAttached) {
        throw InvalidOperationError(u"The main view has not attached its dialog layer."_s);
    }
    ContentDialogModel::Buttons buttons{request.PrimaryText,   request.PrimaryCommand,
                                        request.SecondaryText, request.SecondaryCommand,
                                        request.TertiaryText,  request.TertiaryCommand};
    auto* dialog =
        new ContentDialogModel(request.Title, request.Description, content, request.DataContext, buttons,
                               request.KeepOpenOnPrimary, request.PreventCancel, request.Template, this);
    dialog->SetSecondaryStopsPrimary(request.SecondaryStopsPrimary);
    return dialog;
}

QCoro::Task<int> DialogService::Show(ContentDialogModel* dialog)
{
    // The service may be destroyed while the dialog is open; after the wait, self tells whether
    // its members may still be touched.
    QPointer<DialogService> self(this);
    if (ContentDialogModel* below = TopDialog()) {
        below->SetEnabled(false);
    }
    m_messenger.Send(DialogsVisibleMessage{true});
    m_dialogs.append(dialog);
    Q_EMIT dialogsChanged();

    const int result = co_await dialog->WaitFinished();
    if (!self) {
        co_return result;
    }
    if (m_logger != nullptr) {
        m_logger->Information(u"Show result: {Result}"_s, ResultName(result));
    }
    // Removed by value and not as the last entry, since FinishDialogOf can finish a dialog that
    // others cover.
    m_dialogs.removeOne(dialog);
    m_messenger.Send(DialogsVisibleMessage{!m_dialogs.isEmpty()});
    if (ContentDialogModel* top = TopDialog()) {
        top->SetEnabled(true);
    }
    Q_EMIT dialogsChanged();
    if (!dialog->IsGone()) {
        // Deletion waits for the event loop, so a caller resumed by this return can still read the
        // text, date or selection from the model.
        dialog->deleteLater();
    }
    co_return result;
}

// As a coroutine it does not throw at its caller: an error from Create is kept in the task and
// raised where the task is awaited.
QCoro::Task<int> DialogService::ShowAsync(IDialogViewModel& viewModel)
{
    // Read at once, before anything is awaited, so that a caller may hand in a description that lives
    // only until its task is made.
    ContentDialogModel* dialog = Create(DialogRequest::Of(viewModel));
    co_return co_await Show(dialog);
}

// Needs an open dialog, which both callers check first. A refused finish is logged here and passed
// on: Confirm swallows it, CloseTopDialog lets it through.
void DialogService::FinishTop(int result)
{
    ContentDialogModel* top = TopDialog();
    try {
        top->Finish(result);
    } catch (const InvalidOperationError& error) {
        if (m_logger != nullptr) {
            m_logger->Error(error, u"Finish dialog with template: {Template} and DialogResult: {Result}"_s,
                            top->Template(), ResultName(result));
        }
        throw;
    }
}

void DialogService::Confirm()
{
    if (TopDialog() == nullptr) {
        return;
    }
    try {
        FinishTop(1);
    } catch (const InvalidOperationError&) {
        // Confirming a dialog that is already closing has nothing left to do.
    }
}

// Finishes the newest unfinished dialog with this data context, even if others cover it. A null
// context matches nothing, as it would otherwise end a dialog that has none. The return right
// after Finish matters, since the resumed caller may change m_dialogs and make the iterator stale.
void DialogService::FinishDialogOf(QObject* dataContext, int result)
{
    for (auto it = m_dialogs.crbegin(); it != m_dialogs.crend(); ++it) {
        ContentDialogModel* dialog = *it;
        if (dataContext != nullptr && dialog->DataContext() == dataContext && !dialog->IsFinished()) {
            dialog->Finish(result);
            return;
        }
    }
}

void DialogService::CloseAllUnanswered()
{
    // Each caller resumes inside Finish and may change the stack: it is searched again each time.
    for (;;) {
        // A finished dialog can still be on the stack until its Show goes on; without this test it
        // would be finished a second time.
        const auto open =
            std::find_if(m_dialogs.crbegin(), m_dialogs.crend(),
                         [](const ContentDialogModel* dialog) { return !dialog->IsFinished(); });
        if (open == m_dialogs.crend()) {
            return;
        }
        (*open)->Finish(0);
    }
}

// Ends the top dialog with the secondary result. One that prevents cancelling stays unless force
// is set, and the dialogs below it are not tried instead.
void DialogService::CloseTopDialog(bool force)
{
    ContentDialogModel* top = TopDialog();
    if (top == nullptr || (top->PreventCancel() && !force)) {
        return;
    }
    FinishTop(2);
}

QCoro::Task<int> DialogService::ShowConfirmationDialog(QString title, QString message, QString primaryText,
                                                       QString secondaryText)
{
    co_return co_await Show(Create(
        Plain(std::move(title), std::move(message), std::move(primaryText), std::move(secondaryText))));
}

QCoro::Task<void> DialogService::ShowInformationDialog(QString title, QString message, QString buttonText)
{
    co_await Show(Create(Plain(std::move(title), std::move(message), std::move(buttonText), QString())));
}

QCoro::Task<InputTextResult> DialogService::ShowInputTextDialog(QString title, QString watermark,
                                                                QString primaryText, QString secondaryText,
                                                                bool multiLine, QString initialText)
{
    ContentDialogModel* dialog =
        Create(Plain(std::move(title), QString(), std::move(primaryText), std::move(secondaryText)));
    dialog->SetBuiltInContent(u"text"_s);
    dialog->SetWatermark(watermark, multiLine);
    dialog->SetText(initialText);
    QPointer<ContentDialogModel> kept(dialog);
    const int result = co_await Show(dialog);
    // The text comes back whatever the result was, so a caller has to look at the result before
    // using it. It is empty if the model was destroyed during the wait.
    co_return InputTextResult{result, kept ? kept->Text() : QString()};
}

QCoro::Task<DateResult> DialogService::ShowDateDialog(QString title, QString message, QString primaryText,
                                                      QString secondaryText, QDate date)
{
    ContentDialogModel* dialog =
        Create(Plain(std::move(title), std::move(message), std::move(primaryText), std::move(secondaryText)));
    dialog->SetBuiltInContent(u"date"_s);
    dialog->SetDate(date);
    QPointer<ContentDialogModel> kept(dialog);
    const int result = co_await Show(dialog);
    co_return DateResult{result, kept ? kept->Date() : date};
}

QCoro::Task<TimeResult> DialogService::ShowTimeDialog(QString title, QString primaryText,
                                                      QString secondaryText, QTime start, QTime end)
{
    ContentDialogModel* dialog =
        Create(Plain(std::move(title), QString(), std::move(primaryText), std::move(secondaryText)));
    dialog->SetBuiltInContent(u"time"_s);
    dialog->SetMinutes(MinutesOf(start), MinutesOf(end));
    QPointer<ContentDialogModel> kept(dialog);
    const int result = co_await Show(dialog);
    // A start of 08:30:15 comes back as 08:30 after the trip through minutes, but unchanged when
    // the model is gone.
    if (!kept) {
        co_return TimeResult{result, start, end};
    }
    co_return TimeResult{result, TimeOf(kept->StartMinutes()), TimeOf(kept->EndMinutes())};
}

QCoro::Task<DayOfWeekResult> DialogService::ShowDayOfWeekDialog(QString title, QString message,
                                                                QString primaryText, QString secondaryText,
                                                                int dayOfWeek)
{
    ContentDialogModel* dialog =
        Create(Plain(std::move(title), std::move(message), std::move(primaryText), std::move(secondaryText)));
    // Sunday first, as the stored day numbers count.
    QStringList days;
    const QLocale locale;
    // Qt numbers the days from Monday as 1 to Sunday as 7. With Sunday put in front, each index
    // equals the stored number: 0 is Sunday, 3 is Wednesday.
    days << locale.dayName(7);
    for (int day = 1; day <= 6; ++day) {
        days << locale.dayName(day);
    }
    dialog->SetBuiltInContent(u"dayOfWeek"_s);
    dialog->SetItems(days, dayOfWeek);
    QPointer<ContentDialogModel> kept(dialog);
    const int result = co_await Show(dialog);
    co_return DayOfWeekResult{result, kept ? kept->SelectedIndex() : dayOfWeek};
}

QCoro::Task<void> DialogService::ShowProgressDialog(QString title)
{
    ContentDialogModel* dialog = Create(Plain(std::move(title), QString(), QString(), QString()));
    dialog->SetBuiltInContent(u"progress"_s);
    co_await Show(dialog);
}

QCoro::Task<int> DialogService::ShowSelectionDialog(QString title, QString primaryText, QStringList items)
{
    ContentDialogModel* dialog =
        Create(Plain(std::move(title), QString(), std::move(primaryText), Resources::Cancel()));
    dialog->SetBuiltInContent(u"selection"_s);
    dialog->SetItems(items, -1);
    QPointer<ContentDialogModel> kept(dialog);
    const int result = co_await Show(dialog);
    // The result is folded into the value: an index counts only with the primary button, and -1 is
    // returned for another result or a destroyed model.
    co_return result == 1 && kept ? kept->SelectedIndex() : -1;
}

QList<QObject*> DialogService::DialogObjects() const
{
    return {m_dialogs.begin(), m_dialogs.end()};
}

} // namespace vellora

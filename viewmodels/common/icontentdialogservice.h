#pragma once

#include "contracts/dialogresult.h"
#include "viewmodels/common/command.h"
#include "viewmodels/common/idialogviewmodel.h"

#include <QDate>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTime>

#include <qcoro/qcorotask.h>

namespace vellora {

// A dialog whose caller describes it: for content that binds to an object that is no dialog view
// model of its own (a page, a row, a node), or that a caller shows with its own title and buttons.
// The data context becomes the context of the content. It is also what a dialog view model
// describes, read at the moment the dialog opens (Of).
class DialogRequest final : public IDialogViewModel
{
public:
    DialogRequest() = default;
    // The usual dialog: its content, title and template, save and cancel buttons; an empty text hides
    // its button, a missing command leaves the button only to close.
    DialogRequest(QObject* dataContext, QString title, QString templateName, QString primaryText = {},
                  Command* primaryCommand = nullptr, QString secondaryText = {},
                  Command* secondaryCommand = nullptr)
        : DataContext(dataContext)
        , Title(std::move(title))
        , Template(std::move(templateName))
        , PrimaryText(std::move(primaryText))
        , PrimaryCommand(primaryCommand)
        , SecondaryText(std::move(secondaryText))
        , SecondaryCommand(secondaryCommand)
    {}

    static DialogRequest Of(IDialogViewModel& viewModel);

    QObject* DialogContext() override { return DataContext; }
    QString DialogTemplate() const override { return Template; }
    QString DialogTitle() const override { return Title; }
    QString DialogDescription() const override { return Description; }
    QString DialogSaveText() const override { return PrimaryText; }
    Command* DialogSaveCommand() override { return PrimaryCommand; }
    QString DialogCancelText() const override { return SecondaryText; }
    Command* DialogCancelCommand() override { return SecondaryCommand; }
    QString DialogTertiaryText() const override { return TertiaryText; }
    Command* DialogTertiaryCommand() override { return TertiaryCommand; }
    bool DialogKeepsOpenOnSave() const override { return KeepOpenOnPrimary; }
    bool DialogPreventsCancel() const override { return PreventCancel; }
    bool DialogCancelStopsSave() const override { return SecondaryStopsPrimary; }

    QPointer<QObject> DataContext;
    QString Title;
    QString Description;
    QString Template;
    QString PrimaryText;
    QPointer<Command> PrimaryCommand;
    QString SecondaryText;
    QPointer<Command> SecondaryCommand;
    QString TertiaryText;
    QPointer<Command> TertiaryCommand;
    bool KeepOpenOnPrimary = false;
    bool PreventCancel = false;
    bool SecondaryStopsPrimary = false;
};

inline DialogRequest DialogRequest::Of(IDialogViewModel& viewModel)
{
    DialogRequest request;
    request.DataContext = viewModel.DialogContext();
    request.Title = viewModel.DialogTitle();
    request.Description = viewModel.DialogDescription();
    request.Template = viewModel.DialogTemplate();
    request.PrimaryText = viewModel.DialogSaveText();
    request.PrimaryCommand = viewModel.DialogSaveCommand();
    request.SecondaryText = viewModel.DialogCancelText();
    request.SecondaryCommand = viewModel.DialogCancelCommand();
    request.TertiaryText = viewModel.DialogTertiaryText();
    request.TertiaryCommand = viewModel.DialogTertiaryCommand();
    request.KeepOpenOnPrimary = viewModel.DialogKeepsOpenOnSave();
    request.PreventCancel = viewModel.DialogPreventsCancel();
    request.SecondaryStopsPrimary = viewModel.DialogCancelStopsSave();
    return request;
}

struct InputTextResult
{
    int Result = 0;
    QString Text;
};

struct DateResult
{
    int Result = 0;
    QDate Date;
};

struct TimeResult
{
    int Result = 0;
    QTime Start;
    QTime End;
};

struct DayOfWeekResult
{
    int Result = 0;
    // 0 Sunday to 6 Saturday.
    int Day = 0;
};

// Modal dialogs inside the main window. Dialogs stack: one opened while another is open covers it
// and the lower one waits. Every Show completes with the pressed button: 1 primary, 2 secondary,
// 3 tertiary.
class IContentDialogService
{
public:
    virtual ~IContentDialogService() = default;

    // Shows the dialog the view model describes, read when it opens; the view model is the content's
    // context unless it names another.
    virtual QCoro::Task<int> ShowAsync(IDialogViewModel& viewModel) = 0;
    // The short form: a primary button only.
    QCoro::Task<int> ShowAsync(QObject* dataContext, QString title, QString templateName, QString primaryText,
                               Command* primaryCommand, bool preventCancel)
    {
        DialogRequest request(dataContext, std::move(title), std::move(templateName), std::move(primaryText),
                              primaryCommand);
        request.PreventCancel = preventCancel;
        co_return co_await ShowAsync(request);
    }

    // Finishes the top dialog with the primary button; nothing when none is open.
    virtual void Confirm() = 0;
    // Finishes the top dialog with the secondary button, unless it prevents cancelling and force
    // is false; nothing when none is open.
    virtual void CloseTopDialog(bool force = false) = 0;
    virtual int OpenDialogCount() const = 0;
    // Finishes the newest open dialog shown with that data context, wherever it lies in the stack,
    // also one that prevents cancelling; nothing when there is none. Lets a service close the
    // dialog it opened without closing a question shown above it.
    virtual void FinishDialogOf(QObject* dataContext, int result)
    {
        Q_UNUSED(dataContext)
        Q_UNUSED(result)
    }

    virtual QCoro::Task<int> ShowConfirmationDialog(QString title, QString message, QString primaryText,
                                                    QString secondaryText) = 0;
    virtual QCoro::Task<void> ShowInformationDialog(QString title, QString message, QString buttonText) = 0;
    virtual QCoro::Task<InputTextResult> ShowInputTextDialog(QString title, QString watermark,
                                                             QString primaryText, QString secondaryText,
                                                             bool multiLine, QString initialText) = 0;
    virtual QCoro::Task<DateResult> ShowDateDialog(QString title, QString message, QString primaryText,
                                                   QString secondaryText, QDate date) = 0;
    virtual QCoro::Task<TimeResult> ShowTimeDialog(QString title, QString primaryText, QString secondaryText,
                                                   QTime start, QTime end) = 0;
    virtual QCoro::Task<DayOfWeekResult> ShowDayOfWeekDialog(QString title, QString message,
                                                             QString primaryText, QString secondaryText,
                                                             int dayOfWeek) = 0;
    // Completes when the dialog is closed, by CloseTopDialog from its caller.
    virtual QCoro::Task<void> ShowProgressDialog(QString title) = 0;
    // The selected index after the primary button; -1 after any other or without a selection.
    virtual QCoro::Task<int> ShowSelectionDialog(QString title, QString primaryText, QStringList items) = 0;
};

} // namespace vellora

#pragma once

#include "viewmodels/common/icontentdialogviewmodel.h"
#include "viewmodels/common/idialogviewmodel.h"

#include <QObject>

#include <qcoro/qcorotask.h>

namespace vellora {

class Command;

// The base of dialog view models: a subclass supplies the primary button's text and action and
// overrides what else it needs. The content template defaults to the class name with "ViewModel"
// replaced by "Template" (EditStudentNameViewModel gives EditStudentNameTemplate).
class ContentDialogViewModelBase : public QObject, public IContentDialogViewModel, public IDialogViewModel
{
    Q_OBJECT

public:
    explicit ContentDialogViewModelBase(QObject* parent = nullptr);

    QString Title() const override { return QString(); }
    QString DataTemplate() const override;
    QString SecondaryButtonText() const override { return QString(); }
    Command* SecondaryButtonCommand() override { return nullptr; }
    QString TertiaryButtonText() const override { return QString(); }
    Command* TertiaryButtonCommand() override { return nullptr; }

    // Made on the first read and kept; runs PrimaryButtonCommandExecute when
    // CanPrimaryButtonExecute allows it.
    Command* PrimaryButtonCommand() final;
    // An input of CanPrimaryButtonExecute changed.
    void RaisePrimaryButtonCanExecuteChanged();

    QObject* DialogContext() override { return this; }
    Command* DialogSaveCommand() override { return PrimaryButtonCommand(); }
    Command* DialogCancelCommand() override { return SecondaryButtonCommand(); }
    QString DialogTitle() const override { return Title(); }

protected:
    virtual bool CanPrimaryButtonExecute() const { return true; }
    // The dialog stays open until this completes; an error keeps it open with its message shown.
    virtual QCoro::Task<void> PrimaryButtonCommandExecute() = 0;

private:
    Command* m_primaryCommand = nullptr;
};

} // namespace vellora

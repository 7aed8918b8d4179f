#pragma once

#include "viewmodels/common/idialogviewmodel.h"

#include <QObject>

#include <qcoro/qcorotask.h>

namespace vellora {

class Command;

// The base of dialog view models that describe their dialog themselves: a subclass supplies the
// primary button's text and action and overrides what else it needs. The content template defaults
// to the class name with "ViewModel" replaced by "Template" (EditStudentNameViewModel gives
// EditStudentNameTemplate).
class ContentDialogViewModelBase : public QObject, public IDialogViewModel
{
    Q_OBJECT

public:
    explicit ContentDialogViewModelBase(QObject* parent = nullptr);

    virtual QString Title() const { return QString(); }
    virtual QString DataTemplate() const;
    virtual QString PrimaryButtonText() const = 0;
    virtual QString SecondaryButtonText() const { return QString(); }
    virtual Command* SecondaryButtonCommand() { return nullptr; }
    virtual QString TertiaryButtonText() const { return QString(); }
    virtual Command* TertiaryButtonCommand() { return nullptr; }

    // Made on the first read and kept; runs PrimaryButtonCommandExecute when
    // CanPrimaryButtonExecute allows it.
    Command* PrimaryButtonCommand();
    // An input of CanPrimaryButtonExecute changed.
    void RaisePrimaryButtonCanExecuteChanged();

    QObject* DialogContext() final { return this; }
    QString DialogTemplate() const final { return DataTemplate(); }
    QString DialogTitle() const final { return Title(); }
    QString DialogSaveText() const final { return PrimaryButtonText(); }
    Command* DialogSaveCommand() final { return PrimaryButtonCommand(); }
    QString DialogCancelText() const final { return SecondaryButtonText(); }
    Command* DialogCancelCommand() final { return SecondaryButtonCommand(); }
    QString DialogTertiaryText() const final { return TertiaryButtonText(); }
    Command* DialogTertiaryCommand() final { return TertiaryButtonCommand(); }

protected:
    virtual bool CanPrimaryButtonExecute() const { return true; }
    // The dialog stays open until this completes; an error keeps it open with its message shown.
    virtual QCoro::Task<void> PrimaryButtonCommandExecute() = 0;

private:
    Command* m_primaryCommand = nullptr;
};

} // namespace vellora

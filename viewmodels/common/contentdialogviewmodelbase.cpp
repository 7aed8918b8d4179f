/*
 * Derives a dialog's template name from its class name and builds the primary button's command on
 * demand around the subclass's virtual methods.
 */
#include "viewmodels/common/contentdialogviewmodelbase.h"

#include "viewmodels/common/command.h"
#include "viewmodels/common/lazycommand.h"

using namespace Qt::StringLiterals;

namespace vellora {

ContentDialogViewModelBase::ContentDialogViewModelBase(QObject* parent)
    : QObject(parent)
{}

QString ContentDialogViewModelBase::DataTemplate() const
{
    // Gives the run-time class only if the subclass declares Q_OBJECT.
    // vellora::EditStudentNameViewModel first loses its scope, then becomes
    // EditStudentNameTemplate.
    QString name = QString::fromLatin1(metaObject()->className());
    const qsizetype scope = name.lastIndexOf(u"::"_s);
    if (scope >= 0) {
        name = name.mid(scope + 2);
    }
    return name.replace(u"ViewModel"_s, u"Template"_s);
}

Command* ContentDialogViewModelBase::PrimaryButtonCommand()
{
    return LazyCommand(
        m_primaryCommand, this, [this]() { return PrimaryButtonCommandExecute(); },
        [this] { return CanPrimaryButtonExecute(); });
}

void ContentDialogViewModelBase::RaisePrimaryButtonCanExecuteChanged()
{
    PrimaryButtonCommand()->raiseCanExecuteChanged();
}

} // namespace vellora

/*
 * Implements menu entries that pair a header with a command and may hold sub-entries. The enabled
 * state is computed on each read, and the command's canExecuteChanged is passed on as
 * isEnabledChanged so that bindings read it again.
 */
#include "viewmodels/common/menuitemviewmodel.h"

#include "viewmodels/common/command.h"

using namespace Qt::StringLiterals;

namespace vellora {

MenuItemViewModel::MenuItemViewModel(QString header, Command* command, QVariant commandParameter,
                                     QObject* parent)
    : QObject(parent)
    , m_header(std::move(header))
    , m_commandParameter(std::move(commandParameter))
{
    SetCommand(command);
}

QString MenuItemViewModel::Header() const
{
    if (m_headerFunc) {
        return m_headerFunc();
    }
    // A header of 60 characters stays whole; one of 61 becomes 60 plus "...", 63 in all. Computed
    // headers return above uncut.
    if (m_header.size() > MaxHeaderLength) {
        return m_header.left(MaxHeaderLength) + u"..."_s;
    }
    return m_header;
}

void MenuItemViewModel::SetCommand(Command* command)
{
    // Without this, a replaced command would go on signalling this entry.
    disconnect(m_commandConnection);
    m_command = command;
    if (command != nullptr) {
        m_commandConnection =
            connect(command, &Command::canExecuteChanged, this, &MenuItemViewModel::isEnabledChanged);
    }
    Q_EMIT isEnabledChanged();
}

void MenuItemViewModel::AddItem(MenuItemViewModel* item)
{
    item->setParent(this);
    m_items.append(item);
}

bool MenuItemViewModel::IsEnabled() const
{
    if (HasItems()) {
        return true;
    }
    return m_command != nullptr && m_command->canExecute();
}

void MenuItemViewModel::trigger()
{
    // An entry with sub-entries counts as enabled even without a command, hence the second test.
    if (IsEnabled() && m_command != nullptr) {
        m_command->execute(m_commandParameter);
    }
}

QObject* MenuItemViewModel::CommandObject() const
{
    return m_command;
}

QList<QObject*> MenuItemViewModel::ItemObjects() const
{
    return {m_items.begin(), m_items.end()};
}

MenuItemHeaderViewModel::MenuItemHeaderViewModel(QString header, QObject* parent)
    : MenuItemViewModel(std::move(header), nullptr, QVariant(), parent)
{}

MenuItemSeparatorViewModel::MenuItemSeparatorViewModel(QObject* parent)
    : MenuItemViewModel(u"-"_s, nullptr, QVariant(), parent)
{}

} // namespace vellora

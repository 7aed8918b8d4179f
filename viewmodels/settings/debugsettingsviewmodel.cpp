#include "viewmodels/settings/debugsettingsviewmodel.h"

#include "viewmodels/common/command.h"
#include "viewmodels/common/lazycommand.h"

namespace vellora {

DebugSettingsViewModel::DebugSettingsViewModel(QObject* parent)
    : QObject(parent)
{}

Command* DebugSettingsViewModel::EnlargeDatabaseCommand()
{
    return LazyCommand(m_enlargeDatabase, this, [] {});
}

} // namespace vellora

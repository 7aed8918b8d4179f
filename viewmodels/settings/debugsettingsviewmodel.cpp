#include "viewmodels/settings/debugsettingsviewmodel.h"

#include "viewmodels/common/command.h"

namespace vellora {

DebugSettingsViewModel::DebugSettingsViewModel(QObject* parent)
    : QObject(parent)
{}

Command* DebugSettingsViewModel::EnlargeDatabaseCommand()
{
    if (m_enlargeDatabase == nullptr) {
        m_enlargeDatabase = new Command([] {}, {}, this);
    }
    return m_enlargeDatabase;
}

} // namespace vellora

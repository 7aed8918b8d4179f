#pragma once

#include <QObject>

namespace vellora {

class Command;

// The developers' tab, never shown to users: its one command does nothing.
class DebugSettingsViewModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(vellora::Command* enlargeDatabaseCommand READ EnlargeDatabaseCommand CONSTANT)

public:
    explicit DebugSettingsViewModel(QObject* parent = nullptr);

    Command* EnlargeDatabaseCommand();

private:
    Command* m_enlargeDatabase = nullptr;
};

} // namespace vellora

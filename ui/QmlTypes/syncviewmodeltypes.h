#pragma once

#include "viewmodels/sync/changepasswordviewmodel.h"
#include "viewmodels/sync/syncsettingsviewmodel.h"

#include <QtQml/qqml.h>

struct SyncSettingsViewModelForeign
{
    Q_GADGET
    QML_FOREIGN(vellora::SyncSettingsViewModel)
    QML_NAMED_ELEMENT(SyncSettingsViewModel)
    QML_UNCREATABLE("The sync settings are made by the composition root.")
};

struct ChangePasswordViewModelForeign
{
    Q_GADGET
    QML_FOREIGN(vellora::ChangePasswordViewModel)
    QML_NAMED_ELEMENT(ChangePasswordViewModel)
    QML_UNCREATABLE("The change-password dialog is made by its opener.")
};

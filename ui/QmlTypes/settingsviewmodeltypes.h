#pragma once

#include "viewmodels/lesson/reusableremarksviewmodel.h"
#include "viewmodels/settings/aboutsettingsviewmodel.h"
#include "viewmodels/settings/debugsettingsviewmodel.h"
#include "viewmodels/settings/notificationssettingsviewmodel.h"
#include "viewmodels/settings/optionssettingsviewmodel.h"
#include "viewmodels/settings/settingsviewmodel.h"
#include "viewmodels/shell/feedbackviewmodel.h"
#include "viewmodels/shell/updatehistoryviewmodel.h"

#include <QtQml/qqml.h>

struct SettingsViewModelForeign
{
    Q_GADGET
    QML_FOREIGN(vellora::SettingsViewModel)
    QML_NAMED_ELEMENT(SettingsViewModel)
    QML_UNCREATABLE("The settings page's view model is made by the composition root.")
};

struct NotificationsSettingsViewModelForeign
{
    Q_GADGET
    QML_FOREIGN(vellora::NotificationsSettingsViewModel)
    QML_NAMED_ELEMENT(NotificationsSettingsViewModel)
    QML_UNCREATABLE("Handed out by the settings page's view model.")
};

struct AboutSettingsViewModelForeign
{
    Q_GADGET
    QML_FOREIGN(vellora::AboutSettingsViewModel)
    QML_NAMED_ELEMENT(AboutSettingsViewModel)
    QML_UNCREATABLE("Handed out by the settings page's view model.")
};

struct DebugSettingsViewModelForeign
{
    Q_GADGET
    QML_FOREIGN(vellora::DebugSettingsViewModel)
    QML_NAMED_ELEMENT(DebugSettingsViewModel)
    QML_UNCREATABLE("Handed out by the settings page's view model.")
};

struct UiScalingViewModelForeign
{
    Q_GADGET
    QML_FOREIGN(vellora::UiScalingViewModel)
    QML_NAMED_ELEMENT(UiScalingViewModel)
    QML_UNCREATABLE("The options make the entries.")
};

struct LanguageViewModelForeign
{
    Q_GADGET
    QML_FOREIGN(vellora::LanguageViewModel)
    QML_NAMED_ELEMENT(LanguageViewModel)
    QML_UNCREATABLE("The options make the entries.")
};

struct EditReusableRemarksViewModelForeign
{
    Q_GADGET
    QML_FOREIGN(vellora::EditReusableRemarksViewModel)
    QML_NAMED_ELEMENT(EditReusableRemarksViewModel)
    QML_UNCREATABLE("Made anew for each remarks tab.")
};

struct StudentDetailRemarkStatusViewModelForeign
{
    Q_GADGET
    QML_FOREIGN(vellora::StudentDetailRemarkStatusViewModel)
    QML_NAMED_ELEMENT(StudentDetailRemarkStatusViewModel)
    QML_UNCREATABLE("The remarks tab makes the entries.")
};

struct FeedbackViewModelForeign
{
    Q_GADGET
    QML_FOREIGN(vellora::FeedbackViewModel)
    QML_NAMED_ELEMENT(FeedbackViewModel)
    QML_UNCREATABLE("Made by the shell for each showing.")
};

struct UpdateHistoryViewModelForeign
{
    Q_GADGET
    QML_FOREIGN(vellora::UpdateHistoryViewModel)
    QML_NAMED_ELEMENT(UpdateHistoryViewModel)
    QML_UNCREATABLE("Made by the shell for each showing.")
};

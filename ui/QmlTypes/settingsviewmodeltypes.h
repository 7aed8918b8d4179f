/*
 * Registers the view models of the settings page and its tabs, of the feedback and of the update
 * history as types QML can name but not create. The lines carry type information only; the objects
 * are handed to QML by C++.
 */
#pragma once

#include "viewmodels/settings/aboutsettingsviewmodel.h"
#include "viewmodels/settings/debugsettingsviewmodel.h"
#include "viewmodels/settings/notificationssettingsviewmodel.h"
#include "viewmodels/settings/optionssettingsviewmodel.h"
#include "viewmodels/settingspage/settingsviewmodel.h"
#include "viewmodels/shell/feedbackviewmodel.h"
#include "viewmodels/shell/updatehistoryviewmodel.h"
#include "viewmodels/students/reusableremarksviewmodel.h"

#include "ui/QmlTypes/qmltype.h"

/* These lines stand in the global namespace, and so do the structs they make. The classes are
   still found, because the macro writes vellora:: itself, and the QML names do not depend on where
   the structs stand. */
VELLORA_QML_UNCREATABLE_TYPE(SettingsViewModel,
                             "The settings page's view model is made by the composition root.");
VELLORA_QML_UNCREATABLE_TYPE(NotificationsSettingsViewModel, "Handed out by the settings page's view model.");
VELLORA_QML_UNCREATABLE_TYPE(AboutSettingsViewModel, "Handed out by the settings page's view model.");
VELLORA_QML_UNCREATABLE_TYPE(DebugSettingsViewModel, "Handed out by the settings page's view model.");
VELLORA_QML_UNCREATABLE_TYPE(UiScalingViewModel, "The options make the entries.");
VELLORA_QML_UNCREATABLE_TYPE(LanguageViewModel, "The options make the entries.");
VELLORA_QML_UNCREATABLE_TYPE(EditReusableRemarksViewModel, "Made anew for each remarks tab.");
VELLORA_QML_UNCREATABLE_TYPE(StudentDetailRemarkStatusViewModel, "The remarks tab makes the entries.");
VELLORA_QML_UNCREATABLE_TYPE(FeedbackViewModel, "Made by the shell for each showing.");
VELLORA_QML_UNCREATABLE_TYPE(UpdateHistoryViewModel, "Made by the shell for each showing.");

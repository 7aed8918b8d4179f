#pragma once

#include <QObject>
#include <QVariantMap>

namespace vellora::gallery {

// The settings page over the demo school on one of its tabs (0 options, 2 remarks, 3 about), and
// the update history and feedback dialogs as the pane opens them.
QVariantMap SettingsProperties(QObject& owner, int tab);
QVariantMap UpdateHistoryDialogProperties(QObject& owner);
QVariantMap FeedbackDialogProperties(QObject& owner);

} // namespace vellora::gallery

#pragma once

#include <QObject>
#include <QString>
#include <QUrl>
#include <QVariantMap>

namespace vellora {
class Command;
class ContentDialogModel;
} // namespace vellora

namespace vellora::gallery {

// A dialog showing the QML control at `content` for the view model, with the primary button and,
// when it can be cancelled, "Cancel".
ContentDialogModel* DialogOf(QObject& owner, const QUrl& content, QObject* viewModel, const QString& title,
                             const QString& primaryText, Command* primaryCommand, bool cancellable = true);

// A course list in its page frame, an add-course dialog, a delete question over it and a toast.
QVariantMap ShellOverlaysProperties(QObject& owner);
// The same page with the add-course dialog alone, its text box filled in.
QVariantMap ShellDialogProperties(QObject& owner);

} // namespace vellora::gallery

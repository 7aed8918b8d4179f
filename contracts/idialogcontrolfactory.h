#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

namespace vellora {

// Turns a template name of a dialog's content into the QML file of the control to build.
class IDialogControlFactory
{
public:
    virtual ~IDialogControlFactory() = default;

    // Raises ArgumentError for an empty or unknown name.
    virtual QUrl CreateControl(const QString& templateName) const = 0;
    // Every name known, registered names first, then the derived ones.
    virtual QStringList Names() const = 0;
};

} // namespace vellora

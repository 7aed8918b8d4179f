#pragma once

#include <QString>

namespace vellora {

class Command;

// A dialog described completely by its view model: title, the template of its content, and the
// texts and commands of its buttons. An empty text hides its button.
class IContentDialogViewModel
{
public:
    virtual ~IContentDialogViewModel() = default;

    virtual QString Title() const = 0;
    virtual QString DataTemplate() const = 0;
    virtual QString PrimaryButtonText() const = 0;
    virtual Command* PrimaryButtonCommand() = 0;
    virtual QString SecondaryButtonText() const = 0;
    virtual Command* SecondaryButtonCommand() = 0;
    virtual QString TertiaryButtonText() const = 0;
    virtual Command* TertiaryButtonCommand() = 0;
};

} // namespace vellora

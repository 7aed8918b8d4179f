#pragma once

#include "viewmodels/common/command.h"

#include "models/course.h"

#include <QObject>
#include <QString>

#include <optional>

namespace vellora {

// Everything the shell needs to show a dialog: the object its content binds to, the template of the
// content, its title, and up to three buttons (a button shows only with a text), of which the first
// saves and the second cancels. Features make their dialogs' view models through typed factories
// and set them up through their own setters; the shell reaches them only through this.
class IDialogViewModel
{
public:
    virtual ~IDialogViewModel() = default;

    // The view model itself, as the content's data context.
    virtual QObject* DialogContext() = 0;
    // The name the dialog control factory turns into the content; empty for a dialog without one.
    virtual QString DialogTemplate() const { return QString(); }
    // The title the dialog shows when the view model names its own; empty otherwise.
    virtual QString DialogTitle() const { return QString(); }
    // A text below the title.
    virtual QString DialogDescription() const { return QString(); }
    virtual QString DialogSaveText() const { return QString(); }
    virtual Command* DialogSaveCommand() = 0;
    virtual QString DialogCancelText() const { return QString(); }
    // The command the secondary button runs besides closing; none when the button only closes.
    virtual Command* DialogCancelCommand() { return nullptr; }
    virtual QString DialogTertiaryText() const { return QString(); }
    virtual Command* DialogTertiaryCommand() { return nullptr; }
    // Closing is left to the save command, which closes the dialog itself when its work is done.
    virtual bool DialogKeepsOpenOnSave() const { return false; }
    // Protects the dialog from the shell's CloseTopDialog without force (and from Escape).
    virtual bool DialogPreventsCancel() const { return false; }
    // While the save command runs, the secondary button (and Escape) stays available and runs its
    // command without closing the dialog, so that it can stop the save command's work.
    virtual bool DialogCancelStopsSave() const { return false; }
    virtual QString DialogErrorText() const { return QString(); }

    bool DialogCanSave()
    {
        Command* save = DialogSaveCommand();
        return save != nullptr && save->canExecute();
    }
};

// The add-student dialog, which the shell opens with the course selection shown and whose chosen
// course it announces once the dialog has closed.
class IAddStudentDialogViewModel : public IDialogViewModel
{
public:
    virtual void SetShowCourseSelection(bool show) = 0;
    virtual std::optional<Course> SelectedCourse() const = 0;
};

} // namespace vellora

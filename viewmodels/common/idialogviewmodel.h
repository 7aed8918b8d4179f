#pragma once

#include "viewmodels/common/command.h"

#include "models/course.h"

#include <QObject>
#include <QString>

#include <optional>

namespace vellora {

// What the shell needs of every dialog's view model to show it: the object its content binds to,
// the command of its primary button (save), the command its secondary button runs besides closing
// (cancel; none when the button only closes), whether it can save now and what keeps it from saving.
// Features make their dialogs' view models through typed factories and set them up through their
// own setters; the shell reaches them only through this.
class IDialogViewModel
{
public:
    virtual ~IDialogViewModel() = default;

    // The view model itself, as the content's data context.
    virtual QObject* DialogContext() = 0;
    virtual Command* DialogSaveCommand() = 0;
    virtual Command* DialogCancelCommand() { return nullptr; }
    // The title the dialog shows when the view model names its own; empty otherwise.
    virtual QString DialogTitle() const { return QString(); }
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

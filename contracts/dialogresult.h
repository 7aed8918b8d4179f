#pragma once

namespace vellora {

// The button that closed an in-window dialog.
enum class DialogResult
{
    None = 0,
    Primary = 1,
    Secondary = 2,
    Tertiary = 3
};

// Raised by the in-window dialog control when one of its buttons is pressed.
struct DialogResultEventArgs
{
    DialogResult Result = DialogResult::None;
};

// The answer of a message box; the numbers are those callers compare.
enum class MessagingResult
{
    None = 0,
    OK = 1,
    Cancel = 2,
    Yes = 6,
    No = 7
};

} // namespace vellora

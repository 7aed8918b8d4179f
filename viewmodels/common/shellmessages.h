#pragma once

#include "models/course.h"

#include <QVariant>

namespace vellora {

// The messages that cross pages through the Messenger. Each is a plain value made by its sender.

// The navigation pane was pinned or unpinned.
struct PinStateChangedMessage
{};

// Native text boxes must give up the keyboard before an overlay opens.
struct DeactivateNativeTextBoxesMessage
{};

// The navigation bar's next and previous buttons.
struct NextItemMessage
{};
struct PreviousItemMessage
{};

// The navigation bar's context button was pressed; the anchor is the pressed control.
struct ShowSwitchContextUiMessage
{
    QVariant Anchor;
};

// The page in front changed what the navigation bar shows of it, such as a photo that arrived after
// the page opened.
struct NavigationBarChangedMessage
{};

struct AddStudentStartedMessage
{};

struct CourseChangedMessage
{
    vellora::Course Course;
};

// A course page is about to open.
struct NavigatedToCourseMessage
{};

// Sent when a dialog opens (true) and after one closes (whether another is still open).
struct DialogsVisibleMessage
{
    bool IsVisible = false;
};

} // namespace vellora

#pragma once

#include <QString>
#include <QUrl>

namespace vellora {

// The panel that shows the page stack: the last page covers the others, which stay alive and take
// no input.
class IPageHost
{
public:
    virtual ~IPageHost() = default;

    // Builds the page's view with the view model and puts it on top. Raises an error when the view
    // cannot be built; nothing changes then. A view that is kept is not freed when its page closes:
    // the next push of the same source and view model shows it again instead of building another.
    virtual void PushPage(const QUrl& source, QObject* viewModel, bool keepsView) = 0;
    virtual void PopPage() = 0;
    virtual void ClearPages() = 0;
    // Whether the page at the position (0 is the bottom) is the one in use. A page under another is
    // neither shown nor reachable by the pointer, so nothing of it (a hovered button's tooltip, a
    // highlight) stays over the page on top.
    virtual void SetPageActive(int index, bool active) = 0;
};

} // namespace vellora

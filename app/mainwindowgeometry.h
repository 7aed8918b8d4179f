#pragma once

#include <QSize>

namespace vellora {

class IVelloraSettingsService;

// The main window's size and maximised state between runs; its position is left to the desktop.
struct MainWindowGeometry
{
    // A stored size is never restored smaller than this, so a window shrunk by accident opens usable.
    static constexpr int MinimumWidth = 800;
    static constexpr int MinimumHeight = 600;
    // The size of the first start, and of a dimension never stored.
    static constexpr int DefaultWidth = 1024;
    static constexpr int DefaultHeight = 720;

    bool Maximized = false;
    // The window's size; when maximised, the size it returns to.
    QSize Size;

    // The stored geometry on a screen whose free area (without panels) is `available`; an empty
    // area is taken as room enough. A window as large as the area or larger (its frame lies around
    // it) opens maximised, and returns to a size within the area: a window manager neither shrinks
    // a new window to the screen nor moves it, and a window opened larger than the screen (the
    // default size on a small screen, a size kept from a larger monitor) had its lower edge, with
    // the pages' bottom bars, out of reach.
    static MainWindowGeometry Restore(const IVelloraSettingsService& settings, QSize available);
    // The size is stored also when maximised, as the window reports it.
    static void Store(IVelloraSettingsService& settings, bool maximized, QSize size);
};

} // namespace vellora

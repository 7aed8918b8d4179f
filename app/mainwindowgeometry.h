#pragma once

#include <QSize>

#include <optional>

namespace vellora {

class IVelloraSettingsService;

// The main window's size and maximised state between runs; its position is left to the desktop.
struct MainWindowGeometry
{
    // A stored size is never restored smaller than this, so a window shrunk by accident opens usable.
    static constexpr int MinimumWidth = 800;
    static constexpr int MinimumHeight = 600;

    bool Maximized = false;
    // Absent dimensions keep the window's default.
    std::optional<int> Width;
    std::optional<int> Height;

    static MainWindowGeometry Restore(const IVelloraSettingsService& settings);
    // The size is stored also when maximised, as the window reports it.
    static void Store(IVelloraSettingsService& settings, bool maximized, QSize size);
};

} // namespace vellora

#include "mainwindowgeometry.h"

#include "contracts/ivellorasettingsservice.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace vellora {

namespace {

int AtLeast(std::optional<double> stored, int minimum, int fallback)
{
    if (!stored || !std::isfinite(*stored)) {
        return fallback;
    }
    return std::max(minimum, static_cast<int>(std::lround(std::min(*stored, 100000.0))));
}

} // namespace

MainWindowGeometry MainWindowGeometry::Restore(const IVelloraSettingsService& settings, QSize available)
{
    MainWindowGeometry geometry;
    // A maximised window's stored size is the screen's: it returns to the default size.
    geometry.Maximized = settings.WindowIsMaximized();
    geometry.Size = geometry.Maximized
                        ? QSize(DefaultWidth, DefaultHeight)
                        : QSize(AtLeast(settings.WindowWidth(), MinimumWidth, DefaultWidth),
                                AtLeast(settings.WindowHeight(), MinimumHeight, DefaultHeight));
    if (available.isEmpty()) {
        return geometry;
    }
    // As large as the area is too large: the window's frame lies around its size.
    if (geometry.Size.width() >= available.width() || geometry.Size.height() >= available.height()) {
        geometry.Maximized = true;
    }
    geometry.Size = geometry.Size.boundedTo(available);
    return geometry;
}

void MainWindowGeometry::Store(IVelloraSettingsService& settings, bool maximized, QSize size)
{
    settings.SetWindowIsMaximized(maximized);
    settings.SetWindowWidth(static_cast<double>(size.width()));
    settings.SetWindowHeight(static_cast<double>(size.height()));
}

} // namespace vellora

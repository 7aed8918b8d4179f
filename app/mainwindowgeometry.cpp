#include "mainwindowgeometry.h"

#include "contracts/ivellorasettingsservice.h"

#include <algorithm>
#include <cmath>

namespace vellora {

namespace {

std::optional<int> AtLeast(std::optional<double> stored, int minimum)
{
    if (!stored || !std::isfinite(*stored)) {
        return std::nullopt;
    }
    return std::max(minimum, static_cast<int>(std::lround(std::min(*stored, 100000.0))));
}

} // namespace

MainWindowGeometry MainWindowGeometry::Restore(const IVelloraSettingsService& settings)
{
    MainWindowGeometry geometry;
    if (settings.WindowIsMaximized()) {
        geometry.Maximized = true;
        return geometry;
    }
    geometry.Width = AtLeast(settings.WindowWidth(), MinimumWidth);
    geometry.Height = AtLeast(settings.WindowHeight(), MinimumHeight);
    return geometry;
}

void MainWindowGeometry::Store(IVelloraSettingsService& settings, bool maximized, QSize size)
{
    settings.SetWindowIsMaximized(maximized);
    settings.SetWindowWidth(static_cast<double>(size.width()));
    settings.SetWindowHeight(static_cast<double>(size.height()));
}

} // namespace vellora

/*
 * Sorts a width and height into a layout class and signals when the class changes. sizeChanged
 * classifies, ChangeWindowSize decides whether the class is taken and stores it, and the signal of
 * the new class goes out last.
 */
#include "viewmodels/common/responsivelayout.h"

#include <algorithm>
#include <cmath>

namespace vellora {

ResponsiveLayout::ResponsiveLayout(QObject* parent)
    : QObject(parent)
{}

ResponsiveLayout::WindowSize ResponsiveLayout::GetWindowSize(double width, double height)
{
    // Comparisons with NaN are false, so an unknown size counts as portrait.
    if (width > height) {
        // At a height of 400, a width of 801 is widescreen and 800 still landscape.
        return width > 2 * height ? Widescreen : Landscape;
    }
    return Portrait;
}

bool ResponsiveLayout::sizeChanged(double width, double height)
{
    const WindowSize size = GetWindowSize(width, height);
    if (!ChangeWindowSize(size)) {
        return false;
    }
    switch (size) {
    case Portrait:
        Q_EMIT sizeChangedToPortrait();
        break;
    case Landscape:
        Q_EMIT sizeChangedToLandscape();
        break;
    case Widescreen:
        Q_EMIT sizeChangedToWidescreen();
        break;
    }
    return true;
}

bool ResponsiveLayout::ChangeWindowSize(WindowSize size)
{
    if (m_current) {
        if (*m_current == size || m_inputPaneOpen) {
            return false;
        }
    }
    // Read before m_current changes; going from widescreen to portrait leaves it false, so
    // isLandscapeChanged stays silent.
    const bool wasLandscape = IsLandscape();
    m_current = size;
    Q_EMIT windowSizeChanged();
    if (wasLandscape != IsLandscape()) {
        Q_EMIT isLandscapeChanged();
    }
    return true;
}

double ResponsiveLayout::CardWidth(double pageWidth, double current)
{
    if (std::isnan(pageWidth)) {
        return current;
    }
    // A width of 50 gives 20, 51 gives 21, and from 530 on it is 500.
    if (pageWidth <= 50) {
        return 20;
    }
    return std::min(pageWidth - 30, 500.0);
}

} // namespace vellora

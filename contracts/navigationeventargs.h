#pragma once

#include <QString>
#include <QVariant>

#include <cstdint>

namespace vellora {

// Raised by the navigation service before and after each page change.
struct NavigationEventArgs
{
    // 0 a navigation to a page, 1 going back.
    std::int32_t NavigationMode = 0;
};

// The page view models that the navigation bar shows.
class INavigationViewModel
{
public:
    virtual ~INavigationViewModel() = default;

    virtual QString Title() const = 0;
    virtual QString Subtitle() const = 0;
    virtual QString Color() const = 0;
    virtual QString Initials() const = 0;
    // The page's picture; a null value for none.
    virtual QVariant LoadImageSource() { return QVariant(); }
    virtual bool CanNavigateLateral() const { return false; }
    virtual bool CanNavigateUp() const { return false; }
    virtual bool CanSwitchContext() const { return false; }
    virtual void NavigateUp() {}
};

} // namespace vellora

#pragma once

#include <QString>

#include <functional>

namespace vellora {

// Version and display name of the installed program, and the main view's width for navigation.
class IApplicationInfoService
{
public:
    virtual ~IApplicationInfoService() = default;

    // Four decimal parts joined by ".", such as 26.1.0.0.
    virtual QString GetApplicationVersion() = 0;
    // The display name, followed by " Beta" when the beta flag is set.
    virtual QString GetAppName() = 0;

    virtual bool IsBeta() const = 0;
    virtual void SetIsBeta(bool beta) = 0;

    // Set by the main view once it is loaded; returns its current width.
    virtual std::function<double()> GetMainViewWidth() const = 0;
    virtual void SetGetMainViewWidth(std::function<double()> widthSource) = 0;
};

} // namespace vellora

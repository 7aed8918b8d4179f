#pragma once

#include <QString>
#include <QStringList>

namespace vellora {

// Switches that turn features of the program on and off; none exists yet.
class IFeatureFlagService
{
public:
    virtual ~IFeatureFlagService() = default;

    virtual QStringList Flags() const = 0;
    virtual bool IsEnabled(const QString& flag) const = 0;
};

} // namespace vellora

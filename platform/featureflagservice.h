#pragma once

#include "contracts/ifeatureflagservice.h"

namespace vellora {

// No feature has a switch: the list is empty and every flag is off.
class FeatureFlagService final : public IFeatureFlagService
{
public:
    QStringList Flags() const override { return {}; }
    bool IsEnabled(const QString&) const override { return false; }
};

} // namespace vellora

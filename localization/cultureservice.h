#pragma once

#include "localization/icultureservice.h"

namespace vellora {

class CultureService : public ICultureService
{
public:
    void SetLanguage(const QString& code) override;
    bool IsGerman() const override;
};

} // namespace vellora

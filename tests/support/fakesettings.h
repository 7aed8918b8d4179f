#pragma once

#include "contracts/ivellorasettingsservice.h"

namespace vellora::test {

// Settings held in memory, every entry at its catalogue default.
class FakeSettings final : public IVelloraSettingsService
{
public:
#define VELLORA_FAKE_SETTING(Type, Name, Default, Kind)                                                      \
    settings::Type m_##Name = Default;                                                                       \
    settings::Type Name() const override                                                                     \
    {                                                                                                        \
        return m_##Name;                                                                                     \
    }                                                                                                        \
    void Set##Name(const settings::Type& value) override                                                     \
    {                                                                                                        \
        m_##Name = value;                                                                                    \
    }
    VELLORA_SETTINGS_CATALOGUE(VELLORA_FAKE_SETTING)
#undef VELLORA_FAKE_SETTING

    QString UnsavedWebDavUsername() const override
    {
        return {};
    }
    void SetUnsavedWebDavUsername(const QString&) override {}
    QString UnsavedWebDavPassword() const override
    {
        return {};
    }
    void SetUnsavedWebDavPassword(const QString&) override {}
    std::optional<QStringList> GetCalendarIds() const override
    {
        return std::nullopt;
    }
};

} // namespace vellora::test

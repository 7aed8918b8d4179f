/*
 * Implements the settings service without any storage: one macro, expanded over the settings
 * catalogue, gives each entry a member with its getter and setter, so a value set by a test reads
 * back unchanged. The unsaved WebDAV credentials follow by hand in the same pattern, and the
 * calendar ids are fixed.
 */
#pragma once

#include "contracts/ivellorasettingsservice.h"

namespace vellora::test {

// Settings held in memory, every entry at its catalogue default.
class FakeSettings final : public IVelloraSettingsService
{
public:
// An entry named X becomes the member m_X, the getter X() and the setter SetX(). Kind is ignored,
// and the setter stores the value without a check or a notification.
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

    QString m_UnsavedWebDavUsername;
    // Like the user name, starts as a null string, since no catalogue default applies.
    QString m_UnsavedWebDavPassword;
    QString UnsavedWebDavUsername() const override
    {
        return m_UnsavedWebDavUsername;
    }
    void SetUnsavedWebDavUsername(const QString& value) override
    {
        m_UnsavedWebDavUsername = value;
    }
    QString UnsavedWebDavPassword() const override
    {
        return m_UnsavedWebDavPassword;
    }
    void SetUnsavedWebDavPassword(const QString& value) override
    {
        m_UnsavedWebDavPassword = value;
    }
    // Answers with no list at all, which a caller can tell from an empty list.
    std::optional<QStringList> GetCalendarIds() const override
    {
        return std::nullopt;
    }
};

} // namespace vellora::test

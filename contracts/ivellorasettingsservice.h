#pragma once

#include "settingscatalogue.h"

#include <QStringList>

#include <optional>

namespace vellora {

// The typed settings: one getter (named after the setting) and one setter per entry of the
// catalogue. Every read and write goes to the store; nothing is cached and nothing is notified.
class IVelloraSettingsService
{
public:
    virtual ~IVelloraSettingsService() = default;

#define VELLORA_DECLARE_SETTING(Type, Name, Default, Kind)                                                   \
    virtual settings::Type Name() const = 0;                                                                 \
    virtual void Set##Name(const settings::Type& value) = 0;
    VELLORA_SETTINGS_CATALOGUE(VELLORA_DECLARE_SETTING)
#undef VELLORA_DECLARE_SETTING

    // The WebDAV credentials of this run only, used while DontSaveCredentials is on; the password
    // in the same encrypted form as WebDavPassword. Never stored.
    virtual QString UnsavedWebDavUsername() const = 0;
    virtual void SetUnsavedWebDavUsername(const QString& value) = 0;
    virtual QString UnsavedWebDavPassword() const = 0;
    virtual void SetUnsavedWebDavPassword(const QString& value) = 0;

    // Calendars split at every "|" (empty pieces kept); nothing when Calendars is empty.
    virtual std::optional<QStringList> GetCalendarIds() const = 0;
};

} // namespace vellora

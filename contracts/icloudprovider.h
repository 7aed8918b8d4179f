#pragma once

#include <QString>

#include <cstdint>

namespace vellora {

// The kind of a sync provider, as the setting CloudProvider stores it. The numbers are stored, so
// they are not the order in which the providers are offered.
enum class CloudProviderKind : std::int32_t
{
    MicrosoftOneDrive = 0,
    GoogleDriveLegacy = 1,
    WebDav = 2,
    GoogleDrive = 3
};

// Every provider of cloud data, WebDAV included.
class ICloudProvider
{
public:
    virtual ~ICloudProvider() = default;

    // The short name of the account kind, shown where the signed-in account is named.
    virtual QString AccountDisplayName() const = 0;
    // The caption of the sign-in choice.
    virtual QString DisplayName() const = 0;
    virtual CloudProviderKind CloudProvider() const = 0;
    // True for the providers signed in through the browser, false for WebDAV.
    virtual bool IsOAuth() const = 0;
};

} // namespace vellora

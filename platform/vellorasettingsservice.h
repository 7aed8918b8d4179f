#pragma once

#include "contracts/isettingsservice.h"
#include "contracts/ivellorasettingsservice.h"
#include "secretprotector.h"

#include <QMutex>
#include <QVariant>

#include <functional>
#include <vector>

namespace vellora {

class VelloraSettingsService final : public IVelloraSettingsService
{
public:
    // Secrets are protected with the protector; both must outlive the service.
    VelloraSettingsService(ISettingsService& store, const SecretProtector& protector);

#define VELLORA_OVERRIDE_SETTING(Type, Name, Default, Kind)                                                  \
    settings::Type Name() const override;                                                                    \
    void Set##Name(const settings::Type& value) override;
    VELLORA_SETTINGS_CATALOGUE(VELLORA_OVERRIDE_SETTING)
#undef VELLORA_OVERRIDE_SETTING

    QString UnsavedWebDavUsername() const override;
    void SetUnsavedWebDavUsername(const QString& value) override;
    QString UnsavedWebDavPassword() const override;
    void SetUnsavedWebDavPassword(const QString& value) override;
    std::optional<QStringList> GetCalendarIds() const override;

    // One row per setting of the catalogue, in its order, for tooling and tests that must see
    // every setting: its name and a reader that returns the current value.
    struct Entry
    {
        QString Name;
        std::function<QVariant(const VelloraSettingsService&)> Read;
    };
    static const std::vector<Entry>& Catalogue();

private:
    template <typename T>
    T ReadPlain(QStringView name, const T& defaultValue) const;
    template <typename T>
    void WritePlain(QStringView name, const T& value);
    QString ReadSecret(QStringView name) const;
    void WriteSecret(QStringView name, const QString& value);
    QString ReadUrl(QStringView name) const;

    ISettingsService& m_store;
    const SecretProtector& m_protector;
    mutable QMutex m_unsavedMutex;
    QString m_unsavedWebDavUsername;
    QString m_unsavedWebDavPassword;
};

} // namespace vellora

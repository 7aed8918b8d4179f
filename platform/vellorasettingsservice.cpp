/*
 * Gives each setting of the catalogue a typed getter and setter over the key-value store. Macros
 * expand the catalogue once into the method bodies and once into the rows of Catalogue, so both
 * follow the same list. The Kind of a row picks the path: Plain goes straight to the store, Secret
 * passes through the protector, and Url gains a closing slash when it is read. The unsaved WebDAV
 * name and password are kept in memory only, under a mutex of their own.
 */
#include "vellorasettingsservice.h"

using namespace Qt::StringLiterals;

namespace vellora {

namespace {

QVariant ToVariant(const QString& value)
{
    return value;
}
QVariant ToVariant(bool value)
{
    return value;
}
QVariant ToVariant(std::int32_t value)
{
    return value;
}
QVariant ToVariant(std::int64_t value)
{
    // The type is named because, where std::int64_t is long, no QVariant constructor takes it
    // exactly and a plain return would be ambiguous.
    return QVariant::fromValue<qint64>(value);
}
QVariant ToVariant(float value)
{
    return value;
}
// An unset value becomes an invalid QVariant, which keeps it apart from 0.
QVariant ToVariant(const std::optional<double>& value)
{
    return value ? QVariant(*value) : QVariant();
}
QVariant ToVariant(const DateTime& value)
{
    return ISettingsService::ConvertToString(value);
}

} // namespace

VelloraSettingsService::VelloraSettingsService(ISettingsService& store, const SecretProtector& protector)
    : m_store(store)
    , m_protector(protector)
{}

template <typename T>
T VelloraSettingsService::ReadPlain(QStringView name, const T& defaultValue) const
{
    return m_store.GetValueOrDefault(SettingKey<T>{name}, defaultValue);
}

template <typename T>
void VelloraSettingsService::WritePlain(QStringView name, const T& value)
{
    m_store.AddOrUpdateValue(SettingKey<T>{name}, value);
}

// Text stored without the prefix comes back as it is; a protected one that does not open lets
// SecretProtectionError through to the caller of the getter.
QString VelloraSettingsService::ReadSecret(QStringView name) const
{
    const QString stored = ReadPlain<QString>(name, u""_s);
    return m_protector.Unprotect(name.toString(), stored);
}

void VelloraSettingsService::WriteSecret(QStringView name, const QString& value)
{
    if (value.isEmpty()) {
        WritePlain<QString>(name, value);
        return;
    }
    // A fresh nonce makes every protected text differ, so an unchanged secret is recognised by
    // its plain text; a stored value that cannot be opened any more is simply replaced.
    const QString stored = ReadPlain<QString>(name, QString());
    // A value still stored in clear skips the comparison, so it is rewritten in protected form
    // even when its text is unchanged.
    if (SecretProtector::IsProtected(stored)) {
        try {
            if (m_protector.Unprotect(name.toString(), stored) == value) {
                return;
            }
        } catch (const SecretProtectionError&) {
        }
    }
    WritePlain<QString>(name, m_protector.Protect(name.toString(), value));
}

// A stored "a/b" is returned as "a/b/", while "a/b/" stays as it is. Empty text stays empty
// instead of becoming "/", and the store itself is not changed.
QString VelloraSettingsService::ReadUrl(QStringView name) const
{
    const QString stored = ReadPlain<QString>(name, u""_s);
    if (stored.isEmpty()) {
        return u""_s;
    }
    return stored.endsWith(u'/') ? stored : stored + u'/';
}

// The row's name is also its key in the store, so renaming a row leaves the saved value behind
// under the old key. Joining u"" with #Name makes the name a UTF-16 literal.
#define VELLORA_READ_Plain(Type, Name, Default) return ReadPlain<settings::Type>(u"" #Name, Default);
#define VELLORA_WRITE_Plain(Type, Name) WritePlain<settings::Type>(u"" #Name, value);
// The Default of a Secret or Url row is not used: a missing entry reads as empty text.
#define VELLORA_READ_Secret(Type, Name, Default) return ReadSecret(u"" #Name);
#define VELLORA_WRITE_Secret(Type, Name) WriteSecret(u"" #Name, value);
#define VELLORA_READ_Url(Type, Name, Default) return ReadUrl(u"" #Name);
#define VELLORA_WRITE_Url(Type, Name) WritePlain<settings::Type>(u"" #Name, value);

#define VELLORA_DEFINE_SETTING(Type, Name, Default, Kind)                                                    \
    settings::Type VelloraSettingsService::Name() const                                                      \
    {                                                                                                        \
        VELLORA_READ_##Kind(Type, Name, Default)                                                             \
    }                                                                                                        \
    void VelloraSettingsService::Set##Name(const settings::Type& value)                                      \
    {                                                                                                        \
        VELLORA_WRITE_##Kind(Type, Name)                                                                     \
    }
VELLORA_SETTINGS_CATALOGUE(VELLORA_DEFINE_SETTING)
#undef VELLORA_DEFINE_SETTING

const std::vector<VelloraSettingsService::Entry>& VelloraSettingsService::Catalogue()
{
// The reader calls the public getter, so a Secret row yields its plain text and can throw
// SecretProtectionError.
#define VELLORA_CATALOGUE_ENTRY(Type, Name, Default, Kind)                                                   \
    Entry{QStringLiteral(#Name), [](const VelloraSettingsService& s) { return ToVariant(s.Name()); }},
    static const std::vector<Entry> entries{VELLORA_SETTINGS_CATALOGUE(VELLORA_CATALOGUE_ENTRY)};
#undef VELLORA_CATALOGUE_ENTRY
    return entries;
}

QString VelloraSettingsService::UnsavedWebDavUsername() const
{
    QMutexLocker lock(&m_unsavedMutex);
    return m_unsavedWebDavUsername;
}

void VelloraSettingsService::SetUnsavedWebDavUsername(const QString& value)
{
    QMutexLocker lock(&m_unsavedMutex);
    m_unsavedWebDavUsername = value;
}

QString VelloraSettingsService::UnsavedWebDavPassword() const
{
    QMutexLocker lock(&m_unsavedMutex);
    return m_unsavedWebDavPassword;
}

void VelloraSettingsService::SetUnsavedWebDavPassword(const QString& value)
{
    QMutexLocker lock(&m_unsavedMutex);
    m_unsavedWebDavPassword = value;
}

std::optional<QStringList> VelloraSettingsService::GetCalendarIds() const
{
    const QString calendars = Calendars();
    // Splitting empty text would give a list with one empty id, so it is answered with nullopt
    // instead; "a|b" gives "a" and "b".
    if (calendars.isEmpty()) {
        return std::nullopt;
    }
    return calendars.split(u'|');
}

} // namespace vellora

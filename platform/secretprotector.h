#pragma once

#include "common/error.h"

#include <QByteArray>
#include <QMutex>
#include <QString>

namespace vellora {

// A protected value that cannot be turned back into its plain text (key file lost or replaced,
// value damaged or moved to another setting).
class SecretProtectionError : public Error
{
public:
    using Error::Error;
};

// Keeps secrets of the settings (refresh tokens, stored passwords) out of the settings file in
// clear: AES-256-GCM under a random key of this user, kept in a file of mode 0600 beside the
// settings. The setting's name is bound in as associated data, so a value copied to another
// setting does not open.
class SecretProtector
{
public:
    static constexpr QStringView KeyFileName = u"settings.key";
    static constexpr QStringView Prefix = u"protected:v1:";

    explicit SecretProtector(const QString& folder);

    // The empty text stays empty. Creates the key file on first use.
    QString Protect(const QString& name, const QString& plain) const;
    // A text without the prefix (stored in clear by an earlier run) comes back unchanged.
    // Throws SecretProtectionError when a protected value cannot be opened.
    QString Unprotect(const QString& name, const QString& stored) const;
    static bool IsProtected(const QString& stored) { return stored.startsWith(Prefix); }

    QString KeyFilePath() const { return m_keyFilePath; }

private:
    QByteArray Key(bool create) const;
    void CreateKeyFile() const;

    QString m_folder;
    QString m_keyFilePath;
    mutable QMutex m_mutex;
    mutable QByteArray m_key;
};

} // namespace vellora

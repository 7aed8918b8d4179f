#pragma once

#include "contracts/isettingsservice.h"

#include <QJsonObject>
#include <QMutex>
#include <QString>

namespace vellora {

// The settings container: a JSON file of our own that keeps each entry's kind beside its value
// ({"Key": {"type": "int32", "value": 7}}), because the typed reads must tell a 32-bit from a
// 64-bit integer and a text from a date. Each write replaces the file atomically.
class SettingsService final : public ISettingsService
{
public:
    static constexpr QStringView FileName = u"settings.json";

    // Opens the store in the given folder, or in the per-user configuration folder when it is
    // empty. Throws FormatError when the file is not a settings file and IoError when it cannot be
    // read; a damaged file is reported, never replaced by defaults.
    explicit SettingsService(const QString& folder = QString());

    QString FilePath() const override { return m_filePath; }
    QString Folder() const { return m_folder; }

protected:
    std::optional<StoredValue> ReadEntry(const QString& key) const override;
    bool WriteEntry(const QString& key, const StoredValue& value) override;

private:
    void Save() const;

    QString m_folder;
    QString m_filePath;
    mutable QMutex m_mutex;
    QJsonObject m_entries;
};

} // namespace vellora

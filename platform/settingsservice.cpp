/*
 * Holds the settings entries in memory as one JSON object and rewrites the whole file whenever an
 * entry changes. The constructor loads the file once; later reads come from memory, so edits made
 * to the file by others go unnoticed and the next save overwrites them. Entries stay in their JSON
 * form and are decoded at each read, so a bad entry raises its error when its key is read, not at
 * start. One mutex guards the object, and a failed save puts the earlier object back so that
 * memory does not run ahead of the file.
 */
#include "settingsservice.h"

#include "knownfolders.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonValue>
#include <QSaveFile>

#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;

namespace vellora {

namespace {

// The type tag must be one of the names FromJson tests for, or the entry is refused when it is
// read back.
QJsonObject ToJson(const StoredValue& value)
{
    QJsonObject entry;
    entry.insert(u"type"_s, StoredValueTypeName(value));
    std::visit(
        [&entry](const auto& v) {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, std::monostate>) {
                entry.insert(u"value"_s, QJsonValue::Null);
            } else if constexpr (std::is_same_v<V, std::int64_t>) {
                // As text: a JSON number is not exact beyond 2^53 for every reader of the file.
                entry.insert(u"value"_s, QString::number(v));
            } else if constexpr (std::is_same_v<V, float>) {
                // Widening to double is exact, so the cast back in FromJson gives the same float.
                entry.insert(u"value"_s, static_cast<double>(v));
            } else if constexpr (std::is_same_v<V, std::int32_t>) {
                entry.insert(u"value"_s, static_cast<qint64>(v));
            } else {
                entry.insert(u"value"_s, v);
            }
        },
        value);
    return entry;
}

[[noreturn]] void ThrowBadEntry(const QString& key)
{
    throw FormatError(u"The settings entry \"%1\" does not hold a value of its declared type."_s.arg(key));
}

// A branch is taken only when the tag and the JSON kind agree; whatever matches no branch, a
// missing tag included, ends in ThrowBadEntry.
StoredValue FromJson(const QString& key, const QJsonValue& json)
{
    if (!json.isObject()) {
        ThrowBadEntry(key);
    }
    const QJsonObject entry = json.toObject();
    const QString type = entry.value(u"type"_s).toString();
    const QJsonValue value = entry.value(u"value"_s);
    if (type == u"null"_s && value.isNull()) {
        return StoredValue();
    }
    if (type == u"boolean"_s && value.isBool()) {
        return StoredValue(value.toBool());
    }
    if (type == u"string"_s && value.isString()) {
        return StoredValue(value.toString());
    }
    if (type == u"int32"_s && value.isDouble()) {
        const double number = value.toDouble();
        // Checked before the cast, because converting an out-of-range double to an integer is
        // undefined. 7.5 differs from its floor 7 and 2147483648 exceeds the maximum, so both are
        // refused.
        if (number == std::floor(number) && number >= std::numeric_limits<std::int32_t>::min() &&
            number <= std::numeric_limits<std::int32_t>::max()) {
            return StoredValue(static_cast<std::int32_t>(number));
        }
    }
    if (type == u"int64"_s && value.isString()) {
        bool ok = false;
        const qint64 number = value.toString().toLongLong(&ok);
        if (ok) {
            return StoredValue(static_cast<std::int64_t>(number));
        }
    }
    if (type == u"single"_s && value.isDouble()) {
        return StoredValue(static_cast<float>(value.toDouble()));
    }
    if (type == u"double"_s && value.isDouble()) {
        return StoredValue(value.toDouble());
    }
    ThrowBadEntry(key);
}

} // namespace

SettingsService::SettingsService(const QString& folder)
    : m_folder(folder.isEmpty() ? KnownFolders::SettingsPath() : folder)
    , m_filePath(QDir(m_folder).filePath(FileName.toString()))
{
    KnownFolders::RemoveReplacementLeftovers(m_filePath);
    QFile file(m_filePath);
    // No file yet means an empty store; the first write creates it.
    if (!file.exists()) {
        return;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        throw IoError(u"The settings file %1 cannot be read: %2"_s.arg(m_filePath, file.errorString()));
    }
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        throw FormatError(u"The settings file %1 is damaged: %2"_s.arg(m_filePath, error.errorString()));
    }
    m_entries = document.object();
}

std::optional<StoredValue> SettingsService::ReadEntry(const QString& key) const
{
    QMutexLocker lock(&m_mutex);
    const auto it = m_entries.constFind(key);
    if (it == m_entries.constEnd()) {
        return std::nullopt;
    }
    return FromJson(key, it.value());
}

// Returns true when the file was rewritten; a value equal to the stored one returns false without
// touching the disk.
bool SettingsService::WriteEntry(const QString& key, const StoredValue& value)
{
    QMutexLocker lock(&m_mutex);
    const auto it = m_entries.constFind(key);
    if (it != m_entries.constEnd()) {
        // An entry we cannot read is simply replaced by the new value.
        std::optional<StoredValue> current;
        try {
            current = FromJson(key, it.value());
        } catch (const FormatError&) {
        }
        if (current && *current == value) {
            return false;
        }
    }
    // The copy is cheap: QJsonObject shares its data until the insert below detaches it.
    const QJsonObject previous = m_entries;
    m_entries.insert(key, ToJson(value));
    try {
        Save();
    } catch (...) {
        m_entries = previous;
        throw;
    }
    return true;
}

// The caller must hold m_mutex, as WriteEntry does; locking it again in here would deadlock.
void SettingsService::Save() const
{
    // The file holds salted password hashes: folder and file are this user's alone, whatever the
    // umask says.
    if (!KnownFolders::MakePrivateFolder(m_folder)) {
        throw IoError(u"The settings folder %1 cannot be created."_s.arg(m_folder));
    }
    QSaveFile file(m_filePath);
    // The rights are narrowed before the write, so the content goes into a file already limited to
    // its owner.
    if (!file.open(QIODevice::WriteOnly) ||
        !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        throw IoError(u"The settings file %1 cannot be written: %2"_s.arg(m_filePath, file.errorString()));
    }
    file.write(QJsonDocument(m_entries).toJson(QJsonDocument::Indented));
    // The commit renames the temporary file over the old one and also reports an earlier failed
    // write, so the result of write needs no check of its own. Without a commit the old file stays
    // as it was.
    if (!file.commit()) {
        throw IoError(u"The settings file %1 cannot be written: %2"_s.arg(m_filePath, file.errorString()));
    }
}

} // namespace vellora

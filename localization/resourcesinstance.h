#pragma once

#include "localization/textkeys.h"

#include <QHash>
#include <QString>

#include <mutex>

namespace vellora {

// The texts as the markup of views reads them: by key, from one key-to-text map per language.
// It has its own language code, "en" until LocalizedStrings::SetLanguage switches it.
class ResourcesInstance
{
public:
    ResourcesInstance() = default;
    ResourcesInstance(const ResourcesInstance&) = delete;
    ResourcesInstance& operator=(const ResourcesInstance&) = delete;

    static QString Language();
    static ResourcesInstance& Instance();

    // The few texts that code reads through an instance. TextCopy, TextCut and TextPaste exist
    // only here: Resources has no accessor for them.
    QString Cancel() const { return Text(TextKey::Cancel); }
    QString Delete() const { return Text(TextKey::Delete); }
    QString Edit() const { return Text(TextKey::Edit); }
    QString RemoveGradeHeader() const { return Text(TextKey::RemoveGradeHeader); }
    QString RemoveGradingCriteriaMessage() const { return Text(TextKey::RemoveGradingCriteriaMessage); }
    QString TextCopy() const { return Text(TextKey::TextCopy); }
    QString TextCut() const { return Text(TextKey::TextCut); }
    QString TextPaste() const { return Text(TextKey::TextPaste); }

    // Every key with its text, compared by exact, case-sensitive match. Each map is built on its
    // first read and kept for the life of the instance.
    const QHash<QString, QString>& ResourcesDictionary_en() const;
    const QHash<QString, QString>& ResourcesDictionary_de() const;

    // A newly built map of every key with its English or German text.
    static QHash<QString, QString> GetResourceDictionary_en();
    static QHash<QString, QString> GetResourceDictionary_de();

private:
    static QString Text(TextKey key);

    mutable std::once_flag m_englishBuilt;
    mutable std::once_flag m_germanBuilt;
    mutable QHash<QString, QString> m_english;
    mutable QHash<QString, QString> m_german;
};

} // namespace vellora

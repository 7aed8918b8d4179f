#pragma once

#include "localization/textkeys.h"

#include <QMutex>
#include <QString>
#include <QStringView>

#include <atomic>
#include <optional>

// Shared by the classes of this library; not for use outside it.
namespace vellora::texttables {

// The text of a key, from the tables embedded in the program. Both tables are read once, on the
// first use of either, and never change afterwards, so any thread may read them.
const QString& Get(TextKey key, bool german);

// The key with exactly this name (case-sensitive), if the tables have one.
std::optional<TextKey> Find(QStringView name);

// A language code that one thread may switch while others read it. Texts are chosen by IsGerman
// alone, which costs one atomic load; the code itself is kept unchanged for whoever asks.
class LanguageCode
{
public:
    explicit LanguageCode(const QString& initial);
    LanguageCode(const LanguageCode&) = delete;
    LanguageCode& operator=(const LanguageCode&) = delete;

    QString Get() const;
    void Set(const QString& code);
    bool IsGerman() const { return m_german.load(std::memory_order_acquire); }

private:
    mutable QMutex m_mutex;
    QString m_code;
    std::atomic<bool> m_german;
};

// The language of the static accessors of Resources: null until the first switch.
LanguageCode& ResourcesLanguage();
// The language of ResourcesInstance and of the lookup by name: "en" until the first switch.
LanguageCode& InstanceLanguage();

} // namespace vellora::texttables

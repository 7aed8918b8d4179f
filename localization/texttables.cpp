/*
 * Loads the English and German texts from embedded JSON into arrays indexed by key, and holds the
 * two language codes that decide which array is read. The tables load together on first use and
 * stay constant, while a code may be switched at any time.
 */
#include "localization/texttables.h"

#include <QFile>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutexLocker>

#include <array>

using namespace Qt::StringLiterals;

namespace vellora::texttables {

namespace {

using Table = std::array<QString, TextKeyCount>;

Table LoadTable(const QString& path)
{
    // The tables are compiled into the program and the key enum is generated from the same
    // files, so a missing or broken table means a broken build, not a run-time condition.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("Text table %s is not embedded", qPrintable(path));
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    if (!document.isObject())
        qFatal("Text table %s cannot be read: %s", qPrintable(path), qPrintable(error.errorString()));
    const QJsonObject object = document.object();
    Table table;
    // Goes by the known keys, not by the file's entries: a missing or non-string value ends the
    // program, while an extra entry is ignored.
    for (int index = 0; index < TextKeyCount; ++index) {
        const QString name = QStringView(TextKeyNames[index]).toString();
        const QJsonValue value = object.value(name);
        if (!value.isString())
            qFatal("Text table %s lacks the key %s", qPrintable(path), qPrintable(name));
        table[index] = value.toString();
    }
    return table;
}

struct Tables
{
    Table english = LoadTable(u":/vellora/localization/en.json"_s);
    Table german = LoadTable(u":/vellora/localization/de.json"_s);
    // The map's keys are views into TextKeyNames, so those characters have to outlive it.
    QHash<QStringView, TextKey> byName = [] {
        QHash<QStringView, TextKey> map;
        map.reserve(TextKeyCount);
        for (int index = 0; index < TextKeyCount; ++index)
            map.insert(QStringView(TextKeyNames[index]), static_cast<TextKey>(index));
        return map;
    }();
};

const Tables& LoadedTables()
{
    static const Tables tables; // initialised once, thread-safe
    return tables;
}

} // namespace

const QString& Get(TextKey key, bool german)
{
    const Tables& tables = LoadedTables();
    const auto index = static_cast<std::size_t>(key);
    // The index isn't range-checked, so the key has to be a real one, below TextKeyCount.
    return german ? tables.german[index] : tables.english[index];
}

std::optional<TextKey> Find(QStringView name)
{
    const Tables& tables = LoadedTables();
    const auto found = tables.byName.constFind(name);
    if (found == tables.byName.cend())
        return std::nullopt;
    return *found;
}

LanguageCode::LanguageCode(const QString& initial)
    : m_code(initial)
    , m_german(initial == u"de"_s)
{}

QString LanguageCode::Get() const
{
    QMutexLocker locker(&m_mutex);
    return m_code;
}

void LanguageCode::Set(const QString& code)
{
    // Keeps a reader of the code from copying it halfway through a change. Get and IsGerman are
    // separate reads, so a switch may fall between them.
    QMutexLocker locker(&m_mutex);
    m_code = code;
    // Exactly "de": the code is neither validated nor normalised, so "DE" or "de-DE" mean English.
    m_german.store(code == u"de"_s, std::memory_order_release);
}

LanguageCode& ResourcesLanguage()
{
    // A null code isn't "de", so texts are English until the first switch.
    static LanguageCode language{QString()};
    return language;
}

LanguageCode& InstanceLanguage()
{
    static LanguageCode language{u"en"_s};
    return language;
}

} // namespace vellora::texttables

/*
 * Serves texts by key name from two maps, each filled from the shared text tables on first use,
 * while single texts are read straight from those tables.
 */
#include "localization/resourcesinstance.h"

#include "localization/texttables.h"

namespace vellora {

namespace {

QHash<QString, QString> BuildDictionary(bool german)
{
    QHash<QString, QString> dictionary;
    dictionary.reserve(TextKeyCount);
    // Relies on TextKeyNames standing in the order of the enum, as the same index gives both name
    // and key.
    for (int index = 0; index < TextKeyCount; ++index)
        dictionary.insert(QStringView(TextKeyNames[index]).toString(),
                          texttables::Get(static_cast<TextKey>(index), german));
    return dictionary;
}

} // namespace

QString ResourcesInstance::Language()
{
    return texttables::InstanceLanguage().Get();
}

ResourcesInstance& ResourcesInstance::Instance()
{
    static ResourcesInstance instance;
    return instance;
}

QString ResourcesInstance::Text(TextKey key)
{
    return texttables::Get(key, texttables::InstanceLanguage().IsGerman());
}

const QHash<QString, QString>& ResourcesInstance::ResourcesDictionary_en() const
{
    // Threads that arrive during the first read wait for the map to be finished; afterwards it
    // never changes, so it is read without a lock.
    std::call_once(m_englishBuilt, [this] { m_english = GetResourceDictionary_en(); });
    return m_english;
}

const QHash<QString, QString>& ResourcesInstance::ResourcesDictionary_de() const
{
    std::call_once(m_germanBuilt, [this] { m_german = GetResourceDictionary_de(); });
    return m_german;
}

QHash<QString, QString> ResourcesInstance::GetResourceDictionary_en()
{
    return BuildDictionary(false);
}

QHash<QString, QString> ResourcesInstance::GetResourceDictionary_de()
{
    return BuildDictionary(true);
}

} // namespace vellora

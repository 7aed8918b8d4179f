/*
 * Switches both language codes together and looks texts up by key name, trying the German map only
 * when German is set and falling back to the English one.
 */
#include "localization/localizedstrings.h"

#include "localization/texttables.h"

namespace vellora {

ResourcesInstance& LocalizedStrings::ResourcesInstance()
{
    // The word class is needed because the method of the same name hides the type here.
    static class ResourcesInstance instance;
    return instance;
}

void LocalizedStrings::SetLanguage(const QString& code)
{
    texttables::ResourcesLanguage().Set(code);
    texttables::InstanceLanguage().Set(code);
}

QString LocalizedStrings::Lookup(const QString& key)
{
    if (key.isNull())
        return QString();
    const class ResourcesInstance& instance = ResourcesInstance();
    if (texttables::InstanceLanguage().IsGerman()) {
        const auto german = instance.ResourcesDictionary_de().constFind(key);
        if (german != instance.ResourcesDictionary_de().cend())
            return *german;
    }
    const auto english = instance.ResourcesDictionary_en().constFind(key);
    if (english != instance.ResourcesDictionary_en().cend())
        return *english;
    return QString();
}

} // namespace vellora

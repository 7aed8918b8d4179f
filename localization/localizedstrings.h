#pragma once

#include "localization/resourcesinstance.h"

#include <QString>

namespace vellora {

// The one place that switches the language of the texts, and the lookup of a text by its key as
// the markup of views performs it.
class LocalizedStrings
{
public:
    // The instance whose maps the markup lookup reads (not ResourcesInstance::Instance()).
    static class ResourcesInstance& ResourcesInstance();

    // Switches Resources, then ResourcesInstance, to the code, stored unchanged: "de" means
    // German, every other code English. Views already built keep their texts.
    static void SetLanguage(const QString& code);

    // The text of a key in the language of ResourcesInstance, else in English; the empty text
    // for a null or unknown key. Never fails.
    static QString Lookup(const QString& key);
};

} // namespace vellora

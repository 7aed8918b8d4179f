/*
 * Answers Qt's requests for a few dialog texts by matching context and source text against a small
 * table and looking up the program's own text for the paired key.
 */
#include "localization/qtdialogtexts.h"

#include "localization/localizedstrings.h"

#include <cstring>

namespace vellora {

namespace {

struct QtText
{
    const char* context;
    const char* source;
    const char* key;
};

// Qt 6's quick file dialog and its platform theme's standard buttons.
constexpr QtText QtTexts[] = {
    {"FileDialog", "File name", "Filename"}, {"FileDialog", "Filter", "Filter"},
    {"QPlatformTheme", "Open", "Open"},      {"QPlatformTheme", "Save", "Save"},
    {"QPlatformTheme", "Cancel", "Cancel"},
};

} // namespace

QString QtDialogTexts::translate(const char* context, const char* sourceText, const char*, int) const
{
    if (context == nullptr || sourceText == nullptr) {
        return {};
    }
    for (const QtText& text : QtTexts) {
        if (std::strcmp(context, text.context) == 0 && std::strcmp(sourceText, text.source) == 0) {
            return LocalizedStrings::Lookup(QString::fromLatin1(text.key));
        }
    }
    // A null string makes Qt try its next translator and finally show the source text.
    return {};
}

} // namespace vellora

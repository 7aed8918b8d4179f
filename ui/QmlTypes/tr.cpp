/*
 * Passes keys on to LocalizedStrings and replaces only a null result; Tr keeps no state.
 */
#include "tr.h"

#include "localization/localizedstrings.h"

namespace vellora {

Tr::Tr(QObject* parent)
    : QObject(parent)
{}

QString Tr::text(const QString& key)
{
    const QString text = LocalizedStrings::Lookup(key);
    return text.isNull() ? QStringLiteral("") : text;
}

} // namespace vellora

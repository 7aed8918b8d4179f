#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

namespace vellora {

// Builds the URIs handed to other programs. Texts from the user's data (addresses, numbers,
// subjects) are percent-encoded, so they cannot add parameters or header fields of their own.
class UriEncoding
{
public:
    // The text percent-encoded as UTF-8; the characters in keep stay as they are.
    static QByteArray Encode(const QString& text, const QByteArray& keep = QByteArray());
    // The URI of already encoded text; raises UriFormatError when it is no valid URI.
    static QUrl Make(const QByteArray& encoded);
};

} // namespace vellora

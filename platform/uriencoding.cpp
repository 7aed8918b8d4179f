/*
 * Percent-encodes pieces of text and parses the assembled URI strictly, so that encoding mistakes
 * are reported instead of repaired.
 */
#include "uriencoding.h"

#include "contracts/platformerrors.h"

using namespace Qt::StringLiterals;

namespace vellora {

QByteArray UriEncoding::Encode(const QString& text, const QByteArray& keep)
{
    return QUrl::toPercentEncoding(text, keep);
}

QUrl UriEncoding::Make(const QByteArray& encoded)
{
    const QUrl url = QUrl::fromEncoded(encoded, QUrl::StrictMode);
    // QUrl also accepts a relative reference such as page?x=1 as valid, hence the scheme test.
    if (!url.isValid() || url.scheme().isEmpty()) {
        throw UriFormatError(u"Invalid URI: %1"_s.arg(QString::fromUtf8(encoded)));
    }
    return url;
}

} // namespace vellora

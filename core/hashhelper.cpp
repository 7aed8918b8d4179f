#include "core/hashhelper.h"

#include "common/cryptolibrary.h"
#include "common/error.h"

#include <openssl/evp.h>

namespace vellora {

namespace {

// Set up while the program's statics are made, before the first use below.
[[maybe_unused]] const bool cryptoLibraryPrepared = PrepareCryptoLibrary();

} // namespace

using namespace Qt::StringLiterals;

QString HashHelper::GetMD5Hash(QStringView text)
{
    // Fetched once: EVP_md5() makes every digest look the algorithm up again, which cost as much
    // as hashing a record.
    static EVP_MD* const md5 = EVP_MD_fetch(nullptr, "MD5", nullptr);
    const QByteArray utf8 = text.toUtf8();
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (md5 == nullptr ||
        EVP_Digest(utf8.constData(), static_cast<size_t>(utf8.size()), digest, &length, md5, nullptr) != 1)
        throw InvalidOperationError(u"The MD5 digest could not be computed."_s);
    return QString::fromLatin1(
        QByteArray::fromRawData(reinterpret_cast<const char*>(digest), static_cast<qsizetype>(length))
            .toHex());
}

} // namespace vellora

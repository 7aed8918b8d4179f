#pragma once

#include <QString>
#include <QStringView>

namespace vellora {

class HashHelper
{
public:
    // The MD5 digest of the text's UTF-8 bytes (no byte-order mark) as 32 lower-case hex digits.
    static QString GetMD5Hash(QStringView text);
};

} // namespace vellora

#pragma once

#include <QString>
#include <QStringView>

#include <cstdint>

namespace vellora {

// Human-readable file sizes. The format "fs" (or "fsN" for N decimals, 2 by default) picks the
// largest unit the size exceeds strictly: 1,536 -> "1.50 kB", 1,024 -> "1,024.00  B" (the unit of
// bytes is " B"), in the current culture with thousands separators. Any other format gives the
// plain number in the current culture.
class FileSizeFormatProvider
{
public:
    // Throws FormatError when the decimals behind "fs" are not a number.
    static QString Format(QStringView format, std::uint64_t bytes);
    static QString Format(QStringView format, std::int64_t bytes);
    static QString Format(QStringView format, double bytes);
    // Texts are never sizes; they come back as they are.
    static QString Format(QStringView format, const QString& text);
};

} // namespace vellora

/*
 * Turns a byte count into text in the current locale. Each numeric overload checks the format
 * prefix first, then either prints the plain number or converts to double for one shared routine
 * that picks unit and decimals.
 */
#include "filesizeformatprovider.h"

#include "error.h"

#include <QLocale>

using namespace Qt::StringLiterals;

namespace vellora {

namespace {

bool IsFileSizeFormat(QStringView format)
{
    // Only the case-sensitive prefix counts: "fsx" passes here and throws later in FormatSize.
    return format.startsWith(u"fs");
}

QString FormatSize(QStringView format, double size)
{
    constexpr double GB = 1'073'741'824.0;
    constexpr double MB = 1'048'576.0;
    constexpr double KB = 1'024.0;
    QString unit;
    double value = size;
    // Exactly 1,048,576 is not above MB, so it prints as 1,024.00 kB; negative sizes fail every
    // test and stay in bytes.
    if (size > GB) {
        value = size / GB;
        unit = u"GB"_s;
    } else if (size > MB) {
        value = size / MB;
        unit = u"MB"_s;
    } else if (size > KB) {
        value = size / KB;
        unit = u"kB"_s;
    } else {
        unit = u" B"_s;
    }
    const QStringView rest = format.mid(2);
    int decimals = 2;
    if (!rest.isEmpty()) {
        bool ok = false;
        decimals = rest.toInt(&ok);
        // A failed toInt returns 0, so only the flag tells bad text from "fs0".
        if (!ok || decimals < 0 || decimals > 99) {
            throw FormatError(u"Invalid file size format: %1"_s.arg(format));
        }
    }
    // Sizes are whole bytes divided by powers of two, so the value is exact and ties round away
    // from zero as the culture's number format does.
    return u"%1 %2"_s.arg(QLocale().toString(value, 'f', decimals), unit);
}

} // namespace

QString FileSizeFormatProvider::Format(QStringView format, std::uint64_t bytes)
{
    if (!IsFileSizeFormat(format)) {
        return QLocale().toString(static_cast<qulonglong>(bytes));
    }
    return FormatSize(format, static_cast<double>(bytes));
}

QString FileSizeFormatProvider::Format(QStringView format, std::int64_t bytes)
{
    if (!IsFileSizeFormat(format)) {
        return QLocale().toString(static_cast<qlonglong>(bytes));
    }
    return FormatSize(format, static_cast<double>(bytes));
}

QString FileSizeFormatProvider::Format(QStringView format, double bytes)
{
    if (!IsFileSizeFormat(format)) {
        // Uses QLocale's default of six significant digits, unlike the integer overloads.
        return QLocale().toString(bytes);
    }
    return FormatSize(format, bytes);
}

// The format is ignored, so a malformed one never throws here.
QString FileSizeFormatProvider::Format(QStringView, const QString& text)
{
    return text;
}

} // namespace vellora

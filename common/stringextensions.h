#pragma once

#include <QList>
#include <QString>

#include <QStringList>
#include <QStringView>
#include <optional>

#include <cstdint>
#include <initializer_list>

namespace vellora::StringExtensions {

// Keeps ASCII letters and digits, ".", "_", the blank and the lower-case umlauts ä, ö, ü.
QString RemoveSpecialCharacters(QStringView text);
// The non-empty lines, split at "\r\n", "\n" and "\r"; a line of blanks stays a line.
QStringList ToLines(QStringView text);
// The size as "1.50 kB" in the current culture (see FileSizeFormatProvider).
QString ToFileSize(std::uint64_t bytes);
// The text behind the first occurrence of the marker; empty when the marker does not occur.
QString From(QStringView text, QStringView marker);
// The last non-empty piece between any of the separators; empty when there is none.
QString LastSeparatedPart(QStringView text, QStringView separators);
// The longer text, the first on equal length; a null text yields the other one.
QString LongerString(const QString& first, const QString& second);
// Two texts the teacher wrote about one thing, merged so that neither is lost: the present one when
// the other is none or empty, the one that already holds the other, else both, first, a line feed
// and second.
std::optional<QString> MergedText(const std::optional<QString>& first, const std::optional<QString>& second);
// Whether the text is empty or white space only: a name typed as blanks is as good as none.
bool IsBlank(QStringView text);
// The first text that is neither null nor empty; the empty text when there is none.
QString GetFirstNotEmptyString(std::initializer_list<QString> texts);
QString GetFirstNotEmptyString(const QStringList& texts);
// Drops the characters Windows forbids in file names (U+0000..U+001F and " < > | : * ? \ /) on
// every platform, because file names travel between devices.
QString CleanFileName(QStringView text);

} // namespace vellora::StringExtensions

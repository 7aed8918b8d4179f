/*
 * Turns dotted version text into four comparable numbers and decides from two of them whether
 * release notes are due.
 */
#include "viewmodels/shell/programversion.h"

#include <QList>

#include <limits>

namespace vellora {

std::optional<ProgramVersion> ProgramVersion::Parse(QStringView text)
{
    const auto pieces = text.split(u'.');
    if (pieces.size() < 2 || pieces.size() > 4) {
        return std::nullopt;
    }
    ProgramVersion version;
    for (qsizetype index = 0; index < pieces.size(); ++index) {
        const QStringView piece = pieces.at(index);
        if (piece.isEmpty()) {
            return std::nullopt;
        }
        // Only the digits 0 to 9 pass, so signs and blanks, which a number conversion could
        // accept, are refused.
        for (const QChar character : piece) {
            if (character < u'0' || character > u'9') {
                return std::nullopt;
            }
        }
        bool ok = false;
        const qlonglong value = piece.toLongLong(&ok);
        // 2147483648 converts but exceeds int and is refused; a piece too long for 64 bits fails
        // through ok.
        if (!ok || value > std::numeric_limits<int>::max()) {
            return std::nullopt;
        }
        version.m_parts.at(static_cast<std::size_t>(index)) = static_cast<int>(value);
    }
    return version;
}

bool IsUpdateHistoryDue(const std::optional<ProgramVersion>& seen, const ProgramVersion& current)
{
    return seen.has_value() && *seen < current;
}

} // namespace vellora

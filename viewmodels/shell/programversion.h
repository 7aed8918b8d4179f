#pragma once

#include <QString>
#include <QStringView>

#include <array>
#include <compare>
#include <optional>

namespace vellora {

// A program version of two to four dot-separated numbers (major.minor[.build[.revision]]), as
// stored in the setting SeenUpdateHistoryVersion. Compared part by part; a missing part sorts
// before 0, so 26.1 < 26.1.0 < 26.1.0.0.
class ProgramVersion
{
public:
    // Nothing for any other text (empty, signs, blanks, more than four parts, numbers past 32 bits).
    static std::optional<ProgramVersion> Parse(QStringView text);

    int Part(int index) const { return m_parts.at(static_cast<std::size_t>(index)); }

    std::strong_ordering operator<=>(const ProgramVersion& other) const = default;
    bool operator==(const ProgramVersion& other) const = default;

private:
    std::array<int, 4> m_parts{-1, -1, -1, -1};
};

// Whether the update history is due at this start: the version seen last parses and is lower than
// the program's. A first start (nothing seen) and a downgrade show nothing.
bool IsUpdateHistoryDue(const std::optional<ProgramVersion>& seen, const ProgramVersion& current);

} // namespace vellora

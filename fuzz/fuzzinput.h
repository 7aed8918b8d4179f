#pragma once

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace vellora::fuzz {

// The bytes of one fuzz input, with the leading bytes taken as choices (which type, which
// version) and the rest as the text a parser is handed.
class Input
{
public:
    Input(const std::uint8_t* data, std::size_t size)
        : m_data(data)
        , m_size(size)
    {}

    // The next byte, or 0 once the input is used up.
    std::uint8_t Byte()
    {
        if (m_offset >= m_size) {
            return 0;
        }
        return m_data[m_offset++];
    }

    std::string_view Rest() const
    {
        return {reinterpret_cast<const char*>(m_data) + m_offset, m_size - m_offset};
    }
    QByteArray RestBytes() const
    {
        const std::string_view rest = Rest();
        return QByteArray(rest.data(), qsizetype(rest.size()));
    }
    QString RestUtf8() const { return QString::fromUtf8(RestBytes()); }

private:
    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_offset = 0;
};

} // namespace vellora::fuzz

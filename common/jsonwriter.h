#pragma once

#include <QString>
#include <QStringView>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vellora {

// How characters of a string value are written.
enum class JsonEscaping
{
    // Pure printable ASCII output, as the record lines and change events that other devices read
    // must look: the quotation mark as \u0022; \\ \n \r \t \b \f; other control characters,
    // U+007F, & ' + < > ` and every non-ASCII UTF-16 code unit as \uXXXX with upper-case hex.
    AsciiSafe,
    // Plain JSON for our own files: only the quotation mark, the backslash and control characters
    // are escaped; everything else is written as UTF-8.
    Minimal,
};

// Appends the string value with its quotes.
void AppendJsonString(std::string& out, QStringView text, JsonEscaping escaping);
void AppendJsonInt(std::string& out, std::int64_t value);
void AppendJsonUInt(std::string& out, std::uint64_t value);
// The shortest decimal text that reads back to the same float (or double): "2.5", "3", "0.1";
// exponent form "1E-05", "1E+15" only for very small or large magnitudes. Throws JsonError for a
// value that is not finite.
void AppendJsonFloat(std::string& out, float value);
void AppendJsonDouble(std::string& out, double value);
std::string JsonFloatText(float value);
std::string JsonDoubleText(double value);

// A compact (no blanks, no line breaks) JSON emitter into a byte buffer. Keys are written as
// given: callers pass plain ASCII names that need no escaping.
class JsonWriter
{
public:
    explicit JsonWriter(std::string& out, JsonEscaping escaping = JsonEscaping::AsciiSafe)
        : m_out(out)
        , m_escaping(escaping)
    {}

    void BeginObject()
    {
        BeforeValue();
        m_out.push_back('{');
        m_first = true;
    }
    void EndObject()
    {
        m_out.push_back('}');
        m_first = false;
    }
    void BeginArray()
    {
        BeforeValue();
        m_out.push_back('[');
        m_first = true;
    }
    void EndArray()
    {
        m_out.push_back(']');
        m_first = false;
    }
    void Key(std::string_view asciiKey)
    {
        if (!m_first)
            m_out.push_back(',');
        m_first = false;
        m_out.push_back('"');
        m_out.append(asciiKey);
        m_out.append("\":", 2);
        m_afterKey = true;
    }

    void Null()
    {
        BeforeValue();
        m_out.append("null", 4);
    }
    // The JSON literals true and false.
    void Bool(bool value)
    {
        BeforeValue();
        if (value)
            m_out.append("true", 4);
        else
            m_out.append("false", 5);
    }
    void Int(std::int64_t value)
    {
        BeforeValue();
        AppendJsonInt(m_out, value);
    }
    void UInt(std::uint64_t value)
    {
        BeforeValue();
        AppendJsonUInt(m_out, value);
    }
    void Float(float value)
    {
        BeforeValue();
        AppendJsonFloat(m_out, value);
    }
    void Double(double value)
    {
        BeforeValue();
        AppendJsonDouble(m_out, value);
    }
    void String(QStringView text)
    {
        BeforeValue();
        AppendJsonString(m_out, text, m_escaping);
    }
    void String(const QString& text) { String(QStringView(text)); }
    void String(const char16_t* text) { String(QStringView(text)); }
    void String(const std::optional<QString>& text)
    {
        if (text)
            String(QStringView(*text));
        else
            Null();
    }
    // A value the caller has already encoded (a nested document, a pre-built number).
    void Raw(std::string_view json)
    {
        BeforeValue();
        m_out.append(json);
    }

    JsonEscaping Escaping() const { return m_escaping; }
    std::string& Buffer() { return m_out; }

private:
    void BeforeValue()
    {
        if (m_afterKey) {
            m_afterKey = false;
            return;
        }
        if (!m_first)
            m_out.push_back(',');
        m_first = false;
    }

    std::string& m_out;
    JsonEscaping m_escaping;
    bool m_first = true;
    bool m_afterKey = false;
};

} // namespace vellora

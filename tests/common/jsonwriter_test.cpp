#include "common/jsonreader.h"
#include "common/jsonwriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace vellora;
using namespace Qt::StringLiterals;

namespace {

std::string Escaped(const QString& text, JsonEscaping escaping)
{
    std::string out;
    AppendJsonString(out, text, escaping);
    return out;
}

} // namespace

TEST(JsonWriter, AsciiSafeEscapingLeavesOnlyPrintableAscii)
{
    struct Case
    {
        QString text;
        std::string expected;
    };
    const Case cases[] = {
        {u"plain / text 123"_s, R"("plain / text 123")"},
        {u"Kunst & Werk: 'Öl'"_s, R"("Kunst \u0026 Werk: \u0027\u00D6l\u0027")"},
        {u"say \"hi\"\nnext"_s, R"("say \u0022hi\u0022\nnext")"},
        {u"a\\b\tc\rd\be\ff"_s, R"("a\\b\tc\rd\be\ff")"},
        {u"<+>`"_s, R"("\u003C\u002B\u003E\u0060")"},
        {QString(QChar(0x01)) + QChar(0x7F), R"("\u0001\u007F")"},
        {u"Hauptstraße 5"_s, R"("Hauptstra\u00DFe 5")"},
        {u"😀"_s, R"("\uD83D\uDE00")"},
        {QString(), R"("")"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Escaped(c.text, JsonEscaping::AsciiSafe), c.expected) << c.text.toStdString();
}

TEST(JsonWriter, MinimalEscapingKeepsUtf8)
{
    EXPECT_EQ(Escaped(u"Öl \"x\"\n<&>"_s, JsonEscaping::Minimal), "\"\xC3\x96l \\\"x\\\"\\n<&>\"");
    EXPECT_EQ(Escaped(QString(QChar(0x01)), JsonEscaping::Minimal), R"("\u0001")");
}

TEST(JsonWriter, FloatsAreShortestRoundTripText)
{
    struct Case
    {
        float value;
        const char* expected;
    };
    const Case cases[] = {
        {2.5f, "2.5"},         {0.1f, "0.1"},
        {3.0f, "3"},           {12.5f, "12.5"},
        {-1.25f, "-1.25"},     {0.0f, "0"},
        {0.0001f, "0.0001"},   {0.00001f, "1E-05"},
        {1e7f, "1E+07"},       {16777216.0f, "16777216"},
        {1.5e-10f, "1.5E-10"}, {3.4028235e38f, "3.4028235E+38"},
        {123.456f, "123.456"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(JsonFloatText(c.value), c.expected);
    EXPECT_EQ(JsonDoubleText(0.1), "0.1");
    EXPECT_EQ(JsonDoubleText(1e15), "1E+15");
    EXPECT_EQ(JsonDoubleText(1e14), "100000000000000");
    EXPECT_EQ(JsonDoubleText(0.00001), "1E-05");
}

TEST(JsonWriter, NonFiniteNumbersCannotBeWritten)
{
    EXPECT_THROW(JsonFloatText(std::numeric_limits<float>::quiet_NaN()), JsonError);
    EXPECT_THROW(JsonDoubleText(std::numeric_limits<double>::infinity()), JsonError);
}

TEST(JsonWriter, PlacesCommasBetweenMembersAndElements)
{
    std::string out;
    JsonWriter writer(out);
    writer.BeginObject();
    writer.Key("a");
    writer.Int(-12);
    writer.Key("b");
    writer.BeginArray();
    writer.Int(1);
    writer.Null();
    writer.BeginObject();
    writer.EndObject();
    writer.EndArray();
    writer.Key("c");
    writer.String(std::optional<QString>());
    writer.Key("d");
    writer.Bool(true);
    writer.EndObject();
    EXPECT_EQ(out, R"({"a":-12,"b":[1,null,{}],"c":null,"d":true})");
}

TEST(JsonReader, IntegersAreStrict)
{
    EXPECT_EQ(Json::ReadInt32(Json::Parse("-2147483648")), std::numeric_limits<std::int32_t>::min());
    for (const char* text : {"3.0", "1e3", "\"3\"", "null", "2147483648", "true"})
        EXPECT_THROW(Json::ReadInt32(Json::Parse(text)), JsonError) << text;
    EXPECT_EQ(Json::ReadNullableInt32(Json::Parse("null")), std::nullopt);
}

TEST(JsonReader, ParseRejectsCommentsTrailingCommasAndTrailingText)
{
    for (const char* text : {"{\"a\":1,}", "{\"a\":1} x", "/*c*/ {}", "", "{"})
        EXPECT_THROW(Json::Parse(text), JsonError) << text;
    EXPECT_NO_THROW(Json::Parse("  {\"a\":1}\n"));
}

TEST(JsonReader, FloatsMustFitTheirKind)
{
    EXPECT_FLOAT_EQ(Json::ReadFloat(Json::Parse("12.5")), 12.5f);
    EXPECT_FLOAT_EQ(Json::ReadFloat(Json::Parse("3")), 3.0f);
    EXPECT_THROW(Json::ReadFloat(Json::Parse("1e39")), JsonError);
    EXPECT_THROW(Json::ReadFloat(Json::Parse("\"1\"")), JsonError);
}

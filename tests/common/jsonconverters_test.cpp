#include "common/customjsonboolconverter.h"
#include "common/customjsondatetimeconverter.h"
#include "common/jsonreader.h"

#include <gtest/gtest.h>

using namespace vellora;
using namespace Qt::StringLiterals;

namespace {

template <typename Write>
std::string Written(Write write)
{
    std::string out;
    JsonWriter writer(out);
    write(writer);
    return out;
}

} // namespace

TEST(CustomJsonBoolConverter, WritesNumbersAndReadsLeniently)
{
    EXPECT_EQ(Written([](JsonWriter& w) { CustomJsonBoolConverter::Write(w, true); }), "1");
    EXPECT_EQ(Written([](JsonWriter& w) { CustomJsonBoolConverter::Write(w, false); }), "0");
    for (const char* text : {"1", "\"1\"", "\"True\"", "true"})
        EXPECT_TRUE(CustomJsonBoolConverter::Read(Json::Parse(text))) << text;
    for (const char* text : {"0", "2", "-1", "\"0\"", "\"true\"", "\"TRUE\"", "\"\"", "\"yes\"", "false"})
        EXPECT_FALSE(CustomJsonBoolConverter::Read(Json::Parse(text))) << text;
}

TEST(CustomJsonBoolConverter, RefusesOtherTokens)
{
    struct Case
    {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"null", "Unexpected token parsing boolean. Expected String or Number, got Null."},
        {"{}", "Unexpected token parsing boolean. Expected String or Number, got StartObject."},
        {"[]", "Unexpected token parsing boolean. Expected String or Number, got StartArray."},
    };
    for (const Case& c : cases) {
        try {
            CustomJsonBoolConverter::Read(Json::Parse(c.text));
            ADD_FAILURE() << c.text;
        } catch (const JsonError& error) {
            EXPECT_EQ(error.Message(), QString::fromUtf8(c.message));
        }
    }
    for (const char* text : {"1.5", "1e3", "3000000000"})
        EXPECT_THROW(CustomJsonBoolConverter::Read(Json::Parse(text)), JsonError) << text;
}

TEST(AppointmentJsonBoolConverter, WritesLiteralsAndReadsNull)
{
    EXPECT_EQ(Written([](JsonWriter& w) { AppointmentJsonBoolConverter::Write(w, true); }), "true");
    EXPECT_EQ(Written([](JsonWriter& w) { AppointmentJsonBoolConverter::Write(w, false); }), "false");
    EXPECT_EQ(Written([](JsonWriter& w) { AppointmentJsonBoolConverter::Write(w, std::nullopt); }), "null");
    EXPECT_EQ(AppointmentJsonBoolConverter::Read(Json::Parse("null")), std::nullopt);
    EXPECT_EQ(AppointmentJsonBoolConverter::Read(Json::Parse("1")), true);
    EXPECT_EQ(AppointmentJsonBoolConverter::Read(Json::Parse("\"1\"")), true);
    EXPECT_EQ(AppointmentJsonBoolConverter::Read(Json::Parse("\"0\"")), false);
    EXPECT_THROW(AppointmentJsonBoolConverter::Read(Json::Parse("[]")), JsonError);
}

TEST(CustomJsonDateTimeConverter, WritesClockValueWithoutFraction)
{
    EXPECT_EQ(Written([](JsonWriter& w) {
                  CustomJsonDateTimeConverter::Write(
                      w, DateTime(2024, 2, 29, 23, 59, 59, 999, DateTimeKind::Utc));
              }),
              "\"2024-02-29 23:59:59\"");
    EXPECT_EQ(Written([](JsonWriter& w) { CustomJsonDateTimeConverter::Write(w, DateTime::MinValue()); }),
              "\"0001-01-01 00:00:00\"");
}

TEST(CustomJsonDateTimeConverter, ReadsExactlyOneForm)
{
    const DateTime read = CustomJsonDateTimeConverter::Read(Json::Parse("\"2024-02-29 23:59:59\""));
    EXPECT_EQ(read, DateTime(2024, 2, 29, 23, 59, 59));
    EXPECT_EQ(read.Kind(), DateTimeKind::Unspecified);
    EXPECT_EQ(CustomJsonDateTimeConverter::Read(Json::Parse("\"0001-01-01 00:00:00\"")),
              DateTime::MinValue());
    for (const char* text : {"\"2024-02-29T23:59:59\"", "\"2024-02-29 23:59\"", "\"2024-2-29 23:59:59\"",
                             "\"2024-02-29 23:59:59.000\"", "\" 2024-02-29 23:59:59\"",
                             "\"2023-02-29 00:00:00\"", "null", "20240229"})
        EXPECT_THROW(CustomJsonDateTimeConverter::Read(Json::Parse(text)), JsonError) << text;
}

TEST(JsonReader, RefusesNestingDeeperThanItsLimitBeforeParsing)
{
    const auto nested = [](int depth, std::string inner) {
        return std::string(std::size_t(depth), '[') + inner + std::string(std::size_t(depth), ']');
    };
    EXPECT_NO_THROW(Json::Parse(nested(Json::MaxDepth, "1")));
    // Brackets inside strings do not count.
    EXPECT_NO_THROW(Json::Parse(nested(Json::MaxDepth, "\"[[[{{\\\"\"")));
    for (const int depth : {Json::MaxDepth + 1, 100001}) {
        try {
            Json::Parse(nested(depth, "1"));
            ADD_FAILURE() << depth << " levels were read";
        } catch (const JsonError& e) {
            EXPECT_TRUE(e.Message().contains(u"nested deeper than 64"_s)) << e.Message().toStdString();
        }
    }
}

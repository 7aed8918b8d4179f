/*
 * Checks how the metadata entry is written to and read from JSON, and which versions it accepts.
 * An entry can be turned down in two ways: Deserialize throws JsonError when the text lacks a
 * version, has a wrong value or nests too deeply, while an entry that reads well may still answer
 * false from IsSupported.
 */
#include "contracts/metadata.h"

#include "common/jsonreader.h"

#include <gtest/gtest.h>

using namespace vellora;
using namespace Qt::StringLiterals;

namespace {

// Compared as a whole string, so it fixes the key order and the absence of spaces as well as the
// values.
const std::string Example =
    R"({"protocolVersion":1,"appVersion":"26.1.0.0","datamodelVersion":18,"deviceName":"LAPTOP-4F2K","appName":"Vellora","timestamp":"2025-03-14 09:30:05"})";

} // namespace

TEST(MetaDataSerializerContext, WritesAndReadsTheDocumentedEntry)
{
    MetaData metaData;
    metaData.protocolVersion = 1;
    metaData.appVersion = u"26.1.0.0"_s;
    metaData.datamodelVersion = 18;
    metaData.deviceName = u"LAPTOP-4F2K"_s;
    metaData.appName = u"Vellora"_s;
    // The text holds this wall-clock time without any offset or zone.
    metaData.timestamp = DateTime(2025, 3, 14, 9, 30, 5, 0, DateTimeKind::Local);
    EXPECT_EQ(MetaDataSerializerContext::Serialize(metaData), Example);
    const auto read = MetaDataSerializerContext::Deserialize(Example);
    ASSERT_TRUE(read);
    EXPECT_TRUE(*read == metaData);
    EXPECT_EQ(MetaDataSerializerContext::Serialize(*read), Example);
    EXPECT_TRUE(read->IsSupported());

    metaData.deviceName = u"Küche-PC"_s;
    // In the raw string the escape is six plain characters, so this looks for the escaped ü in the
    // output.
    EXPECT_NE(MetaDataSerializerContext::Serialize(metaData).find(R"("deviceName":"K\u00FCche-PC")"),
              std::string::npos);
}

TEST(MetaDataSerializerContext, ToleratesMissingTextsAndExtraKeys)
{
    const auto read = MetaDataSerializerContext::Deserialize(
        R"({"protocolVersion":1,"appVersion":"26.1.0.0","datamodelVersion":18,"timestamp":"2025-03-14 09:30:05","platform":"x"})");
    ASSERT_TRUE(read);
    EXPECT_EQ(read->appName, std::nullopt);
    EXPECT_EQ(read->deviceName, std::nullopt);
    const auto noTimestamp =
        MetaDataSerializerContext::Deserialize(R"({"protocolVersion":1,"datamodelVersion":12})");
    ASSERT_TRUE(noTimestamp);
    EXPECT_EQ(noTimestamp->timestamp, DateTime::MinValue());
    // A missing timestamp gives the minimum date, but an explicit null is an error.
    EXPECT_THROW(MetaDataSerializerContext::Deserialize(
                     R"({"protocolVersion":1,"datamodelVersion":12,"timestamp":null})"),
                 JsonError);
}

TEST(MetaDataSerializerContext, RefusesEntriesOfUnknownFormat)
{
    // Without the versions the file's format is unknown; it must not pass as version 0.
    for (const char* text : {R"({"appVersion":"26.1.0.0","datamodelVersion":18})",
                             R"({"protocolVersion":1,"appVersion":"26.1.0.0"})", R"({})"})
        EXPECT_THROW(MetaDataSerializerContext::Deserialize(text), JsonError) << text;

    struct Case
    {
        int protocol;
        int dataModel;
        bool supported;
    };
    // Protocol 1 with data models 1 to 18 is supported. Both ends of that range are tested next to
    // the first value outside it, 0 and 19.
    const Case cases[] = {{1, 18, true},  {1, 1, true},   {2, 18, false},
                          {1, 19, false}, {0, 18, false}, {1, 0, false}};
    for (const Case& c : cases) {
        MetaData metaData;
        metaData.protocolVersion = c.protocol;
        metaData.datamodelVersion = c.dataModel;
        EXPECT_EQ(metaData.IsSupported(), c.supported) << c.protocol << "/" << c.dataModel;
    }
}

TEST(MetaDataSerializerContext, RefusesDeeplyNestedEntriesBeforeParsing)
{
    // The versions are valid, the brackets balance and the key is an unknown one that would
    // otherwise be skipped, so depth alone can cause the refusal.
    const std::string padded = R"({"protocolVersion":1,"datamodelVersion":18,"x":)" +
                               std::string(100001, '[') + std::string(100001, ']') + "}";
    EXPECT_THROW(MetaDataSerializerContext::Deserialize(padded), JsonError);
}

// The value forms of the change-event JSON, through events that carry them. Tests run in
// Europe/Berlin (see testmain.cpp), so local values carry +01:00 in winter and +02:00 in summer.
#include "contracts/eventjson.h"
#include "contracts/serializationjsoncontext.h"
#include "contracts/v1.h"
#include "contracts/webapijson.h"

#include <gtest/gtest.h>

namespace vellora {
namespace {

using namespace Qt::StringLiterals;

// The millisecond argument stays 0 and the fraction is added as ticks of 100 ns, which reach
// further than milliseconds can: 2'500'000 ticks make .25 s, and 1 tick makes .0000001 s.
DateTime At(int year, int month, int day, int hour, int minute, int second, std::int64_t fractionTicks,
            DateTimeKind kind)
{
    return DateTime(year, month, day, hour, minute, second, 0, kind).AddTicks(fractionTicks);
}

// Takes every value both ways: the written text must match to the character, and reading that text
// must give the value back. The kind decides the ending: nothing for Unspecified, Z for Utc, the
// zone's offset for Local.
TEST(EventJsonDateTime, WritesDateTimeKindAndShortestFraction)
{
    struct Case
    {
        DateTime value;
        const char16_t* text;
    };
    // Trailing zeros of the fraction are dropped, so 5'000'000 ticks are written .5, and a whole
    // second has no point at all. The last two rows are the ends of the range: the default value,
    // and the last tick of the year 9999.
    const Case cases[] = {
        {At(2024, 9, 2, 0, 0, 0, 0, DateTimeKind::Unspecified), u"2024-09-02T00:00:00"},
        {At(2024, 3, 5, 10, 15, 30, 2'500'000, DateTimeKind::Utc), u"2024-03-05T10:15:30.25Z"},
        {At(2024, 9, 2, 8, 15, 30, 5'000'000, DateTimeKind::Utc), u"2024-09-02T08:15:30.5Z"},
        {At(2024, 3, 5, 10, 15, 30, 1'234'567, DateTimeKind::Local), u"2024-03-05T10:15:30.1234567+01:00"},
        {At(2024, 9, 2, 8, 15, 30, 0, DateTimeKind::Local), u"2024-09-02T08:15:30+02:00"},
        {At(2024, 1, 1, 0, 0, 0, 1, DateTimeKind::Unspecified), u"2024-01-01T00:00:00.0000001"},
        {DateTime(), u"0001-01-01T00:00:00"},
        {At(9999, 12, 31, 23, 59, 59, 9'999'999, DateTimeKind::Unspecified), u"9999-12-31T23:59:59.9999999"},
    };
    for (const Case& c : cases) {
        const QString text = QString::fromUtf16(c.text);
        EXPECT_EQ(EventJson::FormatDateTime(c.value), text);
        const auto read = EventJson::ParseDateTime(text);
        // This has to be an ASSERT, because the next line dereferences the optional and an empty
        // one must end the test first.
        ASSERT_TRUE(read.has_value()) << text.toStdString();
        EXPECT_TRUE(EventJson::SameValue(*read, c.value)) << text.toStdString();
    }
}

// Covers forms the writer does not produce itself. A text without a zone reads as Unspecified and
// one with Z as Utc, while a numeric offset, +00:00 included, is converted to the local zone and
// reads as Local.
TEST(EventJsonDateTime, ReadsOtherIsoFormsAndOffsetsAsLocalTime)
{
    struct Case
    {
        const char16_t* text;
        DateTime expected;
    };
    // Worked through for -04:00: 08:15 is 12:15 UTC, which Berlin's summer clock shows as 14:15.
    // On 31 March 2024 the clocks jump from 02:00 to 03:00 at 01:00 UTC, so 01:30+00:00 becomes
    // 03:30 and not 02:30.
    const Case cases[] = {
        {u"2024-09-02", At(2024, 9, 2, 0, 0, 0, 0, DateTimeKind::Unspecified)},
        {u"2024-09-02T08:15", At(2024, 9, 2, 8, 15, 0, 0, DateTimeKind::Unspecified)},
        {u"2024-09-02T08:15Z", At(2024, 9, 2, 8, 15, 0, 0, DateTimeKind::Utc)},
        // The same instant, in the local zone: summer and winter, and across the spring change.
        {u"2024-09-02T08:15:00-04:00", At(2024, 9, 2, 14, 15, 0, 0, DateTimeKind::Local)},
        {u"2024-12-02T08:15:00+00:00", At(2024, 12, 2, 9, 15, 0, 0, DateTimeKind::Local)},
        {u"2024-03-31T00:30:00Z", At(2024, 3, 31, 0, 30, 0, 0, DateTimeKind::Utc)},
        {u"2024-03-31T01:30:00+00:00", At(2024, 3, 31, 3, 30, 0, 0, DateTimeKind::Local)},
        // Digits beyond the seventh are dropped.
        {u"2024-09-02T08:15:00.123456789Z", At(2024, 9, 2, 8, 15, 0, 1'234'567, DateTimeKind::Utc)},
    };
    for (const Case& c : cases) {
        const auto read = EventJson::ParseDateTime(QString::fromUtf16(c.text));
        ASSERT_TRUE(read.has_value()) << QString::fromUtf16(c.text).toStdString();
        EXPECT_TRUE(EventJson::SameValue(*read, c.expected)) << QString::fromUtf16(c.text).toStdString();
    }
    // Each text breaks one rule: two-digit months and days, a time after the T, a T and no space
    // as separator, months up to 12, 29 February in leap years alone, hours up to 23, a colon in
    // the offset, digits after the point, no zone on a bare date, no leading space, no year 0.
    for (const char16_t* bad : {u"", u"2024-9-2", u"2024-09-02T", u"2024-09-02 08:15:00", u"2024-13-01",
                                u"2023-02-29", u"2024-09-02T24:00:00", u"2024-09-02T08:15:00+0200",
                                u"2024-09-02T08:15:00.Z", u"2024-09-02Z", u" 2024-09-02", u"0000-01-01"}) {
        EXPECT_FALSE(EventJson::ParseDateTime(QString::fromUtf16(bad)).has_value())
            << QString::fromUtf16(bad).toStdString();
    }
}

// Before 1893 Berlin kept its mean solar time, +00:53:28; the text carries +00:53. A local time
// of then reads back as the same wall-clock time, however often it is written and read (the
// calendar cache writes its times the same way), and an offset of another zone is still an instant.
TEST(EventJsonDateTime, LocalTimesOfAnOffsetWithSecondsDoNotDrift)
{
    struct Case
    {
        DateTime value;
        const char16_t* text;
    };
    // The second and fourth rows lie on either side of the change to +01:00. The row of the year 1
    // uses 2 January, whose UTC time, 23:06:32 on the day before, still lies within the range of
    // DateTime.
    const Case cases[] = {
        {At(1850, 6, 1, 12, 0, 0, 0, DateTimeKind::Local), u"1850-06-01T12:00:00+00:53"},
        {At(1893, 3, 31, 23, 59, 59, 5'000'000, DateTimeKind::Local), u"1893-03-31T23:59:59.5+00:53"},
        {At(1, 1, 2, 0, 0, 0, 0, DateTimeKind::Local), u"0001-01-02T00:00:00+00:53"},
        {At(1893, 4, 2, 12, 0, 0, 0, DateTimeKind::Local), u"1893-04-02T12:00:00+01:00"},
    };
    for (const Case& c : cases) {
        const QString text = QString::fromUtf16(c.text);
        SCOPED_TRACE(text.toStdString());
        DateTime value = c.value;
        // Taking +00:53 at its word would put 12:00:00 at 11:07:00 UTC, which the full offset of
        // 00:53:28 shows as 12:00:28. Such an error of 28 s grows with every read, so the rounds
        // feed their result back in but compare it with the starting value, not with the previous
        // round.
        for (int round = 0; round < 3; ++round) {
            EXPECT_EQ(EventJson::FormatDateTime(value), text);
            EXPECT_EQ(WebApiJson::FormatDateTime(value), text);
            const auto read = EventJson::ParseDateTime(EventJson::FormatDateTime(value));
            ASSERT_TRUE(read.has_value());
            EXPECT_TRUE(EventJson::SameValue(*read, c.value));
            // The second reader starts from what the first one returned, so a shift in either of
            // them reaches the next round. It takes a JSON value, hence the wrapping of the text.
            value =
                WebApiJson::ParseDateTime(nlohmann::json(WebApiJson::FormatDateTime(*read).toStdString()));
            EXPECT_TRUE(EventJson::SameValue(value, c.value));
        }
    }
    // Another zone's offset of the same era names an instant, shown in the local time of then.
    const auto read = EventJson::ParseDateTime(u"1850-06-01T12:00:00+01:00");
    ASSERT_TRUE(read.has_value());
    // 12:00 at +01:00 is 11:00 UTC, and adding 00:53:28 gives 11:53:28. The offset differs from
    // the local +00:53, so here it is taken exactly.
    EXPECT_TRUE(EventJson::SameValue(*read, At(1850, 6, 1, 11, 53, 28, 0, DateTimeKind::Local)));
}

// Other devices read this text: the "+" of a local offset is escaped like any string character,
// and both that form and a plain "+" read back as the same local time.
TEST(EventJsonDateTime, LocalTimeInAnEventEscapesThePlusOfItsOffset)
{
    const V1::BirthdayChanged event(7, At(2024, 9, 2, 8, 15, 30, 0, DateTimeKind::Local));
    const QString text = SerializationJsonContext::Serialize(event);
    EXPECT_EQ(text, uR"({"StudentId":7,"Birthday":"2024-09-02T08:15:30\u002B02:00"})"_s);
    const auto& contract = *SerializationJsonContext::GetTypeInfo(typeid(event));
    for (const QString& form : {text, QString(text).replace(u"\\u002B"_s, u"+"_s)}) {
        const auto back = SerializationJsonContext::Deserialize(form, contract);
        // The downcast holds because the contract was looked up from this very event's type, and
        // Deserialize creates the type of its contract.
        const auto& read = static_cast<const V1::BirthdayChanged&>(*back);
        EXPECT_TRUE(EventJson::SameValue(read.Birthday, event.Birthday)) << form.toStdString();
        EXPECT_EQ(read.Birthday.Kind(), DateTimeKind::Local) << form.toStdString();
    }
}

// Unlike in date-times, a fraction is written with all seven digits or left out. Days come first,
// with a point, when there are any, and the minus sign stands before the whole text.
TEST(EventJsonTimeSpan, WritesTheConstantForm)
{
    struct Case
    {
        TimeSpan value;
        const char* text;
    };
    // The number of arguments picks the constructor: one is ticks, three are hours, minutes and
    // seconds, four put days in front, and five add milliseconds. So (0, 0, 0, 1, 500) is 1.5 s
    // and (1, 0, 0, 0) is a full day.
    const Case cases[] = {
        {TimeSpan(8, 15, 0), "08:15:00"},
        {TimeSpan(1, 0, 0, 0), "1.00:00:00"},
        {TimeSpan(0, 1, 30), "00:01:30"},
        {TimeSpan(0, 0, 0, 1, 500), "00:00:01.5000000"},
        {TimeSpan(5'000'000), "00:00:00.5000000"},
        {-TimeSpan(0, 30, 0), "-00:30:00"},
        {-TimeSpan(0, 45, 0), "-00:45:00"},
        {TimeSpan(1, 2, 3, 4, 500), "1.02:03:04.5000000"},
        {TimeSpan(), "00:00:00"},
    };
    for (const Case& c : cases) {
        const V1::AppointmentTimeChanged event(1, c.value, c.value);
        // A single arg() call fills both places of %1, which matches the event above holding the
        // same span as start and end.
        const QString expected =
            u"{\"AppointmentId\":1,\"StartTime\":\"%1\",\"EndTime\":\"%1\"}"_s.arg(QLatin1StringView(c.text));
        EXPECT_EQ(SerializationJsonContext::Serialize(event), expected);
        const auto& contract = *SerializationJsonContext::GetTypeInfo(typeid(event));
        const auto back = SerializationJsonContext::Deserialize(expected, contract);
        EXPECT_TRUE(contract.SameFields(*back, event)) << c.text;
    }
}

TEST(EventJsonNumbers, WritesTheShortestTextThatReadsBack)
{
    struct Case
    {
        std::optional<float> points;
        const char* text;
    };
    // 0.1f has to be written at float precision; widened to double first, it would come out as
    // 0.10000000149011612. Whole numbers carry no decimal point.
    const Case cases[] = {
        {2.5f, "2.5"}, {12.75f, "12.75"}, {0.1f, "0.1"}, {3.0f, "3"}, {-1.0f, "-1"}, {std::nullopt, "null"},
    };
    const auto& contract = *SerializationJsonContext::GetTypeInfo(typeid(V1::GradePointsChanged));
    for (const Case& c : cases) {
        const V1::GradePointsChanged event(0, 0, 0, 0, 0, c.points, std::nullopt);
        const QString text = SerializationJsonContext::Serialize(event);
        // The comma belongs to the pattern: without it, "2.5" would also be found in a longer
        // number such as 2.55.
        EXPECT_TRUE(text.contains(u"\"Points\":%1,"_s.arg(QLatin1StringView(c.text)))) << text.toStdString();
        EXPECT_TRUE(contract.SameFields(*SerializationJsonContext::Deserialize(text, contract), event));
    }
    const V1::AdditionalStudentsGraded graded(std::nullopt, std::nullopt, 0, 0, 0, 0.00001);
    // Small numbers switch to an exponent with a capital E, a sign and two digits.
    EXPECT_TRUE(SerializationJsonContext::Serialize(graded).endsWith(u"\"PreallocatedGrade\":1E-05}"_s));
}

TEST(EventJsonStrings, EscapeToPrintableAsciiAndReadBack)
{
    const QString title = u"\"\\\n&+\u00FC\U0001F600<>'`\t\b\f\r\u0001\u007F"_s;
    const V1::HolidaysChanged event(title);
    const QString text = SerializationJsonContext::Serialize(event);
    EXPECT_EQ(
        text,
        uR"({"RegionCode":"\u0022\\\n\u0026\u002B\u00FC\uD83D\uDE00\u003C\u003E\u0027\u0060\t\b\f\r\u0001\u007F"})"_s);
    const auto& contract = *SerializationJsonContext::GetTypeInfo(typeid(event));
    const auto back = SerializationJsonContext::Deserialize(text, contract);
    EXPECT_EQ(static_cast<const V1::HolidaysChanged&>(*back).RegionCode, title);

    // A null string is written null, an empty one "", and each reads back as it was.
    const V1::LessonPlanUpdated plan(4, std::nullopt, QString());
    const QString planText = SerializationJsonContext::Serialize(plan);
    // Description is a null QString inside an engaged optional and still comes out as "". Whether
    // null is written depends on the optional, not on QString::isNull().
    EXPECT_EQ(planText, uR"({"AppointmentId":4,"Topic":null,"Description":""})"_s);
    const auto planBack =
        SerializationJsonContext::Deserialize(planText, *SerializationJsonContext::GetTypeInfo(typeid(plan)));
    const auto& readPlan = static_cast<const V1::LessonPlanUpdated&>(*planBack);
    EXPECT_FALSE(readPlan.Topic.has_value());
    ASSERT_TRUE(readPlan.Description.has_value());
    EXPECT_TRUE(readPlan.Description->isEmpty());
}

} // namespace
} // namespace vellora

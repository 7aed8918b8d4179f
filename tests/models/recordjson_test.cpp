#include "models/event.h"
#include "models/modelserializercontext.h"
#include "models/recordjson.h"
#include "models/remarkstatus.h"
#include "models/seat.h"

#include <gtest/gtest.h>

using namespace vellora;
using namespace Qt::StringLiterals;

namespace {

template <class T>
void ExpectGoldenLine(const T& record, const std::string& line)
{
    EXPECT_EQ(RecordJson::Serialize(record), line);
    const std::optional<T> read = RecordJson::Deserialize<T>(std::string_view(line));
    ASSERT_TRUE(read.has_value()) << line;
    EXPECT_TRUE(*read == record) << line;
    EXPECT_EQ(RecordJson::Serialize(*read), line);
}

Seat MakeSeat(int membership, std::optional<int> column, std::optional<int> row)
{
    Seat seat;
    seat.courseMembershipFK = membership;
    seat.column = column;
    seat.row = row;
    return seat;
}

} // namespace

TEST(RecordJson, WritesSeatLinesExactly)
{
    ExpectGoldenLine(MakeSeat(12, 3, 1), R"({"courseMembershipFK":12,"column":3,"row":1,"id":0})");
    ExpectGoldenLine(MakeSeat(12, 0, 0), R"({"courseMembershipFK":12,"column":0,"row":0,"id":0})");
    ExpectGoldenLine(MakeSeat(4, std::nullopt, std::nullopt),
                     R"({"courseMembershipFK":4,"column":null,"row":null,"id":0})");
}

TEST(RecordJson, WritesRemarkStatusWithComputedHasIcon)
{
    RemarkStatus status;
    status.title = u"Homework"_s;
    status.showInAttendance = true;
    status.id = 5;
    ExpectGoldenLine(
        status,
        R"({"title":"Homework","icon":null,"customIcon":null,"showInAttendance":1,"color":null,"iconSet":null,"HasIcon":0,"id":5})");
    status.icon = u"star"_s;
    EXPECT_NE(RecordJson::Serialize(status).find(R"("HasIcon":1)"), std::string::npos);
    status.icon = QString();
    EXPECT_NE(RecordJson::Serialize(status).find(R"("HasIcon":0)"), std::string::npos);

    const auto read =
        RecordJson::Deserialize<RemarkStatus>(R"({"title":"Homework","icon":null,"HasIcon":1,"id":5})");
    ASSERT_TRUE(read);
    EXPECT_FALSE(read->HasIcon());
    EXPECT_EQ(read->title, u"Homework"_s);
}

TEST(RecordJson, WritesEventRecord)
{
    Event event;
    event.guid = u"0f8fad5b-d9cb-469f-a165-70867728950e"_s;
    event.type = u"Orvanta.Vellora.ServiceInterfaces.V1+CourseAdded"_s;
    event.content = uR"({"Title":"Math"})"_s;
    event.createdAt = DateTime(2024, 3, 5, 10, 15, 30, 0, DateTimeKind::Utc);
    event.hash = u"abc"_s;
    ExpectGoldenLine(
        event,
        R"({"guid":"0f8fad5b-d9cb-469f-a165-70867728950e","type":"Orvanta.Vellora.ServiceInterfaces.V1\u002BCourseAdded","content":"{\u0022Title\u0022:\u0022Math\u0022}","createdAt":"2024-03-05 10:15:30","hash":"abc","parentHash":null,"id":0})");
}

TEST(RecordJson, EventToStringKeepsBlanksForMissingParts)
{
    Event event;
    EXPECT_EQ(event.ToString(), u"Event: Orvanta.Vellora.Models.Event  "_s);
    event.type = u"T"_s;
    event.content = u"{}"_s;
    EXPECT_EQ(event.ToString(), u"Event: Orvanta.Vellora.Models.Event T {}"_s);
}

TEST(RecordJson, NullTextGivesNoRecordAndOtherValuesFail)
{
    EXPECT_FALSE(RecordJson::Deserialize<Seat>(std::string_view(" null ")).has_value());
    for (const char* text : {"[]", "3", "\"x\"", "{", "{} {}"})
        EXPECT_THROW(RecordJson::Deserialize<Seat>(std::string_view(text)), JsonError) << text;
}

TEST(ModelSerializerContext, FindsTypesOnlyByExactName)
{
    EXPECT_EQ(ModelSerializerContext::FindTypeForSyncFile(u"Seat.json"), &Seat::Descriptor());
    EXPECT_EQ(ModelSerializerContext::FindTypeForSyncFile(u"seat.json"), nullptr);
    EXPECT_EQ(ModelSerializerContext::FindTypeForSyncFile(u"Seat"), nullptr);
    EXPECT_EQ(ModelSerializerContext::FindTypeForSyncFile(u"System.String.json"), nullptr);
    EXPECT_EQ(ModelSerializerContext::SyncFileName(RemarkStatus::Descriptor()), u"RemarkStatus.json"_s);
}

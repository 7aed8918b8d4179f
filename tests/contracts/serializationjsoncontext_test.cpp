/*
 * Tests the registry of event contracts and the JSON reading and writing built on it. A contract
 * ties together an event's full name, its C++ type and its fields; tests find it by name through
 * ContractOf or by type through ReadAs, then pass it to Deserialize. The sample events from
 * eventsamples.h drive the checks over the whole list and must stay in the registry's order. The
 * remaining tests use short texts for single rules: defaults, skipped keys, refused values and the
 * depth limit.
 */
#include "contracts/serializationjsoncontext.h"
#include "contracts/v1.h"

#include "common/jsonreader.h"
#include "eventsamples.h"

#include <gtest/gtest.h>

#include <QSet>

#include <cmath>
#include <limits>
#include <typeindex>

namespace vellora {
namespace {

using namespace Qt::StringLiterals;

// Prepends the common prefix, so tests pass the bare event name. An unknown name throws
// std::logic_error, which an EXPECT_THROW waiting for JsonError does not accept, so a misspelt
// name in a test table cannot pass as a refused text.
const EventContract& ContractOf(const char* name)
{
    const EventContract* contract = SerializationJsonContext::FindByFullName(
        u"Orvanta.Vellora.ServiceInterfaces.V1+"_s + QLatin1StringView(name));
    if (!contract)
        throw std::logic_error(name);
    return *contract;
}

// Looks up the contract by the C++ type and hands the result over as that type. Callers
// dereference it at once, so use it for texts that yield an event: the literal null gives a null
// pointer here.
template <typename Event>
std::unique_ptr<Event> ReadAs(const QString& text)
{
    const EventContract* contract = SerializationJsonContext::GetTypeInfo(typeid(Event));
    auto event = SerializationJsonContext::Deserialize(text, *contract);
    return std::unique_ptr<Event>(dynamic_cast<Event*>(event.release()));
}

TEST(EventRegistry, HoldsExactly115NamesEachResolvingToItsOwnType)
{
    const auto contracts = SerializationJsonContext::Events();
    ASSERT_EQ(contracts.size(), 115u);
    const auto samples = testing::MakeSampleEvents();
    // Both sizes must be right before the loop, since it uses one index for both lists.
    ASSERT_EQ(samples.size(), 115u);

    // Sets drop duplicates, so two entries sharing a name or a type would leave fewer than 115 at
    // the end.
    QSet<QString> names;
    QSet<std::type_index> types;
    for (std::size_t i = 0; i < contracts.size(); ++i) {
        const EventContract& contract = contracts[i];
        const QString fullName = contract.FullName;
        EXPECT_EQ(fullName, u"Orvanta.Vellora.ServiceInterfaces.V1+"_s + contract.Name);
        names.insert(fullName);
        types.insert(std::type_index(*contract.Type));

        // Addresses are compared, not contents: both lookups must lead to the very entry in the
        // list. Had two entries the same name, one of them would fail here.
        EXPECT_EQ(SerializationJsonContext::FindByFullName(fullName), &contract) << fullName.toStdString();
        EXPECT_EQ(SerializationJsonContext::GetTypeInfo(*contract.Type), &contract);
        // The samples come in declaration order; each is of its contract's own type.
        EXPECT_EQ(typeid(*samples[i]), *contract.Type) << fullName.toStdString();
        EXPECT_EQ(SerializationJsonContext::FullTypeName(*samples[i]), fullName);
    }
    EXPECT_EQ(names.size(), 115);
    EXPECT_EQ(types.size(), 115u);
}

// Names match exactly. The samples differ from a registered name by letter case, a trailing space,
// a dot in place of the plus sign or a missing prefix; the base class and the null string are not
// found either.
TEST(EventRegistry, FindsNoNameOutsideTheList)
{
    for (const QString& name : {u"Orvanta.Vellora.ServiceInterfaces.V1+coursehidden"_s,
                                u"Orvanta.Vellora.ServiceInterfaces.V1+CourseHidden "_s,
                                u"Orvanta.Vellora.ServiceInterfaces.V1.CourseHidden"_s, u"CourseHidden"_s,
                                u"Orvanta.Vellora.ServiceInterfaces.CommandEvent"_s, QString()}) {
        EXPECT_EQ(SerializationJsonContext::FindByFullName(name), nullptr) << name.toStdString();
    }
    EXPECT_EQ(SerializationJsonContext::GetTypeInfo(typeid(int)), nullptr);
}

// These spellings are part of the stored format. Since a reader skips keys it does not know,
// correcting one would not fail on existing text but silently leave the field at its default.
TEST(EventRegistry, DeclaresTheOddlySpelledKeysAsTheyAre)
{
    // Returns the keys in the order of the contract's fields, so the positions used below depend
    // on that order too.
    const auto keys = [](const char* name) {
        QStringList list;
        for (const auto& field : ContractOf(name).Fields)
            list.append(field.Key);
        return list;
    };
    EXPECT_EQ(keys("AppointmentCanceled"), (QStringList{u"AppoinmentId"_s, u"Reason"_s}));
    EXPECT_EQ(keys("GradeChanged").at(2), u"CoursMembershipId"_s);
    EXPECT_EQ(keys("ChecklistChanged").at(0), u"CheckListId"_s);
    EXPECT_EQ(keys("ChecklistEntryRemarkChanged").at(0), u"CheckListEntryId"_s);
    EXPECT_EQ(keys("LessonsAdded").at(0), u"courseId"_s);
    EXPECT_EQ(keys("GradeOverwritten").at(3), u"Remarks"_s);
}

// Every type, every field away from its default: what is written reads back unchanged.
TEST(EventRoundTrip, EveryTypeKeepsEveryField)
{
    for (const auto& sample : testing::MakeSampleEvents()) {
        const EventContract* contract = SerializationJsonContext::GetTypeInfo(typeid(*sample));
        ASSERT_NE(contract, nullptr);
        SCOPED_TRACE(contract->Name.data());
        const QString text = SerializationJsonContext::Serialize(*sample);
        // Everything outside 0x20 to 0x7E has to be escaped. A surrogate would fail this check as
        // well, being far above that range.
        for (const QChar c : text)
            ASSERT_TRUE(c.unicode() >= 0x20 && c.unicode() < 0x7F) << text.toStdString();
        const auto read = SerializationJsonContext::Deserialize(text, *contract);
        ASSERT_NE(read, nullptr);
        ASSERT_EQ(typeid(*read), typeid(*sample));
        EXPECT_TRUE(contract->SameFields(*read, *sample)) << text.toStdString();
        // Writing the read event again must give the same text, a check that does not depend on
        // what SameFields compares.
        EXPECT_EQ(SerializationJsonContext::Serialize(*read), text);
        // And not merely because the fields were at their defaults.
        if (!contract->Fields.empty()) {
            // An event read from {} holds the defaults alone, so it must differ from the sample.
            // Types without fields are left out, because {} gives them back completely.
            EXPECT_FALSE(
                contract->SameFields(*SerializationJsonContext::Deserialize(u"{}"_s, *contract), *sample));
        }
    }
}

// Fields are matched by key and not by position. The first text has the remark's record id in
// front and the second its category id, yet both must give equal events.
TEST(EventRoundTrip, KeysInAnyOrderReadTheSame)
{
    const auto inKeyOrder = ReadAs<V1::GradeRemarkChanged>(
        uR"({"GradingRecordId":3,"Remark":"x","GradingCategoryId":4,"CourseMembershipId":5})"_s);
    const auto inParameterOrder = ReadAs<V1::GradeRemarkChanged>(
        uR"({"GradingCategoryId":4,"CourseMembershipId":5,"GradingRecordId":3,"Remark":"x"})"_s);
    EXPECT_TRUE(ContractOf("GradeRemarkChanged").SameFields(*inKeyOrder, *inParameterOrder));
    EXPECT_EQ(inKeyOrder->GradingRecordId, 3);
    EXPECT_EQ(inKeyOrder->GradingCategoryId, 4);
    EXPECT_EQ(inKeyOrder->CourseMembershipId, 5);

    const auto contact = ReadAs<V1::ContactChanged>(
        uR"({"ContactId":1,"Content":"a@b.c","Name":"Mum","IsNew":true,"Type":"mail","StudentId":9})"_s);
    EXPECT_EQ(contact->Name, u"Mum"_s);
    EXPECT_TRUE(contact->IsNew);
    EXPECT_EQ(contact->Type, u"mail"_s);
    EXPECT_EQ(contact->StudentId, 9);

    const auto joined =
        ReadAs<V1::NewStudentJoinedCourse>(uR"({"Gender":2,"LastName":"L","FirstName":"F","CourseId":6})"_s);
    EXPECT_EQ(joined->CourseId, 6);
    EXPECT_EQ(joined->FirstName, u"F"_s);
    EXPECT_EQ(joined->LastName, u"L"_s);
    // Enum values travel as their numbers, and 2 is Male.
    EXPECT_EQ(joined->Gender, Gender::Male);
}

// A missing key is no error. The field takes the default declared for it, which may be -1, 1, an
// empty string or no value, and otherwise the zero of its kind.
TEST(EventReading, MissingKeysTakeTheDeclaredDefaults)
{
    const auto remark = ReadAs<V1::GradeRemarkChanged>(u"{}"_s);
    EXPECT_EQ(remark->GradingCategoryId, -1);
    EXPECT_EQ(remark->CourseMembershipId, -1);
    EXPECT_EQ(remark->GradingRecordId, -1);
    // The default here is an empty string that is present, unlike the IconId further down, which
    // stays absent.
    ASSERT_TRUE(remark->Remark.has_value());
    EXPECT_TRUE(remark->Remark->isEmpty());

    const auto atAppointment = ReadAs<V1::NewGradeAtAppointmentAdded>(u"{\"Title\":\"T\"}"_s);
    EXPECT_EQ(atAppointment->GradingKeyId, -1);
    EXPECT_EQ(atAppointment->MaxPoints, -1);
    // The two grade events look alike but differ in this default: Weight is 1 at an appointment
    // and -1 at a date.
    EXPECT_EQ(atAppointment->Weight, 1);
    const auto atDate = ReadAs<V1::NewGradeAtDateAdded>(u"{}"_s);
    EXPECT_EQ(atDate->GradingKeyId, -1);
    EXPECT_EQ(atDate->MaxPoints, -1);
    EXPECT_EQ(atDate->Weight, -1);
    EXPECT_FALSE(ReadAs<V1::RemarkStatusAdded>(u"{\"Title\":\"T\"}"_s)->IconId.has_value());

    // Without a declared default: the zero value of the kind.
    const auto hidden = ReadAs<V1::CourseHidden>(u"{}"_s);
    EXPECT_EQ(hidden->CourseId, 0);
    const auto birthday = ReadAs<V1::BirthdayChanged>(u"{\"StudentId\":1}"_s);
    EXPECT_EQ(birthday->Birthday.Ticks(), 0);
    // The default date-time is tick 0 of kind Unspecified, so no zone is attached to it.
    EXPECT_EQ(birthday->Birthday.Kind(), DateTimeKind::Unspecified);
    const auto time = ReadAs<V1::AppointmentTimeChanged>(u"{}"_s);
    EXPECT_EQ(time->StartTime, TimeSpan());
    EXPECT_EQ(ReadAs<V1::AppointmentRuleDayChanged>(u"{}"_s)->DayOfWeek, DayOfWeek::Sunday);
    EXPECT_FALSE(ReadAs<V1::CourseDeleted>(u"{\"CourseId\":3}"_s)->DeleteStudents);
}

// Key matching is exact down to letter case and to the odd spellings. An unknown key is passed
// over together with its value, however that value is nested.
TEST(EventReading, SkipsKeysTheEventDoesNotHave)
{
    struct Case
    {
        const char* name;
        QString text;
    };
    // Each text holds its identifier only under a key of another spelling, and some extra keys.
    const Case cases[] = {
        {"CourseHidden", uR"({"courseId":12,"Extra":[1,{"a":null}]})"_s},
        {"LessonsAdded", uR"({"CourseId":3})"_s},
        {"AppointmentAccepted", uR"({"AppointmentId":3})"_s},
        {"GradeChanged", uR"({"CourseMembershipId":3})"_s},
        {"ChecklistChanged", uR"({"ChecklistId":3})"_s},
        {"ChecklistEntryRemarkChanged", uR"({"ChecklistEntryId":3})"_s},
        {"DaysAccepted", uR"({"FirstDay":"2024-01-01T00:00:00"})"_s},
        {"AttendanceUpdated", uR"({"attendanceId":3})"_s},
    };
    for (const Case& c : cases) {
        const EventContract& contract = ContractOf(c.name);
        const auto read = SerializationJsonContext::Deserialize(c.text, contract);
        // The reference is the event read from {}: if the skipped key had reached a field, the two
        // would differ. For CourseHidden, "courseId":12 must leave CourseId at 0.
        const auto empty = SerializationJsonContext::Deserialize(u"{}"_s, contract);
        EXPECT_TRUE(contract.SameFields(*read, *empty)) << c.name;
    }
    const auto overwritten = ReadAs<V1::GradeOverwritten>(uR"({"GradingCriteriaId":1,"Remark":"r"})"_s);
    // The key of this event is Remarks, so the text given under Remark is lost and the field
    // remains absent.
    EXPECT_FALSE(overwritten->Remarks.has_value());
}

// An absent list and an empty one are distinct: a missing key and null both leave the optional
// empty, while [] gives a list with no elements.
TEST(EventReading, SetsContactIdsAfterConstruction)
{
    EXPECT_FALSE(ReadAs<V1::StudentUpdated>(u"{\"StudentId\":1}"_s)->ContactIds.has_value());
    EXPECT_FALSE(ReadAs<V1::StudentUpdated>(u"{\"ContactIds\":null}"_s)->ContactIds.has_value());
    EXPECT_EQ(ReadAs<V1::StudentUpdated>(u"{\"ContactIds\":[]}"_s)->ContactIds, QList<int>());
    EXPECT_EQ(ReadAs<V1::StudentUpdated>(u"{\"ContactIds\":[4,5]}"_s)->ContactIds, (QList<int>{4, 5}));
    // A constructed event leaves it absent.
    const V1::StudentUpdated built(1, {}, {}, {}, false, {}, {}, {}, Gender::Undefined);
    EXPECT_FALSE(built.ContactIds.has_value());
}

// With no fields to fill, every key is skipped, but the text must still be an object: FixDatabase
// refuses [] in the test of wrong shapes.
TEST(EventReading, EventsWithoutFieldsReadAnyObject)
{
    for (const char* name : {"PicturesOptimized", "DemoDataRemoved", "FixDatabase"}) {
        const auto read =
            SerializationJsonContext::Deserialize(uR"({"CourseId":1,"x":[true]})"_s, ContractOf(name));
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(typeid(*read), *ContractOf(name).Type);
    }
}

// Enum numbers are not checked against the members, so a value this program does not know survives
// being read and written again, negative ones included.
TEST(EventReading, KeepsNumbersNoEnumMemberHas)
{
    const auto attendance = ReadAs<V1::AttendanceUpdated>(u"{\"Status\":99}"_s);
    EXPECT_EQ(static_cast<int>(attendance->Status), 99);
    EXPECT_EQ(SerializationJsonContext::Serialize(*attendance),
              uR"({"CourseMembershipId":0,"AppointmentId":0,"AttendanceId":0,"Status":99})"_s);
    const auto scheme = ReadAs<V1::GradingSchemeChanged>(u"{\"GradingSystemEnum\":-7}"_s);
    EXPECT_EQ(static_cast<int>(scheme->GradingSystemEnum), -7);
}

// HasIcon is worked out from the icon and not stored. With an empty icon it is false although the
// text says true, and with "star" it is true although the text says false.
TEST(EventReading, IgnoresHasIconOfARemarkStatus)
{
    const auto withoutIcon = ReadAs<V1::AttendanceRemarkToggled>(
        uR"({"AttendanceId":1,"RemarkStatus":{"title":"t","icon":"","HasIcon":true,"id":2}})"_s);
    ASSERT_TRUE(withoutIcon->RemarkStatus.has_value());
    EXPECT_FALSE(withoutIcon->RemarkStatus->HasIcon());
    // The ignored key does not stop the rest of the record from being read.
    EXPECT_EQ(withoutIcon->RemarkStatus->id, 2);

    const auto withIcon = ReadAs<V1::AttendanceRemarkToggled>(
        uR"({"AttendanceId":1,"RemarkStatus":{"icon":"star","HasIcon":false}})"_s);
    EXPECT_TRUE(withIcon->RemarkStatus->HasIcon());
    // The writer puts out the worked-out value, so the false that was read does not come back.
    EXPECT_TRUE(SerializationJsonContext::Serialize(*withIcon).contains(u"\"HasIcon\":true"_s));
    EXPECT_FALSE(ReadAs<V1::AttendanceRemarkToggled>(u"{\"RemarkStatus\":null}"_s)->RemarkStatus.has_value());
}

// Null means no event in both directions: reading it gives a null pointer instead of an error, and
// writing a null pointer gives the literal. White space around the literal is allowed, and the
// event type makes no difference.
TEST(EventReading, TheLiteralNullIsNoEvent)
{
    EXPECT_EQ(SerializationJsonContext::Deserialize(u"null"_s, ContractOf("CourseHidden")), nullptr);
    EXPECT_EQ(SerializationJsonContext::Deserialize(u" null\n"_s, ContractOf("FixDatabase")), nullptr);
    EXPECT_EQ(SerializationJsonContext::Serialize(nullptr), u"null"_s);
}

// Reading is strict about values where it is lenient about keys: nothing is converted from one
// JSON type to another. A row proves something only while its key is spelled as in the contract,
// since an unknown key would be skipped and nothing thrown.
TEST(EventReading, FailsOnTextOfTheWrongShape)
{
    struct Case
    {
        const char* event;
        QString text;
    };
    // Some bounds: 2147483648 is one above the largest 32-bit integer, 12.0 is refused although
    // its value is whole, 1e39 is beyond a float's range of about 3.4e38, and 1e999 is beyond a
    // double's. The kind expected under a key belongs to the event: GradingSystem refuses the
    // number 3 in GradingKeyAdded and the string "3" in GradingCategoryEdited.
    const Case cases[] = {
        // Not one well-formed JSON object.
        {"CourseHidden", u""_s},
        {"CourseHidden", uR"({"CourseId":12,})"_s},
        {"CourseHidden", uR"({"CourseId":12 /* c */})"_s},
        {"CourseHidden", uR"({"CourseId":12} {})"_s},
        {"CourseHidden", uR"([{"CourseId":12}])"_s},
        {"CourseHidden", uR"("CourseHidden")"_s},
        {"FixDatabase", u"[]"_s},
        // Integers: no strings, null, fractions, exponents or values beyond 32 bits.
        {"CourseHidden", uR"({"CourseId":"12"})"_s},
        {"CourseHidden", uR"({"CourseId":null})"_s},
        {"CourseHidden", uR"({"CourseId":12.0})"_s},
        {"CourseHidden", uR"({"CourseId":1e2})"_s},
        {"CourseHidden", uR"({"CourseId":2147483648})"_s},
        {"CourseHidden", uR"({"CourseId":true})"_s},
        {"GradeChanged", uR"({"GradingRecordId":null})"_s},
        {"StudentImported", uR"({"StudentId":7})"_s},
        {"CourseEdited", uR"({"Id":7})"_s},
        {"GradingKeyAdded", uR"({"GradingSystem":3})"_s},
        {"GradeAdded", uR"({"GradingSystem":"de_eins_bis_sechs"})"_s},
        {"GradingCategoryEdited", uR"({"GradingSystem":"3"})"_s},
        {"GenderChanged", uR"({"Gender":"Male"})"_s},
        // Booleans: only the literals.
        {"ChecklistEntryChecked", uR"({"IsChecked":"true"})"_s},
        {"ChecklistEntryChecked", uR"({"IsChecked":1})"_s},
        {"ChecklistEntryChecked", uR"({"IsChecked":null})"_s},
        // Date-times and time spans.
        {"ChecklistAdded", uR"({"DueDate":null})"_s},
        {"TodoListAdded", uR"({"DueDate":null})"_s},
        {"BirthdayChanged", uR"({"Birthday":null})"_s},
        {"ChecklistAdded", uR"({"DueDate":"tomorrow"})"_s},
        {"ChecklistAdded", uR"({"DueDate":"2024-02-30T00:00:00"})"_s},
        {"ChecklistAdded", uR"({"DueDate":20240101})"_s},
        {"AppointmentTimeChanged", uR"({"StartTime":"8 hours"})"_s},
        {"AppointmentTimeChanged", uR"({"StartTime":" 08:00:00"})"_s},
        {"AppointmentTimeChanged", uR"({"StartTime":"08:60:00"})"_s},
        {"AppointmentTimeChanged", uR"({"StartTime":null})"_s},
        // Lists, nested records and numbers.
        {"CoursesDeleted", uR"({"CourseIds":[1,"2"]})"_s},
        {"CoursesDeleted", uR"({"CourseIds":[1,null]})"_s},
        {"CoursesDeleted", uR"({"CourseIds":{}})"_s},
        {"SeatingPlanUpdated", uR"({"Seats":[{"column":"1"}]})"_s},
        {"SeatingPlanUpdated", uR"({"Seats":[1]})"_s},
        {"AttendanceRemarkToggled", uR"({"RemarkStatus":{"showInAttendance":null}})"_s},
        {"AttendanceRemarkToggled", uR"({"RemarkStatus":[]})"_s},
        {"GradePointsChanged", uR"({"Points":"2.5"})"_s},
        {"GradePointsChanged", uR"({"Points":1e39})"_s},
        {"AdditionalStudentsGraded", uR"({"PreallocatedGrade":1e999})"_s},
    };
    for (const Case& c : cases) {
        EXPECT_THROW(SerializationJsonContext::Deserialize(c.text, ContractOf(c.event)), JsonError)
            << c.event << " " << c.text.toStdString();
    }
}

// The path starts at $ for the whole text, and list positions count from 0 with missing seats
// included, so the seat after the null is Seats[1].
TEST(EventReading, NamesThePathOfTheOffendingValue)
{
    // Written as try and catch because the message itself is examined. Reaching FAIL() means the
    // bad value was accepted.
    try {
        SerializationJsonContext::Deserialize(uR"({"CourseId":3,"Seats":[null,{"row":"x"}]})"_s,
                                              ContractOf("SeatingPlanUpdated"));
        FAIL() << "no error";
    } catch (const JsonError& error) {
        EXPECT_TRUE(error.Message().contains(u"$.Seats[1].row"_s)) << error.Message().toStdString();
    }
}

TEST(EventReading, RefusesNestingDeeperThan64Levels)
{
    // The outer object is one level and the arrays supply the other depth - 1, so nested(64) has
    // 63 pairs of brackets and is the deepest text still accepted. The arrays sit under an unknown
    // key, which shows that skipped values count as well.
    const auto nested = [](int depth) {
        return u"{\"Extra\":"_s + QString(depth - 1, u'[') + QString(depth - 1, u']') + u"}"_s;
    };
    EXPECT_NO_THROW(SerializationJsonContext::Deserialize(nested(64), ContractOf("CourseHidden")));
    EXPECT_THROW(SerializationJsonContext::Deserialize(nested(65), ContractOf("CourseHidden")), JsonError);
    // Brackets inside strings do not count.
    EXPECT_NO_THROW(SerializationJsonContext::Deserialize(u"{\"Title\":\""_s + QString(100, u'[') + u"\"}"_s,
                                                          ContractOf("CourseAdded")));
}

// JSON has no number for NaN or the infinities, so the writer throws ArgumentError instead of
// producing text that could not be read back. Float and double fields are both covered.
TEST(EventWriting, RefusesNumbersThatAreNotFinite)
{
    for (const float points :
         {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        const V1::GradePointsChanged event(1, 2, 3, 4, 5, points, std::nullopt);
        EXPECT_THROW(SerializationJsonContext::Serialize(event), ArgumentError);
    }
    const V1::AdditionalStudentsGraded event(QList<int>{}, QList<int>{}, 1, 2, 3,
                                             -std::numeric_limits<double>::infinity());
    EXPECT_THROW(SerializationJsonContext::Serialize(event), ArgumentError);
}

// An event type outside the registry is written without its own fields, and no error tells the
// caller that they were lost.
TEST(EventWriting, WritesOtherTypesAsTheEmptyBase)
{
    class NotInTheList final : public CommandEvent
    {
    public:
        // Must not show up in the output, although it differs from zero.
        int Value = 3;
    };
    EXPECT_EQ(SerializationJsonContext::Serialize(NotInTheList()), u"{}"_s);
    EXPECT_EQ(SerializationJsonContext::Serialize(CommandEvent()), u"{}"_s);
    // This name can be written but not looked up: FindByFullName returns null for it, as
    // FindsNoNameOutsideTheList checks.
    EXPECT_EQ(SerializationJsonContext::FullTypeName(CommandEvent()),
              u"Orvanta.Vellora.ServiceInterfaces.CommandEvent"_s);
}

} // namespace
} // namespace vellora

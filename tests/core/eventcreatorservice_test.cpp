/*
 * Checks how command events become stored records and come back. CreateEvent turns an event into a
 * record with a guid, a type name, JSON text, a creation time and an MD5 hash; IsEvent takes such
 * a record and reads its text into an event of the named type. CreateCarryingEvent makes the same
 * kind of record but may also hold the event object, which CarriedEvent hands out. The hash
 * contains the date as the default locale writes it, so the fixture pins both the clock and that
 * process-wide locale before a test uses the service.
 */
#include "core/eventcreatorservice.h"
#include "core/hashhelper.h"

#include "contracts/serializationjsoncontext.h"
#include "contracts/v1.h"

#include "common/jsonreader.h"
#include "eventsamples.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QLocale>
#include <QRegularExpression>

#include <limits>

namespace vellora {
namespace {

using namespace Qt::StringLiterals;

// A fixed "now" and a fixed locale for the hash; both restored afterwards.
class EventCreator : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The default locale belongs to the whole process, and the expected hashes below contain a
        // date in its US form, so the result must not depend on the machine.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        // The 250 milliseconds matter: createdAt must keep them, while the hashed date text stops
        // at the seconds.
        DateTime::SetClock([] { return DateTime(2024, 9, 2, 18, 5, 7, 250, DateTimeKind::Utc); });
    }
    void TearDown() override
    {
        DateTime::SetClock({});
        QLocale::setDefault(m_locale);
    }

    EventCreatorService m_service;

private:
    // Built with the fixture, before SetUp runs, so it holds the default locale that was in force
    // before the test changed it.
    QLocale m_locale;
};

// Computes the digest straight with Qt instead of through HashHelper, so a mistake there cannot
// hide in the expected value as well. toHex writes lower-case digits, which is the form the
// records use.
QString IndependentMd5(const QString& text)
{
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5).toHex());
}

TEST_F(EventCreator, WrapsTheEventIntoAHashedRecord)
{
    const V1::CourseAdded event(u"Mathe 7b"_s, u"#FF0000"_s, 1);
    const Event record = m_service.CreateEvent(event);

    EXPECT_EQ(record.type, u"Orvanta.Vellora.ServiceInterfaces.V1+CourseAdded"_s);
    EXPECT_EQ(record.content, uR"({"Title":"Mathe 7b","Color":"#FF0000","GradingSystem":1})"_s);
    // CreateEvent leaves the id at 0 and the parent hash empty; a caller that needs them has to
    // fill them in.
    EXPECT_EQ(record.id, 0);
    EXPECT_FALSE(record.parentHash.has_value());
    EXPECT_EQ(record.createdAt, DateTime(2024, 9, 2, 18, 5, 7, 250));
    // The expected time above names no kind, so the kind is checked on its own.
    EXPECT_EQ(record.createdAt.Kind(), DateTimeKind::Utc);

    static const QRegularExpression guidForm(
        u"^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$"_s);
    ASSERT_TRUE(record.guid.has_value());
    EXPECT_TRUE(guidForm.match(*record.guid).hasMatch()) << record.guid->toStdString();
    // The same event under the same clock still gets a new guid, and with it a different hash
    // text.
    EXPECT_NE(m_service.CreateEvent(event).guid, record.guid);

    // The hash over guid, type, content and the date in the locale's general form, confirmed by
    // an MD5 of another implementation.
    ASSERT_TRUE(record.hash.has_value());
    // MD5 gives 16 bytes, written as two hex digits each.
    EXPECT_EQ(record.hash->size(), 32);
    EXPECT_EQ(*record.hash, record.hash->toLower());
    EXPECT_EQ(*record.hash,
              IndependentMd5(*record.guid + *record.type + *record.content + u"9/2/24 6:05:07 PM"_s));
}

TEST_F(EventCreator, HashesTheDateInTheCurrentLocale)
{
    Event record;
    record.guid = u"0f8fad5b-d9cb-469f-a165-70867728950e"_s;
    record.type = u"Orvanta.Vellora.ServiceInterfaces.V1+CourseHidden"_s;
    record.content = uR"({"CourseId":12})"_s;
    // With 999 milliseconds the expected text still reads 10:15:30, so the fraction is cut off and
    // not rounded up to 31.
    record.createdAt = DateTime(2024, 3, 5, 10, 15, 30, 999, DateTimeKind::Utc);

    const QString english = EventCreatorService::GetHash(record);
    EXPECT_EQ(english,
              IndependentMd5(*record.guid + *record.type + *record.content + u"3/5/24 10:15:30 AM"_s));

    // Only the locale changes between the two hashes. The same time goes from "3/5/24 10:15:30 AM"
    // to "05.03.24 10:15:30", so a hash can be computed again only under the locale it was made
    // with.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const QString german = EventCreatorService::GetHash(record);
    EXPECT_EQ(german, IndependentMd5(*record.guid + *record.type + *record.content + u"05.03.24 10:15:30"_s));
    EXPECT_NE(german, english);
}

TEST(HashHelper, GivesTheLowerCaseMd5OfTheUtf8Bytes)
{
    struct Case
    {
        QString text;
        const char* md5; // from Python's hashlib
    };
    // The second text has characters outside ASCII, one of them outside the 16-bit range, so
    // hashing Latin-1 or UTF-16 bytes instead of UTF-8 would give another digest.
    const Case cases[] = {
        {QString(), "d41d8cd98f00b204e9800998ecf8427e"},
        {u"Straße \U0001F600"_s, "51f58b6ab15afb46606d70d0fe587708"},
        {u"The quick brown fox jumps over the lazy dog"_s, "9e107d9d372bb6826bd81d3542a419d6"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HashHelper::GetMD5Hash(c.text), QLatin1StringView(c.md5)) << c.text.toStdString();
}

TEST_F(EventCreator, ReadsEveryEventTypeBackFromItsRecord)
{
    for (const auto& sample : testing::MakeSampleEvents()) {
        const Event record = m_service.CreateEvent(*sample);
        std::unique_ptr<CommandEvent> read;
        ASSERT_TRUE(m_service.IsEvent(record, read)) << record.type->toStdString();
        ASSERT_NE(read, nullptr);
        // The slot is a pointer to the base class, so the dynamic types are compared first;
        // SameFields is then asked about two objects of the same type.
        ASSERT_EQ(typeid(*read), typeid(*sample));
        const EventContract* contract = SerializationJsonContext::GetTypeInfo(typeid(*sample));
        EXPECT_TRUE(contract->SameFields(*read, *sample)) << record.type->toStdString();
    }
}

TEST_F(EventCreator, IsNoEventForAnUnknownTypeOrNullContent)
{
    struct Case
    {
        std::optional<QString> type;
        QString content;
    };
    // In order: a known name in the wrong case, a name not in the contract, the base class, no
    // type at all, and a known type whose text is JSON null. The first shows that type names are
    // matched with regard to case.
    const Case cases[] = {
        {u"Orvanta.Vellora.ServiceInterfaces.V1+coursehidden"_s, uR"({"CourseId":12})"_s},
        {u"Orvanta.Vellora.ServiceInterfaces.V1+CourseRenamed"_s, uR"({"CourseId":12})"_s},
        {u"Orvanta.Vellora.ServiceInterfaces.CommandEvent"_s, u"{}"_s},
        {std::nullopt, u"{}"_s},
        {u"Orvanta.Vellora.ServiceInterfaces.V1+CourseHidden"_s, u"null"_s},
    };
    for (const Case& c : cases) {
        Event record;
        record.type = c.type;
        record.content = c.content;
        // The slot starts filled, so the null check below proves that IsEvent clears it and leaves
        // no earlier event behind for the caller.
        auto slot = std::make_unique<CommandEvent>();
        EXPECT_FALSE(m_service.IsEvent(record, slot)) << c.type.value_or(u"(none)"_s).toStdString();
        EXPECT_EQ(slot, nullptr);
    }
}

TEST_F(EventCreator, LetsMalformedContentFail)
{
    // The type is a known one here, so the text does get read. A string where a number belongs, a
    // cut-off object and absent content all throw, whereas an unknown type or the text "null"
    // gives a quiet false.
    Event record;
    record.type = u"Orvanta.Vellora.ServiceInterfaces.V1+CourseHidden"_s;
    std::unique_ptr<CommandEvent> slot;
    for (const std::optional<QString>& content : {std::optional<QString>(uR"({"CourseId":"12"})"_s),
                                                  std::optional<QString>(u"{"_s), std::optional<QString>()}) {
        record.content = content;
        EXPECT_THROW(m_service.IsEvent(record, slot), JsonError);
    }
}

TEST_F(EventCreator, WritesOtherTypesAsAnEmptyObjectThatReadsAsNoEvent)
{
    // A local class has no entry among the contracts. CreateEvent still makes a record for it, but
    // with no fields in the text and a type name that IsEvent does not accept.
    class Unlisted final : public CommandEvent
    {};
    const Event record = m_service.CreateEvent(Unlisted());
    EXPECT_EQ(record.content, u"{}"_s);
    EXPECT_FALSE(record.type->startsWith(u"Orvanta.Vellora.ServiceInterfaces.V1+"_s));
    std::unique_ptr<CommandEvent> slot;
    EXPECT_FALSE(m_service.IsEvent(record, slot));
}

// An import makes its records carrying their events; the record itself (text, type, hash) is the
// one CreateEvent makes, and the event is carried only where its text reads back as exactly it.
TEST_F(EventCreator, ACarryingRecordHasTheSameTextAndHashAndCarriesOnlyWhatReadsBackExactly)
{
    const std::optional<QString> none;
    struct Case
    {
        const char* name;
        std::shared_ptr<const CommandEvent> event;
        QString content;
        // Whether CarriedEvent is expected to return the event for this record.
        bool carried;
    };
    const Case cases[] = {
        {"umlauts and a date",
         std::make_shared<const V1::StudentImported>(
             3, u"J\u00fcrgen"_s, u"M\u00fcller-L\u00fcdenscheidt"_s, u"S1"_s, u"2009-04-23 00:00:00.000"_s,
             u"Stra\u00dfe 1, K\u00f6ln"_s, u"0151 1"_s, u"j@example.com"_s, u"m"_s),
         uR"({"CourseId":3,"FirstName":"J\u00FCrgen","LastName":"M\u00FCller-L\u00FCdenscheidt",)"
         uR"("Birthday":"2009-04-23 00:00:00.000","Address":"Stra\u00DFe 1, K\u00F6ln","StudentId":"S1",)"
         uR"("Phone":"0151 1","Email":"j@example.com","Gender":"m"})"_s,
         true},
        {"empty and missing fields",
         std::make_shared<const V1::StudentImported>(7, u"Ada"_s, u""_s, none, none, u""_s, none, none, none),
         uR"({"CourseId":7,"FirstName":"Ada","LastName":"","Birthday":null,"Address":"","StudentId":null,)"
         uR"("Phone":null,"Email":null,"Gender":null})"_s,
         true},
        {"quotes, a backslash and a line break",
         std::make_shared<const V1::StudentImported>(1, u"\"Bo\""_s, u"a\\b"_s, none, u"04/23/2009"_s,
                                                     u"x\ny"_s, none, none, u"f"_s),
         uR"({"CourseId":1,"FirstName":"\u0022Bo\u0022","LastName":"a\\b","Birthday":"04/23/2009","Address":"x\ny",)"
         uR"("StudentId":null,"Phone":null,"Email":null,"Gender":"f"})"_s,
         true},
        // A surrogate pair is carried no more than a lone surrogate, which reading refuses.
        {"a surrogate pair",
         std::make_shared<const V1::StudentImported>(1, u"\U0001F600"_s, u"B"_s, none, none, none, none, none,
                                                     none),
         uR"({"CourseId":1,"FirstName":"\uD83D\uDE00","LastName":"B","Birthday":null,"Address":null,)"
         uR"("StudentId":null,"Phone":null,"Email":null,"Gender":null})"_s,
         false},
        {"a lone surrogate",
         std::make_shared<const V1::StudentImported>(1, QString(QChar(0xDC00)), u"B"_s, none, none, none,
                                                     none, none, none),
         uR"({"CourseId":1,"FirstName":"\uDC00","LastName":"B","Birthday":null,"Address":null,)"
         uR"("StudentId":null,"Phone":null,"Email":null,"Gender":null})"_s,
         false},
        {"a list of numbers", std::make_shared<const V1::StudentsDeleted>(QList<int>{4, 5}),
         uR"({"StudentIds":[4,5]})"_s, true},
        {"a date", std::make_shared<const V1::BirthdayChanged>(2, DateTime(2009, 4, 23)),
         uR"({"StudentId":2,"Birthday":"2009-04-23T00:00:00"})"_s, false},
    };
    for (const Case& c : cases) {
        const Event plain = m_service.CreateEvent(*c.event);
        const Event record = m_service.CreateCarryingEvent(c.event);
        EXPECT_EQ(record.content, c.content) << c.name << ": " << record.content->toStdString();
        EXPECT_EQ(record.content, plain.content) << c.name;
        EXPECT_EQ(record.type, plain.type) << c.name;
        EXPECT_EQ(record.createdAt, plain.createdAt) << c.name;
        // Each call makes its own guid, so the hashes of the two records differ and this one is
        // checked against its own fields.
        EXPECT_EQ(*record.hash,
                  IndependentMd5(*record.guid + *record.type + *record.content + u"9/2/24 6:05:07 PM"_s))
            << c.name;
        // Dropping the source must not make the records unequal: equality looks at the stored
        // fields alone.
        Event bare = record;
        bare.source = {};
        EXPECT_EQ(bare, record) << c.name << ": what a record carries is none of its fields";

        const CommandEvent* carried = EventCreatorService::CarriedEvent(record);
        ASSERT_EQ(carried != nullptr, c.carried) << c.name;
        // A record from plain CreateEvent carries nothing, even where the event could be carried.
        EXPECT_EQ(EventCreatorService::CarriedEvent(plain), nullptr);
        if (!carried) {
            continue;
        }
        std::unique_ptr<CommandEvent> read;
        ASSERT_TRUE(m_service.IsEvent(record, read)) << c.name;
        const EventContract* contract = SerializationJsonContext::GetTypeInfo(typeid(*carried));
        EXPECT_TRUE(contract->SameFields(*carried, *read)) << c.name;

        // A record changed after it was made is read from its text again.
        Event changed = record;
        // A trailing space does not change the JSON value, yet the event is no longer handed out:
        // the text itself has to be unchanged, not merely its meaning.
        changed.content = *record.content + u" "_s;
        EXPECT_EQ(EventCreatorService::CarriedEvent(changed), nullptr) << c.name;
        // Starts again from the untouched record, so that the type is the one difference this
        // time.
        changed = record;
        changed.type = u"NoSuchEvent"_s;
        EXPECT_EQ(EventCreatorService::CarriedEvent(changed), nullptr) << c.name;
    }
}

TEST_F(EventCreator, MakesNoRecordForAnEventWithoutJsonForm)
{
    // JSON has no number for NaN, so the event is refused when the record is made and not later
    // when it is read.
    const V1::GradePointsChanged event(1, 2, 3, 4, 5, std::numeric_limits<float>::quiet_NaN(), std::nullopt);
    EXPECT_THROW(m_service.CreateEvent(event), ArgumentError);
}

} // namespace
} // namespace vellora

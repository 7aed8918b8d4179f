#include "core/eventcreatorservice.h"

#include "contracts/serializationjsoncontext.h"
#include "core/hashhelper.h"

#include <QLocale>
#include <QStringView>
#include <QTime>
#include <QUuid>

#include <algorithm>
#include <iterator>

namespace vellora {

using namespace Qt::StringLiterals;

namespace {

// The locale's format without its time-zone part ("t" outside quotes) and the blanks around it.
QString WithoutTimeZone(const QString& format)
{
    QString result;
    bool quoted = false;
    for (const QChar c : format) {
        if (c == u'\'')
            quoted = !quoted;
        if (!quoted && c == u't')
            continue;
        result.append(c);
    }
    return result.simplified();
}

QString GeneralDateTimeText(const DateTime& value)
{
    // The text names whole seconds only, and the records of one command or import are made within
    // the same few: the last text is kept with the locale and second it was made for, since
    // formatting through the locale cost more than the rest of a record.
    struct LastText
    {
        QLocale locale;
        std::int64_t second = -1;
        QString text;
    };
    thread_local LastText last;
    const QLocale locale;
    const std::int64_t second = value.Ticks() / TimeSpan::TicksPerSecond;
    if (second == last.second && locale == last.locale) {
        return last.text;
    }
    const QTime time(value.Hour(), value.Minute(), value.Second());
    QString text = locale.toString(value.ToQDate(), locale.dateFormat(QLocale::ShortFormat)) + u' ' +
                   locale.toString(time, WithoutTimeZone(locale.timeFormat(QLocale::LongFormat)));
    last = LastText{locale, second, text};
    return text;
}

} // namespace

Event EventCreatorService::CreateEvent(const CommandEvent& event) const
{
    Event record;
    record.content = SerializationJsonContext::Serialize(event);
    record.guid = QUuid::createUuid().toString(QUuid::WithoutBraces);
    record.type = SerializationJsonContext::FullTypeName(event);
    record.createdAt = DateTime::UtcNow();
    record.hash = GetHash(record);
    return record;
}

namespace {

// Whether reading the JSON text back gives exactly the event it was written from. Numbers, flags,
// texts and lists of numbers come back as they were written; dates (a local time is written with
// its offset), floating-point numbers and named values are not vouched for. Nor is a text with a
// surrogate escape: one without its partner is refused on reading.
bool ReadsBackExactly(const EventContract& contract, QStringView content)
{
    static const QLatin1StringView exactKinds[] = {"int"_L1,    "int?"_L1,      "bool"_L1,
                                                   "string"_L1, "List<int>"_L1, "IList<int>"_L1};
    for (const EventFieldInfo& field : contract.Fields) {
        if (std::find(std::begin(exactKinds), std::end(exactKinds), field.Kind) == std::end(exactKinds)) {
            return false;
        }
    }
    // A backslash, "u" and D8 to DF in either case; in one pass, as every record of an import is
    // looked at.
    const auto isSurrogateDigit = [](char16_t c) {
        return (c >= u'8' && c <= u'9') || (c >= u'A' && c <= u'F') || (c >= u'a' && c <= u'f');
    };
    const char16_t* text = content.utf16();
    for (qsizetype i = 0; i + 3 < content.size(); ++i) {
        if (text[i] == u'\\' && text[i + 1] == u'u' && (text[i + 2] == u'D' || text[i + 2] == u'd') &&
            isSurrogateDigit(text[i + 3])) {
            return false;
        }
    }
    return true;
}

} // namespace

Event EventCreatorService::CreateCarryingEvent(std::shared_ptr<const CommandEvent> event) const
{
    Event record = CreateEvent(*event);
    const EventContract* contract = SerializationJsonContext::GetTypeInfo(typeid(*event));
    if (contract && ReadsBackExactly(*contract, *record.content)) {
        record.source = Event::Source{std::move(event), *record.type, *record.content};
    }
    return record;
}

const CommandEvent* EventCreatorService::CarriedEvent(const Event& record)
{
    const Event::Source& source = record.source;
    if (!source.event || record.type != source.type || record.content != source.content) {
        return nullptr;
    }
    return source.event.get();
}

bool EventCreatorService::IsEvent(const Event& record, std::unique_ptr<CommandEvent>& event) const
{
    event.reset();
    const EventContract* contract =
        record.type ? SerializationJsonContext::FindByFullName(*record.type) : nullptr;
    if (!contract)
        return false;
    // A record without content is not valid JSON and fails like any other malformed content.
    event = SerializationJsonContext::Deserialize(record.content.value_or(QString()), *contract);
    return event != nullptr;
}

QString EventCreatorService::GetHash(const Event& record)
{
    return HashHelper::GetMD5Hash(record.guid.value_or(QString()) + record.type.value_or(QString()) +
                                  record.content.value_or(QString()) + GeneralDateTimeText(record.createdAt));
}

} // namespace vellora

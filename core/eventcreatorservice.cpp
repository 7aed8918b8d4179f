#include "core/eventcreatorservice.h"

#include "contracts/serializationjsoncontext.h"
#include "core/hashhelper.h"

#include <QLocale>
#include <QTime>
#include <QUuid>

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
    const QLocale locale;
    const QTime time(value.Hour(), value.Minute(), value.Second());
    return locale.toString(value.ToQDate(), locale.dateFormat(QLocale::ShortFormat)) + u' ' +
           locale.toString(time, WithoutTimeZone(locale.timeFormat(QLocale::LongFormat)));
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

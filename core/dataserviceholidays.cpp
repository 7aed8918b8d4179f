/*
 * Rebuilds the appointment rules that stand for the holidays of one region, from two lists in the
 * program's resources. UpdateHolidays compares the date of the last rebuild with the date of the
 * lists and, if a region is set, raises a HolidaysChanged event, which the handler registered here
 * answers with ChangeHolidays. That reads both lists, replaces the stored holiday rules and
 * generates their appointments. The new date is saved only after the event has been applied, so a
 * rebuild that throws is tried again on the next call.
 */
#include "dataservice.h"
#include "eventdispatch.h"

#include "contracts/ivellorasettingsservice.h"
#include "contracts/v1.h"

#include <QFile>

using namespace Qt::StringLiterals;

namespace vellora {

namespace {

// The lists were last rebuilt for installations older than this date.
const DateTime HolidayListsDate(2025, 8, 29);

DateTime ParseHolidayDate(const QString& text, const QString& line)
{
    if (const auto date = DateTime::ParseExact(text, u"dd'.'MM'.'yyyy")) {
        return *date;
    }
    throw FormatError(u"Holiday line with a bad date: %1"_s.arg(line));
}

QStringList ReadLines(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        throw IoError(u"Cannot read %1"_s.arg(path));
    }
    QString text = QString::fromUtf8(file.readAll());
    // With the byte order mark left in, the country code of the first line would begin with an
    // invisible character.
    if (text.startsWith(QChar(0xFEFF))) {
        text.remove(0, 1);
    }
    QStringList lines = text.split(u'\n');
    for (QString& line : lines) {
        if (line.endsWith(u'\r')) {
            line.chop(1);
        }
    }
    // Only empty lines at the end are dropped. One in the middle stays, splits into a single field
    // and makes ReadHolidayLists throw.
    while (!lines.isEmpty() && lines.last().isEmpty()) {
        lines.removeLast();
    }
    return lines;
}

Holiday MakeHoliday(const QString& country, const QString& region, const QString& title,
                    const DateTime& startsAt, const DateTime& endsAt)
{
    Holiday holiday;
    holiday.countryCode = country;
    holiday.regionCode = region;
    holiday.title = title;
    holiday.startsAt = startsAt;
    holiday.endsAt = endsAt;
    holiday.cancelsLessons = true;
    return holiday;
}

} // namespace

void RegisterHolidayEvents(EventDispatch& d)
{
    d.OnAwaited<V1::HolidaysChanged>([](DataService& s, const V1::HolidaysChanged& e) {
        return s.ChangeHolidays(e.RegionCode.value_or(QString()));
    });
}

QList<Holiday> DataService::ReadHolidayLists()
{
    QList<Holiday> holidays;
    for (const QString& line : ReadLines(u":/Data/holidays.csv"_s)) {
        // The split knows no quoting, so a comma inside a title would shift the date fields.
        const QStringList f = line.split(u',');
        if (f.size() < 5) {
            throw FormatError(u"Holiday line with too few fields: %1"_s.arg(line));
        }
        // The end date of this list is used as written, with no day added as for the second list.
        holidays.append(
            MakeHoliday(f[0], f[1], f[2], ParseHolidayDate(f[3], line), ParseHolidayDate(f[4], line)));
    }
    for (const QString& line : ReadLines(u":/Data/holidays2.csv"_s)) {
        const QStringList f = line.split(u',');
        if (f.size() < 4) {
            throw FormatError(u"Holiday line with too few fields: %1"_s.arg(line));
        }
        // Four fields mean a single day: 01.05.2025 ends at 02.05.2025. With five, 24.12.2025 and
        // 26.12.2025 give an end of 27.12.2025.
        const DateTime startsAt = ParseHolidayDate(f[3], line);
        // The second list names the last day; the rule ends at the midnight after it.
        const DateTime endsAt = f.size() == 5 ? ParseHolidayDate(f[4], line).AddDays(1) : startsAt.AddDays(1);
        // A region field such as "A|B" becomes two holidays, because ChangeHolidays compares the
        // whole region code.
        for (const QString& region : f[1].split(u'|')) {
            holidays.append(MakeHoliday(f[0], region, f[2], startsAt, endsAt));
        }
    }
    return holidays;
}

QCoro::Task<void> DataService::ChangeHolidays(QString regionCode)
{
    // The lists are read before any rule is deleted, so a malformed line throws while the old
    // rules are still untouched.
    QList<Holiday> kept;
    for (Holiday& holiday : ReadHolidayLists()) {
        if (holiday.regionCode == regionCode) {
            kept.append(std::move(holiday));
        }
    }
    for (const AppointmentRule& rule : *m_tables.appointmentRules.Get()) {
        if (rule.holidayFK) {
            DeleteObject(rule);
        }
    }
    for (const Holiday& holiday : kept) {
        AppointmentRule rule;
        rule.title = holiday.title;
        rule.firstDay = holiday.startsAt;
        rule.lastDay = holiday.endsAt;
        rule.frequency = static_cast<std::int32_t>(AppointmentRuleRepetitionEnum::Once);
        rule.isAllDay = true;
        // Set outright and not copied from the holiday, so changing the flag in MakeHoliday would
        // not change the rules.
        rule.cancelsLessons = true;
        rule.holidayFK = holiday.id;
        InsertObject(rule);
        GenerateAppointments(Sync(), rule);
    }
    co_return;
}

QCoro::Task<void> DataService::UpdateHolidays()
{
    // Equal dates count as up to date, which is what the save at the end relies on to stop further
    // rebuilds.
    if (!(m_settings.LastHolidayUpdate() < HolidayListsDate)) {
        co_return;
    }
    const QString region = m_settings.Holiday();
    if (!region.isEmpty()) {
        // The update writes lessons, whose attendances it may delete: they are read now, as the
        // open waits for this write and no frame of the main view comes before it.
        BeginAttendances();
        co_await AttendancesIn();
        auto applying = AddEvent(m_eventCreator.CreateEvent(V1::HolidaysChanged(region)));
        co_await std::move(applying);
    }
    // Also reached when no region is set, so later calls return early until the lists get a newer
    // date.
    m_settings.SetLastHolidayUpdate(HolidayListsDate);
}

} // namespace vellora

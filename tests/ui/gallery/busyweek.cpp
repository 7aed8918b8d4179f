/*
 * Builds the property map for a calendar view from fixed data: timed items, full-day items, a
 * selected index and the first day of the week. Two small helpers turn a day offset from one fixed
 * Monday into map entries. The exported function fills a lesson grid from two tables and then
 * appends the meetings, an order that matters because the selection is a plain position in the
 * list. The first weekday follows the default locale, so it can differ between machines.
 */
#include "busyweek.h"

#include <QColor>
#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QVariantList>

namespace vellora::gallery {

namespace {

const QDate Monday(2024, 3, 4);

QVariantMap Item(int day, QTime begin, QTime end, const QString& text, const QString& color = {})
{
    QVariantMap item{{QStringLiteral("begin"), QDateTime(Monday.addDays(day), begin)},
                     {QStringLiteral("end"), QDateTime(Monday.addDays(day), end)},
                     {QStringLiteral("text"), text}};
    // Without a colour the key is left out altogether, so a reader of the map sees no value
    // instead of an invalid QColor.
    if (!color.isEmpty()) {
        item.insert(QStringLiteral("color"), QColor(color));
    }
    return item;
}

QVariantMap FullDay(int day, const QString& text)
{
    // A date-time at midnight: a bare date would reach QML as midnight UTC.
    return {{QStringLiteral("day"), Monday.addDays(day).startOfDay()}, {QStringLiteral("text"), text}};
}

} // namespace

QVariantMap BusyWeekProperties()
{
    struct Period
    {
        QTime Begin;
        QTime End;
    };
    const Period periods[] = {{QTime(8, 0), QTime(8, 45)},    {QTime(8, 50), QTime(9, 35)},
                              {QTime(9, 55), QTime(10, 40)},  {QTime(10, 45), QTime(11, 30)},
                              {QTime(11, 50), QTime(12, 35)}, {QTime(12, 40), QTime(13, 25)}};
    struct Course
    {
        const char16_t* Name;
        const char16_t* Color;
    };
    const Course courses[] = {{u"Maths 7b · R 104", u"#2e7d32"},    {u"English 9a · R 211", u"#1565c0"},
                              {u"Physics 10c · Lab 2", u"#6a1b9a"}, {u"Maths 5a · R 012", u"#2e7d32"},
                              {u"English 7b · R 104", u"#1565c0"},  {u"Physics 8d · Lab 1", u"#6a1b9a"}};
    // Order counts: the selected index 8 is Monday's five lessons (0 to 4) plus the fourth of
    // Tuesday, 11:50 to 12:35. Anything inserted before it moves the selection.
    QVariantList items;
    for (int day = 0; day < 5; ++day) {
        for (int period = 0; period < 6; ++period) {
            // Moves the gap one period earlier each day: counted from 0, Monday lacks period 4 and
            // Tuesday period 3. Friday lacks both 0 and 5, as 4 + 5 = 9 also leaves 4, which makes
            // 24 lessons in all.
            if ((day + period) % 5 == 4) {
                continue; // a free period
            }
            // Starts two courses further each day; Thursday begins at 6 % 6 = 0 and so repeats
            // Monday's order.
            const Course& course = courses[(day * 2 + period) % 6];
            items.push_back(Item(day, periods[period].Begin, periods[period].End,
                                 QString::fromUtf16(course.Name), QString::fromUtf16(course.Color)));
        }
    }
    // Meetings and duties over the lessons.
    items.push_back(Item(0, QTime(13, 30), QTime(15, 0), QStringLiteral("Staff meeting")));
    items.push_back(Item(0, QTime(14, 0), QTime(14, 45), QStringLiteral("Maths club")));
    items.push_back(Item(1, QTime(8, 0), QTime(10, 0), QStringLiteral("Exam supervision 10c"),
                         QStringLiteral("#c62828")));
    items.push_back(Item(1, QTime(9, 0), QTime(9, 30), QStringLiteral("Call with the head teacher")));
    items.push_back(Item(2, QTime(15, 0), QTime(16, 30), QStringLiteral("Subject conference")));
    items.push_back(Item(2, QTime(15, 30), QTime(17, 0), QStringLiteral("Football training")));
    // The third of a chain: from 16:00 to 16:30 all three Wednesday items run at once.
    items.push_back(Item(2, QTime(16, 0), QTime(17, 30), QStringLiteral("Parent meeting Miller")));
    items.push_back(Item(3, QTime(14, 0), QTime(15, 30),
                         QStringLiteral("Correcting tests 9a with a long title that must wrap")));
    items.push_back(Item(4, QTime(13, 30), QTime(14, 0), QStringLiteral("Lunch duty")));
    items.push_back(
        Item(5, QTime(9, 0), QTime(13, 0), QStringLiteral("Open day"), QStringLiteral("#ef6c00")));

    const QVariantList fullDayItems = {
        FullDay(0, QStringLiteral("Project week 9a")), FullDay(1, QStringLiteral("Project week 9a")),
        FullDay(2, QStringLiteral("Project week 9a")), FullDay(3, QStringLiteral("Class trip 10c")),
        FullDay(5, QStringLiteral("Open day"))};
    // A lesson on Tuesday morning.
    return {{QStringLiteral("items"), items},
            {QStringLiteral("fullDayItems"), fullDayItems},
            {QStringLiteral("selectedIndex"), 8},
            {QStringLiteral("firstDayOfWeek"), static_cast<int>(QLocale().firstDayOfWeek())}};
}

} // namespace vellora::gallery

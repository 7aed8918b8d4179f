/*
 * Generates repeatable calendar items for tests and wraps them for a view that takes a list of
 * objects.
 */
#include "fakeappointment.h"

#include <cstdint>

namespace vellora::test {

std::vector<std::unique_ptr<FakeAppointment>> BusyWeek(int count)
{
    std::vector<std::unique_ptr<FakeAppointment>> items;
    std::uint32_t state = 12345;
    // Each draw advances state, so the order day, begin, length fixes the items; BusyWeek(3)
    // matches the first three of BusyWeek(10).
    const auto next = [&state](std::uint32_t range) {
        state = state * 1664525u + 1013904223u;
        return (state >> 8) % range;
    };
    const QDate monday(2024, 3, 4);
    for (int i = 0; i < count; ++i) {
        const QDate day = monday.addDays(next(5));
        // Draws of 0 to 119 give begins from 07:00 to 16:55 in steps of five minutes.
        const QDateTime begin(day, QTime(7, 0).addSecs(static_cast<int>(next(120)) * 5 * 60));
        const QDateTime end = begin.addSecs((30 + static_cast<int>(next(19)) * 5) * 60);
        items.push_back(std::make_unique<FakeAppointment>(begin, end, QStringLiteral("Item %1").arg(i)));
    }
    return items;
}

// The list holds plain pointers: items keeps ownership and must outlive it.
QVariantList AsList(const std::vector<std::unique_ptr<FakeAppointment>>& items)
{
    QVariantList list;
    for (const auto& item : items) {
        list.push_back(QVariant::fromValue<QObject*>(item.get()));
    }
    return list;
}

} // namespace vellora::test

#include "calendar-control/calendaritemslot.h"

#include <QCoreApplication>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace vellora;

namespace {

// Slots with their controls made from a plain template, as the calendar makes them.
struct SlotsWithControls
{
    explicit SlotsWithControls(int count)
        : engine(std::make_unique<QQmlEngine>())
        , itemTemplate(std::make_unique<QQmlComponent>(engine.get()))
    {
        itemTemplate->setData("import QtQuick\nItem { property int made: 1 }", QUrl());
        for (int n = 0; n < count; ++n) {
            auto* slot = new CalendarItemSlot;
            QQmlEngine::setContextForObject(slot, engine->rootContext());
            slot->SetItemTemplate(itemTemplate.get());
            made.push_back(slot);
            controls.emplace_back(slot->Item());
        }
    }

    int Alive() const
    {
        int alive = 0;
        for (const QPointer<QQuickItem>& control : controls) {
            alive += control != nullptr ? 1 : 0;
        }
        return alive;
    }

    void DeleteSlots()
    {
        for (CalendarItemSlot* slot : made) {
            delete slot;
        }
        made.clear();
    }

    std::unique_ptr<QQmlEngine> engine;
    std::unique_ptr<QQmlComponent> itemTemplate;
    std::vector<CalendarItemSlot*> made;
    std::vector<QPointer<QQuickItem>> controls;
};

} // namespace

// A week's page that goes frees its slots in one step: their controls follow in steps of their own,
// detached from them, and every one of them is freed.
TEST(CalendarItemSlot, ControlsOfSlotsThatGoAreFreedInLaterSteps)
{
    SlotsWithControls week(300);
    ASSERT_EQ(week.Alive(), 300);
    const QPointer<QQuickItem> first = week.controls.front();

    week.DeleteSlots();

    ASSERT_EQ(week.Alive(), 300) << "not freed with their slots";
    EXPECT_EQ(first->parentItem(), nullptr);
    EXPECT_EQ(first->parent(), nullptr);
    for (int turn = 0; turn < 1000 && week.Alive() > 0; ++turn) {
        QCoreApplication::sendPostedEvents();
    }
    EXPECT_EQ(week.Alive(), 0);
}

// An engine that goes before the controls' turn takes them along while it can still free them.
TEST(CalendarItemSlot, ControlsStillWaitingGoWithTheirEngine)
{
    SlotsWithControls week(50);
    SlotsWithControls other(5);
    week.DeleteSlots();
    other.DeleteSlots();

    week.engine.reset();

    EXPECT_EQ(week.Alive(), 0);
    EXPECT_EQ(other.Alive(), 5) << "another engine's controls wait for their step";
    for (int turn = 0; turn < 100 && other.Alive() > 0; ++turn) {
        QCoreApplication::sendPostedEvents();
    }
    EXPECT_EQ(other.Alive(), 0);
}

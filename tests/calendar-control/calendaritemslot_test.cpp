/*
 * Checks two sides of CalendarItemSlot: what becomes of the control a slot has made once the slot
 * is gone, and which signals a slot sends when its row is replaced. The lifetime tests build slots
 * with a small QML engine, delete them and count the surviving controls through guarded pointers,
 * while either posted events or the end of the engine free them. The signal test finds the slot's
 * signals through its meta-object and compares everything that was sent with a list for each kind
 * of change.
 */
#include "calendar-control/calendaritemslot.h"

#include <QCoreApplication>
#include <QMetaMethod>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

using namespace vellora;

namespace {

// Slots with their controls made from a plain template, as the calendar makes them.
struct SlotsWithControls
{
    // The engine must exist before the component that is built on it, which the order of the
    // members ensures. Each slot gets its context before the template and before Item() is asked
    // for the control.
    explicit SlotsWithControls(int count)
        : engine(std::make_unique<QQmlEngine>())
        , itemTemplate(std::make_unique<QQmlComponent>(engine.get()))
    {
        itemTemplate->setData("import QtQuick\nItem { property int made: 1 }", QUrl());
        for (int n = 0; n < count; ++n) {
            auto* slot = new CalendarItemSlot;
            // A slot made with new belongs to no QML context, unlike an object that the engine
            // creates, so it is given one by hand.
            QQmlEngine::setContextForObject(slot, engine->rootContext());
            slot->SetItemTemplate(itemTemplate.get());
            made.push_back(slot);
            controls.emplace_back(slot->Item());
        }
    }

    // A QPointer turns null when its object is destroyed, so this counts the controls that still
    // exist, without touching freed ones.
    int Alive() const
    {
        int alive = 0;
        for (const QPointer<QQuickItem>& control : controls) {
            alive += control != nullptr ? 1 : 0;
        }
        return alive;
    }

    // The slots are made without a parent and held as plain pointers, so they end here. The list
    // is cleared, so that a second call deletes nothing, while the pointers to the controls stay
    // for Alive().
    void DeleteSlots()
    {
        for (CalendarItemSlot* slot : made) {
            delete slot;
        }
        made.clear();
    }

    // Declared before the component, so that it is destroyed after it when the struct goes.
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
    // Also proves that Item() gave a control for every slot, since a null one would not be
    // counted.
    ASSERT_EQ(week.Alive(), 300);
    const QPointer<QQuickItem> first = week.controls.front();

    week.DeleteSlots();

    ASSERT_EQ(week.Alive(), 300) << "not freed with their slots";
    // Both parents have to be gone: parentItem() is the place in the visual tree, while parent()
    // is the owner that would delete the control along with itself.
    EXPECT_EQ(first->parentItem(), nullptr);
    EXPECT_EQ(first->parent(), nullptr);
    // The number of turns is left open. The limit only makes a control that is never freed fail
    // the test instead of hanging it.
    for (int turn = 0; turn < 1000 && week.Alive() > 0; ++turn) {
        QCoreApplication::sendPostedEvents();
    }
    EXPECT_EQ(week.Alive(), 0);
}

// An engine that goes before the controls' turn takes them along while it can still free them.
TEST(CalendarItemSlot, ControlsStillWaitingGoWithTheirEngine)
{
    // Each has an engine of its own, so that the end of one can be told apart from the other.
    SlotsWithControls week(50);
    SlotsWithControls other(5);
    week.DeleteSlots();
    other.DeleteSlots();

    // No posted event has been sent since the slots went, so what is freed now is freed by the
    // engine's end alone.
    week.engine.reset();

    EXPECT_EQ(week.Alive(), 0);
    EXPECT_EQ(other.Alive(), 5) << "another engine's controls wait for their step";
    for (int turn = 0; turn < 100 && other.Alive() > 0; ++turn) {
        QCoreApplication::sendPostedEvents();
    }
    EXPECT_EQ(other.Alive(), 0);
}

// A slot takes its row as one value and tells each value's change alone, and only a change: its
// control's bindings on a value run again only when the row shows something else there, and one
// notification of the placing moves the slot once whatever of it changed.
TEST(CalendarItemSlot, ARowTellsOnlyTheValuesThatChanged)
{
    // Two distinct objects that serve as items. They are declared before the slots and so outlive
    // them.
    QObject first;
    QObject second;
    CalendarItemModel::Row shown;
    shown.Item = QVariant::fromValue(&first);
    shown.Placed.ItemIndex = 3;
    shown.Placed.Day = 1;
    shown.Placed.Top = 0.25;
    shown.Placed.Height = 0.125;
    shown.GroupTop = 0.25;
    shown.GroupHeight = 0.125;
    shown.Begin = QDateTime(QDate(2024, 3, 5), QTime(6, 0));
    shown.End = QDateTime(QDate(2024, 3, 5), QTime(9, 0));
    shown.BeginText = QStringLiteral("06:00");
    shown.Text = QStringLiteral("Maths");
    shown.Color = QColor(Qt::yellow);

    struct Case
    {
        const char* Name;
        // A plain function pointer, so the lambdas capture nothing and get the other item as an
        // argument.
        void (*Change)(CalendarItemModel::RowState& state, QObject& other);
        // Leaves out rowStateChanged, which is expected in every case and added below.
        std::vector<std::string> Told;
    };
    const Case cases[] = {
        {"the same row again", [](CalendarItemModel::RowState&, QObject&) {}, {}},
        {"another item at the same place",
         [](CalendarItemModel::RowState& state, QObject& other) {
             state.Data.Item = QVariant::fromValue(&other);
         },
         {"modelDataChanged"}},
        {"selected",
         [](CalendarItemModel::RowState& state, QObject&) { state.Selected = true; },
         {"selectedChanged"}},
        {"an hour later",
         [](CalendarItemModel::RowState& state, QObject&) {
             // Top and GroupTop both move by 1/24, yet a single placingChanged is expected for the
             // two.
             state.Data.Begin = state.Data.Begin.addSecs(3600);
             state.Data.End = state.Data.End.addSecs(3600);
             state.Data.BeginText = QStringLiteral("07:00");
             state.Data.Placed.Top += 1.0 / 24;
             state.Data.GroupTop += 1.0 / 24;
         },
         {"beginChanged", "endChanged", "beginTextChanged", "placingChanged"}},
        {"another title and colour",
         [](CalendarItemModel::RowState& state, QObject&) {
             state.Data.Text = QStringLiteral("Art");
             state.Data.Color = QColor(Qt::blue);
         },
         {"textChanged", "colorChanged"}},
        {"beside another item on the next day",
         [](CalendarItemModel::RowState& state, QObject&) {
             state.Data.Placed.Day = 2;
             state.Data.Placed.Column = 1;
             state.Data.Placed.ColumnCount = 2;
         },
         {"placingChanged"}},
        {"another index",
         [](CalendarItemModel::RowState& state, QObject&) { state.Data.Placed.ItemIndex = 4; },
         {"itemIndexChanged"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        CalendarItemSlot slot;
        // The first row is set before the spies exist, so the signals it causes are not counted.
        slot.SetRowState(QVariant::fromValue(CalendarItemModel::RowState{shown, false}));
        // Every signal of the slot's own.
        std::vector<std::pair<std::string, std::unique_ptr<QSignalSpy>>> spies;
        const QMetaObject& meta = CalendarItemSlot::staticMetaObject;
        // Starting at methodOffset() leaves out the signals inherited from the base classes.
        for (int n = meta.methodOffset(); n < meta.methodCount(); ++n) {
            const QMetaMethod signal = meta.method(n);
            if (signal.methodType() == QMetaMethod::Signal) {
                spies.emplace_back(signal.name().toStdString(), std::make_unique<QSignalSpy>(&slot, signal));
            }
        }
        // Guards the search itself: if it found too few signals, a missing notification could go
        // unnoticed.
        ASSERT_GT(spies.size(), 8u);

        CalendarItemModel::RowState next{shown, false};
        c.Change(next, second);
        slot.SetRowState(QVariant::fromValue(next));

        // Holds each signal that was sent with its count, so one too many shows as an extra entry
        // and a repeated one as a count of 2.
        std::map<std::string, int> told;
        for (const auto& [name, spy] : spies) {
            if (spy->count() > 0) {
                told[name] = static_cast<int>(spy->count());
            }
        }
        // The row as a whole is reported once for each setting, even when the same row is given
        // again and no single value is told.
        std::map<std::string, int> expected{{"rowStateChanged", 1}};
        for (const std::string& name : c.Told) {
            expected[name] = 1;
        }
        EXPECT_EQ(told, expected);
        EXPECT_EQ(slot.ModelData(), next.Data.Item);
        EXPECT_EQ(slot.ItemIndex(), next.Data.Placed.ItemIndex);
        EXPECT_EQ(slot.Selected(), next.Selected);
        EXPECT_EQ(slot.Begin(), next.Data.Begin);
        EXPECT_EQ(slot.BeginText(), next.Data.BeginText);
        EXPECT_EQ(slot.Text(), next.Data.Text);
        EXPECT_EQ(slot.Color(), next.Data.Color);
        // Read by name, as a QML binding would. An unknown name would give 0, and the day here is
        // 1 or 2, so it would not pass.
        EXPECT_EQ(slot.property("day").toInt(), next.Data.Placed.Day);
        EXPECT_EQ(slot.property("column").toInt(), next.Data.Placed.Column);
        EXPECT_DOUBLE_EQ(slot.property("itemTop").toReal(), next.Data.Placed.Top);
    }
}

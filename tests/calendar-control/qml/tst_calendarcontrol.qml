import QtQuick
import QtTest
import Vellora.Calendar

Item {
    id: window

    width: 800
    height: 700

    Component {
        id: calendarComponent

        CalendarControl {
            anchors.fill: parent
            // Monday 4 March 2024.
            currentWeek: new Date(2024, 2, 6, 12, 0)
            firstDayOfWeek: 1 // Monday
        }
    }

    Component {
        id: calendarListComponent

        Repeater {
            model: []

            CalendarControl {
                width: 700
                height: 600
            }
        }
    }

    Component {
        id: fullDayTemplate

        FullDayAppointmentControl {
            id: fullDay

            objectName: "fullDay"
            height: 20
            contentItem: Text {
                text: fullDay.modelData.text
            }
        }
    }

    // A timed item's control whose look notes the text its control had when the look was made.
    Component {
        id: notingTemplate

        AppointmentControl {
            id: noting

            contentItem: Text {
                property string madeWith: "not made"

                text: noting.text
                Component.onCompleted: madeWith = noting.text
            }
        }
    }

    // Items as objects with change signals: a moved item is laid out again.
    property list<QtObject> objectItems: [
        QtObject {
            property date begin: new Date(2024, 2, 4, 8, 0)
            property date end: new Date(2024, 2, 4, 10, 0)
            property string text: "Maths"
        },
        QtObject {
            property date begin: new Date(2024, 2, 4, 11, 0)
            property date end: new Date(2024, 2, 4, 12, 0)
            property string text: "Art"
        }
    ]

    SignalSpy {
        id: selections

        signalName: "selectionChanged"
    }

    TestCase {
        // Key codes as numbers: the qmllint of Qt 6.4 knows no enumeration of the Qt namespace.
        readonly property int keyLeft: 0x01000012
        readonly property int keyUp: 0x01000013
        readonly property int keyRight: 0x01000014
        readonly property int keyDown: 0x01000015
        readonly property int keyDelete: 0x01000007

        name: "CalendarControl"
        when: windowShown

        function at(day: int, hour: real, endHour: real, text: string): var {
            return {
                begin: new Date(2024, 2, 4 + day, Math.floor(hour), (hour % 1) * 60),
                end: new Date(2024, 2, 4 + day, Math.floor(endHour), (endHour % 1) * 60),
                text: text
            };
        }

        function createCalendar(properties: var): var {
            const calendar = createTemporaryObject(calendarComponent, window, properties);
            verify(calendar);
            selections.clear();
            selections.target = calendar;
            calendar.forceActiveFocus();
            waitForRendering(calendar);
            return calendar;
        }

        function placed(calendar: var, itemIndex: int): var {
            const repeater = findChild(calendar, "ItemsGrid");
            for (let row = 0; row < repeater.count; ++row) {
                const slot = repeater.itemAt(row);
                if (slot.itemIndex === itemIndex)
                    return slot;
            }
            return null;
        }

        function test_overlappingItemsStandSideBySide() {
            const calendar = createCalendar({
                items: [at(0, 8, 10, "Maths"), at(0, 9, 11, "Art"), at(0, 10, 12, "Music"), at(2, 8, 9, "PE")]
            });
            const maths = placed(calendar, 0), art = placed(calendar, 1), music = placed(calendar, 2);
            const pe = placed(calendar, 3);
            compare(maths.x, music.x, "the third item takes the first column again");
            verify(art.x > maths.x + maths.width - 1, "the second item stands to the right of the first");
            compare(maths.width, art.width);
            fuzzyCompare(art.y - maths.y, calendar.gridHeight / 24, 1);
            fuzzyCompare(maths.height, calendar.gridHeight / 12 - 0, 1);
            verify(pe.x >= 2 * calendar.gridWidth / 7 && pe.x < 3 * calendar.gridWidth / 7, "Wednesday's column");
            verify(pe.width > maths.width, "an item alone takes its day's width");
        }

        // A calendar zoomed, given fewer days or other margins after its items are placed places
        // them where one made so from the start does.
        function test_placedItemsFollowTheZoomTheDaysAndTheMargins() {
            const items = [at(0, 8, 10, "Maths"), at(0, 9, 11, "Art"), at(3, 13.5, 14.25, "PE")];
            const changes = [
                { zoomFactor: 2 },
                { daysPerWeek: 5 },
                { zoomFactor: 0.5, weekendIsVisible: false }
            ];
            for (const change of changes) {
                const changed = createCalendar({ items: items });
                for (const key in change)
                    changed[key] = change[key];
                const made = createCalendar(Object.assign({ items: items }, change));
                for (let index = 0; index < items.length; ++index) {
                    const later = placed(changed, index), fresh = placed(made, index);
                    const what = JSON.stringify(change) + " " + items[index].text;
                    compare(later.x, fresh.x, what);
                    compare(later.y, fresh.y, what);
                    compare(later.width, fresh.width, what);
                    compare(later.height, fresh.height, what);
                    compare(later.item.width, fresh.width, what + ": the control sized with its slot");
                    compare(later.item.height, fresh.height, what + ": the control sized with its slot");
                }
            }
            const calendar = createCalendar({ items: items });
            const art = placed(calendar, 1), x = art.x, width = art.width;
            calendar.theme.appointmentMargin.left = 5;
            compare(placed(calendar, 1).x, x + 5, "a wider margin moves the item");
            compare(placed(calendar, 1).width, width - 5);
            calendar.theme.appointmentMargin.left = 0;
        }

        function test_workingDayFillsTheViewAndIsScrolledTo() {
            const calendar = createCalendar({});
            const main = calendar.mainScrollViewer;
            fuzzyCompare(calendar.gridHeight, 2 * main.height, 0.01);
            tryCompare(main, "contentY", main.height / 2);
            compare(calendar.gridWidth, main.width);

            calendar.zoomFactor = 2;
            fuzzyCompare(calendar.gridHeight, 4 * main.height, 0.01);
            tryCompare(main, "contentY", main.height, 1000, "not scrolled by the user: the working day again");
            main.contentY = 1000;
            calendar.zoomFactor = 1.5;
            wait(50);
            compare(main.contentY, 1000, "the user's offset stays");
            calendar.zoomFactor = 1;

            calendar.weekendIsVisible = false;
            fuzzyCompare(calendar.gridWidth, 7 / 5 * main.width, 0.01);
            tryCompare(main, "contentY", main.height / 2);
            compare(main.contentX, 0, "Monday first: the weekend lies to the right");
        }

        function test_sidewaysDriftOfAVerticalDragIsHeldButPanningIsNot() {
            const calendar = createCalendar({ weekendIsVisible: false });
            const main = calendar.mainScrollViewer;
            tryCompare(main, "contentY", main.height / 2);
            compare(main.contentX, 0);
            mousePress(main, 300, 400);
            for (let step = 1; step <= 10; ++step)
                mouseMove(main, 300 - step * 0.5, 400 - step * 15);
            mouseRelease(main, 295, 250);
            tryCompare(main, "moving", false);
            compare(main.contentX, 0, "five pixels of drift are held back");
            verify(main.contentY > main.height / 2, "the vertical drag scrolled");

            mousePress(main, 300, 300);
            for (let step = 1; step <= 20; ++step)
                mouseMove(main, 300 - step * 2, 300);
            mouseRelease(main, 260, 300);
            tryCompare(main, "moving", false);
            verify(main.contentX > 20, "slow panning moves the week sideways");
        }

        function test_clickSelectsAndClickOnEmptySpaceClears() {
            const calendar = createCalendar({
                items: [at(0, 8, 9, "Maths"), at(1, 10, 11, "Art")],
                autoScrollToSelectedItem: true
            });
            calendar.mainScrollViewer.contentY = 400;
            const scrolled = calendar.mainScrollViewer.contentY;
            const art = placed(calendar, 1);
            mouseClick(art);
            compare(calendar.selectedIndex, 1);
            compare(calendar.selectedItem.text, "Art");
            compare(selections.count, 1);
            compare(selections.signalArguments[0][1], 1);
            verify(art.selected);
            compare(calendar.mainScrollViewer.contentY, scrolled, "a click never scrolls");

            mouseClick(art);
            compare(selections.count, 2, "a click on the selected item reports it again");
            compare(selections.signalArguments[1][1], 1);

            const main = calendar.mainScrollViewer;
            mouseClick(main, main.width - 20, main.height - 20);
            compare(calendar.selectedIndex, -1);
            compare(selections.count, 3);
            compare(selections.signalArguments[2][0], undefined);
            verify(!art.selected);
        }

        // The week takes over a drag that starts on an item: it scrolls, and the item is not
        // selected as by a click.
        function test_aDragThatStartsOnAnItemScrollsAndSelectsNothing() {
            const calendar = createCalendar({ items: [at(0, 6, 18, "Long day")] });
            const main = calendar.mainScrollViewer;
            tryCompare(main, "contentY", main.height / 2);
            const slot = placed(calendar, 0);
            const start = slot.mapToItem(main, slot.width / 2, slot.height / 2);
            verify(start.y > 150 && start.y < main.height, "the item's middle is in sight");
            mousePress(main, start.x, start.y);
            for (let step = 1; step <= 10; ++step)
                mouseMove(main, start.x, start.y - step * 15);
            mouseRelease(main, start.x, start.y - 150);
            tryCompare(main, "moving", false);
            verify(main.contentY > main.height / 2, "the drag scrolled");
            compare(calendar.selectedIndex, -1, "a drag is no click");
            compare(selections.count, 0);
            verify(!slot.selected);
        }

        function test_arrowKeysWrapAroundInReadingOrder() {
            // Reading order: Monday's group (columns 0 then 1), then Tuesday.
            const calendar = createCalendar({
                items: [at(1, 8, 9, "Tuesday"), at(0, 8, 10, "Left"), at(0, 9, 11, "Right")]
            });
            keyClick(keyLeft);
            compare(calendar.selectedIndex, 0, "Left with nothing selected selects the last");
            keyClick(keyRight);
            compare(calendar.selectedIndex, 1, "Right on the last selects the first");
            keyClick(keyDown);
            compare(calendar.selectedIndex, 2);
            keyClick(keyUp);
            keyClick(keyUp);
            compare(calendar.selectedIndex, 0);
            compare(selections.count, 5);
        }

        function test_deleteRemovesOnlyWhenAllowed() {
            const calendar = createCalendar({
                items: [at(0, 8, 9, "Maths"), at(0, 10, 11, "Art"), at(1, 8, 9, "PE")]
            });
            calendar.selectedIndex = 1;
            keyClick(keyDelete);
            compare(calendar.items.length, 3, "deleting is not allowed");

            calendar.allowDelete = true;
            keyClick(keyDelete);
            compare(calendar.items.length, 2);
            compare(calendar.items[1].text, "PE");
            compare(calendar.selectedIndex, 1, "the item that followed is selected");
            compare(calendar.selectedItem.text, "PE");
            compare(findChild(calendar, "ItemsGrid").count, 2);
            verify(placed(calendar, 1).selected);
        }

        function test_itemControlHasItsItemWhenItsLookIsMade() {
            const calendar = createCalendar({
                items: [at(0, 8, 9, "Maths"), at(1, 10, 11, "Art")],
                itemTemplate: notingTemplate
            });
            // On a busy machine the slot's control can be handed out before its look is complete;
            // a look made without its item would never read "Art".
            tryVerify(() => placed(calendar, 1)?.item?.contentItem?.madeWith === "Art", 5000,
                      "a look made empty is made a second time for its item");
            const art = placed(calendar, 1).item;
            compare(art.modelData.text, "Art");
            compare(art.itemIndex, 1);
            verify(!art.selected);
            calendar.selectedIndex = 1;
            verify(art.selected, "the control follows its slot");
            compare(art.theme, calendar.theme, "the calendar's theme, not one of its own");
        }

        // A full week's controls come in steps of their own, those in sight first: whenever an item
        // far below the shown hours has its control, every item in sight has one already.
        function test_manyItemsGetTheirControlsInSightFirst() {
            const items = [];
            for (let day = 0; day < 7; ++day) {
                for (let n = 0; n < 20; ++n)
                    items.push(at(day, 9, 10, "seen " + n));
                for (let n = 0; n < 20; ++n)
                    items.push(at(day, 20, 21, "later " + n));
            }
            const calendar = createTemporaryObject(calendarComponent, window, { items: items });
            verify(calendar);
            const repeater = findChild(calendar, "ItemsGrid");
            compare(repeater.count, items.length, "the slots come with the items");
            const slots = [];
            for (let row = 0; row < repeater.count; ++row)
                slots.push(repeater.itemAt(row));
            // Checked as each control comes, between the steps that make them.
            let outOfTurn = "";
            let made = 0;
            for (const slot of slots) {
                slot.itemChanged.connect(() => {
                    ++made;
                    if (slot.text.startsWith("seen") || outOfTurn !== "")
                        return;
                    const waiting = slots.filter(other => other.text.startsWith("seen") && other.item === null);
                    if (waiting.length > 0)
                        outOfTurn = slot.text + " below the view made while " + waiting.length + " in sight waited";
                });
            }
            verify(made < items.length, "not every control made in the step that brought the items");
            tryVerify(() => made === items.length, 10000, "every item gets its control");
            compare(outOfTurn, "");
            for (let row = 0; row < repeater.count; ++row) {
                const slot = repeater.itemAt(row);
                compare(slot.item.width, slot.width, "the control sized with its slot");
                compare(slot.item.text, slot.text);
            }
        }

        // Items taken away, or the calendar itself, before their controls' turn leave nothing
        // behind and nothing made for them.
        function test_itemsGoneBeforeTheirControlsAreMade() {
            const items = [];
            for (let n = 0; n < 200; ++n)
                items.push(at(n % 7, 8 + n % 10, 9 + n % 10, "item " + n));
            const emptied = createTemporaryObject(calendarComponent, window, { items: items });
            emptied.items = [];
            const dropped = createTemporaryObject(calendarComponent, window, { items: items });
            dropped.destroy();
            wait(100);
            compare(findChild(emptied, "ItemsGrid").count, 0);
            emptied.items = items.slice(0, 3);
            tryVerify(() => placed(emptied, 2)?.item?.text === "item 2", 5000, "the calendar still makes controls");
        }

        // A calendar whose view a list takes away in the turn that made it (a page left at once)
        // scrolls no more: its scroll to the working day, due after its first sizing, ran on the
        // gone calendar and evaluated its functions in a context already torn down.
        function test_calendarTakenAwayBeforeItsScrollIsDue() {
            const list = createTemporaryObject(calendarListComponent, window);
            verify(list);
            list.model = [1];
            compare(list.count, 1);
            list.model = [];
            wait(100);
            compare(list.count, 0);
        }

        function test_objectItemThatMovesIsPlacedAgain() {
            const calendar = createCalendar({ items: window.objectItems });
            const art = placed(calendar, 1);
            verify(art);
            compare(art.width, placed(calendar, 0).width);
            window.objectItems[1].begin = new Date(2024, 2, 4, 9, 0);
            verify(placed(calendar, 1).x > placed(calendar, 0).x, "now beside Maths");
            compare(placed(calendar, 1).text, "Art");
        }

        function test_allDayItemsStandOnTheirDay() {
            const calendar = createCalendar({
                fullDayItems: [{ day: new Date(2024, 2, 5), text: "Trip" }, { day: new Date(2024, 2, 5, 9, 0), text: "Not at midnight" },
                               { day: new Date(2024, 2, 12), text: "Next week" }, { day: new Date(2024, 2, 10), text: "Sunday" }],
                fullDayItemTemplate: fullDayTemplate
            });
            const days = calendar.fullDays;
            compare(days.length, 7);
            compare(days[1].length, 1);
            compare(days[1][0].text, "Trip");
            compare(days[6].length, 1, "a time of day never matches, another week has no column");
            compare(days[6][0].text, "Sunday");
            compare(days[0].length + days[2].length + days[3].length + days[4].length + days[5].length, 0);
            compare(findChild(calendar, "FullDayGrid").implicitHeight, 20, "one row of all-day items");
            verify(calendar.mainScrollViewer.y >= 20 + calendar.theme.dayHeaderHeight);
        }

        function dayLabels(calendar: var): var {
            const header = findChild(calendar, "DayScrollViewer");
            const labels = [];
            for (let i = 0; i < header.children.length; ++i) {
                if (header.children[i].text !== undefined)
                    labels.push(header.children[i].text);
            }
            return labels;
        }

        function test_narrowDaysShowTheirNumberAlone() {
            const week = dayLabels(createCalendar({}));
            compare(week.length, 7);
            verify(week[0].length > 2 && week[0].endsWith(" 4"), "a week's day names its weekday: " + week[0]);
            const month = dayLabels(createCalendar({ daysPerWeek: 31 }));
            compare(month.length, 31);
            compare(month[0], "4", "a column too narrow for the weekday shows the number alone");
            compare(month[30], "3");
            verify(month.every(label => /^[0-9]+$/.test(label)), "every day in the same form: " + month);
        }

        // A day view is a week of one day that starts on it: its host moves the day and its first
        // day of the week, in either order, and the view shows the new day.
        function test_aDayViewShowsTheDayItIsMovedTo() {
            const orders = [["currentWeek", "firstDayOfWeek"], ["firstDayOfWeek", "currentWeek"]];
            for (const order of orders) {
                // Thursday 7 March 2024, then Saturday 9 March.
                const calendar = createCalendar({ daysPerWeek: 1, firstDayOfWeek: 4, currentWeek: new Date(2024, 2, 7, 12, 0) });
                compare(dayLabels(calendar).length, 1);
                verify(dayLabels(calendar)[0].endsWith(" 7"), dayLabels(calendar)[0]);
                const moved = { currentWeek: new Date(2024, 2, 9, 12, 0), firstDayOfWeek: 6 };
                for (const key of order)
                    calendar[key] = moved[key];
                tryVerify(() => dayLabels(calendar)[0].endsWith(" 9"), 1000, order + ": " + dayLabels(calendar)[0]);
            }
        }

        function test_weekOfASelectedItemIsShownWhenScrolledTo() {
            const calendar = createCalendar({
                items: [at(0, 8, 9, "This week"), at(14, 15, 16, "In two weeks")],
                autoScrollToSelectedItem: true
            });
            calendar.selectedIndex = 1;
            compare(calendar.currentWeek.getDate(), 18);
            const item = placed(calendar, 1);
            verify(item, "the item of the shown week is placed");
            const main = calendar.mainScrollViewer;
            verify(item.y >= main.contentY && item.y < main.contentY + main.height, "its begin is in view");
        }
    }
}

#include "largestcourse.h"
#include "programwindow.h"

#include "app/dialogservice.h"
#include "contracts/inavigationservice.h"
#include "core/dataservice.h"
#include "localization/resources.h"
#include "models/appointment.h"
#include "ui/Converters/converters.h"
#include "viewmodels/common/contentdialogmodel.h"
#include "viewmodels/courses/addcourseviewmodel.h"
#include "viewmodels/home/agendaviewmodel.h"

#include <QPointer>
#include <QSet>

#include <algorithm>
#include <iterator>
#include <string_view>

using namespace Qt::StringLiterals;

namespace vellora {
namespace {

// What a teacher operates: buttons, drop-down and spin boxes, text fields, time wheels, the colour
// row and the cards that a tap opens.
bool IsControl(const QQuickItem* item)
{
    const QString type = QString::fromLatin1(item->metaObject()->className());
    return item->inherits("QQuickAbstractButton") || item->inherits("QQuickComboBox") ||
           item->inherits("QQuickTextField") || item->inherits("QQuickTextArea") ||
           item->inherits("QQuickSpinBox") || item->inherits("QQuickTumbler") ||
           type.startsWith(u"CardTabStop"_s) || type.startsWith(u"CourseColorPicker"_s);
}

// The program's window met by keyboard alone: Tab goes round every enabled control of a page or a
// dialog in reading order, Enter presses what has the keys, and a course is added without a mouse.
class KeyboardWindow : public ProgramWindow
{
protected:
    // A key, and what it sets off (the dialog brings the keys back in the next turn of the loop).
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(window->Window(), key, modifiers);
        QCoreApplication::processEvents();
    }
    QQuickItem* Focused() { return window->Window()->activeFocusItem(); }
    // The add button of the home page's courses, or null.
    QQuickItem* HomeAddCourseButton()
    {
        QQuickItem* coursesPage = FindIf([](QQuickItem* item) {
            return item->property("addCommand").isValid() &&
                   item->property("title").toString() == Resources::Courses();
        });
        return coursesPage != nullptr ? Find(coursesPage, u"AddButton"_s) : nullptr;
    }

    // The visible, enabled controls below the root in the order of the item tree (a control's own
    // parts are not counted apart from it); the toasts come and go and are left out.
    void CollectControls(QQuickItem* item, QList<QQuickItem*>& controls)
    {
        if (!item->isVisible() || item->objectName() == u"Toast"_s) {
            return;
        }
        if (IsControl(item)) {
            if (item->isEnabled() && item->width() > 0 && item->height() > 0) {
                controls << item;
            }
            return;
        }
        for (QQuickItem* child : item->childItems()) {
            CollectControls(child, controls);
        }
    }
    QList<QQuickItem*> Controls(QQuickItem* root)
    {
        QList<QQuickItem*> controls;
        CollectControls(root, controls);
        return controls;
    }

    // The control that holds the item with the keys (a spin box's text, a combo's field).
    static QQuickItem* ControlOf(QQuickItem* item, const QList<QQuickItem*>& controls)
    {
        for (QQuickItem* around = item; around != nullptr; around = around->parentItem()) {
            if (controls.contains(around)) {
                return around;
            }
        }
        return nullptr;
    }

    // A control as Tab meets it, told apart also once a list has freed its row: a row's control by
    // its list, the row's number and its place among the row's controls, any other control by its
    // address (compared, never followed). Its name and boxes are taken while it is there: in the
    // window, and in its list's content, where it keeps its place while the list scrolls.
    struct Met
    {
        const void* control = nullptr;
        const QQuickItem* list = nullptr;
        int row = -1;
        qsizetype place = -1;
        QString name;
        QRectF inWindow;
        QRectF inList;

        bool operator==(const Met& other) const
        {
            return list != nullptr ? list == other.list && row == other.row && place == other.place
                                   : control == other.control;
        }
    };
    Met MetOf(QQuickItem* control)
    {
        Met met{control, nullptr, -1, -1, Describe(control), control->mapRectToScene(control->boundingRect()),
                {}};
        for (QQuickItem* row = control; row != nullptr && row->parentItem() != nullptr;
             row = row->parentItem()) {
            QQuickItem* view = row->parentItem()->parentItem();
            if (view != nullptr && view->inherits("QQuickItemView") &&
                view->property("contentItem").value<QQuickItem*>() == row->parentItem() &&
                row->property("index").isValid()) {
                met.list = view;
                met.row = row->property("index").toInt();
                met.place = Controls(row).indexOf(control);
                met.inList = control->mapRectToItem(row->parentItem(), control->boundingRect());
                break;
            }
        }
        return met;
    }
    QList<Met> MetOf(const QList<QQuickItem*>& controls)
    {
        QList<Met> met;
        for (QQuickItem* control : controls) {
            met << MetOf(control);
        }
        return met;
    }
    // The control below the root that holds the item (a spin box's text, a combo's field): the
    // outermost control around it, as Controls() lists them.
    QQuickItem* ControlAround(QQuickItem* item, QQuickItem* root)
    {
        QQuickItem* control = nullptr;
        for (QQuickItem* around = item; around != nullptr && around != root; around = around->parentItem()) {
            if (IsControl(around)) {
                control = around;
            }
        }
        return control;
    }

    // Tabs once round from the control with the keys and gives the controls met, in their order,
    // of those listed; the keys never leave the root on the way (a dialog's page waits under it).
    // Each control met is looked up again from the item with the keys, as a list frees the rows it
    // scrolls out of view.
    QList<Met> TabRound(const QList<Met>& controls, QQuickItem* root)
    {
        QList<Met> met;
        const QPointer<QQuickItem> first = Focused();
        for (int step = 0; step < 3 * controls.size() + 10; ++step) {
            EXPECT_TRUE(Focused() != nullptr && root->isAncestorOf(Focused()))
                << "Tab leaves for " << Describe(Focused()).toStdString();
            if (QQuickItem* control = ControlAround(Focused(), root); control != nullptr) {
                const Met now = MetOf(control);
                if (controls.contains(now) && (met.isEmpty() || !(met.last() == now))) {
                    met << now;
                }
            }
            ExpectInView(Focused());
            Key(Qt::Key_Tab);
            if (Focused() == first) {
                break;
            }
        }
        return met;
    }

    // A card with the keys lies within its list's view, not below the part that shows.
    static void ExpectInView(QQuickItem* item)
    {
        if (item == nullptr ||
            !QString::fromLatin1(item->metaObject()->className()).startsWith(u"CardTabStop"_s)) {
            return;
        }
        for (QQuickItem* around = item->parentItem(); around != nullptr; around = around->parentItem()) {
            if (around->inherits("QQuickFlickable")) {
                const QRectF view = around->mapRectToScene(around->boundingRect());
                const QRectF card = item->mapRectToScene(item->boundingRect());
                EXPECT_TRUE(view.adjusted(-1, -1, 1, 1).contains(card))
                    << "a card with the keys lies outside its list's view";
                return;
            }
        }
    }

    static QString Describe(const QQuickItem* item)
    {
        if (item == nullptr) {
            return u"nothing"_s;
        }
        const QString text = item->property("text").toString();
        return QString::fromLatin1(item->metaObject()->className()) + u" \""_s +
               (text.isEmpty() ? item->objectName() : text) + u'"';
    }

    // Every control is met once, in the tree's order (begun wherever the keys were).
    void ExpectEveryControlInOrder(const QList<Met>& controls, const QList<Met>& met, const char* where)
    {
        ASSERT_FALSE(controls.isEmpty()) << where;
        QStringList missing;
        for (const Met& control : controls) {
            if (!met.contains(control)) {
                missing << control.name;
            }
        }
        EXPECT_TRUE(missing.isEmpty())
            << where << ": Tab never reaches " << missing.join(u", "_s).toStdString();
        if (!missing.isEmpty() || met.isEmpty()) {
            return;
        }
        const qsizetype start = controls.indexOf(met.first());
        const QList<Met> expected = controls.mid(start) + controls.mid(0, start);
        QStringList metNames;
        QStringList expectedNames;
        for (qsizetype i = 0; i < std::max(met.size(), expected.size()); ++i) {
            metNames << (i < met.size() ? met[i].name : QString());
            expectedNames << (i < expected.size() ? expected[i].name : QString());
        }
        EXPECT_TRUE(met == expected) << where << ": Tab goes round out of order: "
                                     << metNames.join(u", "_s).toStdString() << " instead of "
                                     << expectedNames.join(u", "_s).toStdString();
    }

    // In a dialog the next control lies below the one before, or right of it in the same row,
    // from its first control on; two of a list's rows as they lie in the list's content, where a
    // row keeps its place while Tab scrolls the list.
    static void ExpectReadingOrder(const QList<Met>& controls, QList<Met> met, const char* where)
    {
        const qsizetype first = controls.isEmpty() ? -1 : met.indexOf(controls.first());
        if (first > 0) {
            met = met.mid(first) + met.mid(0, first);
        }
        for (qsizetype i = 1; i < met.size(); ++i) {
            const bool inOneList = met[i - 1].list != nullptr && met[i - 1].list == met[i].list;
            const QRectF before = inOneList ? met[i - 1].inList : met[i - 1].inWindow;
            const QRectF after = inOneList ? met[i].inList : met[i].inWindow;
            const bool below = after.top() >= before.center().y();
            const bool rightInRow =
                std::abs(after.center().y() - before.center().y()) < before.height() / 2 &&
                after.left() >= before.center().x();
            EXPECT_TRUE(below || rightInRow)
                << where << ": " << met[i].name.toStdString() << " follows " << met[i - 1].name.toStdString();
        }
    }

    QQuickItem* TopDialogItem()
    {
        return WaitFor([](QQuickItem* item) {
            return QString::fromLatin1(item->metaObject()->className()).startsWith(u"ContentDialog"_s) &&
                   item->isEnabled();
        });
    }

    // The schedule, with the offer to enter holidays that a first visit may make declined; false
    // when it does not show or a dialog stays open.
    bool OpenSchedule()
    {
        test::WaitFor(provider.GetRequiredService<INavigationService>().NavigateTo(u"Views.ScheduleView"_s));
        if (!WaitForPage(u"Views.ScheduleView"_s)) {
            return false;
        }
        for (int guard = 0; OpenDialogs() > 0 && guard < 3; ++guard) {
            Key(Qt::Key_Escape);
            Settle();
        }
        return OpenDialogs() == 0;
    }

    // The control, or a part of it, has the keys (waited for: a dialog hands them on as it opens).
    bool HasTheKeys(QQuickItem* control)
    {
        return QTest::qWaitFor(
            [&] {
                return Focused() != nullptr && (Focused() == control || control->isAncestorOf(Focused()));
            },
            2000);
    }

    // Tabs until the control is reached; false when a round ends before.
    bool TabTo(const std::function<bool(QQuickItem*)>& wanted, int steps = 200)
    {
        for (int step = 0; step < steps; ++step) {
            for (QQuickItem* around = Focused(); around != nullptr; around = around->parentItem()) {
                if (wanted(around)) {
                    return true;
                }
            }
            Key(Qt::Key_Tab);
        }
        return false;
    }
    // The named controls stand left to right in a row, and Tab goes from each to the next; the
    // controls found, in that order (empty when one is missing). The keys stay on the last one.
    QList<QQuickItem*> ExpectTabbedInReadingOrder(const QStringList& names)
    {
        QList<QQuickItem*> row;
        for (const QString& name : names) {
            QQuickItem* item = WaitForNamed(name);
            if (item == nullptr) {
                ADD_FAILURE() << "no " << name.toStdString();
                return {};
            }
            row << item;
        }
        for (qsizetype i = 1; i < row.size(); ++i) {
            const QRectF before = row[i - 1]->mapRectToScene(row[i - 1]->boundingRect());
            const QRectF after = row[i]->mapRectToScene(row[i]->boundingRect());
            EXPECT_GE(after.left(), before.center().x())
                << names[i].toStdString() << " stands left of " << names[i - 1].toStdString();
        }
        Key(Qt::Key_Tab);
        if (!TabTo([&](QQuickItem* item) { return item == row.first(); })) {
            ADD_FAILURE() << "Tab never reaches " << names.first().toStdString();
            return {};
        }
        for (qsizetype i = 1; i < row.size(); ++i) {
            Key(Qt::Key_Tab);
            EXPECT_TRUE(HasTheKeys(row[i])) << "after " << names[i - 1].toStdString() << " the keys are on "
                                            << Describe(Focused()).toStdString();
        }
        return row;
    }
};

TEST_F(KeyboardWindow, TabGoesRoundEveryControlOfHomeAndTheLessonPage)
{
    StartUp({1280, 800});
    QQuickItem* root = window->Window()->contentItem();
    const QList<Met> home = MetOf(Controls(root));
    Key(Qt::Key_Tab);
    ExpectEveryControlInOrder(home, TabRound(home, root), "Home");

    // A lesson of a course, on its attendance tab.
    std::optional<std::pair<int, int>> lesson;
    for (const Course& course : Data().GetCourses(false, false)) {
        const QList<Appointment> taking = Data().GetAppointments(course, true);
        if (!lesson && !taking.isEmpty() && Data().GetStudents(course.id).size() >= 2) {
            lesson = std::pair{course.id, taking.first().id};
        }
    }
    ASSERT_TRUE(lesson.has_value());
    test::WaitFor(provider.GetRequiredService<INavigationService>().NavigateTo(
        u"Views.LessonView"_s, u"Views.CourseDetailView___%1___%2"_s.arg(lesson->first).arg(lesson->second)));
    ASSERT_TRUE(WaitForPage(u"Views.LessonView"_s));
    ASSERT_NE(WaitForNamed(u"AttendancesList"_s), nullptr);
    Settle();
    const QList<Met> page = MetOf(Controls(root));
    Key(Qt::Key_Tab);
    ExpectEveryControlInOrder(page, TabRound(page, root), "the lesson page");
    EXPECT_TRUE(warnings.isEmpty()) << warnings.text().toStdString();
}

TEST_F(KeyboardWindow, AddsACourseByKeyboardAlone)
{
    StartUp({1280, 800});
    const int before = static_cast<int>(Data().GetCourses(true, true).size());
    // Home's add-course button, reached by Tab and pressed with Enter.
    QQuickItem* add = HomeAddCourseButton();
    ASSERT_NE(add, nullptr);
    Key(Qt::Key_Tab);
    ASSERT_TRUE(TabTo([&](QQuickItem* item) { return item == add; }));
    Key(Qt::Key_Return);
    ASSERT_TRUE(WaitForDialogs(1));
    auto* dialog = qobject_cast<AddCourseViewModel*>(Dialogs().TopDialog()->DataContext());
    ASSERT_NE(dialog, nullptr);
    QQuickItem* dialogItem = TopDialogItem();
    ASSERT_NE(dialogItem, nullptr);
    EXPECT_EQ(Focused()->objectName().toStdString(), "CourseTitleField");

    // Tab goes round the dialog's controls only, top to bottom, and Shift+Tab goes back.
    const QList<QQuickItem*> controls = Controls(dialogItem);
    const QList<Met> listed = MetOf(controls);
    const QList<Met> met = TabRound(listed, dialogItem);
    ExpectEveryControlInOrder(listed, met, "Add course");
    ExpectReadingOrder(listed, met, "Add course");
    EXPECT_EQ(Focused()->objectName().toStdString(), "CourseTitleField");
    Key(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(ControlOf(Focused(), controls), controls.last()) << Describe(Focused()).toStdString();
    Key(Qt::Key_Tab);

    // Title, the third colour by the arrow keys, the next grading system, and Add pressed by Enter.
    for (const QChar c : u"Chemistry 9b"_s) {
        QTest::keyClick(window->Window(), c.toLatin1());
    }
    Key(Qt::Key_Tab);
    EXPECT_EQ(Focused()->objectName().toStdString(), "CourseColorPicker");
    Key(Qt::Key_Right);
    Key(Qt::Key_Right);
    Key(Qt::Key_Tab);
    EXPECT_EQ(ControlOf(Focused(), controls)->objectName().toStdString(), "GradingSystemBox");
    const int system = dialog->GradingSystemIndex();
    Key(Qt::Key_Down);
    EXPECT_EQ(dialog->GradingSystemIndex(), system + 1);
    EXPECT_EQ(dialog->CourseColorIndex(), 2);
    const QString color = dialog->Color();
    QQuickItem* primary = Find(dialogItem, u"PrimaryButton"_s);
    ASSERT_TRUE(TabTo([&](QQuickItem* item) { return item == primary; }, 20));
    Key(Qt::Key_Enter);
    ASSERT_TRUE(WaitForDialogs(0));
    const QList<Course> courses = Data().GetCourses(true, true);
    EXPECT_EQ(courses.size(), before + 1);
    const auto added = std::find_if(courses.cbegin(), courses.cend(),
                                    [](const Course& course) { return course.title == u"Chemistry 9b"_s; });
    ASSERT_NE(added, courses.cend());
    EXPECT_EQ(added->courseColor, color);
    EXPECT_TRUE(warnings.isEmpty()) << warnings.text().toStdString();
}

TEST_F(KeyboardWindow, TabGoesRoundTheGradeEntryDialog)
{
    StartUp({1280, 800});
    ASSERT_TRUE(Main().AddGradeCommand()->canExecute());
    Main().AddGradeCommand()->execute();
    ASSERT_TRUE(WaitForDialogs(1));
    QQuickItem* dialogItem = TopDialogItem();
    ASSERT_NE(dialogItem, nullptr);
    const QList<Met> controls = MetOf(Controls(dialogItem));
    const QList<Met> met = TabRound(controls, dialogItem);
    ExpectEveryControlInOrder(controls, met, "Grade now");
    ExpectReadingOrder(controls, met, "Grade now");
    Key(Qt::Key_Escape);
    EXPECT_TRUE(WaitForDialogs(0));
    EXPECT_TRUE(warnings.isEmpty()) << warnings.text().toStdString();
}

// A dialog whose only field is a drop-down opens with the keys on it: arrow keys choose a region at
// once, without a Tab first.
TEST_F(KeyboardWindow, TheScheduleOptionsOpenWithTheRegionFocused)
{
    StartUp({1280, 800});
    ASSERT_TRUE(OpenSchedule());
    QQuickItem* menu = WaitForNamed(u"ScheduleMenuButton"_s);
    ASSERT_NE(menu, nullptr);
    Click(menu);
    PickMenuEntry(Resources::ScheduleOptions());
    ASSERT_TRUE(WaitForDialogs(1));
    QQuickItem* box = WaitForNamed(u"HolidayBox"_s);
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(HasTheKeys(box)) << "the keys are on " << Describe(Focused()).toStdString();
    Key(Qt::Key_Escape);
    EXPECT_TRUE(WaitForDialogs(0));
    EXPECT_TRUE(warnings.isEmpty()) << warnings.text().toStdString();
}

// The schedule's add dialogs open with the keys on their first field: the course of a new lesson is
// chosen with the arrow keys at once, and an appointment's title is typed at once.
TEST_F(KeyboardWindow, TheSchedulesAddDialogsOpenWithTheirFirstFieldFocused)
{
    struct Case
    {
        QString entry;
        QString field;
    };
    const Case cases[] = {
        {Resources::Lesson(), u"CourseBox"_s},
        {Resources::Appointment(), u"TitleField"_s},
    };
    StartUp({1280, 800});
    ASSERT_TRUE(OpenSchedule());
    for (const Case& c : cases) {
        QQuickItem* add = WaitForNamed(u"AddButton"_s);
        ASSERT_NE(add, nullptr);
        Click(add);
        PickMenuEntry(c.entry);
        ASSERT_TRUE(WaitForDialogs(1)) << c.entry.toStdString();
        QQuickItem* field = WaitForNamed(c.field);
        ASSERT_NE(field, nullptr) << c.entry.toStdString();
        EXPECT_TRUE(HasTheKeys(field))
            << c.entry.toStdString() << ": the keys are on " << Describe(Focused()).toStdString();
        Key(Qt::Key_Escape);
        ASSERT_TRUE(WaitForDialogs(0)) << c.entry.toStdString();
        Settle();
    }
    EXPECT_TRUE(warnings.isEmpty()) << warnings.text().toStdString();
}

// Return on a button that shows more of the form ("Set time", "Longer than one day") presses that
// button as Space does and no more: the dialog stays open with the fields it showed and the keys on
// the first of them. Return went on to the dialog as well, which added the entry at once with the
// time it had not been given yet.
TEST_F(KeyboardWindow, ReturnOnAButtonThatShowsFieldsKeepsTheAddDialogOpen)
{
    struct Case
    {
        QString entry;
        QString button;
        QString shown;
    };
    const Case cases[] = {
        {Resources::Appointment(), u"SetTimeButton"_s, u"StartTimePicker"_s},
        {Resources::Appointment(), u"MultipleDaysButton"_s, u"EndDayPicker"_s},
        {Resources::Lesson(), u"SetTimeButton"_s, u"EndTimePicker"_s},
    };
    StartUp({1280, 800});
    ASSERT_TRUE(OpenSchedule());
    const auto stored = [this] {
        return Data().GetAppointmentsFromDb().size() + Data().GetAppointmentRulesFromDb().size();
    };
    const qsizetype before = stored();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry.toStdString() + ", " + c.button.toStdString());
        QQuickItem* add = WaitForNamed(u"AddButton"_s);
        ASSERT_NE(add, nullptr);
        Click(add);
        PickMenuEntry(c.entry);
        ASSERT_TRUE(WaitForDialogs(1));
        QQuickItem* dialogItem = TopDialogItem();
        ASSERT_NE(dialogItem, nullptr);
        if (QQuickItem* title = Find(dialogItem, u"TitleField"_s); title != nullptr) {
            for (const char letter : std::string_view("Staff meeting")) {
                QTest::keyClick(window->Window(), letter);
            }
        }
        QQuickItem* button = Find(dialogItem, c.button);
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(TabTo([&](QQuickItem* item) { return item == button; }));
        Key(Qt::Key_Return);
        Settle();
        EXPECT_EQ(OpenDialogs(), 1) << "Return closed the dialog";
        QQuickItem* shown = WaitForNamed(c.shown);
        ASSERT_NE(shown, nullptr);
        EXPECT_TRUE(HasTheKeys(shown)) << "the keys are on " << Describe(Focused()).toStdString();
        EXPECT_TRUE(shown->property("visualFocus").toBool()) << "no ring on " << c.shown.toStdString();
        for (int guard = 0; OpenDialogs() > 0 && guard < 3; ++guard) {
            Key(Qt::Key_Escape);
            Settle();
        }
        ASSERT_TRUE(WaitForDialogs(0));
        Settle();
    }
    EXPECT_EQ(stored(), before) << "an entry was added";
    EXPECT_TRUE(warnings.isEmpty()) << warnings.text().toStdString();
}

// A date or time field given its value by keys (Space opens it, the value is typed, Return takes
// it) keeps the keys with its focus ring, and Return on the closed field is then the dialog's Enter,
// as on a closed drop-down box: the appointment is added with that value. Return opened the
// calendar or the wheels again, and the field showed no ring.
TEST_F(KeyboardWindow, ReturnOnAFieldGivenItsValueByKeysIsTheDialogsEnter)
{
    const QDate day = QDate::currentDate().addDays(3);
    struct Case
    {
        QString field;
        QString typed;
        std::function<bool(const Appointment&)> stored;
    };
    const Case cases[] = {
        {u"FirstDayPicker"_s, Converters::shortDateText(day),
         [&](const Appointment& added) { return added.firstDay.ToQDate() == day; }},
        {u"StartTimePicker"_s, u"10:15"_s,
         [](const Appointment& added) {
             return added.startTime.Hours() == 10 && added.startTime.Minutes() == 15;
         }},
    };
    StartUp({1280, 800});
    ASSERT_TRUE(OpenSchedule());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field.toStdString());
        QSet<int> before;
        for (const Appointment& appointment : Data().GetAppointmentsFromDb()) {
            before << appointment.id;
        }
        QQuickItem* add = WaitForNamed(u"AddButton"_s);
        ASSERT_NE(add, nullptr);
        Click(add);
        PickMenuEntry(Resources::Appointment());
        ASSERT_TRUE(WaitForDialogs(1));
        QQuickItem* dialogItem = TopDialogItem();
        ASSERT_NE(dialogItem, nullptr);
        ASSERT_NE(Find(dialogItem, u"TitleField"_s), nullptr);
        for (const char letter : std::string_view("Staff meeting")) {
            QTest::keyClick(window->Window(), letter);
        }
        if (c.field == u"StartTimePicker"_s) {
            QQuickItem* setTime = Find(dialogItem, u"SetTimeButton"_s);
            ASSERT_NE(setTime, nullptr);
            ASSERT_TRUE(TabTo([&](QQuickItem* item) { return item == setTime; }));
            Key(Qt::Key_Space);
            Settle();
        }
        QPointer<QQuickItem> field = Find(dialogItem, c.field);
        ASSERT_FALSE(field.isNull());
        ASSERT_TRUE(TabTo([&](QQuickItem* item) { return item == field; }));
        Key(Qt::Key_Space);
        ASSERT_TRUE(QTest::qWaitFor([&] { return field->property("popupVisible").toBool(); }, 2000));
        Settle();
        QTest::keyClick(window->Window(), Qt::Key_A, Qt::ControlModifier);
        for (const QChar letter : c.typed) {
            QTest::keyClick(window->Window(), letter.toLatin1());
        }
        Key(Qt::Key_Return);
        Settle();
        ASSERT_FALSE(field->property("popupVisible").toBool()) << "Return took no value";
        EXPECT_TRUE(HasTheKeys(field)) << "the keys are on " << Describe(Focused()).toStdString();
        EXPECT_TRUE(field->property("visualFocus").toBool()) << "the field shows no ring";
        Key(Qt::Key_Return);
        Settle();
        // The dialog goes, and its field with it.
        EXPECT_TRUE(field.isNull() || !field->property("popupVisible").toBool())
            << "Return opened the field again";
        ASSERT_TRUE(WaitForDialogs(0)) << "Return did not add the appointment";
        QList<Appointment> added;
        for (const Appointment& appointment : Data().GetAppointmentsFromDb()) {
            if (!before.contains(appointment.id)) {
                added << appointment;
            }
        }
        ASSERT_EQ(added.size(), 1);
        EXPECT_TRUE(c.stored(added.first()))
            << "added on " << added.first().firstDay.ToQDate().toString().toStdString() << " at "
            << added.first().startTime.Hours() << ":" << added.first().startTime.Minutes();
        Settle();
    }
    EXPECT_TRUE(warnings.isEmpty()) << warnings.text().toStdString();
}

// "Import from another course" and "Don't import" pressed by key hide themselves and hand the keys to
// what they showed, with the ring: the import's course box, and back again the import button. The
// keys fell to the dialog around them, and a keyboard user saw no ring anywhere.
TEST_F(KeyboardWindow, TheAddCourseDialogsImportButtonsHandTheKeysToWhatTheyShowed)
{
    StartUp({1280, 800});
    QQuickItem* add = HomeAddCourseButton();
    ASSERT_NE(add, nullptr);
    Click(add);
    ASSERT_TRUE(WaitForDialogs(1));
    QQuickItem* dialogItem = TopDialogItem();
    ASSERT_NE(dialogItem, nullptr);
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Space}) {
        SCOPED_TRACE(key == Qt::Key_Return ? "Return" : "Space");
        QQuickItem* import = Find(dialogItem, u"ImportFromCourseButton"_s);
        ASSERT_NE(import, nullptr);
        ASSERT_TRUE(TabTo([&](QQuickItem* item) { return item == import; }));
        Key(key);
        Settle();
        ASSERT_EQ(OpenDialogs(), 1);
        QQuickItem* course = Find(dialogItem, u"ImportCourseBox"_s);
        ASSERT_NE(course, nullptr);
        EXPECT_TRUE(HasTheKeys(course)) << "the keys are on " << Describe(Focused()).toStdString();
        EXPECT_TRUE(course->property("visualFocus").toBool()) << "the course box shows no ring";
        QQuickItem* dontImport = Find(dialogItem, u"DontImportButton"_s);
        ASSERT_NE(dontImport, nullptr);
        ASSERT_TRUE(TabTo([&](QQuickItem* item) { return item == dontImport; }));
        Key(key);
        Settle();
        EXPECT_TRUE(HasTheKeys(import)) << "the keys are on " << Describe(Focused()).toStdString();
        EXPECT_TRUE(import->property("visualFocus").toBool()) << "the import button shows no ring";
    }
    Key(Qt::Key_Escape);
    EXPECT_TRUE(WaitForDialogs(0));
    EXPECT_TRUE(warnings.isEmpty()) << warnings.text().toStdString();
}

// The schedule's header is tabbed as it reads, left to right (the slot lays its items out from the
// right), and the week turns by keyboard: Enter on the next-week button, Space on the previous one.
TEST_F(KeyboardWindow, TheSchedulesHeaderIsTabbedInReadingOrderAndTurnsTheWeek)
{
    StartUp({1280, 800});
    ASSERT_TRUE(OpenSchedule());
    const QList<QQuickItem*> header =
        ExpectTabbedInReadingOrder({u"PreviousPageButton"_s, u"ScheduleDatePicker"_s, u"NextPageButton"_s,
                                    u"CalendarModes"_s, u"TodayButton"_s, u"ScheduleMenuButton"_s});
    ASSERT_EQ(header.size(), 6);
    Key(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_TRUE(HasTheKeys(header[4])) << "Shift+Tab goes to " << Describe(Focused()).toStdString();

    QQuickItem* picker = header[1];
    const QDate shown = picker->property("selectedDate").toDate();
    ASSERT_TRUE(shown.isValid());
    Key(Qt::Key_Backtab, Qt::ShiftModifier);
    Key(Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_TRUE(HasTheKeys(header[2])) << Describe(Focused()).toStdString();
    Key(Qt::Key_Return);
    Settle();
    EXPECT_EQ(picker->property("selectedDate").toDate(), shown.addDays(7));
    Key(Qt::Key_Backtab, Qt::ShiftModifier);
    Key(Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_TRUE(HasTheKeys(header[0])) << Describe(Focused()).toStdString();
    Key(Qt::Key_Space);
    Settle();
    EXPECT_EQ(picker->property("selectedDate").toDate(), shown);
    EXPECT_TRUE(warnings.isEmpty()) << warnings.text().toStdString();
}

// The students tab of a course page has the grade setting left of the attendance legend, and Tab
// meets them in that order.
TEST_F(KeyboardWindow, TheCourseStudentsHeaderIsTabbedInReadingOrder)
{
    StartUp({1280, 800});
    test::WaitFor(provider.GetRequiredService<INavigationService>().NavigateTo(u"Views.CourseView"_s, 1));
    ASSERT_TRUE(WaitForPage(u"Views.CourseView"_s));
    QQuickItem* tabs = WaitForNamed(u"CourseTabs"_s);
    ASSERT_NE(tabs, nullptr);
    Settle();
    Click(WaitForNamed(u"StudentsTab"_s, tabs));
    Settle();
    EXPECT_EQ(ExpectTabbedInReadingOrder({u"ShowAllGradesCheckBox"_s, u"AttendanceLegendButton"_s}).size(),
              2);
    EXPECT_TRUE(warnings.isEmpty()) << warnings.text().toStdString();
}

// A dialog whose first field is no text field shows where the keys are as it opens, as the ones
// that begin with a text field show its cursor: the export's first check box took the keys without
// its focus ring, and the students picker gave them to no field at all.
TEST_F(KeyboardWindow, DialogsOpenWithTheRingOnTheirFirstField)
{
    struct Case
    {
        const char* dialog;
        std::function<void()> open;
        QString field;
    };
    StartUp({1280, 800});
    INavigationService& navigation = provider.GetRequiredService<INavigationService>();
    const Case cases[] = {
        {"export of a course",
         [&] {
             const Course course = test::LargestCourse(Data());
             test::WaitFor(navigation.NavigateTo(u"Views.CourseView"_s, QString::number(course.id)));
             Settle();
             QQuickItem* bar = Named(u"RightStackPanel"_s);
             ASSERT_NE(bar, nullptr);
             Click(Named(u"MoreButton"_s, bar));
             PickMenuEntry(Resources::ExportToExcel());
         },
         u"IncludeCourseBookCheckBox"_s},
        {"students added to a checklist",
         [&] {
             Main().ShowChecklistsCommand()->execute();
             ASSERT_TRUE(WaitForPage(u"Views.ChecklistsView"_s));
             ASSERT_NE(WaitForNamed(u"ChecklistCard"_s), nullptr);
             Settle();
             Click(WaitForNamed(u"ListMenuButton"_s));
             PickMenuEntry(Resources::AddStudentHeader());
         },
         u"modeBox"_s},
    };
    for (const Case& c : cases) {
        c.open();
        ASSERT_TRUE(WaitForDialogs(1)) << c.dialog;
        QQuickItem* field = WaitForNamed(c.field);
        ASSERT_NE(field, nullptr) << c.dialog;
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return Focused() == field || field->isAncestorOf(Focused()); }, 2000))
            << c.dialog << ": the keys are on " << Describe(Focused()).toStdString();
        EXPECT_TRUE(field->property("visualFocus").toBool()) << c.dialog << ": no focus ring";
        Key(Qt::Key_Escape);
        ASSERT_TRUE(WaitForDialogs(0)) << c.dialog;
    }
    EXPECT_TRUE(warnings.isEmpty()) << warnings.text().toStdString();
}

// A menu opened by keys starts on its first entry, which Return then runs: the agenda's add menu
// opened by Space showed no entry highlighted, and Return did nothing before an arrow key. Opened
// by a click, no entry is highlighted until the pointer reaches one.
TEST_F(KeyboardWindow, AMenuOpenedByKeysStartsOnItsFirstEntry)
{
    struct Case
    {
        const char* opening;
        std::optional<Qt::Key> key;
    };
    const Case cases[] = {
        {"Space", Qt::Key_Space},
        {"Return", Qt::Key_Return},
        {"a click", std::nullopt},
    };
    StartUp({1024, 768});
    const auto highlighted = [this] {
        return FindIf([](QQuickItem* item) {
            return item->inherits("QQuickMenuItem") && item->property("highlighted").toBool();
        });
    };
    for (const Case& c : cases) {
        QQuickItem* add = WaitForNamed(u"AddButton"_s);
        ASSERT_NE(add, nullptr);
        if (c.key) {
            add->forceActiveFocus(Qt::TabFocusReason);
            Key(*c.key);
        } else {
            Click(add);
        }
        QQuickItem* first = WaitForText(Resources::Appointment(), "QQuickMenuItem");
        ASSERT_NE(first, nullptr) << c.opening << ": no menu";
        Settle();
        if (!c.key) {
            EXPECT_EQ(highlighted(), nullptr) << c.opening;
            Key(Qt::Key_Escape);
            Settle();
            continue;
        }
        EXPECT_EQ(highlighted(), first) << c.opening << ": the first entry is not highlighted";
        // Closed by Escape, the menu leaves the keys where they were, with their ring.
        Key(Qt::Key_Escape);
        Settle();
        EXPECT_TRUE(add->hasActiveFocus()) << c.opening << ": Escape left the keys elsewhere";
        EXPECT_TRUE(add->property("visualFocus").toBool())
            << c.opening << ": after Escape no ring, the focus reason is "
            << add->property("focusReason").toInt();
        Key(*c.key);
        ASSERT_NE(WaitForText(Resources::Appointment(), "QQuickMenuItem"), nullptr) << c.opening;
        Settle();
        Key(Qt::Key_Return);
        EXPECT_TRUE(WaitForDialogs(1)) << c.opening << ": Return ran no entry";
        Key(Qt::Key_Escape);
        ASSERT_TRUE(WaitForDialogs(0)) << c.opening;
    }
    EXPECT_TRUE(warnings.isEmpty()) << warnings.text().toStdString();
}

// An appointment added by keyboard alone while the agenda shows: "Set time" pressed by Space hands
// the keys to the From field it showed, with the ring, and Tab goes on to Until; the agenda's new row
// is then reached by Tab in its place among the rows, not after the last one or never.
TEST_F(KeyboardWindow, AnAppointmentAddedByKeysIsTabbedInItsPlaceInTheAgenda)
{
    StartUp({1024, 768});
    QQuickItem* add = WaitForNamed(u"AddButton"_s);
    ASSERT_NE(add, nullptr);
    add->forceActiveFocus(Qt::TabFocusReason);
    Key(Qt::Key_Space);
    ASSERT_NE(WaitForText(Resources::Appointment(), "QQuickMenuItem"), nullptr);
    Settle();
    Key(Qt::Key_Return);
    ASSERT_TRUE(WaitForDialogs(1));
    QQuickItem* title = WaitForNamed(u"TitleField"_s);
    ASSERT_NE(title, nullptr);
    ASSERT_TRUE(HasTheKeys(title));
    for (const char letter : std::string_view("Staff meeting")) {
        QTest::keyClick(window->Window(), letter);
    }
    ASSERT_TRUE(TabTo([](QQuickItem* item) { return item->objectName() == u"SetTimeButton"_s; }));
    Key(Qt::Key_Space);
    Settle();
    QQuickItem* from = WaitForNamed(u"StartTimePicker"_s);
    QQuickItem* until = WaitForNamed(u"EndTimePicker"_s);
    ASSERT_TRUE(from != nullptr && until != nullptr);
    EXPECT_TRUE(HasTheKeys(from)) << "after Set time the keys are on " << Describe(Focused()).toStdString();
    EXPECT_TRUE(from->property("visualFocus").toBool()) << "From shows no ring";
    Key(Qt::Key_Tab);
    EXPECT_TRUE(HasTheKeys(until)) << "after From the keys are on " << Describe(Focused()).toStdString();
    title->forceActiveFocus(Qt::TabFocusReason);
    Key(Qt::Key_Return);
    ASSERT_TRUE(WaitForDialogs(0));
    QQuickItem* agenda = WaitForNamed(u"AgendaList"_s);
    ASSERT_NE(agenda, nullptr);
    ASSERT_NE(WaitFor([&](QQuickItem* item) {
                  return agenda->isAncestorOf(item) &&
                         item->property("text").toString().contains(u"Staff meeting"_s);
              }),
              nullptr)
        << "the agenda shows no new row";
    Settle();
    QQuickItem* root = window->Window()->contentItem();
    const QList<Met> home = MetOf(Controls(root));
    const auto inAgenda = [agenda](const QList<Met>& controls) {
        QList<Met> rows;
        std::copy_if(controls.cbegin(), controls.cend(), std::back_inserter(rows),
                     [agenda](const Met& control) { return control.list == agenda; });
        return rows;
    };
    const QList<Met> shown = inAgenda(home);
    add->forceActiveFocus(Qt::TabFocusReason);
    const QList<Met> rows = inAgenda(TabRound(home, root));
    EXPECT_EQ(rows.size(), shown.size()) << "Tab misses rows of the agenda";
    EXPECT_TRUE(rows == shown) << "Tab meets the agenda's rows out of their order";
    ExpectReadingOrder(rows, rows, "the agenda");
    EXPECT_TRUE(warnings.isEmpty()) << warnings.text().toStdString();
}

// The agenda makes the rows in its view only: Tab goes on from the last row made to the next one,
// scrolled into view, down to the list's last row, and Shift+Tab back up to its first. The row with
// the keys stays while the list scrolls it out of view, and Tab goes on from it to the next row.
TEST_F(KeyboardWindow, TabReachesTheAgendasRowsBelowItsViewAndBack)
{
    StartUp({1024, 768});
    // More appointments tomorrow than the agenda shows at once.
    const DateTime tomorrow = DateTime::Today().AddDays(1);
    for (int number = 1; number <= 24; ++number) {
        Data().InsertAppointmentRule(u"Meeting %1"_s.arg(number, 2, 10, QChar(u'0')), std::nullopt,
                                     std::nullopt, tomorrow, tomorrow, TimeSpan(), TimeSpan(),
                                     AppointmentRuleRepetitionEnum::Once, false, true);
    }
    Main().Agenda()->load();
    QQuickItem* agenda = WaitForNamed(u"AgendaList"_s);
    ASSERT_NE(agenda, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return agenda->property("count").toInt() >= 26; }, 5000));
    Settle();
    const int count = agenda->property("count").toInt();
    QQuickItem* content = agenda->property("contentItem").value<QQuickItem*>();
    ASSERT_NE(content, nullptr);
    const auto rowOf = [&](QQuickItem* item) {
        for (QQuickItem* around = item; around != nullptr; around = around->parentItem()) {
            if (around->parentItem() == content) {
                return around->property("index").toInt();
            }
        }
        return -1;
    };
    QQuickItem* lastMade = nullptr;
    for (QQuickItem* row : content->childItems()) {
        if (row->isVisible() && (lastMade == nullptr || rowOf(row) > rowOf(lastMade))) {
            lastMade = row;
        }
    }
    ASSERT_NE(lastMade, nullptr);
    ASSERT_LT(rowOf(lastMade), count - 1) << "the agenda shows all its rows at once";
    QQuickItem* first = nullptr;
    QMetaObject::invokeMethod(agenda, "itemAtIndex", Q_RETURN_ARG(QQuickItem*, first), Q_ARG(int, 1));
    ASSERT_NE(first, nullptr);
    const QList<QQuickItem*> firstStops = Controls(first);
    ASSERT_FALSE(firstStops.isEmpty());
    // The next row with controls after the first (a day's header has none).
    int second = 2;
    for (QQuickItem* row = nullptr; second < count; ++second) {
        QMetaObject::invokeMethod(agenda, "itemAtIndex", Q_RETURN_ARG(QQuickItem*, row), Q_ARG(int, second));
        ASSERT_NE(row, nullptr);
        if (!Controls(row).isEmpty()) {
            break;
        }
    }
    firstStops.first()->forceActiveFocus(Qt::TabFocusReason);
    ASSERT_TRUE(HasTheKeys(first));

    int reached = 1;
    for (int step = 0; step < 6 * count && rowOf(Focused()) >= reached; ++step) {
        reached = rowOf(Focused());
        ExpectInView(Focused());
        Key(Qt::Key_Tab);
    }
    EXPECT_EQ(reached, count - 1) << "Tab leaves the agenda for " << Describe(Focused()).toStdString();

    // Back up from the last row.
    QQuickItem* last = nullptr;
    QMetaObject::invokeMethod(agenda, "itemAtIndex", Q_RETURN_ARG(QQuickItem*, last), Q_ARG(int, count - 1));
    ASSERT_NE(last, nullptr);
    const QList<QQuickItem*> lastStops = Controls(last);
    ASSERT_FALSE(lastStops.isEmpty());
    lastStops.last()->forceActiveFocus(Qt::TabFocusReason);
    reached = count - 1;
    for (int step = 0;
         step < 6 * count && Focused() != nullptr && rowOf(Focused()) >= 0 && rowOf(Focused()) <= reached;
         ++step) {
        reached = rowOf(Focused());
        ExpectInView(Focused());
        Key(Qt::Key_Tab, Qt::ShiftModifier);
    }
    EXPECT_EQ(reached, 1) << "Shift+Tab leaves the agenda for " << Describe(Focused()).toStdString();

    // The row with the keys is kept while the list shows its other end.
    QMetaObject::invokeMethod(agenda, "itemAtIndex", Q_RETURN_ARG(QQuickItem*, first), Q_ARG(int, 1));
    ASSERT_NE(first, nullptr);
    Controls(first).first()->forceActiveFocus(Qt::TabFocusReason);
    const QPointer<QQuickItem> keys = Focused();
    QMetaObject::invokeMethod(agenda, "positionViewAtEnd");
    Settle();
    ASSERT_FALSE(keys.isNull()) << "the row with the keys was freed";
    EXPECT_TRUE(keys->hasActiveFocus());
    // and Tab goes on from it to the row after it, scrolled back into view.
    for (int step = 0; step < 6 && rowOf(Focused()) == 1; ++step) {
        Key(Qt::Key_Tab);
    }
    EXPECT_EQ(rowOf(Focused()), second)
        << "Tab goes from the kept row to " << Describe(Focused()).toStdString();
    ExpectInView(Focused());
    EXPECT_TRUE(warnings.isEmpty()) << warnings.text().toStdString();
}

// A lesson opened by Return on its agenda card gives the lesson page's first control the keys, with
// the ring, as a Tab would: the keys went with the home page the lesson replaced. Each tab of the
// page chosen by Space then keeps the keys with its ring.
TEST_F(KeyboardWindow, ALessonOpenedByKeysAndItsTabsChosenBySpaceShowWhereTheKeysAre)
{
    StartMidWeek();
    StartUp({1024, 768});
    QQuickItem* agenda = WaitForNamed(u"AgendaList"_s);
    ASSERT_NE(agenda, nullptr);
    // The card of the first lesson of a course (it has the grades button).
    QQuickItem* grades = WaitFor([&](QQuickItem* item) {
        return agenda->isAncestorOf(item) && item->objectName() == u"GradesButton"_s;
    });
    ASSERT_NE(grades, nullptr) << "the agenda shows no lesson";
    QQuickItem* card = nullptr;
    for (QQuickItem* around = grades; around != nullptr && card == nullptr; around = around->parentItem()) {
        card = FindIf(
            [](QQuickItem* item) {
                return QString::fromLatin1(item->metaObject()->className()).startsWith(u"CardTabStop"_s);
            },
            around);
    }
    ASSERT_NE(card, nullptr);
    card->forceActiveFocus(Qt::TabFocusReason);
    Key(Qt::Key_Return);
    ASSERT_TRUE(WaitForPage(u"Views.LessonView"_s));
    QQuickItem* tabs = WaitForNamed(u"LessonTabControl"_s);
    ASSERT_NE(tabs, nullptr);
    Settle();
    QQuickItem* host = Named(u"NavigationHost"_s);
    ASSERT_NE(host, nullptr);
    QQuickItem* page = nullptr;
    for (QQuickItem* around = tabs; around != nullptr && around != host; around = around->parentItem()) {
        page = around;
    }
    ASSERT_NE(page, nullptr);
    const QList<QQuickItem*> controls = Controls(page);
    ASSERT_FALSE(controls.isEmpty());
    EXPECT_TRUE(HasTheKeys(controls.first())) << "the keys are on " << Describe(Focused()).toStdString();
    EXPECT_TRUE(controls.first()->property("visualFocus").toBool()) << "the first control shows no ring";

    for (const QString& name :
         {u"GradingTab"_s, u"LessonPlanningTab"_s, u"PreparationsTab"_s, u"AttendanceTab"_s}) {
        SCOPED_TRACE(name.toStdString());
        QQuickItem* tab = Named(name, tabs);
        ASSERT_NE(tab, nullptr);
        if (!tab->isEnabled()) {
            continue;
        }
        ASSERT_TRUE(TabTo([&](QQuickItem* item) { return item == tab; }));
        Key(Qt::Key_Space);
        Settle();
        EXPECT_TRUE(tab->property("checked").toBool()) << "Space chose no tab";
        EXPECT_TRUE(HasTheKeys(tab)) << "the keys are on " << Describe(Focused()).toStdString();
        EXPECT_TRUE(tab->property("visualFocus").toBool()) << "the tab shows no ring";
    }
    EXPECT_TRUE(warnings.isEmpty()) << warnings.text().toStdString();
}

// A drop-down box with no entry chosen, opened by Space, starts on its first entry as a menu does;
// the entry is highlighted, not chosen, and Escape leaves the box as it was. The list highlighted no
// entry, and Return picked none. The add-student dialog opened from home has no course chosen.
TEST_F(KeyboardWindow, ADropDownWithNoEntryChosenOpenedByKeysStartsOnItsFirstEntry)
{
    StartUp({1024, 768});
    ASSERT_TRUE(Main().AddStudentCommand()->canExecute());
    Main().AddStudentCommand()->execute();
    ASSERT_TRUE(WaitForDialogs(1));
    QQuickItem* dialogItem = TopDialogItem();
    ASSERT_NE(dialogItem, nullptr);
    QQuickItem* box = WaitForNamed(u"courseBox"_s, dialogItem);
    ASSERT_NE(box, nullptr);
    Settle();
    ASSERT_EQ(box->property("currentIndex").toInt(), -1);
    ASSERT_GT(box->property("count").toInt(), 0);
    QObject* list = box->property("popup").value<QObject*>();
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(TabTo([&](QQuickItem* item) { return item == box; }));
    Key(Qt::Key_Space);
    ASSERT_TRUE(QTest::qWaitFor([&] { return list->property("opened").toBool(); }, 2000));
    Settle();
    EXPECT_EQ(box->property("highlightedIndex").toInt(), 0) << "the open list highlights no entry";
    EXPECT_EQ(box->property("currentIndex").toInt(), -1) << "opening the list chose an entry";
    Key(Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !list->property("visible").toBool(); }, 2000));
    EXPECT_EQ(box->property("currentIndex").toInt(), -1) << "Escape chose an entry";
    EXPECT_TRUE(HasTheKeys(box));
    // Opened again, Return picks the first entry.
    Key(Qt::Key_Space);
    ASSERT_TRUE(QTest::qWaitFor([&] { return list->property("opened").toBool(); }, 2000));
    Settle();
    Key(Qt::Key_Return);
    Settle();
    EXPECT_EQ(box->property("currentIndex").toInt(), 0) << "Return picked no entry";
    Key(Qt::Key_Escape);
    EXPECT_TRUE(WaitForDialogs(0));
    EXPECT_TRUE(warnings.isEmpty()) << warnings.text().toStdString();
}

} // namespace
} // namespace vellora

// What a screen reader finds in the real program over the demo school, read through Qt's
// accessibility interface (the tree the platform bridge hands on), in English and German: on each
// main page every control a teacher can press or focus has a name, in the program's language and
// not a glyph; nothing tappable is missing from the tree; a lesson card names its course, time and
// room; an attendance row names its student and the student's state.
#include "programwindow.h"

#include "contracts/icommandservice.h"
#include "contracts/inavigationservice.h"
#include "core/dataservice.h"
#include "localization/resources.h"
#include "models/attendance.h"
#include "models/coursecolor.h"
#include "platform/localfilewrapper.h"
#include "viewmodels/coursemembers/editattendanceviewmodel.h"
#include "viewmodels/grading/choosegradeviewmodels.h"
#include "viewmodels/home/agendaitemviewmodel.h"
#include "viewmodels/lesson/courseappointmentattendancesviewmodel.h"
#include "viewmodels/lesson/courseappointmentviewmodel.h"
#include "viewmodels/lesson/editseatingplanviewmodel.h"
#include "viewmodels/schedule/appointmentviewmodel.h"
#include "viewmodels/shell/mainviewmodel.h"
#include "viewmodels/studentpages/importstudentssettingsviewmodel.h"
#include "viewmodels/students/studentviewmodel.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

#include <SQLiteCpp/SQLiteCpp.h>

#include <algorithm>
#include <functional>

using namespace Qt::StringLiterals;

namespace vellora {
namespace {

// The roles of controls a teacher acts on; any other element that is focusable or offers an action
// counts as well.
bool IsControlRole(QAccessible::Role role)
{
    switch (role) {
    case QAccessible::Button:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::ComboBox:
    case QAccessible::EditableText:
    case QAccessible::SpinBox:
    case QAccessible::Slider:
    case QAccessible::Dial:
    case QAccessible::PageTab:
    case QAccessible::MenuItem:
    case QAccessible::Link:
    case QAccessible::ListItem:
    case QAccessible::TreeItem:
    case QAccessible::ButtonMenu:
    case QAccessible::ButtonDropDown:
    case QAccessible::ButtonDropGrid:
        return true;
    default:
        return false;
    }
}

// The texts of a table of the program's languages.
QSet<QString> TableTexts(const QString& language)
{
    QFile file(u":/vellora/localization/%1.json"_s.arg(language));
    if (!file.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "no text table " << language.toStdString();
        return {};
    }
    QSet<QString> texts;
    const QJsonObject table = QJsonDocument::fromJson(file.readAll()).object();
    for (auto it = table.begin(); it != table.end(); ++it) {
        texts.insert(it.value().toString());
    }
    return texts;
}

// A name made of icon-font glyphs only (the private use area) reads as nothing.
bool IsGlyph(const QString& name)
{
    return !name.isEmpty() && std::all_of(name.begin(), name.end(), [](QChar c) {
        return (c.unicode() >= 0xE000 && c.unicode() <= 0xF8FF) || c.isSpace();
    });
}

class AccessibilityWindow : public ProgramWindow, public ::testing::WithParamInterface<const char*>
{
protected:
    AccessibilityWindow()
    {
        // As a screen reader does, before the controls are made: they describe themselves only
        // while accessibility is active.
        QAccessible::setActive(true);
        m_language = QString::fromLatin1(GetParam());
        UseLanguage(m_language);
        Settings().SetIsNavigationPanePinned(false);
        // The texts of the other language that this one does not share.
        const QSet<QString> own = TableTexts(m_language);
        for (const QString& text : TableTexts(m_language == u"de"_s ? u"en"_s : u"de"_s)) {
            if (!own.contains(text)) {
                m_foreign.insert(text);
            }
        }
    }
    ~AccessibilityWindow() override
    {
        // The window moves its keys once more as it goes, after the test's own variables.
        QObject::disconnect(m_following);
        // A page left during the test waits for its deferred deletion, which reads the services:
        // it goes before they do, not in the next test's event loop.
        window.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QAccessible::setActive(false);
    }

    INavigationService& Navigation() { return provider.GetRequiredService<INavigationService>(); }

    // Taps the lesson's button to the seating-plan editor; the editor once it has loaded its
    // students, or null.
    EditSeatingPlanViewModel* OpenSeatingPlanEditor()
    {
        Click(WaitForNamed(u"EditSeatingPlanButton"_s));
        EditSeatingPlanViewModel* editor = nullptr;
        const bool loaded = QTest::qWaitFor(
            [&] {
                editor = qobject_cast<EditSeatingPlanViewModel*>(Navigation().CurrentViewModel());
                return editor != nullptr && editor->IsLoaded();
            },
            5000);
        Settle();
        return loaded ? editor : nullptr;
    }

    // Keeps `reported` on what Qt reports at each move of the keys: the element of the item that
    // takes them, or of the nearest item around it that is one.
    void FollowReportedFocus(QAccessibleInterface*& reported)
    {
        m_following = QObject::connect(
            window->Window(), &QQuickWindow::activeFocusItemChanged, window->Window(), [&reported, this] {
                reported = nullptr;
                for (QQuickItem* item = window->Window()->activeFocusItem();
                     item != nullptr && reported == nullptr; item = item->parentItem()) {
                    reported = QAccessible::queryAccessibleInterface(item);
                }
            });
    }

    // Where an item lies: its QML type and object name, up to the page.
    static QString PathOf(QObject* object)
    {
        QStringList parts;
        for (auto* item = qobject_cast<QQuickItem*>(object); item != nullptr && parts.size() < 6;
             item = item->parentItem()) {
            QString part = QString::fromLatin1(item->metaObject()->className()).section(u'_', 0, 0);
            if (!item->objectName().isEmpty()) {
                part += u'#' + item->objectName();
            }
            parts.prepend(part);
        }
        return parts.join(u" > "_s);
    }

    // Every element of the tree below `node`, depth first, the hidden ones left out.
    void Collect(QAccessibleInterface* node, QList<QAccessibleInterface*>& found, int depth = 0)
    {
        ASSERT_LT(depth, 200) << "a cycle in the accessibility tree";
        for (int i = 0; i < node->childCount(); ++i) {
            QAccessibleInterface* child = node->child(i);
            if (child == nullptr || !child->isValid() || child->state().invisible) {
                continue;
            }
            found << child;
            Collect(child, found, depth + 1);
        }
    }

    // The controls of the shown page and its bar, each with its name; a failure for each control
    // without a name, with a name of the other language or a glyph for a name, and for each
    // tappable item that no control of the tree stands for.
    QList<QAccessibleInterface*> CheckTree(const QString& page)
    {
        Settle();
        QAccessibleInterface* root = QAccessible::queryAccessibleInterface(window->Window());
        EXPECT_NE(root, nullptr);
        if (root == nullptr) {
            return {};
        }
        QList<QAccessibleInterface*> all;
        Collect(root, all);
        QList<QAccessibleInterface*> controls;
        QSet<QObject*> standing;
        for (QAccessibleInterface* node : all) {
            const QAccessible::Role role = node->role();
            if (role == QAccessible::ScrollBar) {
                continue; // named by its role; the reader scrolls the list itself
            }
            const QAccessibleActionInterface* actions = node->actionInterface();
            const bool control = IsControlRole(role) || node->state().focusable ||
                                 (actions != nullptr && !actions->actionNames().isEmpty());
            if (!control) {
                continue;
            }
            controls << node;
            standing.insert(node->object());
            const QString name = node->text(QAccessible::Name).trimmed();
            const std::string where = page.toStdString() + ": " + PathOf(node->object()).toStdString() +
                                      " (role " + std::to_string(role) + ")";
            EXPECT_FALSE(name.isEmpty()) << "a control without a name on " << where;
            EXPECT_FALSE(IsGlyph(name)) << "a control named by a glyph on " << where;
            // A screen reader chooses a tab or runs a menu entry through its press action.
            if (role == QAccessible::PageTab || role == QAccessible::MenuItem ||
                role == QAccessible::Button) {
                EXPECT_TRUE(actions != nullptr &&
                            actions->actionNames().contains(QAccessibleActionInterface::pressAction()))
                    << "\"" << name.toStdString() << "\" cannot be pressed on " << where;
            }
            // A box tells the entry it shows: by its name, or, named by its label, by its description;
            // a box of glyphs tells it in words.
            if (role == QAccessible::ComboBox && node->object() != nullptr) {
                const QString shown = node->object()->property("displayText").toString();
                const QString told = node->text(QAccessible::Description);
                EXPECT_TRUE(shown.isEmpty() || name == shown || told == shown ||
                            (IsGlyph(shown) && !told.trimmed().isEmpty() && !IsGlyph(told)))
                    << "the box \"" << name.toStdString() << "\" does not tell its entry \""
                    << shown.toStdString() << "\" on " << where;
                EXPECT_FALSE(IsGlyph(told))
                    << "the box \"" << name.toStdString() << "\" tells a glyph on " << where;
            }
            EXPECT_FALSE(m_foreign.contains(name) && !DataTexts().contains(name))
                << "\"" << name.toStdString() << "\" is not " << m_language.toStdString() << " on " << where;
        }
        CheckTappables(window->Window()->contentItem(), standing, page);
        CheckFields(window->Window()->contentItem(), standing, page);
        return controls;
    }

    // A field the teacher types into is an element of the tree: a bridge hands every field on, and
    // an unnamed one reaches the reader as an empty edit, while Qt's own tree shows only the fields
    // that something names, so without this walk the name check above never met the others.
    void CheckFields(QQuickItem* item, const QSet<QObject*>& standing, const QString& page)
    {
        if (!item->isVisible() || !item->isEnabled()) {
            return;
        }
        if ((item->inherits("QQuickTextInput") || item->inherits("QQuickTextEdit")) &&
            !item->property("readOnly").toBool()) {
            EXPECT_TRUE(standing.contains(item)) << "a field missing from the accessibility tree on "
                                                 << page.toStdString() << ": " << PathOf(item).toStdString();
        }
        for (QQuickItem* child : item->childItems()) {
            CheckFields(child, standing, page);
        }
    }

    // The texts the database holds: the demo school's records are English in either language.
    const QSet<QString>& DataTexts()
    {
        if (m_dataTexts.isEmpty()) {
            SQLite::Database db(Data().DBPath().toStdString(), SQLite::OPEN_READONLY);
            SQLite::Statement tables(db, "SELECT name FROM sqlite_master WHERE type = 'table'");
            while (tables.executeStep()) {
                SQLite::Statement rows(db, "SELECT * FROM \"" + tables.getColumn(0).getString() + "\"");
                while (rows.executeStep()) {
                    for (int i = 0; i < rows.getColumnCount(); ++i) {
                        if (rows.getColumn(i).isText()) {
                            m_dataTexts.insert(QString::fromStdString(rows.getColumn(i).getString()));
                        }
                    }
                }
            }
        }
        return m_dataTexts;
    }

    // An item that takes a tap (a tap handler or a mouse area for the left button) is a control of
    // the tree or lies inside one; else a screen reader cannot reach what it does.
    void CheckTappables(QQuickItem* item, const QSet<QObject*>& standing, const QString& page)
    {
        if (!item->isVisible() || !item->isEnabled()) {
            return;
        }
        if (TakesTaps(item) && item->width() > 0 && item->height() > 0 && !Exempt(item)) {
            bool covered = false;
            for (QQuickItem* up = item; up != nullptr && !covered; up = up->parentItem()) {
                covered = standing.contains(up);
            }
            // Or a control lies on it, made beside it (the week's items on their slots).
            const QRectF area = item->mapRectToScene(item->boundingRect());
            const QList<QQuickItem*> siblings =
                item->parentItem() != nullptr ? item->parentItem()->childItems() : QList<QQuickItem*>();
            for (QQuickItem* sibling : siblings) {
                const QRectF on = sibling->mapRectToScene(sibling->boundingRect());
                covered = covered || (standing.contains(sibling) && area.contains(on) &&
                                      on.width() * on.height() >= area.width() * area.height() / 2);
            }
            EXPECT_TRUE(covered) << "a tappable item missing from the accessibility tree on "
                                 << page.toStdString() << ": " << PathOf(item).toStdString();
        }
        for (QQuickItem* child : item->childItems()) {
            CheckTappables(child, standing, page);
        }
    }

    // Taps that do nothing a teacher asks for: the scrim under a dialog swallows them, a tap on
    // the week's empty grid drops the selection, the scrim beside the open pane closes it as the
    // bar's navigation button does, and the backup card counts taps that open the debug tab.
    static bool Exempt(QQuickItem* item)
    {
        // The backup card's hidden taps, which open the debug tab, are no control a teacher meets.
        for (const QObject* child : item->children()) {
            if (child->objectName() == u"SecretTaps"_s) {
                return true;
            }
        }
        const QQuickItem* parent = item->parentItem();
        const QQuickItem* grandparent = parent != nullptr ? parent->parentItem() : nullptr;
        return (parent != nullptr &&
                (parent->objectName() == u"ScrollableGrid"_s || parent->objectName() == u"DismissPanel"_s)) ||
               (grandparent != nullptr &&
                QString::fromLatin1(grandparent->metaObject()->className()).startsWith(u"DialogLayer"_s));
    }

    static bool TakesTaps(QQuickItem* item)
    {
        const auto left = [](const QObject* object) {
            return (object->property("acceptedButtons").toInt() & Qt::LeftButton) != 0;
        };
        if (item->inherits("QQuickMouseArea")) {
            return left(item);
        }
        // A table's own handler on its content moves the current cell; its cells are the controls.
        const QQuickItem* parent = item->parentItem();
        if (parent != nullptr && parent->inherits("QQuickTableView") &&
            parent->property("contentItem").value<QQuickItem*>() == item) {
            return false;
        }
        for (QObject* child : item->children()) {
            if (child->inherits("QQuickTapHandler") && child->property("enabled").toBool() && left(child)) {
                return true;
            }
        }
        return false;
    }

    // The element of the tree that stands for the item.
    static QAccessibleInterface* ElementOf(const QList<QAccessibleInterface*>& controls, QQuickItem* item)
    {
        for (QAccessibleInterface* node : controls) {
            if (node->object() == item) {
                return node;
            }
        }
        return nullptr;
    }

    // Runs the item as a teacher at the keyboard does (Tab until it has the keys, which its element
    // reports, then Return) or as a screen reader does (its element's press action).
    void Run(QQuickItem* item, QAccessibleInterface* element, bool byKeys)
    {
        if (byKeys) {
            for (int press = 0; press < 400 && window->Window()->activeFocusItem() != item; ++press) {
                QTest::keyClick(window->Window(), Qt::Key_Tab);
            }
            Settle();
            ASSERT_EQ(window->Window()->activeFocusItem(), item) << "Tab does not reach it";
            EXPECT_TRUE(element->state().focused);
            QTest::keyClick(window->Window(), Qt::Key_Return);
        } else {
            ASSERT_NE(element->actionInterface(), nullptr);
            ASSERT_TRUE(element->actionInterface()->actionNames().contains(
                QAccessibleActionInterface::pressAction()));
            element->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        }
    }

    // Runs the first action the element offers, as a screen reader does: a checkable control offers
    // its toggle action first.
    static void RunFirstAction(QAccessibleInterface* element)
    {
        ASSERT_NE(element->actionInterface(), nullptr);
        const QString first = element->actionInterface()->actionNames().value(0);
        ASSERT_TRUE(first == QAccessibleActionInterface::pressAction() ||
                    first == QAccessibleActionInterface::toggleAction())
            << first.toStdString();
        element->actionInterface()->doAction(first);
    }

    // Closes the menu or dialog a case opened.
    void CloseMenuAndDialog()
    {
        const auto menuOpen = [this] {
            return FindIf([](QQuickItem* item) { return item->inherits("QQuickMenuItem"); }) != nullptr;
        };
        if (menuOpen()) {
            QTest::keyClick(window->Window(), Qt::Key_Escape);
            EXPECT_TRUE(QTest::qWaitFor([&] { return !menuOpen(); }, 5000));
        }
        if (OpenDialogs() > 0) {
            QTest::keyClick(window->Window(), Qt::Key_Escape);
            ASSERT_TRUE(WaitForNoDialog(5000));
        }
    }

    void ShowPage(const QString& key, const QVariant& parameter = {})
    {
        test::WaitFor(Navigation().NavigateTo(key, parameter));
        ASSERT_TRUE(WaitForPage(key)) << key.toStdString();
        Settle();
    }

    // Shows the page and, for an entry of the page's add menu, the dialog the entry opens.
    void ShowPageOrItsAddDialog(const QString& page, const QString& entry)
    {
        ShowPage(page);
        CloseHolidaysQuestion();
        if (!entry.isEmpty()) {
            Click(WaitForNamed(u"AddButton"_s));
            Click(WaitForText(entry, "QQuickMenuItem"));
            ASSERT_TRUE(WaitForDialogs(1));
        }
    }

    // Closes the dialog ShowPageOrItsAddDialog opened for an entry.
    void CloseAddDialog(const QString& entry)
    {
        if (!entry.isEmpty()) {
            QTest::keyClick(window->Window(), Qt::Key_Escape);
            ASSERT_TRUE(WaitForNoDialog(5000));
        }
    }

    // The schedule asks a German teacher once whether to bring in the holidays; the question closes
    // before the test goes on under it.
    void CloseHolidaysQuestion()
    {
        Settle();
        if (OpenDialogs() > 0) {
            QTest::keyClick(window->Window(), Qt::Key_Escape);
            ASSERT_TRUE(WaitForNoDialog(5000));
        }
    }

    CourseAppointmentViewModel* Lesson()
    {
        return qobject_cast<CourseAppointmentViewModel*>(Navigation().CurrentViewModel());
    }

    // Opens the lesson's page and waits for its attendances.
    void OpenLesson(const Course& course, const Appointment& lesson)
    {
        test::WaitFor(Navigation().InternalNavigate(u"Views.CourseDetailView"_s,
                                                    u"%1___%2"_s.arg(course.id).arg(lesson.id)));
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return Lesson() != nullptr && Lesson()->Attendances()->IsLoaded(); }, 5000));
    }

    // A test at the lesson in the course's first category for every student of the course, none of
    // them graded yet; the students' ids, or nothing when it could not be added.
    std::optional<QList<int>> AddUngradedTest(const Course& course, int lessonId)
    {
        int category = 0;
        for (const GradingCriteria& node : Data().GetGradingCriterias(course)) {
            if (category == 0 && node.isCategory && node.gradingcriteriaFK.has_value()) {
                category = node.id;
            }
        }
        QList<int> ids;
        for (const Student& student : Data().GetStudents(course.id)) {
            ids << student.id;
        }
        const bool added = test::WaitFor(provider.GetRequiredService<ICommandService>().AddNewGrade(
                                             category, lessonId, ids, course.id, u"Test"_s, false, -1, 0, 1))
                               .has_value();
        return added ? std::optional<QList<int>>(ids) : std::nullopt;
    }

    // Opens the first lesson of the agenda that takes place, with a test in it for every student of
    // its course, none graded yet, and everyone seated; `ids` are the students'.
    void OpenAgendaLessonWithAnUngradedTest(QList<int>& ids)
    {
        QQuickItem* entry = WaitFor([](QQuickItem* item) {
            auto* agenda = qvariant_cast<AgendaItemAppointmentViewModel*>(item->property("entry"));
            return agenda != nullptr && agenda->Appointment()->IsCourseAppointment() &&
                   !agenda->Appointment()->IsCanceled();
        });
        ASSERT_NE(entry, nullptr);
        // A test at the lesson for all its students, so that the grading tab lists them.
        const Appointment lesson = qvariant_cast<AgendaItemAppointmentViewModel*>(entry->property("entry"))
                                       ->Appointment()
                                       ->Appointment();
        ASSERT_TRUE(lesson.courseFK.has_value());
        std::optional<Course> course;
        for (const Course& c : Data().GetCourses(false, false)) {
            if (c.id == *lesson.courseFK) {
                course = c;
            }
        }
        ASSERT_TRUE(course.has_value());
        const std::optional<QList<int>> added = AddUngradedTest(*course, lesson.id);
        ASSERT_TRUE(added.has_value());
        ids = *added;
        // And everyone on the seating plan, so that the tabs show their students' tiles.
        SeatEveryone(course->id);
        qvariant_cast<AgendaItemAppointmentViewModel*>(entry->property("entry"))
            ->Appointment()
            ->ShowAppointmentCommand()
            ->execute(QVariant());
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return Lesson() != nullptr && Lesson()->Attendances()->IsLoaded(); }, 5000));
        ASSERT_NE(WaitForNamed(u"AttendancesList"_s), nullptr);
    }

    // Every member of the course on a seat, six to a row.
    void SeatEveryone(int courseId)
    {
        QList<std::optional<Seat>> seats;
        for (const CourseMembership& membership : Data().GetCourseMemberships(courseId)) {
            Seat seat;
            seat.courseMembershipFK = membership.id;
            seat.column = static_cast<int>(seats.size()) % 6;
            seat.row = static_cast<int>(seats.size()) / 6;
            seats.append(seat);
        }
        Data().UpdateSeatingPlan(courseId, seats);
    }

    QMetaObject::Connection m_following;
    QString m_language;
    QSet<QString> m_foreign;
    QSet<QString> m_dataTexts;
};

// The home page with its agenda, course tiles and students; each lesson card of the agenda stands
// in the tree for its lesson, named by course, time and room.
TEST_P(AccessibilityWindow, NamesEveryControlOfTheHomePageAndEachLessonCard)
{
    StartUp(QSize(1280, 800));
    ASSERT_NE(WaitFor([](QQuickItem* item) {
                  return qvariant_cast<AgendaItemAppointmentViewModel*>(item->property("entry")) != nullptr;
              }),
              nullptr);
    const QList<QAccessibleInterface*> controls = CheckTree(u"home"_s);
    ASSERT_EQ(OpenDialogs(), 0);

    QList<QQuickItem*> cards;
    FindIf([&](QQuickItem* item) {
        auto* entry = qvariant_cast<AgendaItemAppointmentViewModel*>(item->property("entry"));
        if (entry != nullptr && entry->IsCourseAppointment()) {
            cards << item;
        }
        return false;
    });
    ASSERT_FALSE(cards.isEmpty());
    for (QQuickItem* card : cards) {
        const AppointmentViewModel* lesson =
            qvariant_cast<AgendaItemAppointmentViewModel*>(card->property("entry"))->Appointment();
        QAccessibleInterface* element = ElementOf(controls, card);
        ASSERT_NE(element, nullptr) << "a lesson card is not in the tree: "
                                    << lesson->AppointmentTitle().toStdString();
        EXPECT_EQ(element->role(), QAccessible::Button);
        const QString name = element->text(QAccessible::Name);
        for (const QString& part : {lesson->AppointmentTitle(), lesson->DisplayStartTime(),
                                    lesson->DisplayEndTime(), lesson->Room()}) {
            EXPECT_TRUE(name.contains(part))
                << "\"" << name.toStdString() << "\" does not name \"" << part.toStdString() << "\"";
        }
        if (lesson->IsCanceled()) {
            EXPECT_TRUE(name.contains(Resources::AppointmentCanceled())) << name.toStdString();
        }
        ASSERT_NE(element->actionInterface(), nullptr);
        EXPECT_TRUE(
            element->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
    }
    // Pressed as a screen reader does, the card opens its lesson.
    QQuickItem* open = nullptr;
    for (QQuickItem* card : cards) {
        if (!qvariant_cast<AgendaItemAppointmentViewModel*>(card->property("entry"))
                 ->Appointment()
                 ->IsCanceled()) {
            open = card;
        }
    }
    ASSERT_NE(open, nullptr);
    ElementOf(controls, open)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_TRUE(WaitForPage(u"Views.LessonView"_s));
    EXPECT_TRUE(warnings.isEmpty()) << warnings.text().toStdString();
}

// Tab onto a lesson card of the agenda: the card, the element that names it, reports itself focused
// while its inner tab stop has the keys, as a screen reader that follows the keys needs (the stop took
// the focus unnamed, and the card never said it had the keys).
TEST_P(AccessibilityWindow, ReportsTheCardTabReachesAsTheFocusedElement)
{
    StartUp(QSize(1280, 800));
    ASSERT_NE(WaitFor([](QQuickItem* item) {
                  return qvariant_cast<AgendaItemAppointmentViewModel*>(item->property("entry")) != nullptr;
              }),
              nullptr);
    QQuickItem* card = nullptr;
    for (int press = 0; press < 20 && card == nullptr; ++press) {
        QTest::keyClick(window->Window(), Qt::Key_Tab);
        Settle();
        QQuickItem* focused = window->Window()->activeFocusItem();
        if (focused != nullptr && focused->parentItem() != nullptr &&
            qvariant_cast<AgendaItemAppointmentViewModel*>(focused->parentItem()->property("entry")) !=
                nullptr) {
            card = focused->parentItem();
        }
    }
    ASSERT_NE(card, nullptr) << "Tab reaches no lesson card";
    QAccessibleInterface* element = QAccessible::queryAccessibleInterface(card);
    ASSERT_NE(element, nullptr);
    EXPECT_EQ(element->role(), QAccessible::Button);
    EXPECT_FALSE(element->text(QAccessible::Name).isEmpty());
    EXPECT_TRUE(element->state().focused);
    // The next Tab leaves the card for its own buttons, and the card no longer claims the keys.
    QTest::keyClick(window->Window(), Qt::Key_Tab);
    Settle();
    EXPECT_FALSE(element->state().focused);
    EXPECT_TRUE(warnings.isEmpty()) << warnings.text().toStdString();
}

// The open navigation pane: each page button is a button a screen reader can press, and the pin, a
// glyph only, is named and says whether it is checked.
TEST_P(AccessibilityWindow, NamesAndPressesEveryButtonOfTheNavigationPane)
{
    StartUp(QSize(1280, 800));
    OpenPane();
    ASSERT_TRUE(Main().IsPaneOpen());
    const QList<QAccessibleInterface*> controls = CheckTree(u"navigation pane"_s);
    QList<QQuickItem*> buttons;
    FindIf([&](QQuickItem* item) {
        if (item->objectName() == u"PaneButton"_s) {
            buttons << item;
        }
        return false;
    });
    ASSERT_FALSE(buttons.isEmpty());
    for (QQuickItem* button : buttons) {
        QAccessibleInterface* element = ElementOf(controls, button);
        ASSERT_NE(element, nullptr) << PathOf(button).toStdString();
        ASSERT_NE(element->actionInterface(), nullptr) << element->text(QAccessible::Name).toStdString();
        EXPECT_TRUE(
            element->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()))
            << "the pane's button \"" << element->text(QAccessible::Name).toStdString()
            << "\" cannot be pressed";
    }
    // Pressed as a screen reader does, a page button opens its page.
    QQuickItem* schedule = FindIf([](QQuickItem* item) {
        return item->objectName() == u"PaneButton"_s &&
               item->property("text").toString() == Resources::Schedule();
    });
    ASSERT_NE(schedule, nullptr);
    ElementOf(controls, schedule)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_TRUE(WaitForPage(u"Views.ScheduleView"_s));
    CloseHolidaysQuestion();

    OpenPane();
    QQuickItem* pin = Named(u"PinButton"_s);
    ASSERT_NE(pin, nullptr);
    QAccessibleInterface* element = QAccessible::queryAccessibleInterface(pin);
    ASSERT_NE(element, nullptr);
    EXPECT_EQ(element->text(QAccessible::Name), Resources::PinNavigation());
    EXPECT_FALSE(element->state().checked);
    Main().SetIsNavigationPanePinned(true);
    Settle();
    EXPECT_TRUE(element->state().checked);
    // Pressed as a screen reader does, by its first action (a checkable button's toggle), the pin
    // lets the pane go again.
    ASSERT_NE(element->actionInterface(), nullptr);
    element->actionInterface()->doAction(element->actionInterface()->actionNames().value(0));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !Main().IsNavigationPanePinned(); }, 5000))
        << element->actionInterface()->actionNames().join(u", "_s).toStdString();
    Settle();
    EXPECT_FALSE(element->state().checked);
    EXPECT_TRUE(warnings.isEmpty()) << warnings.text().toStdString();
}

// A tab and a menu entry, pressed as a screen reader does: the tab is chosen, the entry runs and its
// menu closes.
TEST_P(AccessibilityWindow, ChoosesATabAndRunsAMenuEntryThroughTheirPressAction)
{
    StartUp(QSize(1280, 800));
    ShowPage(u"Views.SettingsView"_s);
    QQuickItem* tab = FindIf([](QQuickItem* item) {
        return item->inherits("QQuickTabButton") && !item->property("checked").toBool();
    });
    ASSERT_NE(tab, nullptr);
    QAccessibleInterface* element = QAccessible::queryAccessibleInterface(tab);
    ASSERT_NE(element, nullptr);
    ASSERT_NE(element->actionInterface(), nullptr);
    element->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    Settle();
    EXPECT_TRUE(tab->property("checked").toBool()) << element->text(QAccessible::Name).toStdString();

    OpenPane();
    Click(Named(u"SyncButton"_s));
    ASSERT_NE(WaitFor([](QQuickItem* item) { return item->inherits("QQuickMenuItem"); }), nullptr);
    CheckTree(u"sync menu"_s);
    // The last entry opens the sync settings; the others would start a transfer.
    QQuickItem* entry = nullptr;
    FindIf([&](QQuickItem* item) {
        if (item->inherits("QQuickMenuItem")) {
            entry = item;
        }
        return false;
    });
    const QString text = entry->property("text").toString();
    element = QAccessible::queryAccessibleInterface(entry);
    ASSERT_NE(element, nullptr);
    ASSERT_NE(element->actionInterface(), nullptr);
    element->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_TRUE(QTest::qWaitFor([&] { return WithText(text, "QQuickMenuItem") == nullptr; }, 5000))
        << "the menu stays open after \"" << text.toStdString() << "\"";
    EXPECT_TRUE(warnings.isEmpty()) << warnings.text().toStdString();
}

// A check box ticked as a screen reader ticks it, by its toggle or its press action, stores the
// choice as a click does: Qt's own actions changed the box alone, without the signal it is stored on.
TEST_P(AccessibilityWindow, StoresACheckBoxTickedThroughItsActions)
{
    StartUp(QSize(1280, 800));
    ShowPage(u"Views.SettingsView"_s);
    QQuickItem* box = WaitForNamed(u"ShowStudentsLastNameFirst"_s);
    ASSERT_NE(box, nullptr);
    QAccessibleInterface* element = QAccessible::queryAccessibleInterface(box);
    ASSERT_NE(element, nullptr);
    ASSERT_NE(element->actionInterface(), nullptr);
    EXPECT_EQ(element->text(QAccessible::Name), Resources::OptionsSettingsShowStudentsLastNameFirst());
    const bool before = Settings().ShowStudentsLastNameFirst();
    for (const QString& action :
         {QAccessibleActionInterface::toggleAction(), QAccessibleActionInterface::pressAction()}) {
        SCOPED_TRACE(action.toStdString());
        const bool stored = Settings().ShowStudentsLastNameFirst();
        ASSERT_EQ(box->property("checked").toBool(), stored);
        ASSERT_TRUE(element->actionInterface()->actionNames().contains(action));
        element->actionInterface()->doAction(action);
        Settle();
        EXPECT_EQ(box->property("checked").toBool(), !stored);
        EXPECT_EQ(Settings().ShowStudentsLastNameFirst(), !stored) << "ticked, not stored";
    }
    EXPECT_EQ(Settings().ShowStudentsLastNameFirst(), before);
    EXPECT_TRUE(warnings.isEmpty()) << warnings.text().toStdString();
}

// Each kind of button, pressed as a screen reader presses it (the first action it offers, which
// the desktop's bridge runs for a reader's press), does what a click does: Qt's own press and
// toggle actions of a button did nothing.
TEST_P(AccessibilityWindow, RunsEachKindOfButtonThroughItsPressAction)
{
    struct Case
    {
        const char* kind;
        QString page; // empty: where the case before left the window
        std::function<QQuickItem*()> button;
        std::function<bool()> done;
    };
    const auto onPage = [this](const QString& name, const QString& title) {
        return FindIf([&](QQuickItem* item) {
            if (item->objectName() != name) {
                return false;
            }
            for (QQuickItem* up = item->parentItem(); up != nullptr; up = up->parentItem()) {
                if (up->property("title").toString() == title) {
                    return true;
                }
            }
            return false;
        });
    };
    const auto menuOpen = [this] {
        return FindIf([](QQuickItem* item) { return item->inherits("QQuickMenuItem"); });
    };
    const QList<Case> cases = {
        {"round button",
         {},
         [&] { return onPage(u"AddButton"_s, Resources::Courses()); },
         [this] { return OpenDialogs() == 1; }},
        {"dialog button",
         {},
         [this] { return Named(u"SecondaryButton"_s); },
         [this] { return OpenDialogs() == 0; }},
        {"icon button", u"Views.NewStudentsPage"_s, [this] { return Named(u"MasterDetailAdd"_s); },
         [this] { return OpenDialogs() == 1; }},
        {"dialog button",
         {},
         [this] { return Named(u"SecondaryButton"_s); },
         [this] { return OpenDialogs() == 0; }},
        {"toggle button",
         {},
         [this] { return Named(u"MasterDetailSelect"_s); },
         [this] { return Named(u"MasterDetailSelect"_s)->property("checked").toBool(); }},
        {"toggle button",
         {},
         [this] { return Named(u"MasterDetailSelect"_s); },
         [this] { return !Named(u"MasterDetailSelect"_s)->property("checked").toBool(); }},
        {"tool button", u"Views.ScheduleView"_s, [this] { return Named(u"ScheduleMenuButton"_s); },
         [&] { return menuOpen() != nullptr; }},
    };
    StartUp(QSize(1280, 800));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        if (!c.page.isEmpty()) {
            ShowPage(c.page);
            CloseHolidaysQuestion();
        }
        Settle();
        QQuickItem* button = c.button();
        ASSERT_NE(button, nullptr);
        QAccessibleInterface* element = QAccessible::queryAccessibleInterface(button);
        ASSERT_NE(element, nullptr) << "not in the tree";
        ASSERT_NO_FATAL_FAILURE(RunFirstAction(element));
        EXPECT_TRUE(QTest::qWaitFor(c.done, 5000))
            << "\"" << element->text(QAccessible::Name).toStdString() << "\" did nothing when pressed";
    }
    QTest::keyClick(window->Window(), Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([&] { return menuOpen() == nullptr; }, 5000));
    EXPECT_TRUE(warnings.isEmpty()) << warnings.text().toStdString();
}

// The buttons a list draws from plain items in every row (the students' and courses' "…" buttons,
// a week item's "…" button) are reached by Tab and report themselves focused, Return runs them,
// and a screen reader's press action does what a click does; a week item itself, which arrows
// select rather than Tab, opens its lesson or appointment when pressed, as a tap does.
TEST_P(AccessibilityWindow, ReachesAndPressesTheButtonsRowsDrawThemselves)
{
    struct Case
    {
        const char* kind;
        QString page;
        std::function<QQuickItem*()> button;
        std::function<bool()> done;
        bool byTab; // reached by Tab and run by Return as well
    };
    const auto menuOpen = [this] {
        return FindIf([](QQuickItem* item) { return item->inherits("QQuickMenuItem"); }) != nullptr;
    };
    const auto typed = [this](const char* type, const char* name = nullptr) {
        return FindIf([=](QQuickItem* item) {
            return QString::fromLatin1(item->metaObject()->className()).startsWith(QLatin1String(type)) &&
                   item->isVisible() && item->width() > 0 &&
                   (name == nullptr || item->objectName() == QLatin1String(name));
        });
    };
    const auto weekItemsMore = [this] {
        return FindIf([](QQuickItem* item) {
            if (item->objectName() != u"MoreButton"_s || !item->isVisible()) {
                return false;
            }
            for (QQuickItem* up = item->parentItem(); up != nullptr; up = up->parentItem()) {
                if (up->objectName() == u"WeekCalendar"_s) {
                    return true;
                }
            }
            return false;
        });
    };
    const QList<Case> cases = {
        {"student row's menu button", u"Views.NewStudentsPage"_s,
         [this] { return Named(u"StudentItemMenu"_s); }, menuOpen, true},
        {"course row's menu button", u"Views.NewCoursesPage"_s, [this] { return Named(u"CourseItemMenu"_s); },
         menuOpen, true},
        {"week item's menu button", u"Views.ScheduleView"_s, weekItemsMore, menuOpen, true},
        {"week item", u"Views.ScheduleView"_s, [=] { return typed("AppointmentControl"); },
         [this] { return !Navigation().IsCurrentPage(u"Views.ScheduleView"_s) || OpenDialogs() > 0; }, false},
    };
    StartUp(QSize(1280, 800));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        for (const bool byKeys : {false, true}) {
            if (byKeys && !c.byTab) {
                continue;
            }
            SCOPED_TRACE(byKeys ? "by Tab and Return" : "by the press action");
            ShowPage(c.page);
            CloseHolidaysQuestion();
            QQuickItem* button = c.button();
            ASSERT_NE(button, nullptr);
            QAccessibleInterface* element = QAccessible::queryAccessibleInterface(button);
            ASSERT_NE(element, nullptr) << "not in the tree";
            EXPECT_EQ(element->role(), QAccessible::Button);
            EXPECT_FALSE(element->text(QAccessible::Name).trimmed().isEmpty());
            ASSERT_NO_FATAL_FAILURE(Run(button, element, byKeys));
            EXPECT_TRUE(QTest::qWaitFor(c.done, 5000))
                << "\"" << element->text(QAccessible::Name).toStdString() << "\" did nothing";
            CloseMenuAndDialog();
        }
    }
    // Left before the test ends: the opened lesson's tabs read on while it shows.
    ShowPage(u"Views.ScheduleView"_s);
    EXPECT_TRUE(warnings.isEmpty()) << warnings.text().toStdString();
}

// In multiple selection a tap on a student's or course's row ticks it: a screen reader hears the
// row checkable, its press ticks and unticks it, and the row says whether it is ticked.
TEST_P(AccessibilityWindow, ReportsARowOfAMultipleSelectionCheckedAsItsPressTicksIt)
{
    const QList<std::pair<QString, QString>> cases = {
        {u"Views.NewStudentsPage"_s, u"StudentItem"_s},
        {u"Views.NewCoursesPage"_s, u"CourseItem"_s},
    };
    StartUp(QSize(1280, 800));
    for (const auto& [page, rowName] : cases) {
        SCOPED_TRACE(rowName.toStdString());
        ShowPage(page);
        QQuickItem* row = Named(rowName);
        ASSERT_NE(row, nullptr);
        QAccessibleInterface* element = QAccessible::queryAccessibleInterface(row);
        ASSERT_NE(element, nullptr);
        EXPECT_FALSE(element->state().checkable) << "a single selection's row is no check";
        Click(Named(u"MasterDetailSelect"_s));
        ASSERT_TRUE(row->property("multiSelection").toBool());
        EXPECT_TRUE(element->state().checkable);
        EXPECT_FALSE(element->state().checked);
        for (const bool ticked : {true, false}) {
            ASSERT_NE(element->actionInterface(), nullptr);
            element->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
            EXPECT_TRUE(QTest::qWaitFor([&] { return row->property("checked").toBool() == ticked; }, 5000));
            EXPECT_EQ(element->state().checked, ticked);
        }
        Click(Named(u"MasterDetailSelect"_s));
    }
    EXPECT_TRUE(warnings.isEmpty()) << warnings.text().toStdString();
}

// Cards and rows a tap opens or ticks, drawn from plain items: the checklists page's cards (opened
// by their header) and entries (ticked by a tap), and the course page's lesson and student cards.
// Each is an element of the tree with a role and a name, its press does what the tap does, and Tab
// reaches it, reported focused, where Return does the same.
TEST_P(AccessibilityWindow, OpensAndTicksTheCardsAndEntriesATapOpensAndTicks)
{
    struct Case
    {
        const char* kind;
        std::function<void()> show;
        std::function<QQuickItem*()> find;
        QAccessible::Role role;
        std::function<bool(QQuickItem*)> done;
    };
    const auto checklists = [this] {
        ShowPage(u"Views.HomeView"_s);
        Main().ShowChecklistsCommand()->execute();
        ASSERT_TRUE(WaitForPage(u"Views.ChecklistsView"_s));
        ASSERT_NE(WaitForNamed(u"ChecklistCard"_s), nullptr) << "the demo school has no checklist";
        Settle();
    };
    const auto openCard = [this, checklists] {
        checklists();
        QQuickItem* card = Named(u"ChecklistCard"_s);
        if (!card->property("expanded").toBool()) {
            card->setProperty("expanded", true);
        }
        ASSERT_NE(WaitForNamed(u"ChecklistEntryRow"_s, card), nullptr);
        Settle();
    };
    const auto lessonsTab = [this] {
        const QList<Course> courses = Data().GetCourses(false, false);
        ASSERT_FALSE(courses.isEmpty());
        Navigation().NavigateToCourse(courses.front().id);
        ASSERT_TRUE(WaitForPage(u"Views.CourseView"_s));
        ASSERT_NE(WaitFor([](QQuickItem* item) {
                      return QString::fromLatin1(item->metaObject()->className())
                          .startsWith(u"LessonInCourseView"_s);
                  }),
                  nullptr);
        Settle();
    };
    const auto studentsTab = [this] {
        const QList<Course> courses = Data().GetCourses(false, false);
        ASSERT_FALSE(courses.isEmpty());
        Navigation().NavigateToCourse(courses.front().id);
        ASSERT_TRUE(WaitForPage(u"Views.CourseView"_s));
        QQuickItem* page = FindIf([](QQuickItem* item) { return item->property("currentTab").isValid(); });
        ASSERT_NE(page, nullptr);
        page->setProperty("currentTab", 1);
        ASSERT_NE(WaitForNamed(u"StudentInCourseCard"_s), nullptr);
        Settle();
    };
    const auto closedCard = [this, checklists] {
        checklists();
        Named(u"ChecklistCard"_s)->setProperty("expanded", false);
        Settle();
    };
    const QList<Case> cases = {
        {"checklist card's header", closedCard,
         [this] { return Named(u"ExpanderHeader"_s, Named(u"ChecklistCard"_s)); }, QAccessible::Button,
         [](QQuickItem* header) { return header->parentItem()->property("expanded").toBool(); }},
        {"checklist entry", openCard,
         [this] {
             return FindIf([](QQuickItem* item) {
                 return item->objectName() == u"ChecklistEntryRow"_s && item->isVisible() &&
                        item->height() > 0;
             });
         },
         QAccessible::CheckBox, nullptr},
        {"course page's lesson card", lessonsTab,
         [this] {
             return FindIf([](QQuickItem* item) {
                 return QString::fromLatin1(item->metaObject()->className())
                            .startsWith(u"LessonInCourseView"_s) &&
                        item->isVisible();
             });
         },
         QAccessible::Button,
         [this](QQuickItem*) { return Navigation().IsCurrentPage(u"Views.LessonView"_s); }},
        {"course page's student card", studentsTab, [this] { return Named(u"StudentInCourseCard"_s); },
         QAccessible::Button,
         [this](QQuickItem*) { return !Navigation().IsCurrentPage(u"Views.CourseView"_s); }},
    };
    StartUp(QSize(1280, 800));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        for (const bool byKeys : {false, true}) {
            SCOPED_TRACE(byKeys ? "by Tab and Return" : "by the press action");
            c.show();
            if (HasFatalFailure()) {
                return;
            }
            QQuickItem* item = c.find();
            ASSERT_NE(item, nullptr);
            QAccessibleInterface* element = QAccessible::queryAccessibleInterface(item);
            ASSERT_NE(element, nullptr) << "not in the tree";
            EXPECT_EQ(element->role(), c.role);
            EXPECT_FALSE(element->text(QAccessible::Name).trimmed().isEmpty());
            // An entry ticks and unticks; its state follows its list's entry.
            QObject* entry = item->property("entry").value<QObject*>();
            const bool ticked = entry != nullptr && entry->property("isChecked").toBool();
            if (entry != nullptr) {
                EXPECT_TRUE(element->state().checkable);
                EXPECT_EQ(element->state().checked, ticked);
            }
            ASSERT_NO_FATAL_FAILURE(Run(item, element, byKeys));
            if (entry != nullptr) {
                EXPECT_TRUE(
                    QTest::qWaitFor([&] { return entry->property("isChecked").toBool() != ticked; }, 5000))
                    << "\"" << element->text(QAccessible::Name).toStdString() << "\" was not ticked";
                EXPECT_EQ(element->state().checked, !ticked);
            } else {
                EXPECT_TRUE(QTest::qWaitFor([&] { return c.done(item); }, 5000))
                    << "\"" << element->text(QAccessible::Name).toStdString() << "\" did nothing";
            }
        }
    }
    ShowPage(u"Views.HomeView"_s);
    EXPECT_TRUE(warnings.isEmpty()) << warnings.text().toStdString();
}

// Cards, rows and squares a tap runs, which name themselves to a screen reader as buttons: their
// press does what the tap does (a student's lesson opens its lesson, a lesson with a remark on the
// student's page opens the lesson, a colour square picks its colour).
TEST_P(AccessibilityWindow, RunsThePressOfEachTappedCardAsATap)
{
    struct Case
    {
        const char* kind;
        std::function<void()> show;
        std::function<QQuickItem*()> find;
        std::function<bool(QQuickItem*)> done;
    };
    // Read once the program has made the demo school.
    QList<Student> students;
    QList<Course> courses;
    const auto lessonOpen = [this](QQuickItem*) { return Navigation().IsCurrentPage(u"Views.LessonView"_s); };
    const auto typed = [this](const char* type) {
        return FindIf([=](QQuickItem* item) {
            return QString::fromLatin1(item->metaObject()->className()).startsWith(QLatin1String(type)) &&
                   item->isVisible() && item->height() > 0;
        });
    };
    const QList<Case> cases = {
        {"student's lesson row",
         [&] {
             Navigation().NavigateToStudent(students.front().id);
             ASSERT_TRUE(WaitForPage(u"Views.NewStudentsPage"_s));
             ASSERT_NE(WaitForNamed(u"StudentDetailLesson"_s), nullptr);
         },
         [this] { return Named(u"StudentDetailLesson"_s); }, lessonOpen},
        {"lesson with a remark",
         [&] {
             const QList<Student> inCourse = Data().GetStudents(courses.front().id);
             ASSERT_FALSE(inCourse.isEmpty());
             Resize(QSize(600, 800));
             Navigation().NavigateToStudent(courses.front().id, inCourse.front().id, QString());
             ASSERT_TRUE(WaitForPage(u"Views.StudentView"_s));
             Navigation().CurrentViewModel()->setProperty("selectedTab", 2);
             ASSERT_NE(WaitFor([&](QQuickItem* item) {
                           return QString::fromLatin1(item->metaObject()->className())
                               .startsWith(u"LessonRemarksView"_s);
                       }),
                       nullptr)
                 << "no lesson with a remark";
         },
         [=] { return typed("LessonRemarksView"); }, lessonOpen},
        {"colour square",
         [this] {
             Resize(QSize(1280, 800));
             ShowPage(u"Views.NewCoursesPage"_s);
             Click(Named(u"MasterDetailAdd"_s));
             ASSERT_EQ(OpenDialogs(), 1);
         },
         [this, typed] {
             QQuickItem* picker = typed("CourseColorPicker");
             return picker == nullptr
                        ? nullptr
                        : FindIf(
                              [picker](QQuickItem* item) {
                                  return item->property("index").isValid() &&
                                         item->property("index") != picker->property("currentIndex") &&
                                         item->property("modelData").isValid();
                              },
                              picker);
         },
         [=](QQuickItem* square) {
             QQuickItem* picker = typed("CourseColorPicker");
             return picker != nullptr && picker->property("currentIndex") == square->property("index");
         }},
    };
    StartUp(QSize(1280, 800));
    students = Data().GetStudents(std::nullopt);
    ASSERT_FALSE(students.isEmpty());
    courses = Data().GetCourses(false, false);
    ASSERT_FALSE(courses.isEmpty());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        c.show();
        if (HasFatalFailure()) {
            return;
        }
        Settle();
        QQuickItem* item = c.find();
        ASSERT_NE(item, nullptr);
        QAccessibleInterface* element = QAccessible::queryAccessibleInterface(item);
        ASSERT_NE(element, nullptr) << "not in the tree";
        ASSERT_NO_FATAL_FAILURE(RunFirstAction(element));
        EXPECT_TRUE(QTest::qWaitFor([&] { return c.done(item); }, 5000))
            << "\"" << element->text(QAccessible::Name).toStdString() << "\" did nothing when pressed";
        CloseMenuAndDialog();
    }
    ShowPage(u"Views.HomeView"_s);
    EXPECT_TRUE(warnings.isEmpty()) << warnings.text().toStdString();
}

// A dialog that opens reports its first field focused, the element a screen reader then reads,
// named: Qt reports the keys' move on the nearest element around the item that takes them, and a
// field that was no element yet when it took them left the dialog reported instead.
TEST_P(AccessibilityWindow, ReportsTheFirstFieldOfAnOpeningDialogFocused)
{
    struct Case
    {
        QString page;
        QString tab; // a tab of the page to choose first, or empty
        QString opener;
        const char* field; // the type of the field that takes the keys
        QAccessible::Role role = QAccessible::EditableText;
        QString entry = {}; // the entry of the menu the opener opens, or empty
    };
    const QList<Case> cases = {
        {u"Views.NewCoursesPage"_s, {}, u"MasterDetailAdd"_s, "QQuickTextField"},
        {u"Views.NewStudentsPage"_s, {}, u"MasterDetailAdd"_s, "QQuickTextField"},
        {u"Views.NewStudentsPage"_s, u"StudentDetailInformationTab"_s, u"StudentDetailEditGeneralRemarks"_s,
         "QQuickTextArea"},
        // The add-lesson dialog's first field is the course's box.
        {u"Views.ScheduleView"_s,
         {},
         u"AddButton"_s,
         "QQuickComboBox",
         QAccessible::ComboBox,
         Resources::Lesson()},
    };
    StartUp(QSize(1280, 800));
    QAccessibleInterface* reported = nullptr;
    FollowReportedFocus(reported);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.opener.toStdString() + " on " + c.page.toStdString());
        ShowPage(c.page);
        CloseHolidaysQuestion();
        if (!c.tab.isEmpty()) {
            Click(WaitForNamed(c.tab));
        }
        Click(WaitForNamed(c.opener));
        if (!c.entry.isEmpty()) {
            Click(WaitForText(c.entry, "QQuickMenuItem"));
        }
        ASSERT_TRUE(WaitForDialogs(1));
        QQuickItem* field = window->Window()->activeFocusItem();
        ASSERT_NE(field, nullptr);
        ASSERT_TRUE(field->inherits(c.field)) << "the keys are on " << PathOf(field).toStdString();
        ASSERT_NE(reported, nullptr);
        EXPECT_EQ(reported->object(), field)
            << "reported focused: " << PathOf(reported->object()).toStdString() << " (role "
            << reported->role() << ")";
        EXPECT_EQ(reported->role(), c.role);
        EXPECT_FALSE(reported->text(QAccessible::Name).isEmpty());
        QTest::keyClick(window->Window(), Qt::Key_Escape);
        ASSERT_TRUE(WaitForNoDialog(5000));
    }
    EXPECT_TRUE(warnings.isEmpty()) << warnings.text().toStdString();
}

// The add dialogs of the course and student lists stand in the tree as dialogs named by their
// titles, with their content inside them and each of their controls named, the fields by the labels
// above them.
TEST_P(AccessibilityWindow, NamesTheAddDialogsAndEachOfTheirFields)
{
    struct Case
    {
        QString page;
        QString title;
        QList<std::pair<QString, QString>> fields; // object name, accessible name
    };
    const QList<Case> cases = {
        {u"Views.NewCoursesPage"_s,
         Resources::AddCourse(),
         {{u"CourseTitleField"_s, Resources::CourseTitle()}}},
        {u"Views.NewStudentsPage"_s,
         Resources::AddStudentHeader(),
         {{u"FirstNameTextBox"_s, Resources::FirstName()}, {u"LastNameTextBox"_s, Resources::LastName()}}},
    };
    StartUp(QSize(1280, 800));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page.toStdString());
        ShowPage(c.page);
        Click(Named(u"MasterDetailAdd"_s));
        ASSERT_TRUE(WaitForDialogs(1));
        ASSERT_NE(WaitForNamed(c.fields.front().first), nullptr);
        const QList<QAccessibleInterface*> controls = CheckTree(c.title);
        for (const auto& [objectName, name] : c.fields) {
            QAccessibleInterface* field = ElementOf(controls, Named(objectName));
            ASSERT_NE(field, nullptr) << objectName.toStdString();
            EXPECT_EQ(field->text(QAccessible::Name), name) << objectName.toStdString();
            QAccessibleInterface* dialog = field->parent();
            while (dialog != nullptr && dialog->role() != QAccessible::Dialog) {
                dialog = dialog->parent();
            }
            ASSERT_NE(dialog, nullptr) << objectName.toStdString() << " lies in no dialog of the tree";
            EXPECT_EQ(dialog->text(QAccessible::Name), c.title);
        }
        QTest::keyClick(window->Window(), Qt::Key_Escape);
        ASSERT_TRUE(WaitForNoDialog(5000));
    }
    EXPECT_TRUE(warnings.isEmpty()) << warnings.text().toStdString();
}

// A box that a label stands by is named by the label and tells its chosen entry as its description,
// so that a reader hears "Language, combo box, English"; such boxes were named by their entry alone.
TEST_P(AccessibilityWindow, NamesEachBoxByItsLabelAndTellsItsEntry)
{
    struct Case
    {
        QString page;
        QString entry; // the entry of the page's add menu that opens a dialog, or empty
        QList<std::pair<QString, QString>> boxes; // object name, label
    };
    const QList<Case> cases = {
        {u"Views.OptionsView"_s,
         {},
         {{u"LanguageComboBox"_s, Resources::OptionsSettingsLanguage()},
          {u"FontSizeComboBox"_s, Resources::OptionsSettingsFontSize()},
          {u"AvatarSizeComboBox"_s, Resources::OptionsSettingsAvatarSize()},
          {u"GradeCalculationComboBox"_s, Resources::GradeCalculation()}}},
        {u"Views.ScheduleView"_s,
         Resources::Lesson(),
         {{u"CourseBox"_s, Resources::Course()},
          {u"DurationBox"_s, Resources::LessonDuration()},
          {u"CourseAppointmentRepeat"_s, Resources::LessonRepetition()}}},
        {u"Views.ScheduleView"_s,
         Resources::Appointment(),
         {{u"RepetitionBox"_s, Resources::LessonRepetition()}}},
    };
    StartUp(QSize(1280, 800));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page.toStdString() + " " + c.entry.toStdString());
        ASSERT_NO_FATAL_FAILURE(ShowPageOrItsAddDialog(c.page, c.entry));
        for (const auto& [objectName, label] : c.boxes) {
            SCOPED_TRACE(objectName.toStdString());
            QQuickItem* box = WaitForNamed(objectName);
            ASSERT_NE(box, nullptr);
            Settle();
            QAccessibleInterface* element = QAccessible::queryAccessibleInterface(box);
            ASSERT_NE(element, nullptr);
            EXPECT_EQ(element->role(), QAccessible::ComboBox);
            EXPECT_EQ(element->text(QAccessible::Name), label);
            const QString shown = box->property("displayText").toString();
            EXPECT_FALSE(shown.isEmpty());
            EXPECT_EQ(element->text(QAccessible::Description), shown);
        }
        ASSERT_NO_FATAL_FAILURE(CloseAddDialog(c.entry));
    }
    EXPECT_TRUE(warnings.isEmpty()) << warnings.text().toStdString();
}

// The course colour squares are named by their colours in the program's language; they were read as
// strings of hexadecimal digits.
TEST_P(AccessibilityWindow, NamesEachCourseColourByItsColour)
{
    StartUp(QSize(1280, 800));
    ShowPage(u"Views.NewCoursesPage"_s);
    Click(WaitForNamed(u"MasterDetailAdd"_s));
    ASSERT_TRUE(WaitForDialogs(1));
    QQuickItem* picker = WaitForNamed(u"CourseColorPicker"_s);
    ASSERT_NE(picker, nullptr);
    Settle();
    QStringList names;
    for (QQuickItem* square : picker->childItems()) {
        if (!square->property("index").isValid()) {
            continue;
        }
        QAccessibleInterface* element = QAccessible::queryAccessibleInterface(square);
        ASSERT_NE(element, nullptr);
        const QString name = element->text(QAccessible::Name);
        EXPECT_FALSE(name.isEmpty() || name.contains(u'#'))
            << "a colour read as \"" << name.toStdString() << "\"";
        names << name;
    }
    EXPECT_EQ(names.size(), CourseColorExtensions::Count);
    EXPECT_EQ(QSet<QString>(names.begin(), names.end()).size(), names.size())
        << names.join(u", "_s).toStdString();
    EXPECT_EQ(names.value(0), Resources::CourseColorLightBlue());
    QTest::keyClick(window->Window(), Qt::Key_Escape);
    ASSERT_TRUE(WaitForNoDialog(5000));
    EXPECT_TRUE(warnings.isEmpty()) << warnings.text().toStdString();
}

// The lesson page on its attendance and grading tabs: each student's row names the student and the
// attendance, also once the student comes late.
TEST_P(AccessibilityWindow, NamesEveryControlOfTheLessonPageAndEachStudentsRow)
{
    StartUp(QSize(1280, 800));
    QList<int> ids;
    ASSERT_NO_FATAL_FAILURE(OpenAgendaLessonWithAnUngradedTest(ids));
    Settle();
    CheckTree(u"lesson, attendance"_s);

    // The first student comes ten minutes late.
    const QList<EditAttendanceViewModel*>& rows = Lesson()->Attendances()->Attendances()->Rows();
    ASSERT_FALSE(rows.isEmpty());
    EditAttendanceViewModel* first = rows.front();
    first->SetAttendanceStatus(AttendanceStatusEnum::Late);
    first->SetMinutesLate(10);
    Settle();
    const QString student = first->StudentVM()->DisplayName();
    const QString expected = m_language == u"de"_s ? u"%1, 10 Minuten verspätet"_s.arg(student)
                                                   : u"%1, Late 10 minutes"_s.arg(student);
    QList<QAccessibleInterface*> controls = CheckTree(u"lesson, attendance"_s);
    QStringList names;
    for (QAccessibleInterface* node : controls) {
        names << node->text(QAccessible::Name);
    }
    EXPECT_TRUE(names.contains(expected))
        << "no row named \"" << expected.toStdString() << "\" among: " << names.join(u" | "_s).toStdString();
    // The homework and material buttons are toggles: named by the mark they set, checked while it is
    // set, and pressed through the reader's action they set it and clear it again as a click does.
    struct Toggle
    {
        QString objectName;
        QString name;
        std::function<bool()> marked;
    };
    const QList<Toggle> toggles = {
        {u"HomeworkButton"_s, Resources::RemarksNoHomework(), [first] { return first->IsHomeworkMissing(); }},
        {u"MaterialButton"_s, Resources::RemarksNoMaterial(), [first] { return first->IsMaterialMissing(); }},
    };
    for (const Toggle& t : toggles) {
        SCOPED_TRACE(t.objectName.toStdString());
        QQuickItem* button = FindIf([&](QQuickItem* item) {
            if (item->objectName() != t.objectName) {
                return false;
            }
            for (QQuickItem* up = item->parentItem(); up != nullptr; up = up->parentItem()) {
                if (up->property("row").value<QObject*>() == first) {
                    return true;
                }
            }
            return false;
        });
        ASSERT_NE(button, nullptr);
        QAccessibleInterface* element = QAccessible::queryAccessibleInterface(button);
        ASSERT_NE(element, nullptr);
        ASSERT_NE(element->actionInterface(), nullptr);
        const bool before = t.marked();
        // By the first action, which a reader runs, and again by the press action.
        const QList<std::pair<bool, QString>> presses = {
            {!before, element->actionInterface()->actionNames().value(0)},
            {before, QAccessibleActionInterface::pressAction()}};
        for (const auto& [marked, action] : presses) {
            SCOPED_TRACE(action.toStdString());
            // The button's own checkable and checked: the desktop's bridge hands them to the element
            // when the button is made and at each change, over what a page set on the element, while
            // Qt's offscreen tree, with no bridge, never reads them.
            EXPECT_TRUE(button->property("checkable").toBool());
            EXPECT_EQ(button->property("checked").toBool(), t.marked());
            EXPECT_EQ(element->text(QAccessible::Name), t.name);
            element->actionInterface()->doAction(action);
            EXPECT_TRUE(QTest::qWaitFor([&] { return t.marked() == marked; }, 5000)) << "pressed, not set";
            Settle();
            EXPECT_EQ(button->property("checked").toBool(), marked);
            EXPECT_EQ(element->text(QAccessible::Name), t.name);
        }
    }
    // The same on the seating plan's tiles.
    Click(Named(u"SeatingPlanToggle"_s));
    ASSERT_NE(WaitForNamed(u"SeatingPlanScrollViewer"_s), nullptr);
    Settle();
    names.clear();
    for (QAccessibleInterface* node : CheckTree(u"lesson, attendance, seating plan"_s)) {
        names << node->text(QAccessible::Name);
    }
    EXPECT_TRUE(names.contains(expected))
        << "no tile named \"" << expected.toStdString() << "\" among: " << names.join(u" | "_s).toStdString();
    Click(Named(u"SeatingPlanToggle"_s));
    ASSERT_FALSE(Settings().ShowSeatingPlan());

    QQuickItem* grading = Named(u"GradingTab"_s);
    ASSERT_NE(grading, nullptr);
    ASSERT_TRUE(grading->isEnabled());
    Click(grading);
    ASSERT_NE(WaitForNamed(u"GradesView"_s), nullptr);
    // The students graded for the lesson's first grade, each named with the grade.
    ASSERT_NE(WaitFor([](QQuickItem* item) {
                  return item->property("row").isValid() && item->objectName().isEmpty() &&
                         Find(item, u"StudentGradeButton"_s) != nullptr;
              }),
              nullptr);
    Settle();
    // A student's card or tile: a button of the tree standing for a row, itself no button control.
    const auto students = [](const QList<QAccessibleInterface*>& found) {
        return std::count_if(found.begin(), found.end(), [](QAccessibleInterface* node) {
            return node->object() != nullptr && node->object()->property("row").isValid() &&
                   node->role() == QAccessible::Button && !node->object()->inherits("QQuickAbstractButton");
        });
    };
    EXPECT_EQ(students(CheckTree(u"lesson, grading"_s)), ids.size())
        << "not every student's card in the grading tab's tree";
    Click(Named(u"SeatingPlanToggle"_s));
    ASSERT_NE(WaitForNamed(u"SeatingPlanScrollViewer"_s), nullptr);
    Settle();
    EXPECT_EQ(students(CheckTree(u"lesson, grading, seating plan"_s)), ids.size())
        << "not every student's tile in the grading tab's tree";
    EXPECT_TRUE(warnings.isEmpty()) << warnings.text().toStdString();
}

// The seating plan as a screen reader meets it: the lesson's switch to the plan keeps its name and
// says whether the plan shows, and its toggle stores the choice; in the editor each seat is named by
// its student or as free, and tells where it stands, and the student chosen to be seated, then the
// seat the student took, report themselves checked.
TEST_P(AccessibilityWindow, ReadsTheSeatingPlanSwitchAndTheEditorsSeatsAndChoice)
{
    StartUp(QSize(1280, 800));
    std::optional<Course> course;
    std::optional<Appointment> lesson;
    ASSERT_TRUE(FindCourseWithALesson(course, lesson));
    Data().UpdateSeatingPlan(course->id, {});
    ASSERT_NO_FATAL_FAILURE(OpenLesson(*course, *lesson));
    Settle();

    QQuickItem* toggle = Named(u"SeatingPlanToggle"_s);
    ASSERT_NE(toggle, nullptr);
    QAccessibleInterface* element = QAccessible::queryAccessibleInterface(toggle);
    ASSERT_NE(element, nullptr);
    ASSERT_FALSE(Settings().ShowSeatingPlan());
    for (const bool shown : {true, false, true}) {
        SCOPED_TRACE(shown ? "shown" : "hidden");
        ASSERT_NO_FATAL_FAILURE(RunFirstAction(element));
        EXPECT_TRUE(QTest::qWaitFor([&] { return Settings().ShowSeatingPlan() == shown; }, 5000))
            << "toggled, not stored";
        Settle();
        EXPECT_EQ(toggle->property("checked").toBool(), shown);
        EXPECT_EQ(element->text(QAccessible::Name), Resources::EnableSeatingPlan());
    }

    EditSeatingPlanViewModel* editor = OpenSeatingPlanEditor();
    ASSERT_NE(editor, nullptr);
    const QList<QAccessibleInterface*> controls = CheckTree(u"seating-plan editor"_s);
    const auto seatAt = [this](int column, int row) {
        return FindIf([&](QQuickItem* item) {
            return item->property("editor").isValid() && item->property("seatColumn").toInt() == column &&
                   item->property("seatRow").toInt() == row;
        });
    };
    int seats = 0;
    for (QAccessibleInterface* node : controls) {
        const QObject* object = node->object();
        if (object != nullptr && object->property("editor").isValid() &&
            object->property("seatColumn").isValid()) {
            ++seats;
            EXPECT_EQ(node->text(QAccessible::Name), Resources::EmptySeat());
            EXPECT_EQ(node->text(QAccessible::Description),
                      Resources::Format(Resources::SeatsPlace(), object->property("seatRow").toInt() + 1,
                                        object->property("seatColumn").toInt() + 1));
        }
    }
    EXPECT_GT(seats, 0) << "no seat in the tree";

    StudentInCourseViewModel* student = editor->Students().value(0);
    ASSERT_NE(student, nullptr);
    QQuickItem* tile = FindIf([&](QQuickItem* item) {
        return item->objectName() == u"StudentGrid"_s &&
               qvariant_cast<StudentInCourseViewModel*>(item->property("student")) == student;
    });
    ASSERT_NE(tile, nullptr);
    QAccessibleInterface* tileElement = QAccessible::queryAccessibleInterface(tile);
    ASSERT_NE(tileElement, nullptr);
    EXPECT_FALSE(tileElement->state().checked);
    ASSERT_NO_FATAL_FAILURE(RunFirstAction(tileElement));
    Settle();
    ASSERT_EQ(editor->SelectedUnseatedStudent(), student);
    EXPECT_TRUE(tileElement->state().checkable);
    EXPECT_TRUE(tileElement->state().checked) << "the chosen student does not say so";

    QQuickItem* seat = seatAt(1, 0);
    ASSERT_NE(seat, nullptr);
    QAccessibleInterface* seatElement = QAccessible::queryAccessibleInterface(seat);
    ASSERT_NE(seatElement, nullptr);
    ASSERT_NO_FATAL_FAILURE(RunFirstAction(seatElement));
    Settle();
    ASSERT_EQ(editor->Seats()->At(1, 0), student);
    EXPECT_EQ(seatElement->text(QAccessible::Name), student->property("displayName").toString());
    EXPECT_EQ(seatElement->text(QAccessible::Description), Resources::Format(Resources::SeatsPlace(), 1, 2));
    EXPECT_FALSE(seatElement->state().checked);
    // Pressed again, the seat chooses its student for a move.
    ASSERT_NO_FATAL_FAILURE(RunFirstAction(seatElement));
    Settle();
    ASSERT_EQ(editor->SelectedSeatedStudent(), student);
    EXPECT_TRUE(seatElement->state().checked) << "the chosen seat does not say so";

    // Saved with students left in the strip, the editor asks first: the reader hears the question
    // with the dialog's title, and the question is an element of the dialog's tree.
    QQuickItem* save = Named(u"SaveButton"_s);
    ASSERT_NE(save, nullptr);
    QAccessibleInterface* saveElement = QAccessible::queryAccessibleInterface(save);
    ASSERT_NE(saveElement, nullptr);
    ASSERT_NO_FATAL_FAILURE(RunFirstAction(saveElement));
    ASSERT_TRUE(WaitForDialogs(1));
    Settle();
    QQuickItem* dialog = FindIf([](QQuickItem* item) {
        return QString::fromLatin1(item->metaObject()->className()).startsWith(u"ContentDialog"_s) &&
               item->isVisible();
    });
    ASSERT_NE(dialog, nullptr);
    QAccessibleInterface* dialogElement = QAccessible::queryAccessibleInterface(dialog);
    ASSERT_NE(dialogElement, nullptr);
    EXPECT_EQ(dialogElement->role(), QAccessible::Dialog);
    EXPECT_EQ(dialogElement->text(QAccessible::Name), Resources::IncompleteSeatingPlanWarningTitle());
    EXPECT_EQ(dialogElement->text(QAccessible::Description), Resources::IncompleteSeatingPlanWarningText());
    QList<QAccessibleInterface*> inDialog;
    Collect(dialogElement, inDialog);
    EXPECT_TRUE(std::any_of(inDialog.begin(), inDialog.end(), [](QAccessibleInterface* node) {
        return node->role() == QAccessible::StaticText &&
               node->text(QAccessible::Name) == Resources::IncompleteSeatingPlanWarningText();
    })) << "the question is not in the dialog's tree";
    QTest::keyClick(window->Window(), Qt::Key_Escape);
    ASSERT_TRUE(WaitForNoDialog(5000));
    EXPECT_TRUE(warnings.isEmpty()) << warnings.text().toStdString();
}

// The student page, the course list and a course, the schedule and the settings with the options.
TEST_P(AccessibilityWindow, NamesEveryControlOfTheStudentCoursesScheduleAndSettingsPages)
{
    StartUp(QSize(1280, 800));
    const QList<Student> students = Data().GetStudents(std::nullopt);
    ASSERT_FALSE(students.isEmpty());
    const QList<Course> courses = Data().GetCourses(false, false);
    ASSERT_FALSE(courses.isEmpty());
    // A wide window shows the student beside the list of all, a narrow one on a page of its own.
    Navigation().NavigateToStudent(students.front().id);
    ASSERT_TRUE(WaitForPage(u"Views.NewStudentsPage"_s));
    Settle();
    CheckTree(u"students with a student"_s);
    Resize(QSize(600, 800));
    const QList<Student> inCourse = Data().GetStudents(courses.front().id);
    ASSERT_FALSE(inCourse.isEmpty());
    Navigation().NavigateToStudent(courses.front().id, inCourse.front().id, QString());
    ASSERT_TRUE(WaitForPage(u"Views.StudentView"_s));
    Settle();
    CheckTree(u"student"_s);
    Resize(QSize(1280, 800));

    ShowPage(u"Views.NewCoursesPage"_s);
    CheckTree(u"courses"_s);
    Navigation().NavigateToCourse(courses.front().id);
    ASSERT_TRUE(WaitForPage(u"Views.CourseView"_s));
    Settle();
    CheckTree(u"course"_s);

    ShowPage(u"Views.ScheduleView"_s);
    CheckTree(u"schedule"_s);

    ShowPage(u"Views.SettingsView"_s);
    CheckTree(u"settings"_s);
    ShowPage(u"Views.OptionsView"_s);
    CheckTree(u"options"_s);
    EXPECT_TRUE(warnings.isEmpty()) << warnings.text().toStdString();
}

// A student not graded yet: the grade button of the lesson's grading tab (in the list and on the
// seating plan) and of the student's grades on the students page is named as a grade and tells the
// grade beside its name, "Not graded yet" for none, the student's card or tile says so too, and so
// does the grade chooser's choice of no grade; the buttons and that choice were named "-" and the
// cards "Lena Hausmann, -".
TEST_P(AccessibilityWindow, NamesEachGradeButtonAsAGradeAndSaysWhenThereIsNone)
{
    StartUp(QSize(1280, 800));
    QList<int> ids;
    ASSERT_NO_FATAL_FAILURE(OpenAgendaLessonWithAnUngradedTest(ids));
    Settle();
    QQuickItem* grading = Named(u"GradingTab"_s);
    ASSERT_NE(grading, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([grading] { return grading->isEnabled(); }, 5000));
    Click(grading);
    ASSERT_NE(WaitForNamed(u"GradesView"_s), nullptr);
    ASSERT_NE(WaitForNamed(u"StudentGradeButton"_s), nullptr);

    const auto readButtons = [this](const QString& objectName) {
        Settle();
        int read = 0;
        FindIf([&](QQuickItem* item) {
            if (item->objectName() != objectName || !item->isVisible()) {
                return false;
            }
            ++read;
            QAccessibleInterface* element = QAccessible::queryAccessibleInterface(item);
            EXPECT_NE(element, nullptr);
            if (element == nullptr) {
                return false;
            }
            const QString shown = item->property("text").toString();
            const QString told = shown == Resources::NotGradedYet() ? Resources::NotGradedYetSpoken() : shown;
            EXPECT_EQ(element->text(QAccessible::Name), Resources::Grade())
                << "shown \"" << shown.toStdString() << "\"";
            EXPECT_EQ(element->text(QAccessible::Description), told);
            return false;
        });
        return read;
    };
    const auto cardsSayNotGraded = [this](const char* where) {
        int cards = 0;
        FindIf([&](QQuickItem* item) {
            auto* row = qvariant_cast<StudentInCourseAppointmentGradeViewModel*>(item->property("row"));
            if (row == nullptr || !item->isVisible() || item->inherits("QQuickAbstractButton")) {
                return false;
            }
            QAccessibleInterface* element = QAccessible::queryAccessibleInterface(item);
            if (element == nullptr || element->role() != QAccessible::Button) {
                return false;
            }
            ++cards;
            EXPECT_EQ(element->text(QAccessible::Name),
                      row->StudentVM()->DisplayName() + u", "_s + Resources::NotGradedYetSpoken())
                << where;
            return false;
        });
        return cards;
    };
    EXPECT_EQ(readButtons(u"StudentGradeButton"_s), ids.size()) << "in the list";
    EXPECT_EQ(cardsSayNotGraded("in the list"), ids.size());
    // The grade chooser's choice of no grade is told in words as well.
    Click(Named(u"StudentGradeButton"_s));
    ASSERT_TRUE(WaitForDialogs(1));
    QQuickItem* none = WaitFor([](QQuickItem* item) {
        return item->objectName() == u"GradeButton"_s &&
               item->property("text").toString() == Resources::NotGradedYet();
    });
    ASSERT_NE(none, nullptr);
    QAccessibleInterface* noneElement = QAccessible::queryAccessibleInterface(none);
    ASSERT_NE(noneElement, nullptr);
    EXPECT_EQ(noneElement->text(QAccessible::Name), Resources::NotGradedYetSpoken());
    QTest::keyClick(window->Window(), Qt::Key_Escape);
    ASSERT_TRUE(WaitForNoDialog(5000));
    Click(Named(u"SeatingPlanToggle"_s));
    ASSERT_NE(WaitForNamed(u"SeatingPlanScrollViewer"_s), nullptr);
    EXPECT_EQ(readButtons(u"StudentGradeButton"_s), ids.size()) << "on the seating plan";
    EXPECT_EQ(cardsSayNotGraded("on the seating plan"), ids.size());
    Click(Named(u"SeatingPlanToggle"_s));

    // The student's grades beside the list of students: the course's categories, the new test's
    // one without a grade.
    Navigation().NavigateToStudent(ids.front());
    ASSERT_TRUE(WaitForPage(u"Views.NewStudentsPage"_s));
    ASSERT_NE(WaitForNamed(u"StudentDetailGradeButton"_s), nullptr);
    EXPECT_GT(readButtons(u"StudentDetailGradeButton"_s), 0);
    EXPECT_TRUE(warnings.isEmpty()) << warnings.text().toStdString();
}

// The icon box of a reusable remark is named by what it chooses, tells the chosen icon in words,
// and its open list names each icon in words: box and entries were read as the icon font's
// characters.
TEST_P(AccessibilityWindow, NamesTheRemarkIconBoxAndItsIconsInWords)
{
    StartUp(QSize(1280, 800));
    ShowPage(u"Views.SettingsView"_s);
    Click(WaitForNamed(u"RemarksTab"_s));
    // The demo school has no reusable remark: one is added under the name the dialog suggests.
    Click(WaitForNamed(u"AddButton"_s, Named(u"ReusableRemarksView"_s)));
    ASSERT_TRUE(WaitForDialogs(1));
    QTest::keyClick(window->Window(), Qt::Key_Return);
    ASSERT_TRUE(WaitForNoDialog(5000));
    QQuickItem* box = WaitForNamed(u"RemarkIconBox"_s);
    ASSERT_NE(box, nullptr);
    CheckTree(u"reusable remarks"_s);
    QAccessibleInterface* element = QAccessible::queryAccessibleInterface(box);
    ASSERT_NE(element, nullptr);
    EXPECT_EQ(element->role(), QAccessible::ComboBox);
    EXPECT_EQ(element->text(QAccessible::Name), Resources::RemarkStatusIcon());
    const QString told = element->text(QAccessible::Description);
    EXPECT_FALSE(told.isEmpty() || IsGlyph(told))
        << "the chosen icon told as \"" << told.toStdString() << "\"";

    Click(box);
    ASSERT_TRUE(QTest::qWaitFor(
        [box] { return box->property("popup").value<QObject*>()->property("opened").toBool(); }, 5000));
    QSet<QString> names;
    for (QAccessibleInterface* node : CheckTree(u"remark icons"_s)) {
        if (node->object() != nullptr && node->object()->inherits("QQuickItemDelegate")) {
            names.insert(node->text(QAccessible::Name));
        }
    }
    EXPECT_GT(names.size(), 1);
    EXPECT_TRUE(names.contains(told)) << told.toStdString();
    QTest::keyClick(window->Window(), Qt::Key_Escape);
    EXPECT_TRUE(warnings.isEmpty()) << warnings.text().toStdString();
}

// Each date and time field is named by the label that stands by it, or, without one, by what it
// holds, and tells its date or time as its description: a reader heard "21.12.2026, button" and
// "08:00, button" without knowing which date or time it was.
TEST_P(AccessibilityWindow, NamesEachDateAndTimeFieldByWhatItHoldsAndTellsItsValue)
{
    struct Case
    {
        QString page;
        QString entry; // the entry of the page's add menu that opens a dialog, or empty
        int fields;    // how many date and time fields show at least
    };
    const QList<Case> cases = {
        {u"Views.ScheduleView"_s, {}, 1},
        {u"Views.ScheduleView"_s, Resources::Lesson(), 2},
        {u"Views.ScheduleView"_s, Resources::Appointment(), 1},
    };
    StartUp(QSize(1280, 800));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page.toStdString() + " " + c.entry.toStdString());
        ASSERT_NO_FATAL_FAILURE(ShowPageOrItsAddDialog(c.page, c.entry));
        Settle();
        int fields = 0;
        FindIf([&](QQuickItem* item) {
            const QString type = QString::fromLatin1(item->metaObject()->className());
            if (!(type.startsWith(u"DatePicker"_s) || type.startsWith(u"TimePicker"_s)) ||
                !item->isVisible()) {
                return false;
            }
            // Within an open dialog only the dialog's fields: the page's lie under its scrim.
            if (!c.entry.isEmpty() && item->objectName() == u"ScheduleDatePicker"_s) {
                return false;
            }
            ++fields;
            QAccessibleInterface* element = QAccessible::queryAccessibleInterface(item);
            EXPECT_NE(element, nullptr);
            if (element == nullptr) {
                return false;
            }
            const QString value = item->property("text").toString();
            const QString name = element->text(QAccessible::Name);
            const std::string where = PathOf(item).toStdString();
            EXPECT_FALSE(name.isEmpty()) << where;
            EXPECT_NE(name, value) << "named by its value on " << where;
            EXPECT_EQ(element->text(QAccessible::Description), value) << where;
            return false;
        });
        EXPECT_GE(fields, c.fields);
        ASSERT_NO_FATAL_FAILURE(CloseAddDialog(c.entry));
    }
    EXPECT_TRUE(warnings.isEmpty()) << warnings.text().toStdString();
}

// The seating-plan editor opens with the keys on its first student still to be seated, or on its
// first seat when everyone has one, and reports that control focused, as a dialog opens on its
// first field: the page itself, no element, held the keys, and a reader heard nothing until Tab.
TEST_P(AccessibilityWindow, OpensTheSeatingPlanEditorWithTheKeysOnItsFirstControl)
{
    StartUp(QSize(1280, 800));
    std::optional<Course> course;
    std::optional<Appointment> lesson;
    ASSERT_TRUE(FindCourseWithALesson(course, lesson));
    QAccessibleInterface* reported = nullptr;
    FollowReportedFocus(reported);
    for (const bool seated : {false, true}) {
        SCOPED_TRACE(seated ? "everyone seated" : "nobody seated");
        if (seated) {
            SeatEveryone(course->id);
        } else {
            Data().UpdateSeatingPlan(course->id, {});
        }
        ASSERT_NO_FATAL_FAILURE(OpenLesson(*course, *lesson));
        if (!Settings().ShowSeatingPlan()) {
            Click(WaitForNamed(u"SeatingPlanToggle"_s));
        }
        EditSeatingPlanViewModel* editor = OpenSeatingPlanEditor();
        ASSERT_NE(editor, nullptr);
        QQuickItem* focused = window->Window()->activeFocusItem();
        ASSERT_NE(focused, nullptr);
        QQuickItem* control = focused->parentItem();
        ASSERT_NE(control, nullptr) << PathOf(focused).toStdString();
        if (seated) {
            EXPECT_TRUE(control->property("seatColumn").isValid())
                << "the keys are on " << PathOf(focused).toStdString();
            EXPECT_EQ(control->property("seatColumn").toInt(), 0);
            EXPECT_EQ(control->property("seatRow").toInt(), 0);
        } else {
            ASSERT_FALSE(editor->Students().isEmpty());
            EXPECT_EQ(control->objectName(), u"StudentGrid"_s)
                << "the keys are on " << PathOf(focused).toStdString();
            EXPECT_EQ(qvariant_cast<StudentInCourseViewModel*>(control->property("student")),
                      editor->UnseatedStudents()->Students().value(0));
        }
        ASSERT_NE(reported, nullptr);
        EXPECT_EQ(reported->object(), control)
            << "reported focused: " << PathOf(reported->object()).toStdString();
        EXPECT_EQ(reported->role(), QAccessible::Button);
        EXPECT_FALSE(reported->text(QAccessible::Name).isEmpty());
        EXPECT_TRUE(reported->state().focused);
        // Escape still leaves the editor, as its Cancel button does.
        QTest::keyClick(window->Window(), Qt::Key_Escape);
        ASSERT_TRUE(QTest::qWaitFor(
            [this] {
                return qobject_cast<EditSeatingPlanViewModel*>(Navigation().CurrentViewModel()) == nullptr;
            },
            5000));
    }
    EXPECT_TRUE(warnings.isEmpty()) << warnings.text().toStdString();
}

// The pages and dialogs read least so far, as a screen reader walks them: the backup and sync page
// without and with a password, its password dialog and its list of cloud providers, the student
// import, and the checklists page with its filters, its students picker, its two add dialogs and
// their list of courses.
// Every control is named in the program's language and not by a glyph; the password fields were
// unnamed, the providers' and courses' entries read as nothing, the checklists' filters only by
// their entries, the checklist dialogs' title field by its hint, the import opened with the keys on
// no control, and the picker's list of students was a sliver of no row.
TEST_P(AccessibilityWindow, NamesEveryControlOfTheSyncImportAndChecklistsPagesAndTheirDialogs)
{
    StartUp(QSize(1280, 800));
    const auto openList = [this](QQuickItem* box) {
        Click(box);
        return QTest::qWaitFor(
            [box] { return box->property("popup").value<QObject*>()->property("opened").toBool(); }, 5000);
    };
    const auto namedBy = [](QQuickItem* item, const QString& name) {
        QAccessibleInterface* element = QAccessible::queryAccessibleInterface(item);
        EXPECT_NE(element, nullptr);
        EXPECT_EQ(element != nullptr ? element->text(QAccessible::Name) : QString(), name);
    };

    ShowPage(u"Views.SyncView"_s);
    CheckTree(u"backup and sync, no password"_s);
    Click(WaitForNamed(u"ChangeSyncPassword"_s));
    ASSERT_TRUE(WaitForDialogs(1));
    ASSERT_NE(WaitForNamed(u"newPassword"_s), nullptr);
    CheckTree(u"password dialog"_s);
    namedBy(Named(u"newPassword"_s), Resources::NewPassword());
    namedBy(Named(u"confirmNewPassword"_s), Resources::NewPasswordConfirm());
    Type(u"geheim12"_s);
    QTest::keyClick(window->Window(), Qt::Key_Tab);
    Type(u"geheim12"_s);
    QTest::keyClick(window->Window(), Qt::Key_Return);
    ASSERT_TRUE(WaitForNoDialog(5000));
    QQuickItem* providers = WaitForNamed(u"CloudProviders"_s);
    ASSERT_NE(providers, nullptr);
    ScrollTo(providers);
    CheckTree(u"backup and sync"_s);
    ASSERT_TRUE(openList(providers));
    CheckTree(u"cloud providers"_s);
    QTest::keyClick(window->Window(), Qt::Key_Escape);

    // The import of two students from a file, as the page's import button starts it after its
    // file picker.
    const QString path = home.filePath(u"students.csv"_s);
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("Firstname,Lastname\nAnna,Neu\nBen,Frisch\n");
    }
    QCoro::Task<void> importing = provider.GetRequiredService<ImportStudentsSettingsViewModel>().ImportFile(
        std::make_unique<LocalFileWrapper>(path));
    ASSERT_TRUE(WaitForDialogs(1));
    ASSERT_NE(WaitForNamed(u"selectAll"_s), nullptr);
    Settle();
    CheckTree(u"student import"_s);
    EXPECT_EQ(window->Window()->activeFocusItem(), Named(u"selectAll"_s))
        << "the keys are on " << PathOf(window->Window()->activeFocusItem()).toStdString();
    QTest::keyClick(window->Window(), Qt::Key_Escape);
    ASSERT_TRUE(WaitForNoDialog(5000));
    EXPECT_TRUE(QTest::qWaitFor([&importing] { return importing.isReady(); }, 5000));

    ShowPage(u"Views.HomeView"_s);
    Main().ShowChecklistsCommand()->execute();
    ASSERT_TRUE(WaitForPage(u"Views.ChecklistsView"_s));
    ASSERT_NE(WaitForNamed(u"ChecklistCard"_s), nullptr);
    Settle();
    CheckTree(u"checklists"_s);
    for (const auto& [objectName, name] : {std::pair{u"CourseFilter"_s, Resources::Course()},
                                           std::pair{u"TimeFilter"_s, Resources::DueDate()}}) {
        QQuickItem* filter = Named(objectName);
        ASSERT_NE(filter, nullptr);
        namedBy(filter, name);
        EXPECT_EQ(QAccessible::queryAccessibleInterface(filter)->text(QAccessible::Description),
                  filter->property("displayText").toString());
    }
    // A student checklist's own menu adds students through the students picker, whose list shows
    // the students to tick: it stood a few pixels high, with none in sight.
    QQuickItem* listMenu = FindIf(
        [](QQuickItem* item) { return item->objectName() == u"ListMenuButton"_s && item->isVisible(); });
    ASSERT_NE(listMenu, nullptr) << "no student checklist with a menu";
    Click(listMenu);
    Click(WaitForText(Resources::AddStudentHeader(), "QQuickMenuItem"));
    ASSERT_TRUE(WaitForDialogs(1));
    QQuickItem* picked = WaitForNamed(u"studentList"_s);
    ASSERT_NE(picked, nullptr);
    QQuickItem* firstRow = WaitForNamed(u"studentCheck0"_s, picked);
    ASSERT_NE(firstRow, nullptr) << "the picker lists no student";
    Settle();
    EXPECT_GE(picked->height(), firstRow->parentItem()->height()) << "the list shows no whole row";
    CheckTree(u"students picker"_s);
    QTest::keyClick(window->Window(), Qt::Key_Escape);
    ASSERT_TRUE(WaitForNoDialog(5000));

    for (const QString& entry : {Resources::ChecklistStudents(), Resources::Todo()}) {
        SCOPED_TRACE(entry.toStdString());
        Click(WaitForNamed(u"AddButton"_s));
        Click(WaitForText(entry, "QQuickMenuItem"));
        ASSERT_TRUE(WaitForDialogs(1));
        ASSERT_NE(WaitForNamed(u"TitleField"_s), nullptr);
        CheckTree(entry);
        namedBy(Named(u"TitleField"_s), Resources::Title());
        ASSERT_TRUE(openList(Named(u"CourseBox"_s)));
        CheckTree(entry + u", courses"_s);
        QTest::keyClick(window->Window(), Qt::Key_Escape);
        QTest::keyClick(window->Window(), Qt::Key_Escape);
        ASSERT_TRUE(WaitForNoDialog(5000));
    }
    EXPECT_TRUE(warnings.isEmpty()) << warnings.text().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Languages, AccessibilityWindow, ::testing::Values("en", "de"),
                         [](const auto& info) { return std::string(info.param); });

} // namespace
} // namespace vellora

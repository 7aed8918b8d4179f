#include "programwindow.h"

#include "contracts/inavigationservice.h"
#include "core/dataservice.h"
#include "core/tablemapping.h"
#include "localization/resources.h"
#include "models/appointment.h"
#include "models/checklist.h"
#include "viewmodels/common/seatgridmodel.h"
#include "viewmodels/lesson/courseappointmentattendancesviewmodel.h"
#include "viewmodels/lesson/courseappointmentviewmodel.h"
#include "viewmodels/lesson/editseatingplanviewmodel.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QWheelEvent>

#include <SQLiteCpp/SQLiteCpp.h>

#include <algorithm>
#include <functional>

using namespace Qt::StringLiterals;

namespace vellora {
namespace {

// The teacher's way from a lesson's attendance tab through the seating-plan editor of the real
// program over the demo school, and a topic typed before the next lesson; each result read back
// from the database file.
class SeatingPlanWindow : public ProgramWindow
{
protected:
    INavigationService& Navigation() { return provider.GetRequiredService<INavigationService>(); }

    QQuickItem* SeatAt(int column, int row)
    {
        return FindIf([&](QQuickItem* item) {
            return item->property("editor").isValid() && item->property("seatColumn").toInt() == column &&
                   item->property("seatRow").toInt() == row;
        });
    }
    QQuickItem* StripTileOf(const StudentInCourseViewModel* student)
    {
        return FindIf([&](QQuickItem* item) {
            return item->objectName() == u"StudentGrid"_s &&
                   qvariant_cast<StudentInCourseViewModel*>(item->property("student")) == student;
        });
    }

    // Presses Tab until the keys are on the item or within it; false when they never come there.
    bool TabInto(QQuickItem* item, int limit = 300)
    {
        if (item == nullptr) {
            return false;
        }
        for (int i = 0; i < limit; ++i) {
            QTest::keyClick(window->Window(), Qt::Key_Tab);
            const QQuickItem* focused = window->Window()->activeFocusItem();
            if (focused != nullptr && (focused == item || item->isAncestorOf(focused))) {
                return true;
            }
        }
        return false;
    }
    void Press(Qt::Key key)
    {
        QTest::keyClick(window->Window(), key);
        Settle();
    }

    template <typename T>
    T* Current()
    {
        return qobject_cast<T*>(Navigation().CurrentViewModel());
    }

    // Whether the lesson page shows with its attendance read, and the editor with its plan, waited for.
    bool LessonLoaded()
    {
        return QTest::qWaitFor(
            [&] {
                auto* page = Current<CourseAppointmentViewModel>();
                return page != nullptr && page->Attendances()->IsLoaded();
            },
            5000);
    }
    bool EditorLoaded()
    {
        return QTest::qWaitFor(
            [&] {
                auto* editor = Current<EditSeatingPlanViewModel>();
                return editor != nullptr && editor->IsLoaded();
            },
            5000);
    }

    // The stored seats of the course, as the file holds them.
    QStringList StoredPlan(int courseId)
    {
        SQLite::Database db(Data().DBPath().toStdString(), SQLite::OPEN_READONLY);
        SQLite::Statement query(
            db, (u"SELECT e.remark FROM \"%1\" e JOIN \"%2\" c ON e.checklistFK = c.id WHERE c.courseFK = ? "
                 u"AND c.title = ? AND c.checklisttypeFK = ? ORDER BY e.id"_s.arg(
                     TableMapping::TableOf(ChecklistEntry::Descriptor()),
                     TableMapping::TableOf(Checklist::Descriptor())))
                    .toStdString());
        query.bind(1, courseId);
        query.bind(2, Checklist::SeatingPlanTitle().toStdString());
        query.bind(3, Checklist::ChecklistType().toStdString());
        QStringList remarks;
        while (query.executeStep()) {
            remarks << QString::fromStdString(query.getColumn(0).getString());
        }
        return remarks;
    }
    // Opens the seating editor of a course of the demo school with a few students and two lessons
    // that take place, from its first lesson, the course's plan emptied.
    void OpenEditor(std::optional<Course>& course, QList<Appointment>& lessons)
    {
        // A course of the demo school with a few students and two lessons that take place.
        for (const Course& candidate : Data().GetCourses(false, false)) {
            QList<Appointment> taking = Data().GetAppointments(candidate, true);
            std::stable_sort(taking.begin(), taking.end(), [](const Appointment& a, const Appointment& b) {
                return a.FirstDayWithTime() < b.FirstDayWithTime();
            });
            if (Data().GetStudents(candidate.id).size() >= 4 && taking.size() >= 2) {
                course = candidate;
                lessons = taking;
                break;
            }
        }
        ASSERT_TRUE(course.has_value());
        Data().UpdateSeatingPlan(course->id, {});
        const int lessonId = lessons.at(0).id;
        test::WaitFor(Navigation().InternalNavigate(u"Views.CourseDetailView"_s,
                                                    u"%1___%2"_s.arg(course->id).arg(lessonId)));
        ASSERT_TRUE(LessonLoaded());
        Settle();

        // The plan is empty: the hint offers the editor, as does the button beside the switch.
        Click(Named(u"SeatingPlanToggle"_s));
        ASSERT_NE(WaitForNamed(u"SeatingPlanEmptyHintBox"_s), nullptr);
        Click(WaitForNamed(u"EditSeatingPlanButton"_s));
        ASSERT_TRUE(EditorLoaded());
        Settle();
    }

    // Starts the program and opens the editor of a course of the demo school; null on a failure.
    EditSeatingPlanViewModel* StartInEditor(QSize size = QSize(1280, 800))
    {
        StartUp(size);
        std::optional<Course> course;
        QList<Appointment> lessons;
        OpenEditor(course, lessons);
        return HasFatalFailure() ? nullptr : Current<EditSeatingPlanViewModel>();
    }

    QString StoredTopic(int lessonId)
    {
        SQLite::Database db(Data().DBPath().toStdString(), SQLite::OPEN_READONLY);
        SQLite::Statement query(db, (u"SELECT descriptionShort FROM \"%1\" WHERE id = ?"_s.arg(
                                         TableMapping::TableOf(Appointment::Descriptor())))
                                        .toStdString());
        query.bind(1, lessonId);
        return query.executeStep() ? QString::fromStdString(query.getColumn(0).getString()) : QString();
    }
};

TEST_F(SeatingPlanWindow, SeatsStudentsByTappingSavesThePlanAndKeepsATopicTyped)
{
    StartUp(QSize(1280, 800));
    std::optional<Course> course;
    QList<Appointment> lessons;
    OpenEditor(course, lessons);
    ASSERT_FALSE(HasFatalFailure());
    const int lessonId = lessons.at(0).id;
    EditSeatingPlanViewModel* editor = Current<EditSeatingPlanViewModel>();
    const QList<StudentInCourseViewModel*> students = editor->Students();
    // The editor's students go with the editor when it closes: only their ids are read afterwards.
    QList<int> ids;
    for (const StudentInCourseViewModel* student : students) {
        ids << student->Id();
    }
    EXPECT_EQ(editor->UnseatedStudents()->rowCount(), students.size());
    SavePicture(u"editseatingplan-program-empty.png"_s);

    // Three students, each tapped in the strip and then on a seat of the first row.
    for (int column = 0; column < 3; ++column) {
        Click(StripTileOf(students.at(column)));
        Click(SeatAt(column, 0));
    }
    ASSERT_EQ(editor->Seats()->At(0, 0), students.at(0));
    ASSERT_EQ(editor->Seats()->At(2, 0), students.at(2));
    // The first two change places.
    Click(SeatAt(0, 0));
    ASSERT_NE(Named(u"RemoveStudentButton"_s), nullptr);
    Click(SeatAt(1, 0));
    EXPECT_EQ(editor->Seats()->At(0, 0), students.at(1));
    EXPECT_EQ(editor->Seats()->At(1, 0), students.at(0));
    SavePicture(u"editseatingplan-program-filled.png"_s);

    // Some students are left without a seat: the question, answered Yes.
    Click(Named(u"SaveButton"_s));
    Click(WaitForNamed(u"PrimaryButton"_s));
    ASSERT_TRUE(QTest::qWaitFor([&] { return Current<CourseAppointmentViewModel>() != nullptr; }, 5000));
    auto* page = Current<CourseAppointmentViewModel>();
    const SeatGridModel* grid = page->Attendances()->SeatGrid();
    ASSERT_TRUE(QTest::qWaitFor([&] { return grid->rowCount() == 3; }, 5000));
    const auto tileAt = [&](int column) {
        for (const SeatGridModel::Tile& tile : grid->Tiles()) {
            const auto* row = qobject_cast<const EditAttendanceViewModel*>(tile.Item.data());
            if (tile.Column == column && tile.Row == 0 && row != nullptr) {
                return row->Student.id;
            }
        }
        return -1;
    };
    EXPECT_EQ(tileAt(0), ids.at(1));
    EXPECT_EQ(tileAt(1), ids.at(0));
    EXPECT_EQ(StoredPlan(course->id).size(), 3);
    EXPECT_TRUE(StoredPlan(course->id).value(0).contains(u"\"column\":1,\"row\":0"_s))
        << StoredPlan(course->id).join(u'\n').toStdString();

    // A topic typed in the lesson plan tab, then the next lesson.
    Click(Named(u"LessonPlanningTab"_s));
    QQuickItem* topic = WaitForNamed(u"TopicEntryDefault"_s);
    Click(topic);
    QTest::keySequence(window->Window(), QKeySequence::SelectAll);
    for (const QChar c : u"Seating test"_s) {
        QTest::keyClick(window->Window(), c.toLatin1());
    }
    Settle();
    Click(Named(u"NextButton"_s));
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->CurrentAppointment()->id != lessonId; }, 5000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return StoredTopic(lessonId) == u"Seating test"_s; }, 5000));
    EXPECT_NE(StoredTopic(page->CurrentAppointment()->id), u"Seating test"_s);
    EXPECT_TRUE(warnings.isEmpty()) << warnings.text().toStdString();
}

// The keyboard alone seats a student and takes it back: Tab reaches the students of the strip and
// the seats, Space and Return press them as taps do, and Remove is the next stop after the seats.
// Tab passed over strip and seats before, to the page's buttons only.
TEST_F(SeatingPlanWindow, SeatsAndRemovesAStudentByKeyboard)
{
    EditSeatingPlanViewModel* editor = StartInEditor();
    ASSERT_NE(editor, nullptr);
    StudentInCourseViewModel* student = editor->Students().value(1);
    ASSERT_NE(student, nullptr);

    ASSERT_TRUE(TabInto(StripTileOf(student))) << "Tab never reaches the student in the strip";
    Press(Qt::Key_Space);
    EXPECT_EQ(editor->SelectedUnseatedStudent(), student);
    ASSERT_TRUE(TabInto(SeatAt(2, 1))) << "Tab never reaches the seat";
    Press(Qt::Key_Return);
    EXPECT_EQ(editor->Seats()->At(2, 1), student);

    // Pressed again, the seat chooses its student, whom Remove takes back to the strip.
    Press(Qt::Key_Space);
    ASSERT_EQ(editor->SelectedSeatedStudent(), student);
    ASSERT_TRUE(TabInto(Named(u"RemoveStudentButton"_s))) << "Tab never reaches Remove";
    Press(Qt::Key_Space);
    EXPECT_EQ(editor->Seats()->At(2, 1), nullptr);
    EXPECT_EQ(editor->UnseatedStudents()->rowCount(), editor->Students().size());
    EXPECT_TRUE(warnings.isEmpty()) << warnings.text().toStdString();
}

// A screen reader's press on a student of the strip and then on a seat seats the student, as taps
// do: both name themselves buttons by the student.
TEST_F(SeatingPlanWindow, SeatsAStudentThroughAScreenReadersPress)
{
    // As a screen reader does, before the controls are made, and off again after the test.
    struct Reader
    {
        Reader() { QAccessible::setActive(true); }
        ~Reader() { QAccessible::setActive(false); }
    } reader;
    EditSeatingPlanViewModel* editor = StartInEditor();
    ASSERT_NE(editor, nullptr);
    StudentInCourseViewModel* student = editor->Students().value(0);
    ASSERT_NE(student, nullptr);
    const auto press = [](QQuickItem* item) {
        ASSERT_NE(item, nullptr);
        QAccessibleInterface* element = QAccessible::queryAccessibleInterface(item);
        ASSERT_NE(element, nullptr);
        EXPECT_EQ(element->role(), QAccessible::Button);
        ASSERT_NE(element->actionInterface(), nullptr);
        element->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        Settle();
    };
    press(StripTileOf(student));
    EXPECT_EQ(editor->SelectedUnseatedStudent(), student);
    press(SeatAt(0, 0));
    EXPECT_EQ(editor->Seats()->At(0, 0), student);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(SeatAt(0, 0))->text(QAccessible::Name),
              student->property("displayName").toString());
    EXPECT_TRUE(warnings.isEmpty()) << warnings.text().toStdString();
}

// Escape leaves the editor as Cancel does, the placements unstored, after a tap that moves no keys;
// the editor stayed open on Escape.
TEST_F(SeatingPlanWindow, EscapeLeavesTheEditorAsCancelDoes)
{
    EditSeatingPlanViewModel* editor = StartInEditor();
    ASSERT_NE(editor, nullptr);
    const int courseId = editor->Course().id;
    StudentInCourseViewModel* student = editor->Students().value(0);
    ASSERT_NE(student, nullptr);
    Click(StripTileOf(student));
    Click(SeatAt(1, 1));
    ASSERT_EQ(editor->Seats()->At(1, 1), student);

    Press(Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Current<CourseAppointmentViewModel>() != nullptr; }, 5000))
        << "the editor is still open";
    EXPECT_TRUE(StoredPlan(courseId).isEmpty()) << StoredPlan(courseId).join(u'\n').toStdString();
    EXPECT_TRUE(warnings.isEmpty()) << warnings.text().toStdString();
}

// However the editor closes, the keys go back to the button that opened it, with its focus ring, so
// that a teacher (and a screen reader) goes on from there; they were on nothing. The button, with a
// plan stored, offers to edit it, not to create one.
TEST_F(SeatingPlanWindow, TheKeysGoBackToTheButtonThatOpenedTheEditor)
{
    StartUp(QSize(1280, 800));
    std::optional<Course> course;
    std::optional<Appointment> lesson;
    ASSERT_TRUE(FindCourseWithALesson(course, lesson));
    // Everyone seated: Save then asks nothing.
    QList<std::optional<Seat>> seats;
    for (const CourseMembership& membership : Data().GetCourseMemberships(course->id)) {
        Seat seat;
        seat.courseMembershipFK = membership.id;
        seat.column = static_cast<int>(seats.size());
        seat.row = 0;
        seats.append(seat);
    }
    Data().UpdateSeatingPlan(course->id, seats);
    Settings().SetShowSeatingPlan(true);
    test::WaitFor(Navigation().InternalNavigate(u"Views.CourseDetailView"_s,
                                                u"%1___%2"_s.arg(course->id).arg(lesson->id)));
    ASSERT_TRUE(LessonLoaded());
    Settle();
    QQuickItem* opener = WaitForNamed(u"EditSeatingPlanButton"_s);
    ASSERT_NE(opener, nullptr);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return opener->property("text").toString() == Resources::EditSeatingPlan(); }, 5000))
        << opener->property("text").toString().toStdString();

    struct Closing
    {
        const char* name;
        std::function<void()> close;
    };
    const QList<Closing> closings = {
        {"Escape", [this] { Press(Qt::Key_Escape); }},
        {"Cancel", [this] { Click(Named(u"CancelButton"_s)); }},
        {"Save", [this] { Click(Named(u"SaveButton"_s)); }},
    };
    for (const Closing& closing : closings) {
        SCOPED_TRACE(closing.name);
        opener->forceActiveFocus(Qt::TabFocusReason);
        Press(Qt::Key_Space);
        ASSERT_TRUE(EditorLoaded()) << "the editor did not open";
        Settle();
        closing.close();
        ASSERT_TRUE(QTest::qWaitFor([&] { return Current<CourseAppointmentViewModel>() != nullptr; }, 5000))
            << "the editor is still open";
        Settle();
        const QQuickItem* keys = window->Window()->activeFocusItem();
        EXPECT_EQ(keys, opener) << "the keys are on "
                                << (keys != nullptr ? keys->metaObject()->className() : "nothing");
        EXPECT_TRUE(opener->property("visualFocus").toBool()) << "the button shows no focus";
    }
    EXPECT_EQ(opener->property("text").toString(), Resources::EditSeatingPlan());
    EXPECT_TRUE(warnings.isEmpty()) << warnings.text().toStdString();
}

// The student whose tile has the keys, seated by the pointer (a tap on the student and one on a
// seat, or a drag onto a seat), leaves the strip, and the keys stay in the editor: on the next
// student of the strip, or on the seat just filled when no student follows. They fell out of the
// editor, and the next Tab went to the top of the window.
TEST_F(SeatingPlanWindow, TheKeysStayInTheEditorWhenTheirStudentIsSeatedByThePointer)
{
    EditSeatingPlanViewModel* editor = StartInEditor(QSize(1024, 768));
    ASSERT_NE(editor, nullptr);
    const QList<StudentInCourseViewModel*> students = editor->Students();
    ASSERT_GE(students.size(), 4);
    // On a stop of Tab within the item: one that shows the focus ring and that Tab goes on from.
    const auto keysIn = [this](QQuickItem* item) {
        const QQuickItem* keys = window->Window()->activeFocusItem();
        return item != nullptr && keys != nullptr && keys->activeFocusOnTab() &&
               (keys == item || item->isAncestorOf(keys));
    };
    const auto keysAt = [this] {
        const QQuickItem* keys = window->Window()->activeFocusItem();
        const QQuickItem* around = keys != nullptr ? keys->parentItem() : nullptr;
        return std::string(keys != nullptr ? keys->metaObject()->className() : "nothing") + ' ' +
               (keys != nullptr ? keys->objectName().toStdString() : std::string()) + " in " +
               (around != nullptr ? around->objectName().toStdString() : std::string()) + ' ' +
               (around != nullptr ? around->property("seatColumn").toString().toStdString() : std::string());
    };
    // The editor opens with the keys on the first student.
    ASSERT_TRUE(QTest::qWaitFor([&] { return keysIn(StripTileOf(students.at(0))); }, 5000)) << keysAt();

    // Tapped, then a seat tapped.
    Click(StripTileOf(students.at(0)));
    Click(SeatAt(0, 0));
    ASSERT_EQ(editor->Seats()->At(0, 0), students.at(0));
    EXPECT_TRUE(keysIn(StripTileOf(students.at(1)))) << "tapped: the keys are on " << keysAt();

    // Dragged onto a seat.
    QQuickItem* tile = StripTileOf(students.at(1));
    ASSERT_NE(tile, nullptr);
    QQuickItem* seat = SeatAt(1, 0);
    ASSERT_NE(seat, nullptr);
    const QPoint from = tile->mapToScene(QPointF(tile->width() / 2, tile->height() / 2)).toPoint();
    const QPoint to = seat->mapToScene(QPointF(seat->width() / 2, seat->height() / 2)).toPoint();
    QTest::mousePress(window->Window(), Qt::LeftButton, {}, from);
    for (int step = 1; step <= 10; ++step) {
        QTest::mouseMove(window->Window(), from + (to - from) * step / 10);
        QTest::qWait(20);
    }
    QTest::mouseRelease(window->Window(), Qt::LeftButton, {}, to);
    Settle();
    ASSERT_EQ(editor->Seats()->At(1, 0), students.at(1)) << "the drag seated no one";
    EXPECT_TRUE(keysIn(StripTileOf(students.at(2)))) << "dragged: the keys are on " << keysAt();

    // The last student of the strip: no student follows, the seat just filled has the keys.
    StudentInCourseViewModel* last = students.last();
    ASSERT_TRUE(TabInto(StripTileOf(last))) << "Tab never reaches the last student";
    Click(StripTileOf(last));
    Click(SeatAt(2, 1));
    ASSERT_EQ(editor->Seats()->At(2, 1), last);
    EXPECT_TRUE(keysIn(SeatAt(2, 1))) << "the last: the keys are on " << keysAt();

    // Tab goes on within the editor.
    Press(Qt::Key_Tab);
    QQuickItem* grid = Named(u"SeatingPlanGrid"_s);
    ASSERT_NE(grid, nullptr);
    EXPECT_TRUE(keysIn(grid) || keysIn(Named(u"RemoveStudentButton"_s)))
        << "Tab: the keys are on " << keysAt();
    EXPECT_TRUE(warnings.isEmpty()) << warnings.text().toStdString();
}

// The wheel over the strip of students moves it sideways, down to its end and back up to its
// start; only the scroll bar moved it before.
TEST_F(SeatingPlanWindow, TheWheelScrollsTheStripSideways)
{
    ASSERT_NE(StartInEditor(QSize(1024, 768)), nullptr);
    QQuickItem* strip = Named(u"UnseatedStudentsListView"_s);
    ASSERT_NE(strip, nullptr);
    const qreal overflow = strip->property("contentWidth").toReal() - strip->width();
    ASSERT_GT(overflow, 0) << "the case wants more students than the strip shows";
    const QPoint over = strip->mapToScene(QPointF(strip->width() / 2, strip->height() / 2)).toPoint();
    const auto turn = [&](int notches) {
        QWheelEvent wheel(over, window->Window()->mapToGlobal(over), QPoint(), QPoint(0, notches * 120),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QGuiApplication::sendEvent(window->Window(), &wheel);
        Settle();
    };
    const qreal start = strip->property("contentX").toReal();
    turn(-1);
    EXPECT_GT(strip->property("contentX").toReal(), start);
    for (int i = 0; i < 12; ++i) {
        turn(-1);
    }
    EXPECT_NEAR(strip->property("contentX").toReal(), start + overflow, 1.0);
    for (int i = 0; i < 12; ++i) {
        turn(1);
    }
    EXPECT_NEAR(strip->property("contentX").toReal(), start, 1.0);
    EXPECT_TRUE(warnings.isEmpty()) << warnings.text().toStdString();
}

} // namespace
} // namespace vellora

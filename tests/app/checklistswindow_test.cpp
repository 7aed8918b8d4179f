#include "programwindow.h"

#include "contracts/icommandservice.h"
#include "contracts/inavigationservice.h"
#include "core/dataservice.h"
#include "core/tablemapping.h"
#include "localization/resources.h"
#include "models/attendance.h"
#include "models/checklist.h"
#include "viewmodels/checklists/checklistssettingsviewmodel.h"
#include "viewmodels/courses/courseviewmodel.h"
#include "viewmodels/lesson/courseappointmentpreparationsviewmodel.h"
#include "viewmodels/lesson/courseappointmentviewmodel.h"

#include <QSet>
#include <SQLiteCpp/SQLiteCpp.h>

using namespace Qt::StringLiterals;

namespace vellora {
namespace {

// The teacher's way through the checklists page and the lesson's preparations in the real program
// over the demo school, each step read back from the database file.
class ChecklistsWindow : public ProgramWindow
{
protected:
    INavigationService& Navigation() { return provider.GetRequiredService<INavigationService>(); }

    // Types the text into the focused field; a line break is the Return key.
    void Type(const QString& text)
    {
        for (const QChar c : text) {
            if (c == u'\n') {
                QTest::keyClick(window->Window(), Qt::Key_Return);
            } else {
                QTest::keyClick(window->Window(), c.toLatin1());
            }
        }
        Settle();
    }
    ChecklistsSettingsViewModel* Page()
    {
        return qobject_cast<ChecklistsSettingsViewModel*>(Navigation().CurrentViewModel());
    }
    bool Loaded() { return Page() != nullptr && !Page()->IsLoading() && Page()->Checklists().has_value(); }
    // Picks an entry of the page's add menu.
    void Add(const QString& entry)
    {
        Click(Named(u"AddButton"_s));
        Click(WaitFor([&](QQuickItem* item) {
            return item->inherits("QQuickMenuItem") && item->property("text").toString() == entry;
        }));
    }
    // A student checklist of the first course through the add menu and its dialog; none when the
    // list was not stored.
    std::optional<Checklist> AddStudentChecklist(const QString& title)
    {
        Add(u"Checklists"_s);
        Click(WaitForNamed(u"TitleField"_s));
        Type(title);
        Click(Named(u"PrimaryButton"_s));
        (void)QTest::qWaitFor([&] { return ListTitled(title).has_value(); }, 5000);
        return ListTitled(title);
    }
    // The card of the first list the test accepts, scrolled into view and opened.
    QQuickItem* OpenCard(const std::function<bool(BaseChecklistViewModel*)>& wanted)
    {
        const QList<ChecklistItemGroup*> groups = Page()->Checklists().value_or(QList<ChecklistItemGroup*>());
        const auto group = std::find_if(groups.begin(), groups.end(),
                                        [&](ChecklistItemGroup* g) { return wanted(g->List()); });
        if (group == groups.end()) {
            return nullptr;
        }
        QQuickItem* list = Named(u"ChecklistsScrollViewer"_s);
        if (list == nullptr) {
            return nullptr;
        }
        // ListView.Beginning
        QMetaObject::invokeMethod(list, "positionViewAtIndex",
                                  Q_ARG(int, static_cast<int>(group - groups.begin())), Q_ARG(int, 1));
        Settle();
        QQuickItem* card = WaitFor([&](QQuickItem* item) {
            return qvariant_cast<ChecklistItemGroup*>(item->property("group")) == *group;
        });
        if (card != nullptr && !card->property("expanded").toBool()) {
            Click(Named(u"ExpanderHeader"_s, card), QPointF(10, 10));
        }
        return card;
    }
    QQuickItem* OpenCard(const QString& subtitle)
    {
        return OpenCard([&](BaseChecklistViewModel* list) { return list->DisplaySubTitle() == subtitle; });
    }
    // The entry rows of an opened card.
    QList<QQuickItem*> Rows(QQuickItem* card)
    {
        QList<QQuickItem*> rows;
        std::function<void(QQuickItem*)> walk = [&](QQuickItem* item) {
            if (item->objectName() == u"ChecklistEntryRow"_s && item->isVisible()) {
                rows << item;
            }
            for (QQuickItem* child : item->childItems()) {
                walk(child);
            }
        };
        walk(card);
        return rows;
    }

    int Count(const QString& sql, int argument)
    {
        SQLite::Database db(Data().DBPath().toStdString(), SQLite::OPEN_READONLY);
        SQLite::Statement query(db, sql.toStdString());
        query.bind(1, argument);
        return query.executeStep() ? query.getColumn(0).getInt() : -1;
    }
    template <typename Record>
    QString Table()
    {
        return TableMapping::TableOf(Record::Descriptor());
    }
    std::optional<Checklist> ListTitled(const QString& title)
    {
        for (const QString& type : {Checklist::ChecklistType(), Checklist::TodoType()}) {
            for (const Checklist& list : Data().GetChecklists(type)) {
                if (list.title == title) {
                    return list;
                }
            }
        }
        return std::nullopt;
    }
    int Ticked(int checklistId)
    {
        return Count(u"SELECT COUNT(*) FROM \"%1\" WHERE checklistFK = ? AND completed = 1"_s.arg(
                         Table<ChecklistEntry>()),
                     checklistId);
    }
    QString StatusOf(int attendanceId)
    {
        SQLite::Database db(Data().DBPath().toStdString(), SQLite::OPEN_READONLY);
        SQLite::Statement query(
            db,
            u"SELECT attendancestatusFK FROM \"%1\" WHERE id = ?"_s.arg(Table<Attendance>()).toStdString());
        query.bind(1, attendanceId);
        return query.executeStep() ? QString::fromStdString(query.getColumn(0).getString()) : QString();
    }
};

TEST_F(ChecklistsWindow, AddsTicksAndExcusesFromThePaneAndPreparesALesson)
{
    StartMidWeek();
    StartUp(QSize(1280, 800));
    // A late student in the course's latest lesson that has begun.
    const Course course = Data().GetCourses(false, false).first();
    const DateTime today = DateTime::Today();
    std::optional<Appointment> lesson;
    for (const Appointment& candidate : Data().GetAppointments(course, true)) {
        if (candidate.firstDay <= today && candidate.firstDay >= today.AddDays(-300) &&
            (!lesson || candidate.firstDay > lesson->firstDay)) {
            lesson = candidate;
        }
    }
    ASSERT_TRUE(lesson);
    const QList<CourseMembership> members = Data().GetCourseMemberships(course.id);
    ASSERT_FALSE(members.isEmpty());
    Attendance late = *Data().GetAttendance(members.first(), *lesson, true);
    late.attendancestatusFK = AttendanceStatusExtensions::GetDBId(AttendanceStatusEnum::Late);
    Data().InsertOrUpdateAttendance(late);

    Main().ShowChecklistsCommand()->execute();
    ASSERT_TRUE(QTest::qWaitFor([&] { return Loaded(); }, 5000));

    // A to-do list of three lines, through the add menu and its dialog.
    Add(u"Todo"_s);
    Click(WaitForNamed(u"TitleField"_s));
    Type(u"Exam week"_s);
    Click(Named(u"TodosField"_s));
    Type(u"Print\nPack\nBoard"_s);
    Click(Named(u"PrimaryButton"_s));
    ASSERT_TRUE(QTest::qWaitFor([&] { return ListTitled(u"Exam week"_s).has_value(); }, 5000));
    const Checklist todos = *ListTitled(u"Exam week"_s);
    EXPECT_FALSE(todos.courseFK);
    EXPECT_EQ(Data().GetChecklistEntries(todos).size(), 3);

    // A student checklist of the first course.
    const std::optional<Checklist> added = AddStudentChecklist(u"Trip"_s);
    ASSERT_TRUE(added.has_value());
    const Checklist trip = *added;
    ASSERT_TRUE(trip.courseFK);
    EXPECT_EQ(Data().GetChecklistEntries(trip).size(), Data().GetCourseMemberships(*trip.courseFK).size());

    // The year's window shows the lesson.
    ASSERT_TRUE(QTest::qWaitFor([&] { return Loaded(); }, 5000));
    for (TimeFilterViewModel* filter : Page()->CreatedTimeFilters()) {
        if (filter->Span().Days() == 365) {
            Page()->SetSelectedTimeFilter(filter);
        }
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return Loaded(); }, 5000));

    // A tap on a row ticks it and stores the tick.
    QQuickItem* todoCard = OpenCard(u"Exam week"_s);
    ASSERT_NE(todoCard, nullptr);
    ASSERT_EQ(Rows(todoCard).size(), 3);
    Click(Rows(todoCard).first());
    ASSERT_TRUE(QTest::qWaitFor([&] { return Ticked(todos.id) == 1; }, 5000));
    EXPECT_EQ(Named(u"CompletedText"_s, todoCard)->property("text").toString(), u"1/3"_s);

    QQuickItem* tripCard = OpenCard(u"Trip"_s);
    ASSERT_NE(tripCard, nullptr);
    Click(Rows(tripCard).first(), QPointF(80, 10));
    ASSERT_TRUE(QTest::qWaitFor([&] { return Ticked(trip.id) == 1; }, 5000));

    // The late student: ticked now, excused when the page is left.
    QQuickItem* attendanceCard = OpenCard([&](BaseChecklistViewModel* list) {
        auto* attendance = qobject_cast<AttendanceListViewModel*>(list);
        return attendance != nullptr && attendance->Appointment.id == lesson->id;
    });
    ASSERT_NE(attendanceCard, nullptr);
    const QList<QQuickItem*> lateRows = Rows(attendanceCard);
    const auto lateRow = std::find_if(lateRows.begin(), lateRows.end(), [&](QQuickItem* row) {
        auto* entry = qvariant_cast<AttendanceListItemViewModel*>(row->property("entry"));
        return entry != nullptr && entry->Attendance().id == late.id;
    });
    ASSERT_NE(lateRow, lateRows.end());
    Click(*lateRow);
    EXPECT_EQ(StatusOf(late.id), u"late"_s);

    // Another course and back: the excusal is stored before the cards are replaced.
    Page()->SetSelectedCourseIndex(Page()->Courses()->size() - 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Loaded(); }, 5000));
    Page()->SetSelectedCourseIndex(0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Loaded(); }, 5000));
    SavePicture(u"checklists-program-en.png"_s);
    Main().ShowHomeCommand()->execute();
    ASSERT_TRUE(QTest::qWaitFor([&] { return StatusOf(late.id) == u"excused_late"_s; }, 5000));

    // Three preparations on the lesson, one ticked.
    test::WaitFor(Navigation().NavigateTo(
        u"Views.LessonView"_s, u"Views.CourseDetailView___%1___%2"_s.arg(course.id).arg(lesson->id)));
    auto* lessonPage = qobject_cast<CourseAppointmentViewModel*>(Navigation().CurrentViewModel());
    ASSERT_NE(lessonPage, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return lessonPage->Preparations()->IsLoaded(); }, 5000));
    Click(Named(u"PreparationsTab"_s));
    QQuickItem* hint = WaitForNamed(u"NoPreparationsHint"_s);
    ASSERT_NE(hint, nullptr);
    Click(FindIf([](QQuickItem* item) { return item->inherits("QQuickButton"); }, hint));
    ASSERT_EQ(OpenDialogs(), 1);
    Click(FindIf([](QQuickItem* item) { return item->inherits("QQuickTextArea"); },
                 WaitForNamed(u"DialogBuiltInContent"_s)));
    Type(u"Chalk\nMaps\nQuiz"_s);
    Click(WaitForNamed(u"PrimaryButton"_s));
    ASSERT_TRUE(QTest::qWaitFor([&] { return lessonPage->Preparations()->TodoList() != nullptr; }, 5000));
    const std::optional<Checklist> prepared = Data().GetTodoList(*lesson);
    ASSERT_TRUE(prepared);
    EXPECT_EQ(prepared->title, u"Preparations"_s);
    EXPECT_EQ(Data().GetChecklistEntries(*prepared).size(), 3);
    QQuickItem* box = WaitFor([](QQuickItem* item) {
        return item->inherits("QQuickCheckBox") && item->property("text").toString() == u"Maps"_s;
    });
    Click(box);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Ticked(prepared->id) == 1; }, 5000));
    SavePicture(u"preparations-program-en.png"_s);

    EXPECT_TRUE(warnings.isEmpty()) << warnings.text().toStdString();
}

// An entry deleted through its menu leaves its card open with the rest of the list, where the
// teacher was: the page's reload for the change closed the card.
TEST_F(ChecklistsWindow, AnEntryDeletedLeavesItsCardOpen)
{
    StartUp(QSize(1024, 768));
    Main().ShowChecklistsCommand()->execute();
    ASSERT_TRUE(QTest::qWaitFor([&] { return Loaded(); }, 5000));
    const std::optional<Checklist> added = AddStudentChecklist(u"Trip"_s);
    ASSERT_TRUE(added.has_value());
    const Checklist trip = *added;
    const int entries = Data().GetChecklistEntries(trip).size();
    ASSERT_GE(entries, 2);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Loaded(); }, 5000));
    const auto isTrip = [&](BaseChecklistViewModel* list) { return list->ChecklistId() == trip.id; };
    QQuickItem* card = OpenCard(isTrip);
    ASSERT_NE(card, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Rows(card).size() == entries; }, 5000));

    Click(Named(u"EntryMenuButton"_s, Rows(card).first()));
    Click(WaitFor([](QQuickItem* item) {
        return item->inherits("QQuickMenuItem") && item->property("text").toString() == u"Delete"_s;
    }));
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return Data().GetChecklistEntries(trip).size() == entries - 1; }, 5000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return Loaded() && Page()->RunningLoads() == 0; }, 5000));
    Settle();

    QQuickItem* shown = FindIf([&](QQuickItem* item) {
        auto* group = qvariant_cast<ChecklistItemGroup*>(item->property("group"));
        return group != nullptr && group->List() != nullptr && isTrip(group->List());
    });
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->property("expanded").toBool()) << "the card closed";
    EXPECT_EQ(Rows(shown).size(), entries - 1);
    EXPECT_TRUE(warnings.isEmpty()) << warnings.text().toStdString();
}

// Under a dialog's dimming the filters are disabled with the page, and each of them shows it: the
// course filter's text, in the chosen course's colour, kept that colour and stood out as the one
// live control of the page. Its colour comes back when the dialog goes.
// The page is headed with its name beside its add button, which stood alone in its header; a
// course without lists due says so in the hint card of the program's other empty lists.
TEST_F(ChecklistsWindow, ThePageIsHeadedAndACourseWithoutListsShowsTheHintCard)
{
    StartUp(QSize(1024, 768));
    const std::optional<Course> empty =
        test::WaitFor(provider.GetRequiredService<ICommandService>().AddCourse(u"Art"_s, u"#FF336699"_s, 1));
    ASSERT_TRUE(empty.has_value());
    Main().ShowChecklistsCommand()->execute();
    ASSERT_TRUE(QTest::qWaitFor([&] { return Loaded(); }, 5000));
    QQuickItem* title = Named(u"PageTitle"_s);
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->property("text").toString(), Resources::ChecklistsSettings());

    int index = -1;
    for (int i = 0; i < Page()->Courses()->size(); ++i) {
        const CourseViewModel* course = Page()->Courses()->at(i);
        if (course != nullptr && course->Course().id == empty->id) {
            index = i;
        }
    }
    ASSERT_GE(index, 0);
    Page()->SetSelectedCourseIndex(index);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Loaded() && !Page()->HasChecklists(); }, 5000));
    Settle();
    QQuickItem* hint = Named(u"NoChecklistsHint"_s);
    ASSERT_NE(hint, nullptr);
    EXPECT_TRUE(hint->isVisible());
    EXPECT_EQ(hint->property("header").toString(), Resources::HintBoxNoChecklistsText());
    EXPECT_TRUE(warnings.isEmpty()) << warnings.text().toStdString();
}

TEST_F(ChecklistsWindow, TheFiltersGreyTogetherUnderADialog)
{
    StartUp(QSize(1280, 900));
    Main().ShowChecklistsCommand()->execute();
    ASSERT_TRUE(QTest::qWaitFor([&] { return Loaded(); }, 5000));
    Page()->SetSelectedCourseIndex(Page()->Courses()->size() - 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Loaded(); }, 5000));
    QQuickItem* courses = Named(u"CourseFilter"_s);
    QQuickItem* times = Named(u"TimeFilter"_s);
    ASSERT_NE(courses, nullptr);
    ASSERT_NE(times, nullptr);
    const auto textColor = [](QQuickItem* box) {
        return qvariant_cast<QObject*>(box->property("contentItem"))->property("color").value<QColor>();
    };
    const QColor courseColor = textColor(courses);
    ASSERT_NE(courseColor, textColor(times)) << "the case wants a course shown in its colour";

    Add(u"Todo"_s);
    ASSERT_TRUE(WaitForDialogs(1));
    EXPECT_FALSE(courses->isEnabled());
    EXPECT_FALSE(times->isEnabled());
    EXPECT_EQ(textColor(courses), textColor(times)) << textColor(courses).name().toStdString();

    QTest::keyClick(window->Window(), Qt::Key_Escape);
    ASSERT_TRUE(WaitForDialogs(0));
    EXPECT_EQ(textColor(courses), courseColor);
    EXPECT_TRUE(warnings.isEmpty()) << warnings.text().toStdString();
}

// The add dialogs keep their width while the teacher goes through the courses with the keys: the
// course box followed the chosen course's title, and the dialog around it narrowed and widened
// with each course.
TEST_F(ChecklistsWindow, TheAddDialogsKeepTheirWidthWhileTheCourseChanges)
{
    StartUp(QSize(1024, 768));
    Main().ShowChecklistsCommand()->execute();
    ASSERT_TRUE(QTest::qWaitFor([&] { return Loaded(); }, 5000));
    ASSERT_GE(Page()->Courses()->size(), 2) << "the case wants courses of different titles";
    for (const QString& entry : {u"Checklists"_s, u"Todo"_s}) {
        Add(entry);
        ASSERT_TRUE(WaitForDialogs(1)) << entry.toStdString();
        QQuickItem* box = WaitForNamed(u"CourseBox"_s);
        ASSERT_NE(box, nullptr) << entry.toStdString();
        QQuickItem* dialog = WaitFor([](QQuickItem* item) {
            return QString::fromLatin1(item->metaObject()->className()).startsWith(u"ContentDialog"_s);
        });
        ASSERT_NE(dialog, nullptr);
        Settle();
        const qreal opened = dialog->width();
        EXPECT_LE(opened, window->Window()->width()) << entry.toStdString();
        box->forceActiveFocus(Qt::TabFocusReason);
        QSet<QString> shown;
        for (int step = 0; step < 6; ++step) {
            shown << box->property("displayText").toString();
            QTest::keyClick(window->Window(), step < 3 ? Qt::Key_Down : Qt::Key_Up);
            Settle();
            EXPECT_EQ(dialog->width(), opened)
                << entry.toStdString() << " with " << box->property("displayText").toString().toStdString();
        }
        EXPECT_GE(shown.size(), 2) << entry.toStdString() << ": the keys chose no other course";
        QTest::keyClick(window->Window(), Qt::Key_Escape);
        ASSERT_TRUE(WaitForDialogs(0)) << entry.toStdString();
        Settle();
    }
    EXPECT_TRUE(warnings.isEmpty()) << warnings.text().toStdString();
}

// The cards are shown and their entries wait a moment before they are made; the window goes then.
// The page went only with the navigation, among services half gone, and the wait it ended on never
// ended: its coroutines stayed in memory to the program's end.
TEST_F(ChecklistsWindow, ThePageGoesWithTheWindowWhileItsEntriesWait)
{
    StartUp(QSize(1280, 900));
    Main().ShowChecklistsCommand()->execute();
    ASSERT_TRUE(QTest::qWaitFor([&] { return Loaded(); }, 5000));
    const QPointer<ChecklistsSettingsViewModel> page = Page();

    window.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(page.isNull());
    EXPECT_EQ(Navigation().CurrentViewModel(), nullptr);
}

} // namespace
} // namespace vellora

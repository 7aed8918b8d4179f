// The home page's agenda against a store in a scratch folder, with the clock set and Berlin's time.
#include "schedulefixture.h"

#include "mainfakes.h"

#include "localization/localizedstrings.h"
#include "viewmodels/courses/courseviewmodel.h"
#include "viewmodels/courses/editcourseviewmodel.h"
#include "viewmodels/home/agendaitemviewmodel.h"
#include "viewmodels/home/agendaviewmodel.h"

#include <QAbstractItemModelTester>
#include <QLocale>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;

namespace vellora::test {
namespace {

class AgendaTest : public ScheduleTest
{
protected:
    void SetUp() override
    {
        ScheduleTest::SetUp();
        previousLocale = QLocale();
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        LocalizedStrings::SetLanguage(u"en"_s);
        course = AddCourse(u"Math"_s);
    }
    void TearDown() override
    {
        QLocale::setDefault(previousLocale);
        ScheduleTest::TearDown();
    }

    std::unique_ptr<AgendaViewModel> NewAgenda()
    {
        AgendaServices services{Services(), {}, {}, nullptr, nullptr, nullptr};
        services.addLesson = [this](DateTime date) { return NewAddLesson(std::nullopt, date); };
        return std::make_unique<AgendaViewModel>(std::move(services));
    }

    // A single lesson of the course on the day.
    void Lesson(DateTime day, int startMinutes, int endMinutes, const Course& of)
    {
        Await(commands->AddLessons(of.id, std::nullopt, day, day, TimeSpan::FromMinutes(startMinutes),
                                   TimeSpan::FromMinutes(endMinutes), AppointmentRuleRepetitionEnum::Once,
                                   false));
    }
    void Lesson(DateTime day, int startMinutes = 8 * 60, int endMinutes = 8 * 60 + 45)
    {
        Lesson(day, startMinutes, endMinutes, course);
    }
    // A single appointment from first to last; all-day ones ignore the times.
    void Appointment(const QString& title, DateTime first, DateTime last, int startMinutes, int endMinutes,
                     bool allDay = false, bool blocksLessons = false)
    {
        Await(commands->AddAppointments(
            title, std::nullopt, std::nullopt, first, last, TimeSpan::FromMinutes(startMinutes),
            TimeSpan::FromMinutes(endMinutes), AppointmentRuleRepetitionEnum::Once, blocksLessons, allDay));
    }

    // The agenda as text: "# <day>" for a header, "<start>-<end> <title>" for an entry.
    static QStringList Lines(const AgendaViewModel& agenda)
    {
        QStringList lines;
        const AgendaListModel& items = *agenda.Items();
        for (int row = 0; row < items.rowCount(); ++row) {
            AgendaItemViewModel* item = items.At(row);
            if (const auto* day = qobject_cast<AgendaItemDayViewModel*>(item)) {
                lines << u"# "_s + day->Day().Date().ToString(u"yyyy-MM-dd"_s);
            } else {
                const AppointmentViewModel* a =
                    static_cast<AgendaItemAppointmentViewModel*>(item)->Appointment();
                lines << a->DisplayStartTime() + u'-' + a->DisplayEndTime() + u' ' + a->AppointmentTitle();
            }
        }
        return lines;
    }

    QStringList LoadedLines()
    {
        auto agenda = NewAgenda();
        Await(agenda->LoadAgenda());
        return Lines(*agenda);
    }

    Course course;
    QLocale previousLocale;
};

// "Now" is Wednesday, 9 September 2026, 10:00 in Berlin throughout, unless a case says otherwise.
TEST_F(AgendaTest, NothingInThirtyDaysLeavesTheListEmptyAfterTheFirstLoad)
{
    Lesson(DateTime(2026, 9, 8));  // yesterday
    Lesson(DateTime(2026, 10, 9)); // the 31st day
    auto agenda = NewAgenda();
    EXPECT_TRUE(agenda->HasItems()) << "before the first load the empty hint stays hidden";
    QSignalSpy hasItems(agenda.get(), &AgendaViewModel::hasItemsChanged);
    Await(agenda->LoadAgenda());
    EXPECT_EQ(agenda->Items()->rowCount(), 0);
    EXPECT_FALSE(agenda->HasItems());
    EXPECT_GE(hasItems.count(), 1);
}

struct DaysCase
{
    const char* name;
    std::function<void(AgendaTest&)> arrange;
    QStringList expected;
};

class AgendaDays : public AgendaTest, public ::testing::WithParamInterface<DaysCase>
{
public:
    using AgendaTest::Appointment;
    using AgendaTest::Lesson;
};

TEST_P(AgendaDays, ListsTheDaysAsTheTeacherExpects)
{
    GetParam().arrange(*this);
    EXPECT_EQ(LoadedLines(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AgendaDays,
    ::testing::Values(
        DaysCase{"ADayWithoutEntriesHasNoHeader",
                 [](AgendaTest& t) {
                     static_cast<AgendaDays&>(t).Lesson(DateTime(2026, 9, 11));
                     static_cast<AgendaDays&>(t).Lesson(DateTime(2026, 9, 9));
                 },
                 {u"# 2026-09-09"_s, u"08:00-08:45 Math"_s, u"# 2026-09-11"_s, u"08:00-08:45 Math"_s}},
        DaysCase{"TodaysOverLessonAndTheLastOfThirtyDaysAreShownTheThirtyFirstIsNot",
                 [](AgendaTest& t) {
                     auto& d = static_cast<AgendaDays&>(t);
                     d.Lesson(DateTime(2026, 10, 9));
                     d.Lesson(DateTime(2026, 10, 8));
                     d.Lesson(DateTime(2026, 9, 9), 7 * 60, 7 * 60 + 45);
                 },
                 {u"# 2026-09-09"_s, u"07:00-07:45 Math"_s, u"# 2026-10-08"_s, u"08:00-08:45 Math"_s}},
        DaysCase{
            "AllDayComesBeforeSevenOClockAndEqualStartsKeepTheStoreOrder",
            [](AgendaTest& t) {
                auto& d = static_cast<AgendaDays&>(t);
                d.Appointment(u"Staff meeting"_s, DateTime(2026, 9, 10), DateTime(2026, 9, 10), 7 * 60,
                              8 * 60);
                d.Appointment(u"Parents"_s, DateTime(2026, 9, 10), DateTime(2026, 9, 10), 7 * 60,
                              7 * 60 + 30);
                d.Appointment(u"Sports day"_s, DateTime(2026, 9, 10), DateTime(2026, 9, 10), 0, 0, true);
            },
            {u"# 2026-09-10"_s, u"- Sports day"_s, u"07:00-08:00 Staff meeting"_s, u"07:00-07:30 Parents"_s}},
        DaysCase{"AnEntryOverSeveralDaysIsListedUnderEachOfThem",
                 [](AgendaTest& t) {
                     static_cast<AgendaDays&>(t).Appointment(u"Trip"_s, DateTime(2026, 9, 10),
                                                             DateTime(2026, 9, 12), 14 * 60, 10 * 60);
                 },
                 {u"# 2026-09-10"_s, u"14:00-10:00 Trip"_s, u"# 2026-09-11"_s, u"14:00-10:00 Trip"_s,
                  u"# 2026-09-12"_s, u"14:00-10:00 Trip"_s}}),
    [](const ::testing::TestParamInfo<DaysCase>& info) { return std::string(info.param.name); });

// A period of whole days is listed under each of its days in view, the lessons in it hidden; one
// begun before today from today on. It stood under its first day only, and a class trip was gone
// from the agenda on its second day.
TEST_F(AgendaTest, ALessonInAHolidayIsHiddenAndTheHolidayShownOnEachOfItsDays)
{
    AddSeries(course, DateTime(2026, 9, 9), DateTime(2026, 9, 23)); // Wednesdays
    Appointment(u"Autumn break"_s, DateTime(2026, 9, 15), DateTime(2026, 9, 17), 0, 0, true, true);
    Appointment(u"Summer break"_s, DateTime(2026, 8, 1), DateTime(2026, 9, 11), 0, 0, true, true);
    EXPECT_EQ(LoadedLines(),
              (QStringList{u"# 2026-09-09"_s, u"- Summer break"_s, u"# 2026-09-10"_s, u"- Summer break"_s,
                           u"# 2026-09-11"_s, u"- Summer break"_s, u"# 2026-09-15"_s, u"- Autumn break"_s,
                           u"# 2026-09-16"_s, u"- Autumn break"_s, u"# 2026-09-17"_s, u"- Autumn break"_s,
                           u"# 2026-09-23"_s, u"08:00-08:45 Math"_s}));
}

TEST_F(AgendaTest, TheDaysFollowTheLocalCalendarAcrossTheChangeToSummerTime)
{
    // 23:30 UTC on Saturday 27 March 2027 is already 00:30 on Sunday in Berlin, the night the
    // clocks go forward; the lesson at 02:30 lies in the skipped hour and keeps its stored time.
    SetNow(DateTime(2027, 3, 27, 23, 30, 0, 0, DateTimeKind::Utc));
    Lesson(DateTime(2027, 3, 27));
    Lesson(DateTime(2027, 3, 28), 2 * 60 + 30, 3 * 60 + 15);
    Lesson(DateTime(2027, 3, 29));
    Lesson(DateTime(2027, 4, 26)); // the 30th day from Sunday
    Lesson(DateTime(2027, 4, 27));
    EXPECT_EQ(LoadedLines(), (QStringList{u"# 2027-03-28"_s, u"02:30-03:15 Math"_s, u"# 2027-03-29"_s,
                                          u"08:00-08:45 Math"_s, u"# 2027-04-26"_s, u"08:00-08:45 Math"_s}));
}

TEST_F(AgendaTest, DayHeadersReadInTheLanguageOfTheMoment)
{
    Lesson(DateTime(2026, 9, 14));
    auto agenda = NewAgenda();
    Await(agenda->LoadAgenda());
    const auto* day = qobject_cast<AgendaItemDayViewModel*>(agenda->Items()->At(0));
    ASSERT_NE(day, nullptr);
    EXPECT_EQ(day->DisplayDay(), u"Mon, Sep 14"_s);
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    LocalizedStrings::SetLanguage(u"de"_s);
    EXPECT_EQ(day->DisplayDay(), u"Mo, 14. Sep"_s);
}

TEST_F(AgendaTest, AChangeReplacesOnlyItsOwnLine)
{
    Lesson(DateTime(2026, 9, 9));
    Lesson(DateTime(2026, 9, 10));
    Lesson(DateTime(2026, 9, 11));
    auto agenda = NewAgenda();
    QAbstractItemModelTester tester(agenda->Items(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    Await(agenda->LoadAgenda());
    ASSERT_EQ(agenda->Items()->rowCount(), 6);
    QList<AgendaItemViewModel*> before;
    for (int row = 0; row < 6; ++row) {
        before << agenda->Items()->At(row);
    }
    QSignalSpy inserted(agenda->Items(), &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(agenda->Items(), &QAbstractItemModel::rowsRemoved);
    QSignalSpy changed(agenda->Items(), &QAbstractItemModel::dataChanged);

    const auto thursday = data->GetAppointments(DateTime(2026, 9, 10), false).first();
    Await(commands->ChangeAppointmentLocation(thursday.id, u"B12"_s));
    Await(agenda->LoadAgenda());

    EXPECT_EQ(inserted.count(), 0);
    EXPECT_EQ(removed.count(), 0);
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.first().first().value<QModelIndex>().row(), 3);
    for (int row : {0, 1, 2, 4, 5}) {
        EXPECT_EQ(agenda->Items()->At(row), before[row]) << "row " << row;
    }
    auto* line = static_cast<AgendaItemAppointmentViewModel*>(agenda->Items()->At(3));
    EXPECT_EQ(line->AgendaRoom(), u"| B12"_s);

    // A later lesson and a removed one: only those lines come and go.
    Lesson(DateTime(2026, 9, 12));
    const auto friday = data->GetAppointments(DateTime(2026, 9, 11), false).first();
    Await(commands->DeleteAppointment(friday.id));
    Await(agenda->LoadAgenda());
    EXPECT_EQ(Lines(*agenda), LoadedLines());
}

TEST_F(AgendaTest, AChangeDuringALoadIsNotLost)
{
    Lesson(DateTime(2026, 9, 9));
    auto agenda = NewAgenda();
    QSignalSpy loaded(agenda.get(), &AgendaViewModel::loaded);
    // The first load suspends while its worker builds; the store changes and says so meanwhile.
    QCoro::Task<void> first = agenda->LoadAgenda();
    Lesson(DateTime(2026, 9, 10));
    messenger.Send(UpdateScheduleMessage{});
    Lesson(DateTime(2026, 9, 11));
    messenger.Send(UpdateScheduleMessage{});
    // The running load serves the requests made meanwhile before it completes. Adding a lesson
    // turns the event loop, so on a busy machine the first load may end before a change and a load
    // of its own serve it: the agenda ends with every change either way, without being asked again.
    Await(std::move(first));
    EXPECT_TRUE(QTest::qWaitFor([&] { return Lines(*agenda).size() == 6; }, 10000));
    EXPECT_GE(loaded.count(), 2);
    EXPECT_EQ(Lines(*agenda), LoadedLines());
    EXPECT_EQ(Lines(*agenda).size(), 6);
}

// What the home page meets at start: loads asked for while the first one builds, of which the last
// finds nothing changed and ends at once, so the list says "loaded" twice in one pass of the event
// loop. Each waiting load is resumed by the first and must not be reached by the second once it has
// ended (the waits' frames are freed by then).
TEST_F(AgendaTest, LoadsAskedForDuringALoadEndOnceEachAndLeaveNothingBehind)
{
    Lesson(DateTime(2026, 9, 9));
    auto agenda = NewAgenda();
    for (int start = 0; start < 10; ++start) {
        QSignalSpy loaded(agenda.get(), &AgendaViewModel::loaded);
        if (start > 0) {
            Lesson(DateTime(2026, 9, 10 + start % 5));
        }
        QCoro::Task<void> first = agenda->LoadAgenda();
        int ended = 0;
        std::vector<QCoro::Task<void>> waiting;
        for (int caller = 0; caller < 3; ++caller) {
            waiting.push_back([](AgendaViewModel& agenda, int& ended) -> QCoro::Task<void> {
                co_await agenda.LoadAgenda();
                ++ended;
            }(*agenda, ended));
        }
        Await(std::move(first));
        for (QCoro::Task<void>& task : waiting) {
            Await(std::move(task));
        }
        waiting.clear();
        // The emissions still queued for the ended waits are delivered now.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        EXPECT_EQ(ended, 3);
        EXPECT_GE(loaded.count(), 2) << "one round builds, the next finds nothing new";
        EXPECT_EQ(Lines(*agenda), LoadedLines());
    }
}

TEST_F(AgendaTest, TheAddMenuOffersAppointmentLessonAndTheAdhocEntries)
{
    Command attendance([] {}, {});
    Command grade([] {}, [] { return false; });
    AgendaServices services{Services(), {}, {}, &attendance, &grade, nullptr};
    LocalizedStrings::SetLanguage(u"de"_s);
    AgendaViewModel agenda(std::move(services));
    const QList<MenuItemViewModel*>& menu = agenda.AddMenuItems();
    LocalizedStrings::SetLanguage(u"en"_s);
    ASSERT_EQ(menu.size(), 4);
    EXPECT_EQ(menu[0]->Header(), u"Termin"_s);
    EXPECT_EQ(menu[0]->GetCommand(), agenda.AddAppointmentCommand());
    EXPECT_EQ(menu[1]->GetCommand(), agenda.AddLessonCommand());
    EXPECT_TRUE(menu[2]->IsSeparator());
    EXPECT_EQ(menu[3]->Header(), u"Adhoc"_s);
    ASSERT_EQ(menu[3]->Items().size(), 2);
    EXPECT_EQ(menu[3]->Items()[0]->GetCommand(), &attendance);
    EXPECT_TRUE(menu[3]->Items()[0]->IsEnabled());
    EXPECT_FALSE(menu[3]->Items()[1]->IsEnabled()) << "the shell's own rule disables grading";
    EXPECT_EQ(&agenda.AddMenuItems(), &menu) << "built once and kept";
    EXPECT_EQ(menu[0]->Header(), u"Termin"_s);
}

TEST_F(AgendaTest, TheCommandsOpenTheLessonDialogForTodayAndTheScheduleOnTop)
{
    navigation.pages = {{u"Views.HomeView"_s, nullptr}};
    dialogs.answers = {0};
    auto agenda = NewAgenda();
    Await(agenda->AddLessonCommand()->ExecuteAsync());
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].templateName, u"AddLessonTemplate"_s);
    Await(agenda->ShowScheduleCommand()->ExecuteAsync());
    EXPECT_EQ(navigation.calls.last(), u"InternalNavigate Views.ScheduleView"_s);
    EXPECT_EQ(navigation.pages.size(), 2u);
}

TEST_F(AgendaTest, TheRowOffersTheOccurrencesMenuAndOpensNothingForAnAppointment)
{
    Appointment(u"Staff meeting"_s, DateTime(2026, 9, 10), DateTime(2026, 9, 10), 15 * 60, 16 * 60);
    Lesson(DateTime(2026, 9, 10));
    auto agenda = NewAgenda();
    Await(agenda->LoadAgenda());
    auto* lesson = static_cast<AgendaItemAppointmentViewModel*>(agenda->Items()->At(1));
    auto* meeting = static_cast<AgendaItemAppointmentViewModel*>(agenda->Items()->At(2));
    EXPECT_TRUE(lesson->IsCourseAppointment());
    EXPECT_FALSE(meeting->IsCourseAppointment());
    EXPECT_FALSE(lesson->MenuItems().isEmpty());
    // QML reads the list again at every access: the entries stay until the lesson changes.
    QObject* const entry = lesson->MenuItems().first().value<QObject*>();
    EXPECT_EQ(lesson->MenuItems().first().value<QObject*>(), entry);
    Q_EMIT lesson->Appointment()->changed();
    EXPECT_NE(lesson->MenuItems().first().value<QObject*>(), entry)
        << "a changed lesson's menu is built anew";
    EXPECT_EQ(meeting->AgendaRoom(), QString());
    EXPECT_FALSE(meeting->Appointment()->ShowAppointmentCommand()->canExecute());
    // The grades button opens the lesson page (on its grading tab); an appointment has none.
    EXPECT_FALSE(meeting->ShowAppointmentGradingCommand()->canExecute());
    Await(lesson->ShowAppointmentGradingCommand()->ExecuteAsync());
    EXPECT_EQ(navigation.calls.last(), u"NavigateTo Views.CourseDetailView"_s);
}

// The course tile's delete and edit commands change what the agenda lists: it must not keep the
// lessons of a deleted course or the old title of a renamed one.
TEST_F(AgendaTest, FollowsACourseDeletedOrRenamedFromItsTile)
{
    const Course other = AddCourse(u"Biology"_s);
    Lesson(DateTime(2026, 9, 9));
    Lesson(DateTime(2026, 9, 10), 9 * 60, 9 * 60 + 45, other);
    auto agenda = NewAgenda();
    Await(agenda->LoadAgenda());
    ASSERT_EQ(Lines(*agenda), (QStringList{u"# 2026-09-09"_s, u"08:00-08:45 Math"_s, u"# 2026-09-10"_s,
                                           u"09:00-09:45 Biology"_s}));
    FakeOutside outside;
    CourseViewModel tile(settings, CourseViewModelServices{*data, *commands, dialogs, outside, outside,
                                                           navigation, messenger});
    tile.SetCourse(other);

    EditCourseViewModel editor(*commands, messenger);
    editor.SetCourse(other);
    editor.Reset();
    editor.SetTitle(u"Life sciences"_s);
    QSignalSpy loaded(agenda.get(), &AgendaViewModel::loaded);
    ASSERT_TRUE(Await(editor.SaveCommand()->ExecuteAsync()));
    // The reload may be over while the save is awaited.
    ASSERT_TRUE(!loaded.isEmpty() || loaded.wait(5000));
    EXPECT_EQ(Lines(*agenda).last(), u"09:00-09:45 Life sciences"_s);

    loaded.clear();
    ASSERT_TRUE(Await(tile.DeleteCommand()->ExecuteAsync()));
    ASSERT_TRUE(!loaded.isEmpty() || loaded.wait(5000));
    EXPECT_EQ(Lines(*agenda), (QStringList{u"# 2026-09-09"_s, u"08:00-08:45 Math"_s}));
}

} // namespace
} // namespace vellora::test

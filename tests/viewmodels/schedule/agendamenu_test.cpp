/*
 * Builds the context menu of one calendar occurrence, flattens it to text lines and compares them
 * with lines put together from a numbered table of entries. The parameterised test takes single
 * and repeating appointments and lessons through the schedule's menu creator, while the other
 * tests compare two menus with each other or look at one entry. Commands and parameters are
 * compared by address, so expected lines must come from the same view model and schedule as the
 * menu itself. The items belong to an owner object local to each test and may be read only while
 * it lives.
 */
#include "schedulefixture.h"

#include "viewmodels/schedule/agendamenuitemscreator.h"

#include "localization/resources.h"

#include <gtest/gtest.h>

#include <map>

namespace vellora::test {
namespace {

// One menu as lines: header, command and parameter of each entry, sub-entries indented, so a
// wrong entry, order or command shows in one readable diff.
QString Line(const MenuItemViewModel* item, const QString& indent)
{
    // A separator returns early, so it reads as a bare dash whatever else it carries, which is the
    // form rows 3 and 11 and the line inside row 5 expect.
    if (item->IsSeparator()) {
        return indent + QStringLiteral("-");
    }
    QString line = indent + item->Header();
    // The address in hex stands for the command, so two entries with equal headers but different
    // targets still give different lines. The parent of a sub-menu has no command and ends after
    // its header.
    if (item->GetCommand() != nullptr) {
        line += QStringLiteral(" -> %1").arg(quintptr(item->GetCommand()), 0, 16);
    }
    // Added only for a valid variant, so an entry that gains or loses its parameter changes its
    // line. Of the table's rows, only 18 expects one.
    if (item->CommandParameter().isValid()) {
        line += QStringLiteral(" (%1)").arg(quintptr(item->CommandParameter().value<QObject*>()), 0, 16);
    }
    return line;
}

// Each entry is followed directly by its sub-entries. It goes one level deep: anything nested
// below a sub-entry would not show in the lines.
QStringList Lines(const QList<MenuItemViewModel*>& items)
{
    QStringList lines;
    for (const MenuItemViewModel* item : items) {
        lines << Line(item, {});
        for (const MenuItemViewModel* sub : item->Items()) {
            lines << Line(sub, QStringLiteral("  "));
        }
    }
    return lines;
}

// Decides whether the occurrence is given a course, which is what makes it a lesson.
enum class Kind
{
    Appointment,
    Lesson
};

struct MenuCase
{
    // Becomes the last part of the test's name, so it must be unique among the cases and made of
    // letters, digits or underscores.
    const char* name;
    Kind kind;
    int frequency;         // 0 Unknown, 1 Once, 2 and above a series
    std::vector<int> rows; // the rows of the menu table, in order
};

class AgendaMenuTest : public ScheduleTest, public ::testing::WithParamInterface<MenuCase>
{
protected:
    // Puts the occurrence together in memory and hands it to Init, without adding a course or a
    // series to the store. The last two arguments set the states that change entry texts.
    std::unique_ptr<AppointmentViewModel> Occurrence(Kind kind, int frequency, bool canceled = false,
                                                     bool isDouble = false)
    {
        Appointment appointment;
        appointment.id = 7;
        appointment.firstDay = appointment.lastDay = DateTime(2026, 9, 8);
        appointment.startTime = TimeSpan::FromHours(8);
        appointment.endTime = TimeSpan::FromMinutes(8 * 60 + 45);
        appointment.descriptionShort = QStringLiteral("Fractions");
        // The reason text is what marks an occurrence as cancelled; without one the field stays
        // unset.
        if (canceled) {
            appointment.cancellation = QStringLiteral("Trip");
        }
        appointment.isDouble = isDouble;
        AppointmentRule rule;
        rule.frequency = frequency;
        rule.firstDay = appointment.firstDay;
        std::optional<Course> course;
        if (kind == Kind::Lesson) {
            course = Course();
            course->id = 3;
            course->title = QStringLiteral("Maths");
        }
        auto viewModel = std::make_unique<AppointmentViewModel>(Services());
        viewModel->Init(course, appointment, rule, false);
        return viewModel;
    }

    // The entries of the menu table by row, read from the occurrence the menu is built for.
    QStringList Expected(AppointmentViewModel& avm, Command* extend, const std::vector<int>& rows)
    {
        // Must write the header, arrow and hex address just as Line does, or each entry with a
        // command would differ.
        const auto entry = [](const QString& header, Command* command) {
            return QStringLiteral("%1 -> %2").arg(header).arg(quintptr(command), 0, 16);
        };
        const auto sub = [&](const QString& header, Command* command) {
            return QStringLiteral("  ") + entry(header, command);
        };
        // Gives four lines: a header without a command, then this occurrence, the whole series,
        // and this one with those following, in that order.
        const auto scoped = [&](const QString& header, Command* one, Command* series, Command* following) {
            return QStringList{header, sub(avm.AppointmentChangeString(), one),
                               sub(avm.AppointmentChangeSeriesString(), series),
                               sub(avm.AppointmentChangeSeriesBeginningHereString(), following)};
        };
        // The whole table is built on every call, with texts and commands read from the view model
        // as it is then; the row list only selects from it.
        const std::map<int, QStringList> table{
            {1, {avm.ContextMenuTitle()}},
            {2, {entry(Resources::Show(), avm.ShowAppointmentCommand())}},
            {3, {QStringLiteral("-")}},
            {4, {entry(avm.AcceptCancelHeader(), avm.AcceptCancelCommand())}},
            {5,
             {Resources::LessonPlaning(),
              sub(Resources::EditLessonPlanQuick(), avm.ChangeLessonPlanQuickCommand()),
              QStringLiteral("  -"),
              sub(Resources::MoveLessonPlanToPreviousLesson(), avm.MoveLessonPlanToPreviousLessonCommand()),
              sub(Resources::MoveLessonPlanToNextLesson(), avm.MoveLessonPlanToNextLessonCommand())}},
            {6, {entry(Resources::AppointmentEdit(), avm.ChangeAppointmentTitleNotesCommand())}},
            {7, {entry(Resources::AppointmentChangeLocation(), avm.ChangeAppointmentLocationCommand())}},
            {8, {entry(Resources::AppointmentChangeDay(), avm.ChangeAppointmentDayCommand())}},
            {9, {entry(Resources::AppointmentChangeTime(), avm.ChangeAppointmentTimeCommand())}},
            {10, {entry(avm.IsBlockingText(), avm.ToggleIsBlockingLessonsCommand())}},
            {11, {QStringLiteral("-")}},
            {12, {entry(Resources::Delete(), avm.DeleteAppointmentCommand())}},
            {13, {entry(avm.IsDoubleText(), avm.ToggleIsDoubleCommand())}},
            {14,
             scoped(Resources::AppointmentEdit(), avm.ChangeAppointmentTitleNotesCommand(),
                    avm.ChangeAppointmentRuleTitleNotesCommand(), avm.ChangeAppointmentsTitleNotesCommand())},
            {15, scoped(Resources::AppointmentChangeLocation(), avm.ChangeAppointmentLocationCommand(),
                        avm.ChangeAppointmentRuleLocationCommand(), avm.ChangeAppointmentsLocationCommand())},
            {16, scoped(Resources::AppointmentChangeDay(), avm.ChangeAppointmentDayCommand(),
                        avm.ChangeAppointmentRuleDayCommand(), avm.ChangeAppointmentsDayCommand())},
            {17, scoped(Resources::AppointmentChangeTime(), avm.ChangeAppointmentTimeCommand(),
                        avm.ChangeAppointmentRuleTimeCommand(), avm.ChangeAppointmentsTimeCommand())},
            {18,
             {entry(Resources::ExtendAppointmentRule(), extend) +
              QStringLiteral(" (%1)").arg(quintptr(&avm), 0, 16)}},
            {19,
             {Resources::IsDoubleLesson(), sub(avm.IsThisDoubleText(), avm.ToggleIsDoubleCommand()),
              sub(avm.IsThisRuleDoubleText(), avm.ToggleIsDoubleRuleCommand())}},
            {20,
             {Resources::IsBlockingLessons(),
              sub(avm.IsThisBlockingLessonsText(), avm.ToggleIsBlockingLessonsCommand()),
              sub(avm.IsThisRuleBlockingLessonsText(), avm.ToggleIsBlockingLessonsRuleCommand())}},
            {21, scoped(Resources::Delete(), avm.DeleteAppointmentCommand(),
                        avm.DeleteAppointmentRuleCommand(), avm.DeleteAppointmentsCommand())},
        };
        QStringList lines;
        for (int row : rows) {
            // A row may add several lines: row 5 adds five and a scoped row four, so the 11 rows
            // of SingleLesson make 15 lines. A number missing from the table throws instead of
            // passing as an empty entry.
            lines << table.at(row);
        }
        return lines;
    }
};

TEST_P(AgendaMenuTest, ListsTheEntriesOfItsKindInOrder)
{
    const MenuCase& c = GetParam();
    // Row 18 runs a command of the schedule, not of the occurrence, so the expected lines need
    // this same object.
    ScheduleViewModel schedule(Schedule());
    auto avm = Occurrence(c.kind, c.frequency);
    QObject owner;
    const QList<MenuItemViewModel*> items = schedule.MenuItemsCreator().GetMenuItems(*avm, &owner);
    // Joined into one string because GoogleTest prints a line-by-line diff for unequal texts of
    // several lines.
    EXPECT_EQ(Lines(items).join(u'\n').toStdString(),
              Expected(*avm, schedule.ExtendAppointmentRuleCommand(), c.rows).join(u'\n').toStdString());
    // The title line is always first and never runs anything.
    ASSERT_FALSE(items.isEmpty());
    // Line prints neither an item's class nor whether it is enabled, so these are checked on the
    // item itself.
    EXPECT_NE(qobject_cast<MenuItemHeaderViewModel*>(items.first()), nullptr);
    EXPECT_FALSE(items.first()->IsEnabled());
    EXPECT_EQ(items.first()->GetCommand(), nullptr);
    // With the owner as parent, the items are deleted along with it; an item without a parent
    // would leak.
    for (const MenuItemViewModel* item : items) {
        EXPECT_EQ(item->parent(), &owner);
    }
}

// Rows 2, 3 and 5 belong to lessons. A series swaps the plain rows 7, 8, 9 and 12 for the scoped
// 15, 16, 17 and 21, and adds 18. Editing the title, row 6 or 14, is there for appointments only,
// and so is blocking, row 10 or 20.
INSTANTIATE_TEST_SUITE_P(
    Kinds, AgendaMenuTest,
    ::testing::Values(
        MenuCase{"SingleAppointment", Kind::Appointment, 1, {1, 4, 6, 7, 8, 9, 10, 11, 12}},
        MenuCase{"SingleLesson", Kind::Lesson, 1, {1, 2, 3, 4, 5, 7, 8, 9, 11, 12, 13}},
        MenuCase{"RepeatingAppointment", Kind::Appointment, 3, {1, 4, 14, 15, 16, 17, 18, 20, 21}},
        MenuCase{"RepeatingLesson", Kind::Lesson, 3, {1, 2, 3, 4, 5, 15, 16, 17, 18, 19, 21}},
        MenuCase{"YearlyLesson", Kind::Lesson, 7, {1, 2, 3, 4, 5, 15, 16, 17, 18, 19, 21}},
        // A rule whose repetition is unknown counts as a single occurrence.
        MenuCase{"UnknownRepetitionAppointment", Kind::Appointment, 0, {1, 4, 6, 7, 8, 9, 10, 11, 12}},
        MenuCase{"UnknownRepetitionLesson", Kind::Lesson, 0, {1, 2, 3, 4, 5, 7, 8, 9, 11, 12, 13}}),
    [](const ::testing::TestParamInfo<MenuCase>& info) { return std::string(info.param.name); });

// The second lesson is both cancelled and double. Exactly two texts may change, in menu order: the
// cancel entry turns into accept, and the double-lesson entry gains its "x " mark.
TEST_F(AgendaMenuTest, StateShowsOnlyInTheTextsOfItsEntries)
{
    const AgendaMenuItemsCreator creator;
    QObject owner;
    auto plain = Occurrence(Kind::Lesson, 1);
    auto marked = Occurrence(Kind::Lesson, 1, true, true);
    const QStringList before = Lines(creator.GetMenuItems(*plain, &owner));
    const QStringList after = Lines(creator.GetMenuItems(*marked, &owner));
    ASSERT_EQ(before.size(), after.size());
    QStringList differences;
    for (qsizetype i = 0; i < before.size(); ++i) {
        if (before[i] != after[i]) {
            // Commands differ by view model; compare the texts only.
            const QString a = before[i].section(QStringLiteral(" -> "), 0, 0);
            // Takes the text before the first arrow; a line without an arrow is kept whole, so
            // titles and separators are compared too.
            const QString b = after[i].section(QStringLiteral(" -> "), 0, 0);
            if (a != b) {
                differences << b;
            }
        }
    }
    EXPECT_EQ(differences,
              (QStringList{Resources::Accept(), QStringLiteral("x ") + Resources::IsDoubleLesson()}));
}

TEST_F(AgendaMenuTest, EveryCallBuildsANewListWithTheStateOfThatMoment)
{
    ScheduleViewModel schedule(Schedule());
    const Course course = AddCourse(QStringLiteral("Maths"));
    const QList<Appointment> lessons = AddSeries(course, DateTime(2026, 9, 8), DateTime(2026, 9, 15));
    ASSERT_EQ(lessons.size(), 2);
    auto avm = ViewModelOf(lessons[0]);
    // The view model is given the address of the schedule's creator. The schedule is declared
    // first and so destroyed last, which keeps that address valid.
    avm->SetMenuItemsCreator(&schedule.MenuItemsCreator());
    QObject owner;
    const QList<MenuItemViewModel*> first = avm->MenuItems(&owner);
    // The series' double-lesson sub-menu: its first entry marks this lesson.
    const auto thisLesson = [](const QList<MenuItemViewModel*>& items) {
        for (const MenuItemViewModel* item : items) {
            // The entry of a single lesson can carry the same header, so having sub-entries is
            // what tells the series' sub-menu apart.
            if (item->Header() == Resources::IsDoubleLesson() && item->HasItems()) {
                return item->Items().first()->Header();
            }
        }
        return QString();
    };
    EXPECT_EQ(thisLesson(first), Resources::LessonThis());

    Await(avm->ToggleIsDoubleCommand()->ExecuteAsync());
    const QList<MenuItemViewModel*> second = avm->MenuItems(&owner);
    // The first list is still alive under the same owner, so different addresses prove new items.
    // Its texts must stay as they were built, even after the toggle.
    EXPECT_NE(first.first(), second.first());
    EXPECT_EQ(thisLesson(first), Resources::LessonThis());
    EXPECT_EQ(thisLesson(second), QStringLiteral("x ") + Resources::LessonThis());
    QStringList before = Lines(first);
    QStringList after = Lines(second);
    // Takes the one line allowed to differ out of both lists; the rest must be equal. Were the
    // line not to match exactly, it would stay behind and fail the comparison.
    before.removeAll(QStringLiteral("  ") + Resources::LessonThis() +
                     QStringLiteral(" -> %1").arg(quintptr(avm->ToggleIsDoubleCommand()), 0, 16));
    after.removeAll(QStringLiteral("  x ") + Resources::LessonThis() +
                    QStringLiteral(" -> %1").arg(quintptr(avm->ToggleIsDoubleCommand()), 0, 16));
    EXPECT_EQ(before, after);
}

TEST_F(AgendaMenuTest, WithoutTheScheduleASeriesCannotBeContinued)
{
    // No creator from a schedule is set here, unlike in the test above, so nothing can supply the
    // command that continues a series.
    auto avm = Occurrence(Kind::Appointment, 3);
    QObject owner;
    for (const MenuItemViewModel* item : avm->MenuItems(&owner)) {
        if (item->Header() == Resources::ExtendAppointmentRule()) {
            EXPECT_FALSE(item->IsEnabled());
            return;
        }
    }
    // Reached only when no entry has the header, since finding it returns from the loop. Without
    // this line a missing entry would pass unnoticed.
    ADD_FAILURE() << "no entry to continue the series";
}

} // namespace
} // namespace vellora::test

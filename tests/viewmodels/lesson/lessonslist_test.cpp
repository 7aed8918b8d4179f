/*
 * Checks the list of lessons and appointments: how entries are grouped by day, narrowed by a
 * course filter, and read again after one is added. The tests put entries straight into the data
 * service, build the list over it, and wait for LoadItems before looking at filters, groups and
 * the detail pane. The list gets its add dialog from a factory, and a fake dialog service records
 * what is shown and holds it open until Finish is called with a button number. That lets a test
 * change the stored data while the dialog is still up.
 */
#include "lessonfixture.h"

#include "core/scheduledataservice.h"
#include "viewmodels/lesson/lessonsmasterdetailviewmodel.h"
#include "viewmodels/schedule/addlessonviewmodel.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace vellora::test {
namespace {

// Lessons of two courses and a plain appointment over a store of their own.
class LessonsList : public LessonTest
{
protected:
    void SetUp() override
    {
        LessonTest::SetUp();
        schedule = std::make_unique<ScheduleDataService>(*data);
    }

    // Hands the list a factory for its add dialog; the list passes in the course and date to
    // preset. The factory captures the fixture, so the list must not outlive it.
    std::unique_ptr<LessonsMasterDetailViewModel> MakeList()
    {
        return std::make_unique<LessonsMasterDetailViewModel>(LessonsListServices{
            *data, *schedule, dialogs, [this](std::optional<Course> course, DateTime date) {
                auto dialog = std::make_unique<AddLessonViewModel>(
                    AddLessonServices{*data, *commands, outside, settings, messenger});
                dialog->Init(course, date);
                return dialog;
            }});
    }

    Appointment AddPlainAppointment(const DateTime& day)
    {
        // The rule goes in first, because its id is needed for the appointment's foreign key. No
        // course is set on either, which is what makes the entry plain.
        AppointmentRule rule;
        rule.firstDay = rule.lastDay = day;
        rule.startTime = TimeSpan::FromHours(14);
        rule.endTime = TimeSpan::FromHours(15);
        data->InsertObject(rule);
        Appointment appointment;
        appointment.appointmentruleFK = rule.id;
        appointment.firstDay = appointment.lastDay = day;
        appointment.startTime = rule.startTime;
        appointment.endTime = rule.endTime;
        data->InsertObject(appointment);
        return appointment;
    }

    static QList<int> Ids(const QList<LessonItemViewModel*>& items)
    {
        QList<int> ids;
        for (const LessonItemViewModel* item : items) {
            ids << item->Aggregate()->Appointment.id;
        }
        return ids;
    }

    std::unique_ptr<ScheduleDataService> schedule;
};

TEST_F(LessonsList, WithoutACourseOffersOnlyTheAllFilter)
{
    data->DeleteObject(course);
    auto list = MakeList();
    WaitFor(list->LoadItems());
    ASSERT_EQ(list->Filters().size(), 1);
    EXPECT_EQ(list->Filters().at(0)->DisplayName(), u"All lessons and appointments"_s);
    EXPECT_TRUE(list->GroupedItems().isEmpty());
    EXPECT_EQ(list->SelectedItem(), nullptr);
}

TEST_F(LessonsList, GroupsEntriesByDayAndFiltersByCourse)
{
    const Course other = AddCourse(u"Physics 9b"_s);
    // Stored as Wednesday, Monday 10:00, Monday 8:00, so the order checked below has to come from
    // sorting and not from the order of insertion.
    const Appointment wednesday = AddLesson(DateTime(2025, 2, 5), 8, 0, 8, 45);
    const Appointment monday = AddLesson(DateTime(2025, 2, 3), 10, 0, 10, 45);
    const Appointment mondayEarly = AddLesson(DateTime(2025, 2, 3), 8, 0, 8, 45);
    const Appointment plain = AddPlainAppointment(DateTime(2025, 2, 4));
    auto list = MakeList();
    WaitFor(list->LoadItems());

    ASSERT_EQ(list->Filters().size(), 3);
    EXPECT_EQ(list->Filters().at(1)->CourseId(), course.id);
    EXPECT_EQ(list->Filters().at(2)->CourseId(), other.id);
    const QList<LessonItemGroup>& days = list->GroupedItems();
    ASSERT_EQ(days.size(), 3);
    EXPECT_EQ(days.at(0).Day, DateTime(2025, 2, 3));
    EXPECT_EQ(Ids(days.at(0).Items), (QList<int>{mondayEarly.id, monday.id}));
    EXPECT_EQ(Ids(days.at(1).Items), QList<int>{plain.id});
    EXPECT_EQ(Ids(days.at(2).Items), QList<int>{wednesday.id});
    // The first entry is selected and has its pane.
    ASSERT_NE(list->Detail(), nullptr);
    EXPECT_EQ(static_cast<LessonDetailViewModel*>(list->Detail())->Aggregate()->Appointment.id,
              mondayEarly.id);
    EXPECT_NE(static_cast<LessonDetailViewModel*>(list->Detail())->Lesson(), nullptr);

    // The plain appointment belongs to no course.
    list->SetSelectedFilterIndex(1);
    // The reference taken above follows the filter: the group of 4 February is gone and two of
    // three days remain.
    ASSERT_EQ(days.size(), 2);
    EXPECT_EQ(Ids(list->GroupedItems().at(1).Items), QList<int>{wednesday.id});
    // The second course has no lessons, so the detail pane goes too.
    list->SetSelectedFilterIndex(2);
    EXPECT_TRUE(list->GroupedItems().isEmpty());
    EXPECT_EQ(list->Detail(), nullptr);
}

TEST_F(LessonsList, AddingWithThePrimaryButtonReadsTheListAgain)
{
    AddLesson(DateTime(2025, 2, 3), 8, 0, 8, 45);
    auto list = MakeList();
    WaitFor(list->LoadItems());
    list->SetSelectedFilterIndex(1);

    // The task runs up to the open dialog and is kept unfinished, so the dialog can be checked
    // before it is closed.
    auto adding = list->AddItemCommand()->ExecuteAsync();
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown.at(0).title, u"Add lesson"_s);
    EXPECT_EQ(dialogs.shown.at(0).templateName, u"AddLessonTemplate"_s);
    EXPECT_EQ(dialogs.shown.at(0).primaryText, u"Add"_s);
    EXPECT_TRUE(dialogs.shown.at(0).primaryCommand);
    // Preset to the filter's course.
    auto* dialog = qobject_cast<AddLessonViewModel*>(dialogs.shown.at(0).dataContext.data());
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->SelectedCourseId(), course.id);

    // Stored directly, not through the dialog, so it can reach the list only by a fresh read.
    const Appointment added = AddLesson(DateTime(2025, 2, 10), 8, 0, 8, 45);
    dialogs.Finish(1);
    EXPECT_TRUE(WaitFor(std::move(adding)));
    // The reload puts the filter back to all. That is also how the cancelled case below is
    // recognised, where index 1 stays.
    EXPECT_EQ(list->SelectedFilterIndex(), 0);
    EXPECT_EQ(list->Items().size(), 2);
    EXPECT_EQ(list->GroupedItems().last().Items.first()->Aggregate()->Appointment.id, added.id);

    // Cancelled: nothing is read again.
    list->SetSelectedFilterIndex(1);
    auto cancelled = list->AddItemCommand()->ExecuteAsync();
    dialogs.Finish(2);
    EXPECT_TRUE(WaitFor(std::move(cancelled)));
    EXPECT_EQ(list->SelectedFilterIndex(), 1);
}

} // namespace
} // namespace vellora::test

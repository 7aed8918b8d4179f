/*
 * Checks how the planning tab of a lesson writes its topic and description back. A typical test
 * loads the tab for one of two stored lessons, calls the save methods as the text boxes would,
 * lets pending work finish with Settle, and then compares three records: the types of the events
 * stored, the lesson as read back from the data service, and the topics announced by
 * ResetAppointmentMessage. Loading has to come before saving, as a tab that was only initialised
 * ignores edits. The last test moves the lesson page on while edits are open.
 */
#include "lessonfixture.h"

#include "viewmodels/lesson/courseappointmentlessonplanningviewmodel.h"
#include "viewmodels/schedule/schedulemessages.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace vellora::test {
namespace {

// Two lessons of a course, the first with a topic; the tab over the real command service.
class LessonPlanning : public LessonTest
{
protected:
    void SetUp() override
    {
        LessonTest::SetUp();
        monday = AddLesson(DateTime(2025, 2, 3), 8, 0, 8, 45, QString(), QString(), u"Fractions"_s);
        tuesday = AddLesson(DateTime(2025, 2, 4), 8, 0, 8, 45);
        // Keeps the topic carried by each announcement, with "(none)" for a lesson without one, so
        // a test can tell silence from an announced missing topic.
        messenger.Register<ResetAppointmentMessage>(&recipient, [this](const ResetAppointmentMessage& m) {
            resets << m.Appointment.descriptionShort.value_or(u"(none)"_s);
        });
        // The tests compare this list whole or by size, so it must not hold anything from the
        // setup.
        store->types.clear();
    }

    // The handler captures this fixture, so it is taken off the messenger before the fixture goes.
    void TearDown() override { messenger.UnregisterAll(&recipient); }

    std::unique_ptr<CourseAppointmentLessonPlanningViewModel> Loaded(const Appointment& lesson)
    {
        auto tab = MakePlanning();
        tab->Init(course, lesson);
        WaitFor(tab->LoadAsync());
        return tab;
    }

    // Reads the lesson afresh by id, so a test sees what was saved and not its own copy. The
    // lesson must exist, as the result is dereferenced.
    Appointment Stored(const Appointment& lesson) { return *data->GetAppointment(lesson.id); }

    QObject recipient;
    QStringList resets;
    Appointment monday;
    Appointment tuesday;
};

TEST_F(LessonPlanning, StoresOnlyWhatDiffersFromTheLesson)
{
    auto tab = Loaded(monday);
    EXPECT_EQ(tab->Topic(), u"Fractions"_s);
    EXPECT_EQ(tab->Description(), QString());

    // The boxes as shown; an empty box over an absent description is no change.
    tab->saveLessonPlanChanges(u"Fractions"_s, QString());
    tab->saveTopic(u"Fractions"_s);
    // An empty string meets a null one here: the two count as equal, or this call would store an
    // event.
    tab->saveDescription(u""_s);
    Settle();
    EXPECT_TRUE(store->types.isEmpty()) << store->types.join(u',').toStdString();

    // A description alone writes both texts and tells nobody.
    tab->saveDescription(u"Read page 12"_s);
    Settle();
    EXPECT_EQ(store->types, QStringList{u"LessonPlanUpdated"_s});
    EXPECT_EQ(Stored(monday).descriptionShort, u"Fractions"_s);
    EXPECT_EQ(Stored(monday).descriptionLong, u"Read page 12"_s);
    EXPECT_TRUE(resets.isEmpty());

    // A new topic is announced with the stored lesson.
    QSignalSpy topic(tab.get(), &CourseAppointmentLessonPlanningViewModel::topicChanged);
    tab->saveTopic(u"Decimals"_s);
    Settle();
    // The list was not cleared, so two means one event for the description and one for the topic.
    EXPECT_EQ(store->types.size(), 2);
    EXPECT_EQ(Stored(monday).descriptionShort, u"Decimals"_s);
    EXPECT_EQ(Stored(monday).descriptionLong, u"Read page 12"_s);
    EXPECT_EQ(resets, QStringList{u"Decimals"_s});
    EXPECT_EQ(topic.count(), 1);
}

TEST_F(LessonPlanning, SavesNothingBeforeItHasLoaded)
{
    auto tab = MakePlanning();
    tab->Init(course, monday);
    tab->saveLessonPlanChanges(u"Other"_s, u"Text"_s);
    Settle();
    EXPECT_TRUE(store->types.isEmpty());
}

TEST_F(LessonPlanning, TheSameLessonAgainReloadsNothing)
{
    auto tab = Loaded(monday);
    QSignalSpy topic(tab.get(), &CourseAppointmentLessonPlanningViewModel::topicChanged);
    // Same id, other text: the id decides, so the changed topic is not taken over and no signal is
    // sent.
    Appointment again = monday;
    again.descriptionShort = u"Handed in"_s;
    tab->UpdateSelectedItem(QVariant::fromValue(again));
    EXPECT_EQ(topic.count(), 0);
    // A value that holds no lesson is ignored, and the tab stays on Monday's.
    tab->UpdateSelectedItem(QVariant(42));
    EXPECT_EQ(tab->Appointment().id, monday.id);

    tab->UpdateSelectedItem(QVariant::fromValue(tuesday));
    EXPECT_EQ(topic.count(), 1);
    EXPECT_EQ(tab->Topic(), QString());
}

TEST_F(LessonPlanning, AFailedSaveIsShownAndTriedAgainWithTheTypedText)
{
    auto tab = Loaded(monday);
    // Fails one save only, so the second attempt below goes through without resetting the flag.
    store->failNext = true;
    tab->saveTopic(u"Decimals"_s);
    Settle();
    ASSERT_EQ(outside.calls.size(), 1);
    EXPECT_EQ(outside.calls.at(0),
              u"Box Lesson planning | The lesson plan could not be saved: database is locked"_s);
    EXPECT_EQ(Stored(monday).descriptionShort, u"Fractions"_s);
    EXPECT_TRUE(resets.isEmpty());
    // The box still holds the typed text, which differs from the lesson's again.
    EXPECT_EQ(tab->Topic(), u"Fractions"_s);
    tab->saveTopic(u"Decimals"_s);
    Settle();
    EXPECT_EQ(Stored(monday).descriptionShort, u"Decimals"_s);
}

TEST_F(LessonPlanning, EditsBelongToTheLessonBeingLeft)
{
    auto page = MakePage();
    pages.viewModelOf = [&](const QString&) { return page.get(); };
    WaitFor(page->Init(QVariant(ParameterOf(course.id, monday.id))));
    CourseAppointmentLessonPlanningViewModel* tab = page->Planning();
    ASSERT_NE(tab, nullptr);
    EXPECT_TRUE(page->HasPlanning());
    EXPECT_EQ(tab->Topic(), u"Fractions"_s);

    // What the tab's boxes do when the page is about to move.
    QObject::connect(page.get(), &FacetteListViewModel::beforeSelectedItemChange, tab,
                     [tab] { tab->saveLessonPlanChanges(u"Fractions revised"_s, u"Homework: 3a"_s); });
    // The handler above runs while the tab still holds Monday's lesson, so its texts are written
    // there; run after the switch, they would land on Tuesday's.
    ASSERT_TRUE(page->NextItemCommand()->canExecute());
    page->NextItemCommand()->execute();
    Settle();
    // The attendance tab reads the next lesson on a worker; the store must outlive that read.
    ASSERT_TRUE(
        WaitUntil([&] { return page->Attendances()->IsLoaded() && !page->Attendances()->IsLoading(); }));
    EXPECT_EQ(page->CurrentAppointment()->id, tuesday.id);
    EXPECT_EQ(Stored(monday).descriptionShort, u"Fractions revised"_s);
    EXPECT_EQ(Stored(monday).descriptionLong, u"Homework: 3a"_s);
    EXPECT_EQ(Stored(tuesday).descriptionShort, std::nullopt);
    EXPECT_EQ(tab->Appointment().id, tuesday.id);
    EXPECT_EQ(resets, QStringList{u"Fractions revised"_s});
}

} // namespace
} // namespace vellora::test

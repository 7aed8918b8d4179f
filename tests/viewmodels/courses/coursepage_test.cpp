/*
 * Tests the course page and the chooser for the terms of a class against a store filled through
 * commands. A page is opened by a text parameter that starts with the course id; Init reads that
 * course, and the title, colour and menu come from it. The chooser lists the terms of a course,
 * and confirming another term reaches the open pages through the messenger they share. The fake
 * navigation records calls as text, which is how a test sees which page reacted.
 */
#include "coursefixture.h"

#include "fakenavigation.h"

#include "viewmodels/courses/choosetermviewmodel.h"
#include "viewmodels/courses/coursepageviewmodel.h"

namespace vellora::test {
namespace {

class CoursePageTest : public CourseStoreTest
{
protected:
    // The page gets a factory for its course view model. The lambda captures the fixture, so a
    // page must not outlive the test that made it.
    std::unique_ptr<CoursePageViewModel> NewPage()
    {
        return std::make_unique<CoursePageViewModel>(*data, navigation, messenger, [this] {
            return std::make_unique<CourseViewModel>(settings, Services());
        });
    }

    FakeNavigation navigation;
};

// The id is the text before the first "___", with blanks around it allowed and a sign accepted:
// "12___Views.StudentView___3" gives 12. An empty prefix, as in "___12", is an error even though
// digits follow. 4294967296 is 2 to the power of 32 and does not fit a 32-bit int; cutting it down
// would yield 0 instead of the expected FormatError.
TEST_F(CoursePageTest, TheParameterNamesTheCourseBeforeAnySuffix)
{
    const struct
    {
        QString parameter;
        std::optional<int> id; // none: the page refuses the parameter
    } cases[] = {
        {u"12"_qs, 12},
        {u"12___Views.StudentView___3"_qs, 12},
        {u" 12 "_qs, 12},
        {u"-3"_qs, -3},
        {u"+7"_qs, 7},
        {u"abc"_qs, std::nullopt},
        {u""_qs, std::nullopt},
        {u"___12"_qs, std::nullopt},
        {u"12.5"_qs, std::nullopt},
        {u"4294967296"_qs, std::nullopt},
    };
    for (const auto& c : cases) {
        if (c.id) {
            EXPECT_EQ(CoursePageViewModel::CourseIdOf(c.parameter), *c.id) << c.parameter.toStdString();
        } else {
            EXPECT_THROW(CoursePageViewModel::CourseIdOf(c.parameter), FormatError)
                << c.parameter.toStdString();
        }
    }
}

TEST_F(CoursePageTest, OpensTheStoredCourseAndNothingForAMissingOne)
{
    const Course course = AddCourse(u"Geography"_qs);
    const auto page = NewPage();
    Await(page->Init(QString::number(course.id) + u"___suffix"_qs));
    ASSERT_NE(page->Course(), nullptr);
    EXPECT_EQ(page->Course()->Title(), u"Geography"_qs);
    EXPECT_TRUE(page->Course()->IsVisibleInUI());

    // The same page is initialised again. -3 parses as an id but names no stored course, so
    // Course() must become null and not keep Geography.
    Await(page->Init(u"-3"_qs));
    EXPECT_EQ(page->Course(), nullptr);
}

// The navigation bar shows the course of the page in its colour, with its code, and the course's
// menu; a page whose course is gone shows nothing of it.
TEST_F(CoursePageTest, TheBarShowsTheCourseAndItsMenu)
{
    const Course course = *Await(commands->AddCourse(u"Geography"_qs, u"#FFFFBB33"_qs, 1));
    Await(commands->EditCourse(course.id, u"Geography"_qs, u"GEO-7"_qs, u"#FFFFBB33"_qs));
    const auto page = NewPage();
    Await(page->Init(QString::number(course.id)));
    EXPECT_EQ(page->Title(), u"Geography"_qs);
    EXPECT_EQ(page->Subtitle(), u"GEO-7"_qs);
    EXPECT_EQ(page->Color(), u"#FFFFBB33"_qs);
    EXPECT_EQ(page->Initials(), QString());
    QObject owner;
    // The count includes separators, which are menu items with the header "-".
    EXPECT_EQ(page->GetMenuItems(&owner).size(), 7);

    const auto gone = NewPage();
    Await(gone->Init(u"-3"_qs));
    EXPECT_EQ(gone->Title(), QString());
    // Without a course the colour falls back to a fixed grey, while the title stays empty.
    EXPECT_EQ(gone->Color(), u"#3B3B3B"_qs);
    EXPECT_TRUE(gone->GetMenuItems(&owner).isEmpty());
}

// Two course pages on the stack: only the page of the course the term was chosen for replaces
// itself, so the stack holds one page of the chosen term, not two.
TEST_F(CoursePageTest, OnlyThePageOfTheChosenCourseOpensTheTerm)
{
    const Course first = *Await(commands->AddCourse(u"Class 9"_qs, u"#FF33B5E5"_qs, 1));
    // Continuing a course yields a further course with an id of its own; the two are the terms of
    // one class.
    const Course second = *Await(commands->ContinueCourse(first.id));
    const Course other = AddCourse(u"Music"_qs);
    const auto lower = NewPage();
    const auto upper = NewPage();
    // The lower page shows Music, which is no term of this class. If it reacted as well, the
    // navigation would record a second call.
    Await(lower->Init(QString::number(other.id)));
    Await(upper->Init(QString::number(second.id)));

    ChooseTermViewModel chooser(*data, settings, messenger);
    chooser.Init(second);
    EXPECT_EQ(chooser.Terms().size(), 2);
    // The chooser starts on the term it was given, here the later one at index 1. Confirming stays
    // disabled until the selection differs from it.
    EXPECT_EQ(chooser.SelectedIndex(), 1);
    EXPECT_EQ(chooser.TermTitles().last(), u"Class 9 - Running course"_qs);
    EXPECT_FALSE(chooser.ConfirmCommand()->canExecute());
    chooser.SetSelectedIndex(0);
    ASSERT_TRUE(Run(chooser.ConfirmCommand()));
    // Comparing the whole list checks both the target, the first term's id, and that exactly one
    // page navigated.
    EXPECT_EQ(navigation.calls, QStringList{u"NavigateToCourse %1  1"_qs.arg(first.id)});
}

TEST_F(CoursePageTest, ASingleTermOffersNothingToChoose)
{
    const Course course = AddCourse(u"Art"_qs);
    ChooseTermViewModel chooser(*data, settings, messenger);
    chooser.Init(course);
    EXPECT_EQ(chooser.Terms().size(), 1);
    // The single term is still listed and selected, but as it is the one already shown there is
    // nothing to confirm.
    EXPECT_EQ(chooser.SelectedIndex(), 0);
    EXPECT_FALSE(chooser.ConfirmCommand()->canExecute());
}

// The chooser control reads the terms as objects and writes the chosen one back.
TEST_F(CoursePageTest, TheChooserControlChoosesATermByItsEntry)
{
    const Course first = *Await(commands->AddCourse(u"Class 9"_qs, u"#FF33B5E5"_qs, 1));
    const Course second = *Await(commands->ContinueCourse(first.id));
    ChooseTermViewModel chooser(*data, settings, messenger);
    chooser.Init(second);
    const QList<QObject*> terms = chooser.TermObjects();
    ASSERT_EQ(terms.size(), 2);
    // The selection is compared by object identity, so SelectedTermObject must hand out the same
    // entries as TermObjects.
    EXPECT_EQ(chooser.SelectedTermObject(), terms.last());
    EXPECT_EQ(terms.last()->property("displayTermTitle").toString(), u"Running course"_qs);
    chooser.SetSelectedTermObject(terms.first());
    EXPECT_EQ(chooser.SelectedIndex(), 0);
    // Choosing by object has the same effect as choosing by index: entry 0 differs from the term
    // passed to Init, so confirming becomes possible.
    EXPECT_TRUE(chooser.ConfirmCommand()->canExecute());
    QObject stranger;
    chooser.SetSelectedTermObject(&stranger); // not a term of the list: ignored
    EXPECT_EQ(chooser.SelectedIndex(), 0);
}

} // namespace
} // namespace vellora::test

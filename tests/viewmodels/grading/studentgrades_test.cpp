/*
 * Tests what a student's grades look like in the two views of a course: the list of grade nodes
 * and the tree of detail entries. SetUp stores one fixed set of grades, from which the expected
 * values are worked out. Changes to the list reload it in the background, so tests wait for the
 * load and then look their nodes up again. The detail tree is updated in place and is also given a
 * calculation service that notes which nodes it calculated. Dates rely on a fixed clock, which
 * TearDown removes.
 */
#include "gradingfixture.h"

#include "core/gradecalculationservice.h"
#include "core/gradingdataservice.h"
#include "viewmodels/grading/studentdetailgradesviewmodel.h"
#include "viewmodels/grading/studentgradesviewmodels.h"

#include "programlanguage.h"

#include <QTest>

namespace vellora::test {
namespace {

using namespace Qt::StringLiterals;

// The grade arithmetic of the real service, with a list of the nodes it calculated.
class CountingCalculation final : public IGradeCalculationService
{
public:
    explicit CountingCalculation(const IVelloraSettingsService& settings)
        : m_real(settings)
    {}

    // Titles in the order of the calls, with repeats. It grows until a test clears it.
    QStringList calculated;

    QString CalculateRealGradeAndEnrich(GradingSystemEnum system,
                                        GradingCriteriaRecordAggregate& node) override
    {
        // Only calls made through this wrapper are listed, since the real service calls its own
        // methods and not these overrides. A criterion without a title is listed as an empty
        // string.
        calculated << node.Criteria.title.value_or(QString());
        return m_real.CalculateRealGradeAndEnrich(system, node);
    }
    double CalculateRealGrade(GradingSystemEnum system, const GradingCriteriaRecordAggregate& node) override
    {
        return m_real.CalculateRealGrade(system, node);
    }
    double GetGradeValue(GradingSystemEnum system, const GradingCriteria& criteria, const GradingKey* key,
                         const GradingRecord* record) override
    {
        return m_real.GetGradeValue(system, criteria, key, record);
    }
    int GetMaxPoints(const GradingCriteria& criteria, const GradingKey* key) override
    {
        return m_real.GetMaxPoints(criteria, key);
    }
    QString GetDisplayGrade(GradingSystemEnum system, double realGrade) override
    {
        return m_real.GetDisplayGrade(system, realGrade);
    }

private:
    // Does all the arithmetic, so the tested grades are real ones and not values made up by the
    // test.
    GradeCalculationService m_real;
};

// A student of "Math 2b" with two graded tests ("1" in a lesson, "3" at a date), an item with only
// a remark, and an item he has nothing for.
class StudentGradesTest : public GradingStoreTest
{
protected:
    void SetUp() override
    {
        // Grades and remarks given without a lesson are dated today.
        DateTime::SetClock([] { return DateTime(2026, 10, 5, 10, 0, 0, 0, DateTimeKind::Utc); });
        // Runs after the clock has been fixed, so whatever is stored from here on and dated today
        // gets 5 October 2026.
        GradingStoreTest::SetUp();
        // Needs the data store, which must exist by now; hence after the base set-up and not in a
        // member initializer.
        gradingData = std::make_unique<GradingDataService>(*data);
        course = AddGradedCourse(u"Math 2b"_s);
        quiz = AddItem(course, u"Tests"_s, u"Quiz"_s);
        essay = AddItem(course, u"Tests"_s, u"Essay"_s);
        remarked = AddItem(course, u"Tests"_s, u"Remarked"_s);
        // Not kept in a member, because it gets neither grade nor remark; the tests only expect
        // its absence from the list.
        AddItem(course, u"Tests"_s, u"Missed"_s);
        student = AddStudent(u"Anna"_s, u"Berg"_s);
        membership = Enrol(course, student);
        lesson = Attend(course, membership, AttendanceStatusEnum::Present);
        // The grade is passed as a position on the scale, counted from the worst: 0 is "6" and 5
        // is "1". The 3 given to Essay below is a "3", so the mean of Tests is (1 + 3) / 2 = 2.
        Await(
            commands->ChangeGrade(quiz.id, -1, membership.id, lesson.id, lesson.appointmentFK, 5, QString()));
        Await(commands->ChangeGrade(essay.id, -1, membership.id, -1, -1, 3, QString()));
        // Creates a record that has a remark but no grade. It must show up in the lists without
        // changing the mean.
        Await(commands->ChangeGradeRemark(remarked.id, membership.id, -1, u"Handed in late"_s));
    }

    void TearDown() override
    {
        GradingStoreTest::TearDown();
        // The clock is set through a static function and would otherwise stay fixed for the tests
        // that run afterwards.
        DateTime::SetClock({});
    }

    // Adds the two services the detail view needs to the basic set. They are plain pointers to
    // fixture members, so a view model built with them must not be used after the fixture is gone.
    GradingServices Full()
    {
        GradingServices services = Grading();
        services.gradingData = gradingData.get();
        services.gradeCalculation = &calculation;
        return services;
    }

    // Course and student have to be set before the load, and the list is returned only once that
    // first load has finished.
    std::unique_ptr<StudentInCourseGradesViewModel> Grades()
    {
        auto grades = std::make_unique<StudentInCourseGradesViewModel>(Grading());
        grades->Course = course;
        grades->Student = student;
        Await(grades->LoadGrades());
        return grades;
    }

    // Runs the event loop until the current load ends, and fails if that takes longer than the
    // default timeout of qWaitFor. It returns at once when nothing is loading.
    static void WaitForLoad(const StudentInCourseGradesViewModel& grades)
    {
        EXPECT_TRUE(QTest::qWaitFor([&grades] { return !grades.IsLoading(); }));
    }

    // Looks the node up in the current list. A reload replaces the nodes, so a pointer from here
    // must be fetched again after WaitForLoad.
    static StudentInCourseGradeNodeViewModel* NodeOf(const StudentInCourseGradesViewModel& grades,
                                                     const QString& title)
    {
        for (StudentInCourseGradeNodeViewModel* node : grades.GradeNodes()) {
            if (node->DisplayTitle() == title) {
                return node;
            }
        }
        ADD_FAILURE() << "no row " << title.toStdString();
        return nullptr;
    }

    // Builds the input of the detail view: the student, a course tree with a single course, and
    // the id that selects this course. The entries can be used directly after LoadGrades.
    std::unique_ptr<StudentDetailGradesViewModel> Detail()
    {
        auto detail = std::make_unique<StudentDetailGradesViewModel>(Full());
        detail->StudentCourse.Student = student;
        auto chain = std::make_shared<CourseAggregate>();
        chain->Course = course;
        detail->StudentCourse.CourseTree.Courses.push_back(chain);
        detail->CourseId = course.id;
        detail->LoadGrades();
        return detail;
    }

    // Searches the entry itself first and then its children, depth first. Unlike NodeOf it reports
    // no failure, since a miss in one branch is normal during the recursion; the caller gets null
    // if no branch matches.
    static StudentDetailGradeViewModel* EntryOf(StudentDetailGradeViewModel* entry, const QString& title)
    {
        if (entry->DisplayName() == title) {
            return entry;
        }
        for (StudentDetailGradeViewModel* child : entry->Grades()) {
            if (StudentDetailGradeViewModel* found = EntryOf(child, title)) {
                return found;
            }
        }
        return nullptr;
    }

    Course course;
    GradingCriteria quiz;
    GradingCriteria essay;
    GradingCriteria remarked;
    Student student;
    CourseMembership membership;
    Attendance lesson;
    std::unique_ptr<GradingDataService> gradingData;
    CountingCalculation calculation{settings};
};

TEST_F(StudentGradesTest, ListsEveryCategoryAndTheItemsTheStudentHasSomethingFor)
{
    const auto grades = Grades();
    EXPECT_FALSE(grades->IsLoading());
    QStringList rows;
    for (const StudentInCourseGradeNodeViewModel* node : grades->GradeNodes()) {
        rows << u"%1/%2"_s.arg(node->DisplayTitle()).arg(node->Level());
    }
    EXPECT_EQ(rows, (QStringList{u"Final score/0"_s, u"Class Participation/1"_s, u"Homework/2"_s, u"Oral/2"_s,
                                 u"Presentations/2"_s, u"Tests/2"_s, u"Quiz/3"_s, u"Essay/3"_s,
                                 u"Remarked/3"_s, u"Written exam/1"_s}));

    // Tests is 2 from "1" and "3", as the remark without a grade does not count. The empty
    // categories do not count either, so that 2 passes unchanged up to the final score. A node
    // without a grade shows "-" and has an empty real grade.
    const struct
    {
        QString title;
        QString grade;
        QString realGrade;
        bool hasRemark;
    } cases[] = {
        {u"Quiz"_s, u"1"_s, u"1.00"_s, false},     {u"Essay"_s, u"3"_s, u"3.00"_s, false},
        {u"Remarked"_s, u"-"_s, QString(), true},  {u"Tests"_s, u"2"_s, u"2.00"_s, false},
        {u"Homework"_s, u"-"_s, QString(), false}, {u"Final score"_s, u"2"_s, u"2.00"_s, false},
    };
    for (const auto& c : cases) {
        StudentInCourseGradeNodeViewModel* node = NodeOf(*grades, c.title);
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->DisplayGrade(), c.grade) << c.title.toStdString();
        EXPECT_EQ(node->DisplayRealGrade(), c.realGrade) << c.title.toStdString();
        EXPECT_EQ(node->HasRemark(), c.hasRemark) << c.title.toStdString();
        EXPECT_EQ(node->GradeColor(), u"#5C5B58"_s) << c.title.toStdString();
    }
    EXPECT_TRUE(NodeOf(*grades, u"Final score"_s)->IsFinalScore());
    // The lesson's day in the numeric form of the language, with the whole year.
    for (const auto& [german, date] : {std::pair{false, u"9/7/2026"_s}, std::pair{true, u"07.09.2026"_s}}) {
        // Sets the language for as long as the object lives, so it must be a named variable that
        // outlasts the DisplayDate call.
        const ProgramLanguage language(german);
        EXPECT_EQ(NodeOf(*grades, u"Quiz"_s)->DisplayDate(), date);
    }
    // The grade has a date of its own, but this list shows only the days of lessons. The detail
    // entries do show it.
    EXPECT_EQ(NodeOf(*grades, u"Essay"_s)->DisplayDate(), QString());
}

TEST_F(StudentGradesTest, OnlyAGradedItemOfALessonLeadsToThatLesson)
{
    const auto grades = Grades();
    // Quiz is the only one graded in a lesson. Essay has a grade without a lesson, and Tests is a
    // category whose grade is calculated.
    const struct
    {
        QString title;
        bool canShow;
    } cases[] = {{u"Quiz"_s, true}, {u"Essay"_s, false}, {u"Tests"_s, false}};
    for (const auto& c : cases) {
        EXPECT_EQ(NodeOf(*grades, c.title)->ShowGradeCommand()->canExecute(), c.canShow)
            << c.title.toStdString();
    }
    ASSERT_TRUE(Run(NodeOf(*grades, u"Quiz"_s)->ShowGradeCommand()));
    EXPECT_EQ(pages.calls, QStringList{u"InternalNavigate Views.CourseDetailView"_s});
}

TEST_F(StudentGradesTest, AnOverwrittenCategoryGradeCountsUntilTheGradeIsCalculatedAgain)
{
    const auto grades = Grades();
    // The overwrite dialog of the Tests row: "6" chosen in its chooser.
    Command* overwrite = NodeOf(*grades, u"Tests"_s)->OverwriteGradeCommand();
    overwrite->execute();
    ASSERT_EQ(dialogs.shown.size(), 1U);
    EXPECT_EQ(dialogs.shown[0].templateName, u"OverwriteGradeTemplate"_s);
    EXPECT_EQ(dialogs.shown[0].title, u"Overwrite calculated grade"_s);
    EXPECT_EQ(dialogs.shown[0].secondaryText, u"Cancel"_s);
    auto* grade = qobject_cast<GradeViewModel*>(dialogs.shown[0].dataContext);
    ASSERT_NE(grade, nullptr);
    EXPECT_EQ(grade->DisplayGrade(), u"2"_s);
    // Set before the grade, and found in the record that SetGrade leaves behind.
    grade->SetRemarks(u"Oral exam"_s);
    Await(grade->SetGrade(0));
    EXPECT_EQ(grade->DisplayGrade(), u"6"_s);
    EXPECT_EQ(data->GetGradingRecord(Node(course, u"Tests"_s), membership)->remark, u"Oral exam"_s);
    // The overwrite was stored by SetGrade while the dialog was still open, so closing with 2 does
    // not take it back.
    dialogs.Finish(2);
    WaitForLoad(*grades);

    // Looked up only after the reload, because the node whose command opened the dialog belongs to
    // the old list.
    StudentInCourseGradeNodeViewModel* tests = NodeOf(*grades, u"Tests"_s);
    EXPECT_TRUE(tests->IsOverwritten());
    EXPECT_EQ(tests->GradeColor(), u"#FF336699"_s);
    EXPECT_EQ(tests->DisplayGrade(), u"6"_s);
    // No other category has a grade, so the overwritten "6" becomes the final score as well.
    EXPECT_EQ(NodeOf(*grades, u"Final score"_s)->DisplayGrade(), u"6"_s);
    EXPECT_TRUE(tests->RemoveOverwrittenGradeCommand()->canExecute());

    // "Calculate grade", confirmed: the mean of its items again.
    dialogs.confirmationAnswer = 1;
    ASSERT_TRUE(Run(tests->RemoveOverwrittenGradeCommand()));
    EXPECT_EQ(dialogs.confirmations.last(), u"Overwrite calculated grade | Delete | Cancel"_s);
    WaitForLoad(*grades);
    tests = NodeOf(*grades, u"Tests"_s);
    EXPECT_FALSE(tests->IsOverwritten());
    EXPECT_EQ(tests->DisplayGrade(), u"2"_s);
    EXPECT_EQ(tests->GradeColor(), u"#5C5B58"_s);
    // Returning to the calculated grade deletes the overwriting record, and its remark goes with
    // it.
    EXPECT_FALSE(data->GetGradingRecord(Node(course, u"Tests"_s), membership).has_value());
}

TEST_F(StudentGradesTest, TheNoGradeEntryRemovesAnOverwrittenGradeAndPointsAreRefused)
{
    GradeViewModel grade(Grading());
    grade.Init(course, student, Node(course, u"Tests"_s));
    Await(grade.SetGrade(1));
    ASSERT_TRUE(data->GetGradingRecord(Node(course, u"Tests"_s), membership).has_value());
    // The chooser ends with an entry for no grade, which corresponds to the nullopt passed below.
    EXPECT_EQ(grade.ChooseOverwriteGrade()->PossibleGrades().last()->DisplayGrade(), u"-"_s);
    Await(grade.SetGrade(std::nullopt));
    EXPECT_FALSE(data->GetGradingRecord(Node(course, u"Tests"_s), membership).has_value());
    // With the record gone the calculated mean appears again, not "-".
    EXPECT_EQ(grade.DisplayGrade(), u"2"_s);
    // The grade of a category can be overwritten by a grade only, not by points.
    EXPECT_THROW(Await(grade.SetPoints(12)), InvalidOperationError);
}

TEST_F(StudentGradesTest, GradeChangesOfOtherCoursesLeaveTheListAlone)
{
    const auto grades = Grades();
    // Holds the node pointers themselves: an equal list later means that no reload took place,
    // since a reload creates new nodes.
    const QList<StudentInCourseGradeNodeViewModel*> before = grades->GradeNodes();
    const Course other = AddGradedCourse(u"Art 5a"_s);
    OverwriteGradeViewModel elsewhere(Grading());
    elsewhere.Criteria = Node(other, u"Tests"_s);
    // The same student in another course, so the list has to tell the change apart by course and
    // not by student.
    elsewhere.Membership = Enrol(other, student);
    Await(elsewhere.SetGrade(2));
    EXPECT_FALSE(grades->IsLoading());
    EXPECT_EQ(grades->GradeNodes(), before);

    // The counterpart in the course shown: the same kind of change must now trigger a reload.
    // Position 2 on the scale is a "4".
    OverwriteGradeViewModel here(Grading());
    here.Criteria = Node(course, u"Oral"_s);
    here.Membership = membership;
    Await(here.SetGrade(2));
    WaitForLoad(*grades);
    // Compares addresses only. The nodes in the earlier list must not be accessed after the
    // reload.
    EXPECT_NE(grades->GradeNodes(), before);
    EXPECT_EQ(NodeOf(*grades, u"Oral"_s)->DisplayGrade(), u"4"_s);
}

TEST_F(StudentGradesTest, TwoReloadsInARowRunOneAfterTheOther)
{
    const auto grades = Grades();
    // Lets events left over from the first load run out before the counter is connected, so that
    // they are not counted.
    QTest::qWait(0);
    int loadsSeen = 0;
    QObject::connect(grades.get(), &StudentInCourseGradesViewModel::gradeNodesChanged, [&] { ++loadsSeen; });
    grades->StartLoadGrades();
    grades->StartLoadGrades();
    // Both requests must publish a result: the second, made while the first is under way, is
    // neither dropped nor merged with it.
    EXPECT_TRUE(QTest::qWaitFor([&] { return loadsSeen == 2; }));
    WaitForLoad(*grades);
    // Seven categories and three items with a record. A larger number would mean that the second
    // load had added to the first instead of replacing it.
    EXPECT_EQ(grades->GradeNodes().size(), 10);
}

TEST_F(StudentGradesTest, DetailEntriesShowDateAndRemarkAndStartFoldedOverItems)
{
    // A description on Essay and a remark on its grade.
    Await(commands->EditGradingCategory(essay.id, u"Essay"_s, u"Two pages"_s, Node(course, u"Tests"_s).id,
                                        GradingSystemEnum::Germany1To6, 1));
    // Passes the id of the existing record, so the remark joins the grade already given. For the
    // item Remarked in SetUp there was no record yet, hence -1.
    Await(commands->ChangeGradeRemark(essay.id, membership.id, data->GetGradingRecord(essay, membership)->id,
                                      u"Neat"_s));
    const auto detail = Detail();
    ASSERT_EQ(detail->Grades().size(), 1);
    StudentDetailGradeViewModel* root = detail->Grades().first();
    EXPECT_FALSE(root->IsNotFinalGrade());
    EXPECT_EQ(root->DisplayGrade(), u"2"_s);

    // An item's description and the remark on its grade are joined by " - ", and either may be
    // missing. Tests starts folded because its children are items, while Final score starts open
    // because its children are categories.
    const struct
    {
        QString title;
        QString date;
        QString description;
        bool expand;
    } cases[] = {
        {u"Quiz"_s, u"9/7/2026"_s, QString(), false},
        {u"Remarked"_s, u"10/5/2026"_s, u"Handed in late"_s, false},
        {u"Essay"_s, u"10/5/2026"_s, u"Two pages - Neat"_s, false},
        {u"Tests"_s, QString(), QString(), false},
        {u"Final score"_s, QString(), QString(), true},
    };
    // Fixes the language for the date texts of the loop below; the German object in the inner
    // block takes over only for that block.
    const ProgramLanguage english(false);
    for (const auto& c : cases) {
        StudentDetailGradeViewModel* entry = EntryOf(root, c.title);
        ASSERT_NE(entry, nullptr) << c.title.toStdString();
        EXPECT_EQ(entry->Date(), c.date) << c.title.toStdString();
        EXPECT_EQ(entry->Description(), c.description) << c.title.toStdString();
        EXPECT_EQ(entry->HasNoDescription(), c.description.isEmpty()) << c.title.toStdString();
        EXPECT_EQ(entry->ExpandOnLoad(), c.expand) << c.title.toStdString();
    }
    {
        const ProgramLanguage german(true);
        EXPECT_EQ(EntryOf(root, u"Essay"_s)->Date(), u"05.10.2026"_s);
    }
    EXPECT_TRUE(EntryOf(root, u"Quiz"_s)->ShowLessonCommand()->canExecute());
    // Essay shows a date but has no lesson to open, so the command must depend on the lesson and
    // not on the date.
    EXPECT_FALSE(EntryOf(root, u"Essay"_s)->ShowLessonCommand()->canExecute());
    EXPECT_FALSE(EntryOf(root, u"Tests"_s)->ShowLessonCommand()->canExecute());
}

TEST_F(StudentGradesTest, AnOverwriteInTheDetailRecalculatesOnlyItsWayUp)
{
    const auto detail = Detail();
    StudentDetailGradeViewModel* root = detail->Grades().first();
    StudentDetailGradeViewModel* tests = EntryOf(root, u"Tests"_s);
    StudentDetailGradeViewModel* quizEntry = EntryOf(root, u"Quiz"_s);
    const QString quizGrade = quizEntry->DisplayGrade();
    // Detail() has already calculated the whole tree; without this the list would include those
    // nodes.
    calculation.calculated.clear();

    tests->ChangeGradeCommand()->execute();
    ASSERT_EQ(dialogs.shown.size(), 1U);
    auto* grade = qobject_cast<GradeViewModel*>(dialogs.shown[0].dataContext);
    ASSERT_NE(grade, nullptr);
    Await(grade->SetGrade(0));
    dialogs.Finish(2);

    // The overwritten node comes first and its ancestors follow, because each parent needs the new
    // value of its child. Quiz, Essay and the sibling categories are not calculated again.
    EXPECT_EQ(calculation.calculated, (QStringList{u"Tests"_s, u"Class Participation"_s, u"Final score"_s}));
    EXPECT_TRUE(tests->IsOverwritten());
    EXPECT_EQ(tests->DisplayGrade(), u"6"_s);
    EXPECT_EQ(tests->GradeColor(), u"#FF336699"_s);
    // The entries fetched before the change are still the ones in use here, so the new grades must
    // arrive in the existing objects.
    EXPECT_EQ(root->DisplayGrade(), u"6"_s);
    EXPECT_EQ(quizEntry->DisplayGrade(), quizGrade);
}

TEST_F(StudentGradesTest, ADetailEntryNeedsStudentNodeAndCourse)
{
    auto node = std::make_shared<GradingCriteriaRecordAggregate>();
    // Each case supplies one argument more than the one before, so the name reported also fixes
    // the order of the checks: student, node, course.
    const struct
    {
        std::optional<Student> student;
        std::shared_ptr<GradingCriteriaRecordAggregate> node;
        std::optional<Course> course;
        std::string missing;
    } cases[] = {
        {std::nullopt, nullptr, std::nullopt, "student"},
        {student, nullptr, std::nullopt, "gradingRoot"},
        {student, node, std::nullopt, "course"},
    };
    for (const auto& c : cases) {
        StudentDetailGradeViewModel entry(Full());
        try {
            // The first argument is null in each case and is never the one reported. An empty
            // aggregate is enough to pass the check for the node.
            entry.Init(nullptr, c.student, c.course, c.node);
            ADD_FAILURE() << "no error for " << c.missing;
        } catch (const ArgumentError& error) {
            // The error text is exactly the name of the missing argument. An exception of another
            // type is not caught here and fails the test.
            EXPECT_EQ(std::string(error.what()), c.missing);
        }
    }
}

} // namespace
} // namespace vellora::test

/*
 * Runs the grading commands against a real store and checks the result as a caller would see it:
 * as rows of the store or as the displayed grade of a student's calculated tree. The fixture
 * supplies a course with three students and a root with the category "Tests"; a test adds its key
 * and grades through the command service and feeds the returned ids into the next command. Failing
 * commands are checked by their error type and by row counts that must stay as they were.
 */
#include "core/commandservice.h"
#include "core/eventcreatorservice.h"
#include "core/eventdispatch.h"
#include "core/gradecalculationservice.h"
#include "core/gradingdataservice.h"
#include "core/storeerrors.h"
#include "gradingfixture.h"

#include "contracts/serializationjsoncontext.h"

using namespace Qt::StringLiterals;
using namespace vellora;
using namespace vellora::test;

namespace {

class GradingCommandTest : public GradingStoreTest
{
protected:
    void SetUp() override
    {
        // The base has to fill the store first, because service is dereferenced on the next line.
        GradingStoreTest::SetUp();
        commands = std::make_unique<CommandService>(*service, creator);
    }

    // Declared before commands, so it is built earlier and destroyed later than the command
    // service that is given it.
    EventCreatorService creator;
    std::unique_ptr<CommandService> commands;
};

TEST_F(GradingCommandTest, EveryGradingEventHasAnOperation)
{
    // Kept by hand: a grading event that is not listed here is not checked by this test.
    const char* const names[] = {"GradingCategoryAdded",
                                 "GradingCategoryEdited",
                                 "GradingCategoryMoved",
                                 "GradeWeightChanged",
                                 "GradeAdded",
                                 "GradingSchemeChanged",
                                 "GradingDeleted",
                                 "GradingKeyAdded",
                                 "GradingKeyChanged",
                                 "GradingKeyDeleted",
                                 "NewGradeAtAppointmentAdded",
                                 "NewGradeAtDateAdded",
                                 "GradeContinued",
                                 "AdditionalStudentsGraded",
                                 "BatchGradingPrepared",
                                 "GradeChanged",
                                 "GradePointsChanged",
                                 "GradeRemarkChanged",
                                 "GradeOverwritten",
                                 "GradeCalculated",
                                 "GradeDeleted"};
    for (const char* name : names) {
        const EventContract* contract = SerializationJsonContext::FindByFullName(
            u"Orvanta.Vellora.ServiceInterfaces.V1+"_s + QString::fromLatin1(name));
        // Has to be an ASSERT, since the next line dereferences the contract.
        ASSERT_NE(contract, nullptr) << name;
        EXPECT_NE(EventDispatch::Instance().Find(*contract->Type), nullptr) << name;
    }
}

// A test with a percent key given in a lesson, graded through points, as the grade pages do it.
TEST_F(GradingCommandTest, GradesATestThroughAKeyFromCommandToDisplayedGrade)
{
    // Six limits for the six grades of the scale, best first. The 30 points given below are 75 %
    // of 40, which misses 84 but reaches 68, the second limit, hence the grade "2".
    const auto key = Await(commands->AddGradingKey(course.id, scale, u"Percent"_s, u"84;68;52;36;20;0"_s, 40,
                                                   true, GradingKeyType::Points));
    ASSERT_TRUE(key);
    const auto added = Await(commands->AddNewGrade(tests.id, lesson.id, QList<int>{}, course.id, u"Test 1"_s,
                                                   false, key->id, -1, 1));
    ASSERT_TRUE(added);
    EXPECT_TRUE(added->RecordsCreated);
    const QList<GradingRecord> records = RecordsOf(added->GradingCriteria);
    // The student list of the command was empty, yet each of the three course members has a
    // record.
    ASSERT_EQ(records.size(), 3);
    // Record and membership must belong to the same student, the one whose tree is read below.
    const auto points = Await(commands->ChangeGradePoints(added->GradingCriteria.id, records[0].id,
                                                          memberships[0].id, -1, -1, 30.f, u"ok"_s));
    ASSERT_TRUE(points);
    EXPECT_EQ(points->Points, 30.f);

    GradingDataService data(*service);
    GradeCalculationService calculation(settings);
    const auto tree = data.GetStudentGradingTree(course, students[0]);
    tree->Root->Calculate([&](GradingCriteriaRecordAggregate& node) {
        calculation.CalculateRealGradeAndEnrich(GradingSystemEnum::Germany1To6, node);
    });
    EXPECT_EQ(tree->Root->DisplayGrade, u"2"_s) << "30 of 40 points are 75 %";

    // Overwritten, then calculated again.
    Await(commands->OverwriteGrade(tests.id, memberships[0].id, 0, std::nullopt));
    // A second overwrite for the same membership replaces the first: the category still has one
    // record afterwards.
    const auto overwritten = Await(commands->OverwriteGrade(tests.id, memberships[0].id, 1, u"oral"_s));
    ASSERT_TRUE(overwritten);
    EXPECT_EQ(RecordsOf(tests).size(), 1);
    // Going back to the calculated grade removes the overwriting record; without one, a category
    // shows the mean of its children again.
    Await(commands->CalculateGrade(overwritten->id));
    EXPECT_TRUE(RecordsOf(tests).isEmpty());

    EXPECT_TRUE(Await(commands->ContinueGrade(added->GradingCriteria.id, secondLesson.id, course.id,
                                              QList<int>{students[2].id}, false)));
    Await(commands->DeleteGrading(added->GradingCriteria.id));
    EXPECT_FALSE(service->GradingCriteriaExists(added->GradingCriteria.id));
    // Looks at the whole table, not just the deleted node's records. It can be empty only because
    // CalculateGrade has already removed the record on the category.
    EXPECT_TRUE(service->Tables().gradingRecords.Get()->isEmpty());
}

TEST_F(GradingCommandTest, ARefusedOrMissingRowFailsTheCommandAndChangesNothing)
{
    const qsizetype keys = service->Tables().gradingKeys.Get()->size();
    EXPECT_THROW(Await(commands->AddGradingKey(course.id, scale, u"Zero"_s, u"84;0"_s, 0, true,
                                               GradingKeyType::Points)),
                 ArgumentError);
    // No row of the fixture has the id 4711. The error type separates a missing row from a refused
    // argument.
    EXPECT_THROW(Await(commands->ChangeGradingScheme(4711, GradingSystemEnum::Germany15Points)),
                 RecordNotFoundError);
    EXPECT_THROW(Await(commands->AddNewGradeAtDate(4711, u"T"_s, course.id, DateTime(2026, 5, 1), -1, -1, 1)),
                 RecordNotFoundError);
    EXPECT_EQ(service->Tables().gradingKeys.Get()->size(), keys);
    // The two are the root and "Tests" from the fixture, so the failed AddNewGradeAtDate left no
    // node behind.
    EXPECT_EQ(service->Tables().gradingCriterias.Get()->size(), 2);

    // The same command with an existing course succeeds, and the new scale also reaches "Tests", a
    // node below the root.
    Await(commands->ChangeGradingScheme(course.id, GradingSystemEnum::Germany15Points));
    EXPECT_EQ(service->GetGradingCriteria(tests.id)->gradingsystemFK, u"de_fuenfzehn"_s);
}

} // namespace

#include "contracts/dialogresult.h"
#include "contracts/modelfactory.h"
#include "contracts/navigationeventargs.h"
#include "contracts/toastduration.h"
#include "contracts/webauthenticationresponse.h"

#include "models/recordjson.h"

#include <gtest/gtest.h>

using namespace vellora;
using namespace Qt::StringLiterals;

TEST(ContractValues, NumbersOfResultsAndDurations)
{
    EXPECT_EQ(static_cast<int>(MessagingResult::No), 7);
    EXPECT_EQ(static_cast<int>(MessagingResult::Yes), 6);
    EXPECT_EQ(static_cast<int>(DialogResult::Tertiary), 3);
    EXPECT_EQ(ToastDurationExtensions::ToTimeSpan(ToastDuration::Short), TimeSpan(0, 0, 5));
    EXPECT_EQ(ToastDurationExtensions::ToTimeSpan(ToastDuration::Long), TimeSpan(0, 0, 9));
    EXPECT_EQ(ToastDurationExtensions::ToTimeSpan(static_cast<ToastDuration>(2)), TimeSpan::Zero());
    EXPECT_EQ(ToastDurationExtensions::ToTimeSpan(static_cast<ToastDuration>(-1)), TimeSpan::Zero());
    const WebDavLoginResult login(true, u"ok"_s);
    EXPECT_TRUE(login.IsSuccess);
    EXPECT_EQ(login.Message, u"ok"_s);
}

TEST(ContractValues, NavigationDefaultsOfferNothing)
{
    class Page : public INavigationViewModel
    {
    public:
        QString Title() const override { return u"T"_s; }
        QString Subtitle() const override { return {}; }
        QString Color() const override { return {}; }
        QString Initials() const override { return {}; }
    } page;
    EXPECT_TRUE(page.LoadImageSource().isNull());
    EXPECT_FALSE(page.CanNavigateLateral());
    EXPECT_FALSE(page.CanNavigateUp());
    EXPECT_FALSE(page.CanSwitchContext());
    page.NavigateUp();
}

TEST(ModelFactory, SetsOnlyTheNamedFields)
{
    const ModelFactory factory;
    GradingCriteria root = factory.CreateRootGradingCriteria(3, u"de_eins_bis_sechs"_s, 1);
    root.title = u"Final score"_s;
    root.id = 10;
    EXPECT_EQ(
        RecordJson::Serialize(root),
        R"({"gradingKeyFk":null,"gradingKeyMaxPoints":null,"UsesGradingKey":0,"courseFK":3,"gradingsystemFK":"de_eins_bis_sechs","gradingcriteriaFK":null,"title":"Final score","description":null,"weight":1,"isCategory":1,"id":10})");
    EXPECT_TRUE(root.IsFinalScore());

    const GradingCriteria child = factory.CreateChildGradingCriteria(u"de_fuenfzehn"_s, 10, false, 2);
    EXPECT_EQ(child.gradingcriteriaFK, 10);
    EXPECT_EQ(child.courseFK, std::nullopt);
    EXPECT_FALSE(child.isCategory);
    EXPECT_EQ(child.title, std::nullopt);

    const GradingRecord record = factory.CreateGradingRecord(11, 41, 7);
    EXPECT_EQ(
        RecordJson::Serialize(record),
        R"({"date":"0001-01-01 00:00:00","studentFk":7,"Points":null,"gradingcriteriaFK":11,"coursemembershipFK":41,"attendanceFK":null,"grade":null,"remark":null,"id":0})");

    CourseMembership membership;
    membership.id = 12;
    EXPECT_EQ(RecordJson::Serialize(factory.CreateSeatingPlan(membership, 3, 1)),
              R"({"courseMembershipFK":12,"column":3,"row":1,"id":0})");
    EXPECT_EQ(RecordJson::Serialize(factory.CreateSeatingPlan(membership, std::nullopt, std::nullopt)),
              R"({"courseMembershipFK":12,"column":null,"row":null,"id":0})");
}

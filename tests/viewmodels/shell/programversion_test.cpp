/*
 * Checks which texts parse as a program version and which step from one version to another makes
 * the update history due. Both tests feed texts through ProgramVersion::Parse; a text it refuses
 * comes out as an empty optional, which the second test hands on to IsUpdateHistoryDue as the seen
 * version.
 */
#include "viewmodels/shell/programversion.h"

#include <gtest/gtest.h>

namespace vellora::test {
namespace {

TEST(ProgramVersion, ParsesTwoToFourNumbers)
{
    const auto version = ProgramVersion::Parse(u"26.1.0.12");
    ASSERT_TRUE(version.has_value());
    EXPECT_EQ(version->Part(0), 26);
    EXPECT_EQ(version->Part(3), 12);
    EXPECT_TRUE(ProgramVersion::Parse(u"26.1").has_value());
    // The refused texts have too few or too many parts, an empty part, a sign, letters, a leading
    // space or a number beyond 32 bits.
    for (const char16_t* text : {u"", u"26", u"26.1.0.0.0", u"26..0.0", u"26.1.0.", u"v26.1.0.0",
                                 u"26.1.0.-1", u" 26.1.0.0", u"26.1.0.99999999999", u"beta"}) {
        EXPECT_FALSE(ProgramVersion::Parse(text).has_value()) << QString::fromUtf16(text).toStdString();
    }
}

struct DueCase
{
    const char16_t* seen;
    const char16_t* current;
    bool due;
};

class UpdateHistoryDue : public ::testing::TestWithParam<DueCase>
{};

TEST_P(UpdateHistoryDue, ComparesPartByPart)
{
    const DueCase& c = GetParam();
    const auto current = ProgramVersion::Parse(c.current);
    ASSERT_TRUE(current.has_value());
    EXPECT_EQ(IsUpdateHistoryDue(ProgramVersion::Parse(c.seen), *current), c.due)
        << QString::fromUtf16(c.seen).toStdString() << " -> " << QString::fromUtf16(c.current).toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Versions, UpdateHistoryDue,
    ::testing::Values(DueCase{u"26.0.9.0", u"26.1.0.0", true},
                      // Numbers, not texts: 9 < 10.
                      DueCase{u"26.9.0.0", u"26.10.0.0", true}, DueCase{u"26.1.0.0", u"26.1.0.1", true},
                      DueCase{u"26.1.0.0", u"26.1.0.0", false},
                      // A downgrade and a first start show nothing.
                      DueCase{u"26.1.0.0", u"26.0.9.0", false}, DueCase{u"", u"26.1.0.0", false},
                      DueCase{u"garbage", u"26.1.0.0", false}, DueCase{u"26.1", u"26.1.0.0", true}));

} // namespace
} // namespace vellora::test

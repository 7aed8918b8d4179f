#include "viewmodels/common/assignandnotify.h"

#include <QObject>
#include <QSignalSpy>
#include <QString>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>

using namespace Qt::StringLiterals;

namespace vellora {
namespace {

class Holder : public QObject
{
    Q_OBJECT

public:
    void SetRatio(double ratio) { AssignAndNotify(m_ratio, ratio, this, &Holder::ratioChanged); }
    void SetNote(std::optional<QString> note)
    {
        AssignAndNotify(m_note, std::move(note), this, &Holder::noteChanged);
    }

    double m_ratio = 0.0;
    std::optional<QString> m_note;

Q_SIGNALS:
    void ratioChanged();
    void noteChanged();
};

struct RatioCase
{
    const char* name;
    double stored;
    double written;
    bool notifies;
};

class AssignAndNotifyRatio : public testing::TestWithParam<RatioCase>
{};

// The setters this serves compared with `!=`: equal values (also 0 and -0) stay quiet, and NaN,
// which equals nothing, is stored and announced each time, as before.
TEST_P(AssignAndNotifyRatio, NotifiesExactlyWhenTheValuesDiffer)
{
    const RatioCase& c = GetParam();
    Holder holder;
    holder.m_ratio = c.stored;
    QSignalSpy changed(&holder, &Holder::ratioChanged);

    holder.SetRatio(c.written);

    EXPECT_EQ(changed.count(), c.notifies ? 1 : 0);
    if (c.notifies) {
        EXPECT_EQ(std::isnan(holder.m_ratio), std::isnan(c.written));
    }
    EXPECT_EQ(std::signbit(holder.m_ratio), std::signbit(c.notifies ? c.written : c.stored));
}

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

INSTANTIATE_TEST_SUITE_P(
    Cases, AssignAndNotifyRatio,
    testing::Values(RatioCase{"Same", 1.5, 1.5, false}, RatioCase{"Other", 1.5, 2.0, true},
                    RatioCase{"NegativeZero", 0.0, -0.0, false}, RatioCase{"NaNAgain", NaN, NaN, true},
                    RatioCase{"NaNToValue", NaN, 1.0, true}),
    [](const testing::TestParamInfo<RatioCase>& info) { return std::string(info.param.name); });

// A setter that refreshes a command or reloads after a change does so on this answer: true exactly
// when the value was stored and announced, so that no change goes without its follow-up and no
// write-back of the same value starts one.
TEST_P(AssignAndNotifyRatio, AnswersWhetherItStoredAndAnnounced)
{
    const RatioCase& c = GetParam();
    Holder holder;
    holder.m_ratio = c.stored;
    QSignalSpy changed(&holder, &Holder::ratioChanged);

    const bool stored = AssignAndNotify(holder.m_ratio, c.written, &holder, &Holder::ratioChanged);

    EXPECT_EQ(stored, c.notifies);
    EXPECT_EQ(changed.count(), stored ? 1 : 0);
}

TEST(AssignAndNotify, TellsAnEmptyOptionalFromAnEmptyText)
{
    Holder holder;
    QSignalSpy changed(&holder, &Holder::noteChanged);

    holder.SetNote(std::nullopt);
    EXPECT_EQ(changed.count(), 0);
    holder.SetNote(QString());
    EXPECT_EQ(changed.count(), 1);
    ASSERT_TRUE(holder.m_note.has_value());
    holder.SetNote(QString());
    EXPECT_EQ(changed.count(), 1);
    holder.SetNote(u"Bring the atlas"_s);
    EXPECT_EQ(changed.count(), 2);
    EXPECT_EQ(holder.m_note, u"Bring the atlas"_s);
}

// A setting as the settings service keeps it: every write counts, as a write of the settings file would.
struct FakeSetting
{
    int Strategy() const { return stored; }
    void SetStrategy(int value)
    {
        stored = value;
        ++writes;
    }
    int stored = 0;
    int writes = 0;
};

class StrategyHolder : public QObject
{
    Q_OBJECT

Q_SIGNALS:
    void strategyChanged();
};

// A binding that writes back what it read must neither write the settings nor re-sort the lists
// (the callers act on the result): only a different value is written, announced and reported.
TEST(StoreAndNotify, WritesAndAnnouncesOnlyAnotherValue)
{
    FakeSetting setting;
    setting.stored = 1;
    StrategyHolder holder;
    QSignalSpy changed(&holder, &StrategyHolder::strategyChanged);
    const auto store = [&](int value) {
        return StoreAndNotify(setting, &FakeSetting::Strategy, &FakeSetting::SetStrategy, value, &holder,
                              &StrategyHolder::strategyChanged);
    };

    EXPECT_FALSE(store(1));
    EXPECT_EQ(setting.writes, 0);
    EXPECT_EQ(changed.count(), 0);
    EXPECT_TRUE(store(2));
    EXPECT_EQ(setting.stored, 2);
    EXPECT_EQ(setting.writes, 1);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_FALSE(store(2));
    EXPECT_EQ(setting.writes, 1);
    EXPECT_EQ(changed.count(), 1);
}

} // namespace
} // namespace vellora

#include "assignandnotify_test.moc"

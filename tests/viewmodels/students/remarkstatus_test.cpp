#include "viewmodels/common/command.h"
#include "viewmodels/students/remarkstatusviewmodel.h"

#include <QObject>

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace vellora::test {
namespace {

// An attendance with every remark attached, counting the toggles it is asked for.
class FakeAttendance final : public QObject, public IRemarkStatusOwner
{
public:
    bool IsChecked(const RemarkStatusViewModel&) const override { return true; }
    QCoro::Task<void> ToggleAttendanceRemark(const RemarkStatusViewModel&) override
    {
        ++toggles;
        co_return;
    }

    int toggles = 0;
};

// An entry of the remark editor asks its attendance while it lives and forgets it once it is
// destroyed: a toggle after that must reach no freed attendance.
TEST(RemarkStatusEntry, AsksItsAttendanceOnlyWhileItLives)
{
    RemarkStatus status;
    status.id = 4;
    status.title = u"Late"_s;
    auto attendance = std::make_unique<FakeAttendance>();
    RemarkStatusViewModel entry;
    entry.Init(attendance.get(), status);
    EXPECT_TRUE(entry.IsChecked());
    ASSERT_TRUE(entry.ToggleAttendanceRemarkCommand()->canExecute());
    entry.ToggleAttendanceRemarkCommand()->execute();
    EXPECT_EQ(attendance->toggles, 1);

    attendance.reset();
    EXPECT_FALSE(entry.IsChecked());
    EXPECT_FALSE(entry.ToggleAttendanceRemarkCommand()->canExecute());
}

} // namespace
} // namespace vellora::test

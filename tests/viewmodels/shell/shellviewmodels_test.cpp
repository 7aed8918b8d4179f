/*
 * Tests small view models and messages one by one: menu entries, the content dialog base, the
 * window layout, the text and avatar scaling, the holiday region and two messages. Several tests
 * change a local flag or a setting, tell the object to look again, and count its signals with a
 * QSignalSpy. The dialog base is reached through a small subclass declared here with Q_OBJECT, so
 * the moc output is included at the end.
 */
#include "viewmodels/common/command.h"
#include "viewmodels/common/contentdialogviewmodelbase.h"
#include "viewmodels/common/gradingmessages.h"
#include "viewmodels/common/lessonmessages.h"
#include "viewmodels/common/menuitemviewmodel.h"
#include "viewmodels/common/responsivelayout.h"
#include "viewmodels/common/uiscaler.h"
#include "viewmodels/schedule/holidayviewmodel.h"

#include "localization/localizedstrings.h"

#include "fakesettings.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace vellora {

// A dialog view model that supplies only what every subclass must; named like a real one to show
// the template name, in a namespace of its own so that it is not the real one.
namespace fake {
class EditStudentNameViewModel final : public ContentDialogViewModelBase
{
    Q_OBJECT
public:
    // Read afresh by each call of CanPrimaryButtonExecute. Writing it sends no signal, so a test
    // that wants listeners told must also call RaisePrimaryButtonCanExecuteChanged.
    bool allowed = true;
    int runs = 0;
    QString PrimaryButtonText() const override { return u"Save"_s; }

protected:
    bool CanPrimaryButtonExecute() const override { return allowed; }
    QCoro::Task<void> PrimaryButtonCommandExecute() override
    {
        // A QCoro task starts at once and nothing here suspends, so the count has risen by the
        // time the call returns.
        ++runs;
        co_return;
    }
};
} // namespace fake
using fake::EditStudentNameViewModel;

namespace {

TEST(MenuItem, ShortensLongStoredHeadersOnly)
{
    // Sixty characters is the longest header kept whole; with a 61st, the first sixty stay and
    // three dots follow, 63 in all.
    const QString sixty(60, u'a');
    EXPECT_EQ(MenuItemViewModel(sixty).Header(), sixty);
    EXPECT_EQ(MenuItemViewModel(sixty + u'b').Header(), sixty + u"..."_s);

    MenuItemViewModel computed(sixty + u"long"_s);
    int reads = 0;
    // The function takes the place of the stored text and runs again on each read, so the two
    // reads below give 1 and then 2.
    computed.SetHeaderFunc([&] { return u"read %1"_s.arg(++reads); });
    EXPECT_EQ(computed.Header(), u"read 1"_s);
    EXPECT_EQ(computed.Header(), u"read 2"_s);
    EXPECT_EQ(MenuItemSeparatorViewModel().Header(), u"-"_s);
}

TEST(MenuItem, IsEnabledBySubEntriesOrItsCommand)
{
    bool allowed = false;
    Command command([] {}, [&] { return allowed; });

    MenuItemViewModel bare(u"bare"_s);
    EXPECT_FALSE(bare.IsEnabled());

    MenuItemViewModel parent(u"parent"_s);
    // The child has neither a command nor entries, so it would be disabled by itself; having it is
    // still enough to enable the parent.
    parent.AddItem(new MenuItemViewModel(u"child"_s));
    EXPECT_TRUE(parent.HasItems());
    EXPECT_TRUE(parent.IsEnabled());

    MenuItemViewModel withCommand(u"run"_s, &command);
    QSignalSpy enabledChanged(&withCommand, &MenuItemViewModel::isEnabledChanged);
    EXPECT_FALSE(withCommand.IsEnabled());
    allowed = true;
    command.raiseCanExecuteChanged();
    // The entry passes the command's canExecuteChanged on as its own isEnabledChanged, which lets
    // a view read IsEnabled again.
    EXPECT_EQ(enabledChanged.count(), 1);
    EXPECT_TRUE(withCommand.IsEnabled());

    MenuItemHeaderViewModel header(u"Title"_s);
    header.SetCommand(&command);
    // The command can run at this point, so it is the header type itself that keeps the entry
    // disabled.
    EXPECT_FALSE(header.IsEnabled());
}

TEST(MenuItem, TriggerRunsTheCommandWithItsParameterWhenEnabled)
{
    QVariant seen;
    bool allowed = false;
    Command command([&](const QVariant& parameter) { seen = parameter; }, [&] { return allowed; });
    MenuItemViewModel item(u"run"_s, &command, 7);
    item.trigger();
    // A refused trigger leaves the variant invalid, as it was created: the command's body has not
    // run.
    EXPECT_FALSE(seen.isValid());
    allowed = true;
    item.trigger();
    EXPECT_EQ(seen, QVariant(7));
}

TEST(ContentDialogViewModel, DefaultsEverythingButThePrimaryButton)
{
    EditStudentNameViewModel viewModel;
    EXPECT_EQ(viewModel.Title(), QString());
    // The template name is the class name without its namespace, with "ViewModel" replaced by
    // "Template".
    EXPECT_EQ(viewModel.DataTemplate(), u"EditStudentNameTemplate"_s);
    EXPECT_EQ(viewModel.SecondaryButtonText(), QString());
    EXPECT_EQ(viewModel.SecondaryButtonCommand(), nullptr);
    EXPECT_EQ(viewModel.TertiaryButtonText(), QString());
    EXPECT_EQ(viewModel.TertiaryButtonCommand(), nullptr);
    // Two calls must give the same object; otherwise a listener connected to the first one would
    // miss the signals of the second.
    EXPECT_EQ(viewModel.PrimaryButtonCommand(), viewModel.PrimaryButtonCommand());
}

TEST(ContentDialogViewModel, ThePrimaryCommandFollowsTheSubclassTest)
{
    EditStudentNameViewModel viewModel;
    Command* primary = viewModel.PrimaryButtonCommand();
    QSignalSpy changed(primary, &Command::canExecuteChanged);
    viewModel.allowed = false;
    viewModel.RaisePrimaryButtonCanExecuteChanged();
    EXPECT_EQ(changed.count(), 1);
    EXPECT_FALSE(primary->canExecute());
    // Executing a refused command is allowed and does nothing, so a caller need not ask canExecute
    // first.
    primary->execute();
    EXPECT_EQ(viewModel.runs, 0);
    // No signal is raised this time, yet the command runs: execute asks the subclass again and
    // does not rely on an earlier answer.
    viewModel.allowed = true;
    primary->execute();
    EXPECT_EQ(viewModel.runs, 1);
}

struct SizeCase
{
    double width;
    double height;
    ResponsiveLayout::WindowSize expected;
};

TEST(ResponsiveLayout, ClassifiesSizes)
{
    // A width of exactly twice the height is still landscape, one unit more is widescreen, and a
    // square is portrait. Every ordered comparison with NaN is false, so a width that is not a
    // number has to fall through to portrait.
    const SizeCase cases[] = {
        {1000, 500, ResponsiveLayout::Landscape},   {1001, 500, ResponsiveLayout::Widescreen},
        {500, 500, ResponsiveLayout::Portrait},     {400, 800, ResponsiveLayout::Portrait},
        {qQNaN(), 500, ResponsiveLayout::Portrait},
    };
    for (const SizeCase& c : cases) {
        EXPECT_EQ(ResponsiveLayout::GetWindowSize(c.width, c.height), c.expected)
            << c.width << "x" << c.height;
    }
}

TEST(ResponsiveLayout, CallsAHookOnlyWhenTheClassChangesAndTheKeyboardIsClosed)
{
    ResponsiveLayout layout;
    QSignalSpy landscape(&layout, &ResponsiveLayout::sizeChangedToLandscape);
    QSignalSpy widescreen(&layout, &ResponsiveLayout::sizeChangedToWidescreen);
    QSignalSpy portrait(&layout, &ResponsiveLayout::sizeChangedToPortrait);
    QSignalSpy isLandscape(&layout, &ResponsiveLayout::isLandscapeChanged);
    EXPECT_TRUE(layout.IsPortrait());

    // The first size always picks a layout, even with the keyboard open.
    layout.setProperty("inputPaneOpen", true);
    EXPECT_TRUE(layout.sizeChanged(1200, 900));
    EXPECT_EQ(landscape.count(), 1);
    EXPECT_EQ(isLandscape.count(), 1);
    // 600x900 would be portrait, but with the keyboard open the size is turned down and no hook
    // runs.
    EXPECT_FALSE(layout.sizeChanged(600, 900));
    layout.setProperty("inputPaneOpen", false);

    // Still landscape, so nothing changes. This also shows that the portrait size turned down
    // above was not remembered, or the return to landscape would count as a change.
    EXPECT_FALSE(layout.sizeChanged(1300, 900));
    EXPECT_EQ(isLandscape.count(), 1);

    EXPECT_TRUE(layout.sizeChanged(2000, 900));
    EXPECT_EQ(widescreen.count(), 1);
    EXPECT_FALSE(layout.IsLandscape());
    EXPECT_FALSE(layout.IsPortrait());
    // isLandscapeChanged fires on entering landscape and again on leaving it for widescreen, which
    // is neither landscape nor portrait.
    EXPECT_EQ(isLandscape.count(), 2);

    EXPECT_TRUE(layout.sizeChanged(400, 800));
    EXPECT_EQ(portrait.count(), 1);
    EXPECT_TRUE(layout.IsPortrait());
}

TEST(UiScaler, AppliesTheTextSizeOnlyWhenItChangesAndTheAvatarSizeAlways)
{
    test::FakeSettings settings;
    UiScaler scaler(settings);
    QSignalSpy scaling(&scaler, &UiScaler::uiScalingChanged);
    QSignalSpy avatars(&scaler, &UiScaler::avatarControlSizeChanged);
    // Stored after the scaler was built: the value is picked up when SetScaling is called, not at
    // construction.
    settings.SetUiScaling(4);
    EXPECT_TRUE(scaler.SetScaling());
    EXPECT_FALSE(scaler.SetScaling());
    EXPECT_EQ(scaler.UiScaling(), 4);
    EXPECT_EQ(scaling.count(), 1);

    // Settings 2 and 3 have sizes of their own, 32 and 64; the others tried here, the unknown 9
    // among them, give 48.
    const std::pair<int, double> avatarSizes[] = {{0, 48}, {1, 48}, {2, 32}, {3, 64}, {9, 48}};
    for (const auto& [setting, size] : avatarSizes) {
        settings.SetAvatarScaling(setting);
        scaler.SetAvatarScaling();
        EXPECT_EQ(scaler.AvatarControlSize(), size) << setting;
    }
    scaler.SetAvatarScaling();
    // Five calls in the loop and one after it make six signals, although the step from 0 to 1 and
    // the last call leave the size at 48.
    EXPECT_EQ(avatars.count(), 6);
}

TEST(HolidayViewModel, NamesTheRegionOrNoRegionInTheLanguage)
{
    const HolidayViewModel none;
    EXPECT_EQ(none.DisplayName(), u"No regional holidays"_s);
    EXPECT_EQ(none.RegionCode(), QString());

    Holiday bavaria;
    bavaria.countryCode = u"de"_s;
    bavaria.regionCode = u"bayern"_s;
    Holiday unknown;
    unknown.countryCode = u"de"_s;
    unknown.regionCode = u"atlantis"_s;
    const struct
    {
        const char* language;
        Holiday holiday;
        bool withCountry;
        QString shown;
    } cases[] = {
        {"en", bavaria, false, u"Bavaria"_s},         {"de", bavaria, false, u"Bayern"_s},
        {"en", bavaria, true, u"Bavaria, Germany"_s}, {"de", bavaria, true, u"Bayern, Deutschland"_s},
        {"en", unknown, false, u"atlantis"_s}, // a code the texts lack shows as it is
    };
    for (const auto& c : cases) {
        LocalizedStrings::SetLanguage(QString::fromUtf8(c.language));
        const HolidayViewModel region(c.holiday, c.withCountry);
        EXPECT_EQ(region.RegionCode(), c.holiday.regionCode.value());
        EXPECT_EQ(region.DisplayName(), c.shown) << c.language;
    }
    // The language is shared by the whole process, and the first expectation of this test already
    // counts on English, so it is put back for whatever runs next.
    LocalizedStrings::SetLanguage(u"en"_s);
}

TEST(ShellMessages, TheLastSeatingPlanMessageSetsTheTime)
{
    const SeatingPlanUpdatedMessage first;
    const std::optional<DateTime> afterFirst = SeatingPlanUpdatedMessage::SeatingPlanUpdate();
    ASSERT_TRUE(afterFirst.has_value());
    const SeatingPlanUpdatedMessage second;
    const std::optional<DateTime> afterSecond = SeatingPlanUpdatedMessage::SeatingPlanUpdate();
    ASSERT_TRUE(afterSecond.has_value());
    // Constructing a message is what stores the time. Both may fall within one clock tick, so
    // equal times must pass.
    EXPECT_GE(afterSecond->Ticks(), afterFirst->Ticks());
}

TEST(ShellMessages, AGradeMessageForOneStudentHoldsAListOfOne)
{
    Student student;
    const StudentGradeChangedMessage message(GradingCriteria(), student, std::nullopt,
                                             StudentGradeChangedMessage::GradeDeleted);
    EXPECT_EQ(message.Students.size(), 1U);
    // Compared with the bare number, so renumbering the kinds would show up here.
    EXPECT_EQ(message.Kind, 1);
    EXPECT_FALSE(message.Appointment.has_value());
}

} // namespace
} // namespace vellora

#include "shellviewmodels_test.moc"

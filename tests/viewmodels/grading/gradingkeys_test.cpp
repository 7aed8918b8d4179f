/*
 * Checks how view models for grading keys propose, validate, store, describe and delete the
 * minimums that turn points into grades. A key's minimums travel as one text, best grade first and
 * split by semicolons: the editors parse it into rows, and the save command writes it back to the
 * store. The tests drive commands against a fixture that supplies the store, the messenger and a
 * fake dialog service, so a dialog stays open until the test finishes it. Lists learn of changes
 * by message, which is why several tests register a listener before they run a command.
 */
#include "gradingfixture.h"

#include "viewmodels/common/gradingmessages.h"
#include "viewmodels/grading/gradingkeyviewmodels.h"

namespace vellora::test {
namespace {

using namespace Qt::StringLiterals;

// Adds two helpers to the store fixture: one flattens an editor's rows into the same text form
// that a stored key uses, the other puts a key into the store without going through an editor.
class GradingKeysTest : public GradingStoreTest
{
protected:
    // Joins the rows' minimums in row order, so that one comparison covers values, order and
    // number of rows. Whole numbers print without decimals, so 84 gives "84" and 30.5 gives
    // "30.5".
    QString Minimums(const AddGradingKeyViewModel& editor)
    {
        QStringList texts;
        for (const PointGradeViewModel* row : editor.PointGrades()) {
            texts << QString::number(row->Minimum());
        }
        return texts.join(u';');
    }

    // Stores the limits as given, so a test can start from minimums that no proposal would yield,
    // such as "90;80;60;40;20;0". The result is dereferenced, so the command has to return a key.
    GradingKey StoreKey(const Course& course, const QString& name, const QString& limits, int maxPoints,
                        bool usePercent, GradingSystemEnum system = GradingSystemEnum::Germany1To6)
    {
        return *Await(commands->AddGradingKey(course.id, GradingSystemExtensions::GetDBId(system), name,
                                              limits, maxPoints, usePercent, GradingKeyType::Points));
    }
};

// The step is the range divided by the number of grades, rounded down. For six grades in percent
// that is 100 / 6 = 16, giving 84, 68, 52, 36 and 20; the last grade starts at 0 instead of 4.
// With 50 points the step is 8, and for the sixteen grades of the 15-point scale it is 3.
TEST_F(GradingKeysTest, ProposesEqualStepsAndTheWorstGradeTakesTheRest)
{
    const struct
    {
        GradingSystemEnum system;
        bool usePercent;
        int maximum;
        QString minimums;
        bool valid;
    } cases[] = {
        {GradingSystemEnum::Germany1To6, true, 50, u"84;68;52;36;20;0"_s, true},
        {GradingSystemEnum::Germany1To6, false, 50, u"42;34;26;18;10;0"_s, true},
        {GradingSystemEnum::Germany1To6, false, 5, u"5;5;5;5;5;0"_s, false},
        {GradingSystemEnum::Germany15Points, false, 50, u"47;44;41;38;35;32;29;26;23;20;17;14;11;8;5;0"_s,
         true},
    };
    const Course course = AddGradedCourse(u"Math 2b"_s);
    // The maximum of 5 points is the failing case: 5 / 6 rounds down to a step of 0, so five rows
    // all propose 5. Minimums have to fall from row to row, hence the key is invalid and saving
    // stays off even with a name.
    for (const auto& c : cases) {
        AddGradingKeyViewModel editor(Grading());
        editor.Init(course, c.system);
        editor.SetUsePercent(c.usePercent);
        editor.SetMaximumPoints(c.maximum);
        SCOPED_TRACE(c.minimums.toStdString());
        EXPECT_EQ(Minimums(editor), c.minimums);
        EXPECT_EQ(editor.IsValid(), c.valid);
        editor.SetName(u"Test"_s);
        EXPECT_EQ(editor.SavePointsKeyCommand()->canExecute(), c.valid);
        // A name of blanks is refused as an empty one is.
        editor.SetName(u"  "_s);
        EXPECT_FALSE(editor.SavePointsKeyCommand()->canExecute());
    }

    // The percent scale has more grades than percent steps: nothing valid until edited.
    AddGradingKeyViewModel percent(Grading());
    // 101 grades share 100 percent, so the step is 0 and the first hundred rows, index 0 to 99,
    // all stand at 100.
    percent.Init(course, GradingSystemEnum::Percent);
    EXPECT_EQ(percent.PointGrades().size(), 101);
    EXPECT_EQ(percent.PointGrades().first()->Minimum(), 100);
    EXPECT_EQ(percent.PointGrades().at(99)->Minimum(), 100);
    EXPECT_FALSE(percent.IsValid());
}

TEST_F(GradingKeysTest, AMinimumKeepsTwoDecimalsAndRefusesText)
{
    const Course course = AddGradedCourse(u"Math 2b"_s);
    AddGradingKeyViewModel editor(Grading());
    editor.Init(course, GradingSystemEnum::Germany1To6);
    PointGradeViewModel* second = editor.PointGrades().at(1);
    // 12.125 lies exactly between two values and goes to the even last digit, 12.12, where
    // rounding halves up would give 12.13. For 12.135 the even neighbour is the upper one, 12.14.
    second->SetMinimum(12.125);
    EXPECT_EQ(second->Minimum(), 12.12);
    second->SetMinimum(12.135);
    EXPECT_EQ(second->Minimum(), 12.14);
    // Text that is no number leaves the previous minimum in place rather than setting it to 0.
    second->SetMinimumText(u"abc"_s);
    EXPECT_EQ(second->Minimum(), 12.14);
    second->SetMinimumText(u"33.5"_s);
    EXPECT_EQ(second->Minimum(), 33.5);

    // Equal to the row above: invalid, and the line says so.
    second->SetMinimum(editor.PointGrades().at(0)->Minimum());
    EXPECT_FALSE(editor.IsValid());
    // The worst grade takes whatever is left down to 0, so its row is not open for editing.
    EXPECT_EQ(editor.PointGrades().last()->IsEnabled(), false);
}

// A new editor starts in percent mode with a usable maximum, so a name alone makes it saveable. No
// value, a negative one and zero all end up as 0, which blocks saving and brings up the error
// text.
TEST_F(GradingKeysTest, APercentKeyNeedsMaximumPointsBeforeItCanBeSaved)
{
    const Course course = AddGradedCourse(u"Math 2b"_s);
    AddGradingKeyViewModel editor(Grading());
    editor.Init(course, GradingSystemEnum::Germany1To6);
    editor.SetName(u"Percent"_s);
    EXPECT_TRUE(editor.SavePointsKeyCommand()->canExecute());
    for (const std::optional<int> maximum :
         {std::optional<int>(), std::optional<int>(-3), std::optional<int>(0)}) {
        editor.SetMaximumPoints(maximum);
        EXPECT_EQ(editor.MaximumPointsValue(), 0);
        EXPECT_FALSE(editor.SavePointsKeyCommand()->canExecute());
        EXPECT_FALSE(editor.ErrorText().isEmpty());
    }
    // A points key of 0 points has no steps, so it cannot be valid either; no line about maximum.
    editor.SetUsePercent(false);
    EXPECT_TRUE(editor.ErrorText().isEmpty());
    EXPECT_FALSE(editor.SavePointsKeyCommand()->canExecute());
}

// Walks the whole path: the list opens the dialog, the editor behind it saves, and the list
// reloads on the resulting message. The list has to be listening before the key is saved, or it
// would stay empty.
TEST_F(GradingKeysTest, AddingAKeyStoresItsThresholdsAndReloadsTheList)
{
    const Course course = AddGradedCourse(u"Math 2b"_s);
    GradingKeysViewModel keys(Grading());
    keys.SetCourse(course);
    keys.UpdateGradingKeys();
    EXPECT_FALSE(keys.HasGradingKeys());
    keys.startListening();

    keys.AddGradingKeyCommand()->execute();
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].templateName, u"AddGradingKeyTemplate"_s);
    EXPECT_EQ(dialogs.shown[0].title, u"Add grading key"_s);
    // The dialog's data context is the editor itself, so the test edits through it just as the
    // template would.
    auto* editor = qobject_cast<AddGradingKeyViewModel*>(dialogs.shown[0].dataContext);
    ASSERT_NE(editor, nullptr);
    editor->SetName(u"Test 1"_s);
    editor->SetMaximumPoints(40);
    // 66.5 still lies between its neighbours 84 and 52, so the key stays valid. The maximum of 40
    // does not move the minimums, since in percent mode they are steps of 100.
    editor->PointGrades().at(1)->SetMinimum(66.5);
    ASSERT_TRUE(Run(editor->SavePointsKeyCommand()));
    dialogs.Finish(1);

    const QList<GradingKey> stored = data->GetGradingKeys(course);
    ASSERT_EQ(stored.size(), 1);
    EXPECT_EQ(stored[0].limits, u"84;66.5;52;36;20;0"_s);
    EXPECT_EQ(stored[0].maxPoints, 40);
    EXPECT_TRUE(stored[0].usePercent);
    EXPECT_EQ(stored[0].gradingSystemFK, u"de_eins_bis_sechs"_s);
    ASSERT_TRUE(keys.HasGradingKeys());
    EXPECT_EQ(keys.AllGradingKeys()[0]->DisplayInfo(), u"% - 40 Points"_s);

    // Once the view is gone it no longer reloads.
    keys.stopListening();
    StoreKey(course, u"Another"_s, u"5;4;3;2;1;0"_s, 5, false);
    // The store holds two keys by now, so a list that still listened would grow to 2 on this
    // message.
    messenger.Send(GradingKeysChangedMessage{});
    EXPECT_EQ(keys.AllGradingKeys().size(), 1);
}

// The text has a percent mark for percent keys and the points when a maximum is set. With a
// percent key the mark keeps its trailing blank even when no points follow, and with neither part
// the text is empty.
TEST_F(GradingKeysTest, DescribesKindAndMaximum)
{
    const struct
    {
        bool usePercent;
        std::optional<int> maxPoints;
        QString info;
    } cases[] = {
        {false, 50, u"50 Points"_s},
        {true, 40, u"% - 40 Points"_s},
        {true, std::nullopt, u"% "_s},
        {false, std::nullopt, QString()},
    };
    for (const auto& c : cases) {
        GradingKey key;
        key.usePercent = c.usePercent;
        key.maxPoints = c.maxPoints;
        GradingKeyViewModel entry(Grading());
        entry.SetGradingKey(key, Course());
        EXPECT_EQ(entry.DisplayInfo(), c.info);
    }
}

// A stored points key opens with its own minimums, not with a proposal. Its kind, its maximum and
// its rows are locked, so a save can change the name while the limits stay as they were.
TEST_F(GradingKeysTest, EditingAPointsKeyChangesOnlyItsNameAndIsAwaited)
{
    const Course course = AddGradedCourse(u"Math 2b"_s);
    const GradingKey key = StoreKey(course, u"Points"_s, u"45;40;30.5;20;10;0"_s, 50, false);
    EditGradingKeyViewModel editor(Grading());
    editor.Init(course, key);
    EXPECT_EQ(Minimums(editor), u"45;40;30.5;20;10;0"_s);
    EXPECT_FALSE(editor.CanChangeKind());
    EXPECT_FALSE(editor.CanChangePoints());
    EXPECT_FALSE(editor.PointGrades().at(1)->IsEnabled());
    editor.SetName(u"Points, renamed"_s);
    QObject listener;
    // Turns true only if the message arrives and the store already returns the new name at that
    // moment; a message sent ahead of the write would leave it false.
    bool announced = false;
    messenger.Register<GradingKeysChangedMessage>(&listener, [&](const GradingKeysChangedMessage&) {
        // The store has the change by the time the list hears of it.
        announced = data->GetGradingKeys(course)[0].name == u"Points, renamed"_s;
    });
    ASSERT_TRUE(Run(editor.SavePointsKeyCommand()));
    EXPECT_TRUE(announced);
    EXPECT_EQ(data->GetGradingKeys(course)[0].limits, u"45;40;30.5;20;10;0"_s);
}

TEST_F(GradingKeysTest, EditingAPercentKeysMaximumProposesItsMinimumsAnew)
{
    const Course course = AddGradedCourse(u"Math 2b"_s);
    const GradingKey key = StoreKey(course, u"Percent"_s, u"90;80;60;40;20;0"_s, 30, true);
    EditGradingKeyViewModel editor(Grading());
    editor.Init(course, key);
    EXPECT_EQ(Minimums(editor), u"90;80;60;40;20;0"_s);
    EXPECT_TRUE(editor.CanChangePoints());
    EXPECT_TRUE(editor.PointGrades().at(1)->IsEnabled());
    // A new maximum replaces the stored minimums with the equal steps of 16, so 90;80;60;40;20 is
    // lost even though percent values do not depend on the points.
    editor.SetMaximumPoints(40);
    EXPECT_EQ(Minimums(editor), u"84;68;52;36;20;0"_s);
}

TEST_F(GradingKeysTest, AStoredKeyThatDoesNotFitItsScaleOpensWithAMessage)
{
    const Course course = AddGradedCourse(u"Math 2b"_s);
    // The first text has an entry that is no number, the second has eight minimums for a scale of
    // six grades.
    const QString broken[] = {u"45;x;30;20;10;0"_s, u"7;6;5;4;3;2;1;0"_s};
    for (const QString& limits : broken) {
        // The key is stored with valid limits and only this copy is broken, so the failure comes
        // from opening the entry and not from the store command.
        GradingKey key = StoreKey(course, u"Broken"_s, u"5;4;3;2;1;0"_s, 5, false);
        key.limits = limits;
        GradingKeyViewModel entry(Grading());
        entry.SetGradingKey(key, course);
        outside.calls.clear();
        // The dialog count must not move: the failure surfaces as a message box, which the fixture
        // records among the outside calls.
        const std::size_t before = dialogs.shown.size();
        ASSERT_TRUE(Run(entry.EditGradingKeyCommand()));
        EXPECT_EQ(dialogs.shown.size(), before) << limits.toStdString();
        ASSERT_EQ(outside.calls.size(), 1);
        EXPECT_TRUE(outside.calls[0].startsWith(u"Box Edit grading key | Invalid points key"_s));
    }
    EXPECT_THROW(EditGradingKeyViewModel(Grading()).Init(std::nullopt, GradingKey()), ArgumentError);
    EXPECT_THROW(EditGradingKeyViewModel(Grading()).Init(course, std::nullopt), ArgumentError);
}

// Deleting a key also deletes the graded items that use it. The listener counts each kind of
// message: one per deleted item, but a single one for the columns and a single one for the keys.
TEST_F(GradingKeysTest, DeletingAKeyTellsHowManyGradesGoWithItAndAnnouncesThem)
{
    const Course course = AddGradedCourse(u"Math 2b"_s);
    const GradingKey unused = StoreKey(course, u"Unused"_s, u"5;4;3;2;1;0"_s, 5, false);
    const GradingKey used = StoreKey(course, u"Used"_s, u"5;4;3;2;1;0"_s, 5, false);
    for (const QString& title : {u"Test 1"_s, u"Test 2"_s, u"Test 3"_s}) {
        Await(commands->AddNewGradeAtDate(Node(course, u"Tests"_s).id, title, course.id,
                                          DateTime(2026, 10, 1), used.id, 5, 1));
    }
    struct Heard
    {
        QList<int> deleted;
        QList<bool> showAll;
        int keysChanged = 0;
    } heard;
    QObject listener;
    messenger.Register<DeleteGradingCategoryMessage>(
        &listener, [&](const DeleteGradingCategoryMessage& m) { heard.deleted << m.GradingCriteria.id; });
    messenger.Register<ShowAllGradesChangedMessage>(
        &listener, [&](const ShowAllGradesChangedMessage& m) { heard.showAll << m.ColumnsRemoved; });
    messenger.Register<GradingKeysChangedMessage>(
        &listener, [&](const GradingKeysChangedMessage&) { ++heard.keysChanged; });

    GradingKeyViewModel entry(Grading());
    entry.SetGradingKey(unused, course);
    // Answer 2 cancels: both keys stay and nothing is announced. Answer 1 further down confirms.
    dialogs.confirmationAnswer = 2;
    ASSERT_TRUE(Run(entry.DeleteGradingKeyCommand()));
    EXPECT_EQ(data->GetGradingKeys(course).size(), 2);
    EXPECT_EQ(heard.keysChanged, 0);

    GradingKeyViewModel usedEntry(Grading());
    usedEntry.SetGradingKey(used, course);
    dialogs.confirmationAnswer = 1;
    ASSERT_TRUE(Run(usedEntry.DeleteGradingKeyCommand()));
    EXPECT_EQ(data->GetGradingKeys(course).size(), 1);
    EXPECT_EQ(heard.deleted.size(), 3);
    EXPECT_EQ(heard.showAll, QList<bool>{true});
    EXPECT_EQ(heard.keysChanged, 1);
    // The cancelled question was recorded too, so the one for the used key is at index 1.
    ASSERT_EQ(dialogs.confirmations.size(), 2);
    EXPECT_EQ(dialogs.confirmations[1], u"Delete grading key | Delete | Cancel"_s);
    EXPECT_TRUE(data->GetGradingCriterias(used).isEmpty());

    const QList<MenuItemViewModel*> menu = usedEntry.MenuItems();
    ASSERT_EQ(menu.size(), 4);
    EXPECT_EQ(menu[0]->Header(), u"Used"_s);
    EXPECT_TRUE(menu[1]->IsSeparator());
    EXPECT_EQ(menu[2]->Header(), u"Edit"_s);
    EXPECT_EQ(menu[3]->Header(), u"Delete"_s);
}

TEST(GradingKeySelection, NamesTheKeyOrGradingWithoutOne)
{
    // This test runs without the store fixture, so it sets the language itself before it compares
    // the localized text.
    LocalizedStrings::SetLanguage(u"en"_s);
    GradingKey key;
    key.name = u"Test key"_s;
    key.usePercent = true;
    const GradingKeySelectionViewModel real(key);
    EXPECT_EQ(real.DisplayName(), u"Test key"_s);
    EXPECT_TRUE(real.IsReal());
    EXPECT_TRUE(real.UsePercent());
    // Without a key the entry stands for grading directly: it gets a fixed text, does not count as
    // real and reports no percent.
    const GradingKeySelectionViewModel none(std::nullopt);
    EXPECT_EQ(none.DisplayName(), u"Enter grades directly"_s);
    EXPECT_FALSE(none.IsReal());
    EXPECT_FALSE(none.UsePercent());
}

} // namespace
} // namespace vellora::test

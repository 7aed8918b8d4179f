/*
 * Tests the feedback page and the release notes. One fake plays the outward services: its flags
 * (beta, failMail, german, storeListed) steer the view models, and its call list records the
 * mails, boxes and launched pages. A test sets the flags first and then builds a new view model
 * with Make(), so each check sees the state of that moment. The last test leaves the fakes aside
 * and reads the release notes built into the program.
 */
#include "viewmodels/shell/feedbackviewmodel.h"
#include "viewmodels/shell/updatehistoryviewmodel.h"

#include "homestore.h"
#include "localization/localizedstrings.h"
#include "localization/resources.h"
#include "viewmodels/common/command.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace vellora::test {
namespace {

class FeedbackTest : public HomeStoreTest
{
protected:
    void SetUp() override
    {
        LocalizedStrings::SetLanguage(u"en"_s);
        HomeStoreTest::SetUp();
        settings.m_DataModelVersion = 18;
    }
    // The default locale belongs to the whole process, and one test here makes it German.
    // Resetting it in TearDown works even when that test stops early at a failed ASSERT.
    void TearDown() override { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    // The system's name is passed in as a fixed text, so the expected mail subject is the same on
    // whatever machine runs the test.
    std::unique_ptr<FeedbackViewModel> Make()
    {
        return std::make_unique<FeedbackViewModel>(FeedbackViewModel::Services{outside, outside, settings,
                                                                               outside, outside, outside,
                                                                               *data, outside},
                                                   FeedbackAddresses{}, u"Debian GNU/Linux 12"_s);
    }

    FakeOutside outside;
};

TEST_F(FeedbackTest, NamesTheVersionsInTheTitleAndTheMail)
{
    const auto feedback = Make();
    // Only the beginning is compared, because the text after the last underscore is not fixed by
    // this test.
    EXPECT_TRUE(feedback->DisplayTitle().startsWith(u"Feedback 26.1.0.0_18_"_s))
        << feedback->DisplayTitle().toStdString();
    EXPECT_FALSE(feedback->DisplayTitle().endsWith(u" BETA"_s));
    // The mail names the system the program runs on.
    EXPECT_EQ(feedback->MailSubject(), u"Vellora-Feedback-Debian GNU/Linux 12-26.1.0.0"_s);
    // The mark goes to the end of the title, but in the mail subject it stands after the system's
    // name and before the version.
    outside.beta = true;
    EXPECT_TRUE(Make()->DisplayTitle().endsWith(u" BETA"_s));
    EXPECT_EQ(Make()->MailSubject(), u"Vellora-Feedback-Debian GNU/Linux 12 BETA-26.1.0.0"_s);
}

TEST_F(FeedbackTest, TellsTheUserWhenNoMailProgramTookTheMail)
{
    const auto feedback = Make();
    EXPECT_TRUE(Await(feedback->SendMailCommand()->ExecuteAsync()));
    // Compares the whole list, so a mail that was taken must not open a box as well.
    EXPECT_EQ(outside.calls,
              QStringList(u"Mail support@vellora.example | Vellora-Feedback-Debian GNU/Linux 12-26.1.0.0"_s));
    outside.calls.clear();
    outside.failMail = true;
    // The command still returns true when the mail fails; the attempt stays as the first call and
    // the box follows as the second.
    EXPECT_TRUE(Await(feedback->SendMailCommand()->ExecuteAsync()));
    ASSERT_EQ(outside.calls.size(), 2);
    EXPECT_EQ(outside.calls[1],
              u"Box Mail could not be sent | There is no E-Mail client registered on the system."_s);
}

TEST_F(FeedbackTest, OffersTheCommunityPagesInGermanOnly)
{
    EXPECT_FALSE(Make()->IsSocialMediaAvailable());
    EXPECT_FALSE(Make()->IsUservoiceAvailable());
    // Without a store listing there is nothing to rate.
    EXPECT_FALSE(Make()->IsAvailableInAppStore());
    // Neither release notes nor a logger are given here, so building the view model must cope with
    // missing notes and no place to report them.
    EXPECT_FALSE(UpdateHistoryViewModel(outside, outside).IsAvailableInAppStore());
    outside.storeListed = true;
    EXPECT_TRUE(Make()->IsAvailableInAppStore());
    EXPECT_TRUE(UpdateHistoryViewModel(outside, outside).IsAvailableInAppStore());
    // The store listing and the language are independent: the listing alone made rating available,
    // and the community pages appear only now.
    outside.german = true;
    const auto feedback = Make();
    EXPECT_TRUE(feedback->IsSocialMediaAvailable());
    EXPECT_TRUE(feedback->IsUservoiceAvailable());
    Await(feedback->VisitFacebookCommand()->ExecuteAsync());
    Await(feedback->VisitUserVoiceCommand()->ExecuteAsync());
    // Recorded as "Review" and not as a launched address, so rating goes through the store
    // service.
    Await(feedback->VisitStoreCommand()->ExecuteAsync());
    EXPECT_EQ(outside.calls, (QStringList{u"Launch https://vellora.example/community"_s,
                                          u"Launch https://vellora.example/feedback"_s, u"Review"_s}));
}

TEST_F(FeedbackTest, LoadsTheReleaseNotesOfTheLanguage)
{
    outside.assets.insert(u"Data/UpdateHistory/update_en.md"_s, u"# 26.1"_s);
    outside.assets.insert(u"Data/UpdateHistory/update_de.md"_s, u"# 26.1 de"_s);
    // The fake assets answer at once, so the notes are there when the constructor returns.
    UpdateHistoryViewModel english(outside, outside);
    EXPECT_EQ(english.UpdateText(), u"# 26.1"_s);
    EXPECT_EQ(english.UpdateRatingAdvice(), Resources::UpdateRatingAdvice());

    // Only the locale changes while the program's texts stay English, so it is the default QLocale
    // that picks the file.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    UpdateHistoryViewModel german(outside, outside);
    EXPECT_EQ(german.UpdateText(), u"# 26.1 de"_s);
}

// No asset is inserted, so reading fails inside the constructor. The failure must not escape: the
// text stays empty and the logger gets exactly one line.
TEST_F(FeedbackTest, MissingReleaseNotesLeaveTheDialogEmpty)
{
    FakeLogger logger;
    UpdateHistoryViewModel notes(outside, outside, &logger);
    EXPECT_EQ(notes.UpdateText(), QString());
    EXPECT_EQ(logger.lines.size(), 1);
}

TEST(ReleaseNotes, ShipForBothLanguages)
{
    for (const QString& language : {u"en"_s, u"de"_s}) {
        // The prefix ":/" reads from the resources linked into the test program, so a file left
        // out of them fails here and not at a user's first look.
        QFile notes(u":/Data/UpdateHistory/update_"_s + language + u".md"_s);
        ASSERT_TRUE(notes.open(QIODevice::ReadOnly)) << language.toStdString();
        EXPECT_TRUE(notes.readAll().startsWith("# "));
    }
}

} // namespace
} // namespace vellora::test

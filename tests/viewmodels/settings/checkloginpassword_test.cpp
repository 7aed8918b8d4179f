#include "dialogservicestub.h"
#include "fakesettings.h"
#include "platform/encryptionservice.h"
#include "waitfor.h"

#include "localization/localizedstrings.h"
#include "viewmodels/settings/checkloginpasswordviewmodel.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

using namespace Qt::StringLiterals;

namespace vellora::test {
namespace {

// Keeps the prompt's request and every forced or plain close of the top dialog.
class PromptDialogs final : public DialogServiceStub
{
public:
    using DialogServiceStub::ShowAsync;

    QCoro::Task<int> ShowRequest(DialogRequest request) override
    {
        shown = request;
        co_return 2;
    }
    void CloseTopDialog(bool force) override { closes.push_back(force); }

    std::optional<DialogRequest> shown;
    std::vector<bool> closes;
};

// The prompt over settings that hold "secret" as the start-up password in one of its forms.
class CheckLoginPassword : public ::testing::Test
{
protected:
    CheckLoginPassword()
        : vm(settings, dialogs, encryption, [this](std::chrono::milliseconds wait) -> QCoro::Task<void> {
            // What the prompt looks like during the wait.
            waits.push_back(wait);
            checkingDuringWait = vm.IsCheckingPassword();
            unlockDuringWait = vm.UnlockCommand()->canExecute();
            co_return;
        })
    {
        settings.m_Id = u"b5b0d3b4-settings-id"_s;
    }

    bool Enter(const QString& password)
    {
        vm.SetUnlockPassword(password);
        return WaitFor(vm.UnlockCommand()->ExecuteAsync());
    }
    bool Closed() const { return dialogs.closes == std::vector<bool>{true}; }

    FakeSettings settings;
    PromptDialogs dialogs;
    EncryptionService encryption;
    std::vector<std::chrono::milliseconds> waits;
    bool checkingDuringWait = false;
    bool unlockDuringWait = true;
    CheckLoginPasswordViewModel vm;
};

struct EntryCase
{
    const char* name;
    // How "secret" is stored: 0 salted hash, 1 the older encrypted form, 2 a malformed hash and an
    // older form that cannot be decrypted.
    int stored;
    QString entry;
    bool fits;
};

class PasswordEntry : public CheckLoginPassword, public ::testing::WithParamInterface<EntryCase>
{};

TEST_P(PasswordEntry, OnlyTheRightPasswordClosesThePrompt)
{
    const EntryCase& c = GetParam();
    if (c.stored == 0) {
        settings.m_LoginPassword2 = encryption.GetHash(u"secret"_s);
    } else if (c.stored == 1) {
        settings.m_LoginPassword = encryption.Encrypt(settings.m_Id, u"secret"_s);
    } else {
        settings.m_LoginPassword2 = u"secret"_s;
        settings.m_LoginPassword = u"not-base64!"_s;
    }
    // Nothing stored is put into the box.
    EXPECT_TRUE(vm.UnlockPassword().isEmpty());

    const bool ran = Enter(c.entry);
    if (c.entry.isEmpty()) {
        // An empty box leaves Unlock disabled.
        EXPECT_FALSE(ran);
        EXPECT_TRUE(dialogs.closes.empty());
        EXPECT_FALSE(vm.DidEnterWrongPassword());
        return;
    }
    EXPECT_TRUE(ran);
    EXPECT_EQ(Closed(), c.fits);
    EXPECT_EQ(vm.DidEnterWrongPassword(), !c.fits);
    EXPECT_EQ(waits.size(), c.fits ? 0U : 1U);
    EXPECT_FALSE(vm.IsCheckingPassword());
    // The typed text stays in the box after a wrong entry.
    EXPECT_EQ(vm.UnlockPassword(), c.entry);
    if (c.fits && c.stored == 1) {
        // The older, decryptable form is replaced by a salted hash of the same password.
        EXPECT_TRUE(settings.m_LoginPassword.isEmpty());
        EXPECT_TRUE(encryption.VerifyHash(settings.m_LoginPassword2, u"secret"_s));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PasswordEntry,
    ::testing::Values(EntryCase{"Right", 0, u"secret"_s, true}, EntryCase{"Wrong", 0, u"Secret"_s, false},
                      EntryCase{"Empty", 0, QString(), false},
                      EntryCase{"RightOlderForm", 1, u"secret"_s, true},
                      EntryCase{"WrongOlderForm", 1, u"secret "_s, false},
                      EntryCase{"MalformedStoredValues", 2, u"secret"_s, false},
                      EntryCase{"MalformedStoredValueAsEntry", 2, u"not-base64!"_s, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Each wrong entry of the run waits a second longer, with Unlock disabled and the bar shown; the
// right one then closes the prompt at once.
TEST_F(CheckLoginPassword, WaitsLongerAfterEachWrongEntryAndNotAfterTheRightOne)
{
    settings.m_LoginPassword2 = encryption.GetHash(u"secret"_s);
    const int first = CheckLoginPasswordViewModel::WrongPasswordDelaySeconds();
    for (const QString& wrong : {u"a"_s, u"b"_s, u"c"_s}) {
        EXPECT_TRUE(Enter(wrong));
        EXPECT_TRUE(checkingDuringWait);
        EXPECT_FALSE(unlockDuringWait);
    }
    EXPECT_TRUE(Enter(u"secret"_s));
    using std::chrono::seconds;
    EXPECT_EQ(waits, (std::vector<std::chrono::milliseconds>{seconds(first), seconds(first + 1),
                                                             seconds(first + 2)}));
    EXPECT_TRUE(Closed());
    EXPECT_TRUE(vm.DidEnterWrongPassword());
    EXPECT_EQ(CheckLoginPasswordViewModel::WrongPasswordDelaySeconds(), first + 3);
}

// A prompt with Unlock only, which neither its button nor a feature closing the top dialog closes.
TEST_F(CheckLoginPassword, ShowsAPromptOnlyTheUnlockCloses)
{
    WaitFor(vm.CheckPassword());
    ASSERT_TRUE(dialogs.shown.has_value());
    const DialogRequest& request = *dialogs.shown;
    EXPECT_EQ(request.DataContext.data(), &vm);
    EXPECT_EQ(request.Title, LocalizedStrings::Lookup(u"LoginPassword"_s));
    EXPECT_EQ(request.Template, u"CheckLoginPasswordTemplate"_s);
    EXPECT_EQ(request.PrimaryText, LocalizedStrings::Lookup(u"Unlock"_s));
    EXPECT_EQ(request.PrimaryCommand.data(), vm.UnlockCommand());
    EXPECT_TRUE(request.SecondaryText.isEmpty());
    EXPECT_TRUE(request.TertiaryText.isEmpty());
    EXPECT_TRUE(request.KeepOpenOnPrimary);
    EXPECT_TRUE(request.PreventCancel);
}

} // namespace
} // namespace vellora::test

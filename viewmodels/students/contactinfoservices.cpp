/*
 * Defines what sets e-mail addresses and phone numbers apart, and the shared handling of storing
 * student changes: a std::exception is caught, logged and reported, and the caller gets a plain
 * result instead.
 */
#include "viewmodels/students/contactinfoservices.h"

#include "viewmodels/common/commandfailurereporter.h"
#include "viewmodels/common/icontentdialogservice.h"

#include "common/messageof.h"

#include "contracts/icommandservice.h"
#include "localization/resources.h"

#include <QLoggingCategory>

namespace vellora {

Q_LOGGING_CATEGORY(lcContactInfo, "vellora.students.contactinfo")

const ContactKind ContactKind::Email{
    TextKey::AddEmail,           TextKey::EditEmail,
    TextKey::EmailWatermark,     TextKey::DeleteEmailHeader,
    TextKey::DeleteEmailMessage, 0xE715,
    &ICommandService::AddEmail,  &ICommandService::ChangeEmail,
};

// Filled by position in the same order as Email; two swapped text keys would still compile and
// show the wrong texts.
const ContactKind ContactKind::Phone{
    TextKey::AddPhone,           TextKey::EditPhone,
    TextKey::PhoneWatermark,     TextKey::DeletePhoneHeader,
    TextKey::DeletePhoneMessage, 0xE717,
    &ICommandService::AddPhone,  &ICommandService::ChangePhone,
};

void ReportStudentChangeFailed(const QString& failure)
{
    qCWarning(lcContactInfo) << "A change of a student could not be stored:" << failure;
    // Without a reporter the failure reaches the log only.
    if (ICommandFailureReporter* reporter = CommandFailureReporter()) {
        reporter->CommandFailed(Resources::Format(Resources::StudentSaveFailed(), failure));
    }
}

// An empty result means that the change threw or that it returned none itself. The function is
// taken by value, so what it captured lives in this coroutine's frame until the change is done.
QCoro::Task<std::optional<Student>>
StoreStudentChange(std::function<QCoro::Task<std::optional<Student>>()> change)
{
    std::optional<Student> stored;
    QString failure;
    try {
        QCoro::Task<std::optional<Student>> storing = change();
        stored = co_await std::move(storing);
    } catch (const std::exception& error) {
        failure = MessageOf(error);
    }
    if (!failure.isEmpty()) {
        ReportStudentChangeFailed(failure);
    }
    co_return stored;
}

// Both references are used across suspensions, so the caller keeps the dialog and the service
// alive until the task ends.
QCoro::Task<bool> ShowAndSaveContactDialog(IContentDialogService& dialogs, IDialogViewModel& dialog,
                                           std::function<QCoro::Task<void>()> save, QPointer<QObject> opener)
{
    QCoro::Task<int> showing = dialogs.ShowAsync(dialog);
    const int result = co_await std::move(showing);
    // The opener may be destroyed while the dialog is open; then nothing is saved, whatever the
    // result.
    if (!opener || result != 1) {
        co_return false;
    }
    try {
        QCoro::Task<void> saving = save();
        co_await std::move(saving);
    } catch (const std::exception& error) {
        ReportStudentChangeFailed(MessageOf(error));
        co_return false;
    }
    // Checked again because the opener can also go during the save: false then comes back although
    // the entry was stored.
    co_return !opener.isNull();
}

} // namespace vellora

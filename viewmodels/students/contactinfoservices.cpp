#include "viewmodels/students/contactinfoservices.h"

#include "viewmodels/common/commandfailurereporter.h"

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

const ContactKind ContactKind::Phone{
    TextKey::AddPhone,           TextKey::EditPhone,
    TextKey::PhoneWatermark,     TextKey::DeletePhoneHeader,
    TextKey::DeletePhoneMessage, 0xE717,
    &ICommandService::AddPhone,  &ICommandService::ChangePhone,
};

void ReportStudentChangeFailed(const QString& failure)
{
    qCWarning(lcContactInfo) << "A change of a student could not be stored:" << failure;
    if (ICommandFailureReporter* reporter = CommandFailureReporter()) {
        reporter->CommandFailed(Resources::Format(Resources::StudentSaveFailed(), failure));
    }
}

} // namespace vellora

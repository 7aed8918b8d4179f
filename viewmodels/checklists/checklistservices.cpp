/*
 * Reports a failed checklist change in the log, if there is one, and in a message box.
 */
#include "viewmodels/checklists/checklistservices.h"

#include "contracts/ilogger.h"
#include "contracts/imessageboxservice.h"
#include "localization/resources.h"

using namespace Qt::StringLiterals;

namespace vellora {

void TellChecklistFailure(const ChecklistServices& services, const std::exception& error)
{
    const QString reason = QString::fromUtf8(error.what());
    if (services.logger != nullptr) {
        services.logger->Error(error, u"A checklist change could not be stored."_s);
    }
    // Not awaited: callers are inside catch blocks, where co_await is not allowed. The text is
    // built beforehand, so the box does not need the exception.
    services.messageBoxes
        .ShowAsync(Resources::Format(Resources::ChecklistSaveFailed(), reason),
                   Resources::ChecklistsSettings())
        .then([] {}, [](const std::exception&) {});
}

} // namespace vellora

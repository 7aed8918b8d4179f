#pragma once

#include "contracts/storereads.h"
#include "localization/textkeys.h"
#include "models/contact.h"
#include "models/student.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <QPointer>

#include <functional>
#include <optional>

namespace vellora {

class ContactPresetsViewModel;
class ICommandService;
class IContentDialogService;
class IDialogViewModel;
class IEmailService;
class IMessageBoxService;
class Messenger;

// What the contact tab of a student reads, stores, asks and opens.
struct StudentContactInfoServices
{
    StoreReads<StudentReads> data;
    ICommandService* commands = nullptr;
    IContentDialogService* dialogs = nullptr;
    Messenger* messenger = nullptr;
    IEmailService* email = nullptr;
    IMessageBoxService* messageBoxes = nullptr;
    // The names offered for a contact in its dialogs; none offers none.
    ContactPresetsViewModel* presets = nullptr;
};

// A contact of the student was deleted from its edit dialog: the student's contact list is read
// again.
struct ContactInfoDeletedMessage
{
    int StudentId = 0;
};

// What tells an e-mail address from a phone number in the contact tab: the texts and glyph of its
// line and dialogs, and the commands that add and change one.
struct ContactKind
{
    using Add = QCoro::Task<std::optional<Student>> (ICommandService::*)(
        int studentId, const std::optional<QString>& name, const std::optional<QString>& content);
    using Change = QCoro::Task<std::optional<Contact>> (ICommandService::*)(
        int contactId, const std::optional<QString>& name, const std::optional<QString>& content);

    TextKey AddTitle;
    TextKey EditTitle;
    TextKey ContentPlaceHolder;
    TextKey DeleteHeader;
    TextKey DeleteMessage;
    char16_t Glyph;
    Add AddCommand;
    Change ChangeCommand;

    QString GlyphText() const { return QString(QChar(Glyph)); }

    static const ContactKind Email;
    static const ContactKind Phone;
};

// Reports a change of a student's data that the store refused, and logs it.
void ReportStudentChangeFailed(const QString& failure);

// Stores a change of a student through the given command and reports a refusal with a text; what
// the store answered, none after a refusal.
QCoro::Task<std::optional<Student>>
StoreStudentChange(std::function<QCoro::Task<std::optional<Student>>()> change);

// Shows a contact dialog and, once the teacher left it through its primary button, saves it; a
// refusal is reported. True when it was saved and the opener still lives.
QCoro::Task<bool> ShowAndSaveContactDialog(IContentDialogService& dialogs, IDialogViewModel& dialog,
                                           std::function<QCoro::Task<void>()> save, QPointer<QObject> opener);

} // namespace vellora

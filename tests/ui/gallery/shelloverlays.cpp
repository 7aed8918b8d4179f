/*
 * Supplies a shell page with dialogs and a toast as a property map, and a helper that builds a
 * dialog around a QML control. ShellDialogProperties starts from the map of
 * ShellOverlaysProperties and narrows it, so the keys and the order of the dialogs there matter to
 * it. The dialogs, command and toast list are children of the owner.
 */
#include "shelloverlays.h"

#include "localization/localizedstrings.h"
#include "localization/resources.h"
#include "viewmodels/common/command.h"
#include "viewmodels/common/contentdialogmodel.h"
#include "viewmodels/shell/toastlistmodel.h"

#include <QStringList>
#include <QVariantList>

using namespace Qt::StringLiterals;

namespace vellora::gallery {

// The message stays empty because the control at the URL fills the dialog. The secondary button
// gets a text only when the dialog can be cancelled, and a null command leaves the primary button
// without an action of its own.
ContentDialogModel* DialogOf(QObject& owner, const QUrl& content, QObject* viewModel, const QString& title,
                             const QString& primaryText, Command* primaryCommand, bool cancellable)
{
    ContentDialogModel::Buttons buttons;
    buttons.PrimaryText = primaryText;
    buttons.PrimaryCommand = primaryCommand;
    if (cancellable) {
        buttons.SecondaryText = Resources::Cancel();
    }
    return new ContentDialogModel(title, QString(), content, viewModel, buttons, false, false, QString(),
                                  &owner);
}

QVariantMap ShellOverlaysProperties(QObject& owner)
{
    // Its action is empty, so running it changes nothing in the picture.
    auto* addCourse = new Command([] {}, {}, &owner);

    ContentDialogModel::Buttons addButtons;
    addButtons.PrimaryText = LocalizedStrings::Lookup(u"AddCourse"_s);
    addButtons.SecondaryText = Resources::Cancel();
    auto* add = new ContentDialogModel(LocalizedStrings::Lookup(u"AddCourse"_s), QString(), QUrl(), nullptr,
                                       addButtons, false, false, QString(), &owner);
    add->SetBuiltInContent(u"text"_s);
    add->SetText(u"Maths 7b"_s);
    // Disabled because the delete question lies over it; ShellDialogProperties enables it again
    // when it stands alone.
    add->SetEnabled(false);

    ContentDialogModel::Buttons questionButtons;
    questionButtons.PrimaryText = Resources::Yes();
    questionButtons.SecondaryText = Resources::No();
    auto* question =
        new ContentDialogModel(LocalizedStrings::Lookup(u"DeleteCourseHeader"_s),
                               LocalizedStrings::Lookup(u"DeleteCoursesMessage"_s).replace(u"{0}"_s, u"1"_s),
                               QUrl(), nullptr, questionButtons, false, false, QString(), &owner);

    auto* toasts = new ToastListModel(&owner);
    toasts->Add(LocalizedStrings::Lookup(u"Backup"_s), LocalizedStrings::Lookup(u"BackupSuccessfull"_s),
                static_cast<ToastDuration>(2), {});

    // The add dialog must stay first in the list, as ShellDialogProperties takes the first entry
    // for it.
    return {{u"dialogs"_s,
             QVariantList{QVariant::fromValue<QObject*>(add), QVariant::fromValue<QObject*>(question)}},
            {u"toasts"_s, QVariant::fromValue(toasts)},
            {u"addCommand"_s, QVariant::fromValue(addCourse)},
            {u"courses"_s, QStringList{u"Maths 7b"_s, u"English 9a"_s, u"Physics 10c"_s}}};
}

QVariantMap ShellDialogProperties(QObject& owner)
{
    QVariantMap properties = ShellOverlaysProperties(owner);
    const QVariantList dialogs = properties.value(u"dialogs"_s).toList();
    // The list holds pointers, so enabling the dialog here changes the very object that goes back
    // into the map. The question is dropped from the map but lives on as a child of the owner.
    auto* add = qobject_cast<ContentDialogModel*>(dialogs.first().value<QObject*>());
    add->SetEnabled(true);
    properties.insert(u"dialogs"_s, QVariantList{dialogs.first()});
    return properties;
}

} // namespace vellora::gallery

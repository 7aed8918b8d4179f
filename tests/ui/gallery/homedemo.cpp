#include "homedemo.h"

#include "homeshell.h"
#include "shelloverlays.h"

#include "localization/resources.h"
#include "viewmodels/addattendancedialogviewmodel.h"
#include "viewmodels/contentdialogmodel.h"

namespace vellora::gallery {

namespace {

test::HomeShell& Demo(bool empty)
{
    static test::HomeShell demo(false, GalleryImageStore());
    static test::HomeShell emptyDemo(true, GalleryImageStore());
    return empty ? emptyDemo : demo;
}

} // namespace

StudentImageStore& GalleryImageStore()
{
    static StudentImageStore store;
    return store;
}

QVariantMap HomeProperties(QObject&, bool empty)
{
    test::HomeShell& home = Demo(empty);
    QCoro::waitFor(home.main->LoadStudents(true));
    return {{QStringLiteral("viewModel"), QVariant::fromValue(home.main.get())}};
}

QVariantMap AddAttendanceDialogProperties(QObject& owner)
{
    test::HomeShell& home = Demo(false);
    auto* viewModel = new AddAttendanceDialogViewModel(home.Appointments(), *home.factory, &owner);
    viewModel->Init(std::nullopt, std::nullopt);
    viewModel->SetSelectedDate(DateTime(2026, 3, 5));
    ContentDialogModel::Buttons buttons;
    buttons.PrimaryText = Resources::Enter();
    buttons.PrimaryCommand = viewModel->SaveCommand();
    buttons.SecondaryText = Resources::Cancel();
    auto* dialog = new ContentDialogModel(
        Resources::EnterAttendance(), QString(),
        QUrl(QStringLiteral("qrc:/Vellora/UI/Views/Home/Agenda/AddAttendanceDialogView.qml")), viewModel,
        buttons, false, false, QString(), &owner);
    QVariantMap properties = ShellOverlaysProperties(owner);
    properties.insert(QStringLiteral("dialogs"), QVariantList{QVariant::fromValue<QObject*>(dialog)});
    return properties;
}

} // namespace vellora::gallery

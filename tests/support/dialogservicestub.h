#pragma once

#include "viewmodels/common/contentdialogviewmodelbase.h"
#include "viewmodels/common/icontentdialogservice.h"

namespace vellora::test {

// A dialog service whose fixed dialogs answer at once with their secondary button or nothing;
// fakes derive from it and decide how a dialog answers: one that its view model describes itself
// (ShowViewModel, which fills in the view model) apart from one its caller describes (ShowRequest).
class DialogServiceStub : public IContentDialogService
{
public:
    using IContentDialogService::ShowAsync;

    QCoro::Task<int> ShowAsync(IDialogViewModel& dialog) final
    {
        if (auto* viewModel = dynamic_cast<ContentDialogViewModelBase*>(&dialog)) {
            return ShowViewModel(*viewModel);
        }
        return ShowRequest(DialogRequest::Of(dialog));
    }
    virtual QCoro::Task<int> ShowViewModel(ContentDialogViewModelBase&) { co_return 0; }
    virtual QCoro::Task<int> ShowRequest(DialogRequest request) = 0;
    void Confirm() override {}
    void CloseTopDialog(bool) override {}
    int OpenDialogCount() const override { return 0; }
    QCoro::Task<int> ShowConfirmationDialog(QString, QString, QString, QString) override { co_return 2; }
    QCoro::Task<void> ShowInformationDialog(QString, QString, QString) override { co_return; }
    QCoro::Task<InputTextResult> ShowInputTextDialog(QString, QString, QString, QString, bool,
                                                     QString) override
    {
        co_return InputTextResult{};
    }
    QCoro::Task<DateResult> ShowDateDialog(QString, QString, QString, QString, QDate) override
    {
        co_return DateResult{};
    }
    QCoro::Task<TimeResult> ShowTimeDialog(QString, QString, QString, QTime, QTime) override
    {
        co_return TimeResult{};
    }
    QCoro::Task<DayOfWeekResult> ShowDayOfWeekDialog(QString, QString, QString, QString, int) override
    {
        co_return DayOfWeekResult{};
    }
    QCoro::Task<void> ShowProgressDialog(QString) override { co_return; }
    QCoro::Task<int> ShowSelectionDialog(QString, QString, QStringList) override { co_return -1; }
};

} // namespace vellora::test

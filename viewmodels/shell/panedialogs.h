#pragma once

#include "viewmodels/common/idialogviewmodel.h"

#include <QObject>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>

namespace vellora {

class Command;
class IApplicationInfoService;
class IContentDialogService;
class IVelloraSettingsService;

// The dialogs of the pane's feedback and "What's new?" buttons; the release notes also show once
// at start after the program was updated. Neither opens over another dialog, and a dialog without
// a factory is not offered.
class PaneDialogs : public QObject
{
    Q_OBJECT

public:
    using Factory = std::function<std::unique_ptr<IDialogViewModel>()>;

    PaneDialogs(IContentDialogService& contentDialogService, IApplicationInfoService& applicationInfoService,
                IVelloraSettingsService& settingsService, Factory feedback, Factory updateHistory,
                QObject* parent = nullptr);

    Command* ShowFeedbackCommand() const { return m_showFeedback; }
    Command* ShowUpdateHistoryCommand() const { return m_showUpdateHistory; }

    // At start: the release notes, once after the program was updated. The version counts as seen
    // only when the notes showed or were not due, so notes that could not show come again.
    QCoro::Task<void> CheckForUpdateHistory();
    QCoro::Task<void> ShowFeedbackDialog();
    QCoro::Task<void> ShowUpdateHistory();

private:
    // True when the notes were shown: there is a dialog for them and no other dialog is open.
    QCoro::Task<bool> TryShowUpdateHistory();

    IContentDialogService& m_contentDialogService;
    IApplicationInfoService& m_applicationInfoService;
    IVelloraSettingsService& m_settingsService;
    Factory m_feedback;
    Factory m_updateHistory;
    Command* m_showFeedback = nullptr;
    Command* m_showUpdateHistory = nullptr;
};

} // namespace vellora

#pragma once

#include "viewmodels/common/idialogviewmodel.h"
#include <QObject>
#include <QString>

#include <qcoro/qcorotask.h>

namespace vellora {

class Command;
class IAssetsService;
class ILogger;
class IStoreAppService;

// The "What's new?" dialog: the release notes of this version in the language of the interface,
// and a request to rate the program. The notes arrive after the dialog may already show.
class UpdateHistoryViewModel : public QObject, public IDialogViewModel
{
    Q_OBJECT
    Q_PROPERTY(QString updateText READ UpdateText NOTIFY updateTextChanged)
    Q_PROPERTY(QString updateRatingAdvice READ UpdateRatingAdvice CONSTANT)
    Q_PROPERTY(bool isAvailableInAppStore READ IsAvailableInAppStore CONSTANT)
    Q_PROPERTY(vellora::Command* visitStoreCommand READ VisitStoreCommand CONSTANT)

public:
    // The dialog as the shell shows it.
    QObject* DialogContext() override { return this; }
    Command* DialogSaveCommand() override { return nullptr; }

    // Starts loading the notes "Data/UpdateHistory/update_<language>.md".
    UpdateHistoryViewModel(IStoreAppService& storeAppService, IAssetsService& assetsService,
                           ILogger* logger = nullptr, QObject* parent = nullptr);

    // Markdown; empty until loaded, and when the notes of the language are missing.
    QString UpdateText() const { return m_updateText; }
    QString UpdateRatingAdvice() const;
    // Only when the program has a store listing to rate it in.
    bool IsAvailableInAppStore() const;
    Command* VisitStoreCommand() const { return m_visitStore; }

    // The notes of the language in use ("en", "de").
    static QString NotesPath();

Q_SIGNALS:
    void updateTextChanged();

private:
    QCoro::Task<void> LoadUpdateText();

    IStoreAppService& m_store;
    IAssetsService& m_assets;
    ILogger* m_logger;
    QString m_updateText;
    Command* m_visitStore;
};

} // namespace vellora

/*
 * Fills the dialog with release notes in the language of the default locale and offers a command
 * that opens the store's review page. The constructor starts the load without waiting; the text is
 * announced by updateTextChanged when it arrives.
 */
#include "viewmodels/shell/updatehistoryviewmodel.h"

#include "viewmodels/common/command.h"

#include "contracts/iassetsservice.h"
#include "contracts/ilogger.h"
#include "contracts/istoreappservice.h"
#include "localization/resources.h"

#include <QLocale>
#include <QPointer>

namespace vellora {

UpdateHistoryViewModel::UpdateHistoryViewModel(IStoreAppService& storeAppService,
                                               IAssetsService& assetsService, ILogger* logger,
                                               QObject* parent)
    : QObject(parent)
    , m_store(storeAppService)
    , m_assets(assetsService)
    , m_logger(logger)
{
    // The command holds a reference to the store service, which therefore has to outlive it.
    m_visitStore = new Command([&storeAppService]() { return storeAppService.LaunchReviewPage(); }, {}, this);
    LoadUpdateText();
}

bool UpdateHistoryViewModel::IsAvailableInAppStore() const
{
    return m_store.IsAvailable();
}

QString UpdateHistoryViewModel::UpdateRatingAdvice() const
{
    return Resources::UpdateRatingAdvice();
}

QString UpdateHistoryViewModel::NotesPath()
{
    // Only the part before the underscore counts: "de_AT" gives "Data/UpdateHistory/update_de.md".
    return QStringLiteral("Data/UpdateHistory/update_") + QLocale().name().section(u'_', 0, 0) +
           QStringLiteral(".md");
}

QCoro::Task<void> UpdateHistoryViewModel::LoadUpdateText()
{
    // The dialog can be closed and freed during the read, so members, the logger included, are
    // used only while this pointer is set.
    QPointer<UpdateHistoryViewModel> self(this);
    const QString path = NotesPath();
    QString text;
    try {
        text = co_await m_assets.ReadTextFromFileAsync(path);
    } catch (const std::exception& error) {
        // The dialog then shows no notes; nobody waits for this load to hear of it.
        if (self && m_logger != nullptr) {
            m_logger->Error(error, u"Release notes not readable: {Path}", path);
        }
        co_return;
    }
    if (!self) {
        co_return;
    }
    m_updateText = text;
    Q_EMIT updateTextChanged();
}

} // namespace vellora

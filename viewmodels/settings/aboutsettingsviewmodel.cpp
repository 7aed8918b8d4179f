#include "viewmodels/settings/aboutsettingsviewmodel.h"

#include "viewmodels/common/command.h"
#include "viewmodels/common/lazycommand.h"

#include "common/error.h"
#include "contracts/iapplicationinfoservice.h"
#include "contracts/iassetsservice.h"
#include "contracts/ilauncherservice.h"
#include "contracts/ilogger.h"
#include "contracts/imessageboxservice.h"
#include "contracts/istorageservice.h"
#include "localization/icultureservice.h"
#include "localization/resources.h"

#include <QPointer>

using namespace Qt::StringLiterals;

namespace vellora {

namespace {

const QString CrLf = u"\r\n"_s;

} // namespace

AboutSettingsViewModel::AboutSettingsViewModel(AboutServices services, AboutAddresses addresses,
                                               QObject* parent)
    : QObject(parent)
    , m_services(std::move(services))
    , m_addresses(std::move(addresses))
{}

QString AboutSettingsViewModel::Markdown() const
{
    if (m_about.isEmpty() || m_libraries.isEmpty()) {
        return QString();
    }
    return m_about + u'\n' + m_libraries;
}

QCoro::Task<QString> AboutSettingsViewModel::GetAllMarkdown()
{
    QPointer<AboutSettingsViewModel> self(this);
    if (m_about.isEmpty()) {
        QCoro::Task<void> loading = LoadAbout();
        co_await std::move(loading);
    }
    if (self && m_libraries.isEmpty()) {
        QCoro::Task<void> loading = LoadLibrariesCrossplatform();
        co_await std::move(loading);
    }
    co_return self ? m_about + u'\n' + m_libraries : QString();
}

QCoro::Task<void> AboutSettingsViewModel::LoadAbout()
{
    QPointer<AboutSettingsViewModel> self(this);
    const QString path = m_services.culture.IsGerman() ? u"Data/about.md"_s : u"Data/about_en.md"_s;
    QCoro::Task<QString> loading = LoadMarkdown(path, true);
    QString text = co_await std::move(loading);
    if (!self) {
        co_return;
    }
    m_about = std::move(text);
    Q_EMIT aboutChanged();
    Q_EMIT markdownChanged();
}

QCoro::Task<void> AboutSettingsViewModel::LoadLibrariesCrossplatform()
{
    QPointer<AboutSettingsViewModel> self(this);
    const QString path = m_services.culture.IsGerman() ? u"Data/libraries_de.md"_s : u"Data/libraries.md"_s;
    QCoro::Task<QString> loading = LoadMarkdown(path, false);
    QString text = co_await std::move(loading);
    if (!self) {
        co_return;
    }
    m_libraries = std::move(text);
    Q_EMIT librariesCrossplatformChanged();
    Q_EMIT markdownChanged();
}

QCoro::Task<QString> AboutSettingsViewModel::LoadMarkdown(QString path, bool header)
{
    QCoro::Task<QStringList> reading = m_services.assets.ReadLinesFromFileAsync(path);
    const QStringList lines = co_await std::move(reading);
    QString text;
    if (header) {
        text += u"# "_s + m_services.applicationInfo.GetAppName() + CrLf;
        text += Resources::AppVersion() + u": "_s + m_services.applicationInfo.GetApplicationVersion() +
                CrLf + CrLf;
    }
    for (const QString& line : lines) {
        text += line + CrLf;
    }
    if (header) {
        const bool german = m_services.culture.IsGerman();
        text += CrLf;
        text += u"["_s + Resources::Eula() + u"]("_s +
                (german ? m_addresses.eulaGerman : m_addresses.eulaEnglish) + u")"_s + CrLf;
        text += CrLf;
        text += u"["_s + Resources::PrivacyPolicy() + u"]("_s +
                (german ? m_addresses.privacyGerman : m_addresses.privacyEnglish) + u")"_s + CrLf;
    }
    co_return text;
}

void AboutSettingsViewModel::load()
{
    GetAllMarkdown().then([](const QString&) {},
                          [logger = m_services.logger](const std::exception& error) {
                              if (logger != nullptr) {
                                  logger->Error(error, u"The about page could not be read."_s);
                              }
                          });
}

QString AboutSettingsViewModel::StoragePaths() const
{
    const QString database = m_services.databasePath ? m_services.databasePath() : QString();
    return u"DBPath: "_s + database + CrLf + u"LocalFolderPath: "_s +
           m_services.storage.GetLocalFolderPath() + CrLf + u"TempFolderPath: "_s +
           m_services.storage.GetTemporaryFolderPath() + CrLf;
}

int AboutSettingsViewModel::titleTapped(int tapsSoFar)
{
    const int taps = tapsSoFar + 1;
    if (taps > 5) {
        // Support asks for these; they name nothing of the user's data.
        m_services.messageBox.ShowAsync(StoragePaths(), u"Info"_s);
    }
    return taps;
}

Command* AboutSettingsViewModel::OpenHyperlinkCommand()
{
    return LazyCommand(m_openHyperlink, this, [this](QVariant link) -> QCoro::Task<void> {
        const QUrl address(link.toString(), QUrl::StrictMode);
        if (!address.isValid() || address.isRelative()) {
            throw ArgumentError(u"%1 is no absolute address."_s.arg(link.toString()));
        }
        co_await m_services.launcher.LaunchUriAsync(address);
    });
}

} // namespace vellora

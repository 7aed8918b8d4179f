#pragma once

#include <QObject>
#include <QString>
#include <QUrl>

#include <qcoro/qcorotask.h>

#include <functional>

namespace vellora {

class Command;
class IApplicationInfoService;
class IAssetsService;
class ICultureService;
class ILauncherService;
class ILogger;
class IMessageBoxService;
class IStorageService;

// The maker's licence agreement and privacy policy, in German and in English; set by whoever
// publishes the program.
struct AboutAddresses
{
    QString eulaGerman = QStringLiteral("https://vellora.example/de/lizenz");
    QString eulaEnglish = QStringLiteral("https://vellora.example/en/license");
    QString privacyGerman = QStringLiteral("https://vellora.example/de/datenschutz");
    QString privacyEnglish = QStringLiteral("https://vellora.example/en/privacy");
};

struct AboutServices
{
    IApplicationInfoService& applicationInfo;
    ILauncherService& launcher;
    ICultureService& culture;
    IAssetsService& assets;
    IMessageBoxService& messageBox;
    IStorageService& storage;
    // Where the database lies, for the support box.
    std::function<QString()> databasePath;
    ILogger* logger = nullptr;
};

// The About tab: one markdown document of the program's name and version, the about text of the
// language, the licence and privacy links and the notices of the libraries the program ships with.
// Both parts are read once and kept. Tapping the title six times or more shows where the program
// keeps its data, for support.
class AboutSettingsViewModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString about READ About NOTIFY aboutChanged)
    Q_PROPERTY(
        QString librariesCrossplatform READ LibrariesCrossplatform NOTIFY librariesCrossplatformChanged)
    // The whole document once both parts are read; empty before.
    Q_PROPERTY(QString markdown READ Markdown NOTIFY markdownChanged)
    Q_PROPERTY(vellora::Command* openHyperlinkCommand READ OpenHyperlinkCommand CONSTANT)

public:
    explicit AboutSettingsViewModel(AboutServices services, AboutAddresses addresses = {},
                                    QObject* parent = nullptr);

    QString About() const { return m_about; }
    QString LibrariesCrossplatform() const { return m_libraries; }
    QString Markdown() const;

    // Reads what is not read yet; the about part, a line feed, the library notices.
    QCoro::Task<QString> GetAllMarkdown();
    QCoro::Task<void> LoadAbout();
    QCoro::Task<void> LoadLibrariesCrossplatform();
    // The asset's non-empty lines, each ending in CR LF; with the header, the program's name and
    // version before them and the licence and privacy links after them.
    QCoro::Task<QString> LoadMarkdown(QString path, bool header);

    // Starts reading the document; a part that cannot be read stays empty and is tried again the
    // next time the tab shows.
    Q_INVOKABLE void load();
    // One more tap on the page title, after the taps the view counted so far; answers the new count.
    // From the sixth tap on each tap shows the storage paths.
    Q_INVOKABLE int titleTapped(int tapsSoFar);
    // The text of the storage paths box.
    QString StoragePaths() const;

    // Opens an absolute web or mail address in the system's program for it.
    Command* OpenHyperlinkCommand();

Q_SIGNALS:
    void aboutChanged();
    void librariesCrossplatformChanged();
    void markdownChanged();

private:
    AboutServices m_services;
    AboutAddresses m_addresses;
    QString m_about;
    QString m_libraries;
    Command* m_openHyperlink = nullptr;
};

} // namespace vellora

#pragma once

#include "core/cloud/oauthproviders.h"

#include "contracts/ionenoteservice.h"

namespace vellora {

class ICachingService;
class ILauncherService;

// Reads OneNote through Microsoft Graph v1.0 with the OneNote sign-in of the Microsoft account; it
// never writes to OneNote.
class OneNoteService final : public MicrosoftCloudService, public IOneNoteService
{
public:
    OneNoteService(ICachingService& cache, ILauncherService& launcher, IVelloraSettingsService& settings,
                   IWebAuthenticationService& web, ILogger* logger = nullptr);

    IOAuthService& OAuth() override { return *this; }
    QCoro::Task<std::optional<Site>> GetRootSite() override;
    QCoro::Task<std::vector<Notebook>> GetHierarchy(bool forceReload) override;
    QCoro::Task<std::vector<Notebook>> GetHierarchyBySite(QString siteId, bool forceReload) override;
    QCoro::Task<std::vector<OneNotePage>> GetPagesFromSection(QString sectionId) override;
    QCoro::Task<std::vector<OneNotePage>> GetPagesFromSectionInSite(QString siteId,
                                                                    QString sectionId) override;
    QCoro::Task<std::vector<OneNotePage>> GetPagesFromSectionInTeam(QString teamId,
                                                                    QString sectionId) override;
    QCoro::Task<std::pair<QString, QString>> GetPageHtmlContentWithInkml(QString pageId) override;
    QCoro::Task<std::pair<QString, QString>> GetPageHtmlContentWithInkmlBySite(QString siteId,
                                                                               QString pageId) override;
    QCoro::Task<std::pair<QString, QString>> GetPageHtmlContentWithInkmlByTeam(QString teamId,
                                                                               QString pageId) override;
    QCoro::Task<std::optional<OneNotePage>> GetPage(QString pageId) override;
    QCoro::Task<std::optional<OneNotePage>> GetPageBySite(QString siteId, QString pageId) override;
    QCoro::Task<std::optional<OneNotePage>> GetPageByTeam(QString teamId, QString pageId) override;
    QCoro::Task<void> LaunchClient(QString pageId, QString siteId, QString teamId) override;
    QCoro::Task<void> ForgetHierarchies() override;

    // The Graph v1.0 address, ending in "/".
    QString ServiceRoot() const;
    // The HTML part ("<html" to the first "</html>") and the InkML part of a content answer.
    static std::pair<QString, QString> SplitContent(const QString& content);
    // The cache key of the hierarchy of a site and of the teams.
    static QString SiteCacheKey(const QString& siteId);

private:
    QCoro::Task<QString> Get(QString path);
    QCoro::Task<std::vector<OneNotePage>> ReadPages(QString firstPath);
    QCoro::Task<std::pair<QString, QString>> ReadContent(QString path);
    QCoro::Task<std::optional<OneNotePage>> ReadPage(QString path);

    ICachingService& m_cache;
    ILauncherService& m_launcher;
};

} // namespace vellora

/*
 * Stands in for a signed-in OneNote so that the lesson page can be shown without a network. The
 * service answers from two public containers filled by its constructor, and the login reports
 * success without asking anyone. The account object owns both along with the helpers they need,
 * and lends them to the page and its chooser. It therefore has to live longer than either of them.
 */
#pragma once

#include "calendarfakes.h"
#include "mainfakes.h"
#include "nullshellservices.h"
#include "tokenonly.h"

#include "contracts/ioauthloginservice.h"
#include "contracts/ionenoteservice.h"
#include "core/cloud/httpclientservice.h"
#include "platform/filecachingservice.h"
#include "platform/filestorageservice.h"
#include "platform/htmlparserservice.h"

#include <QHash>
#include <QTemporaryDir>

#include <memory>
#include <vector>

namespace vellora {
// Names are enough for the declarations below. Code that receives a chooser needs its full type,
// because the unique_ptr deletes it.
class ICommandService;
struct OneNoteServices;
class SelectOneNotePageViewModel;
} // namespace vellora

namespace vellora::gallery {

// A teacher's OneNote as data: two notebooks of his own, one with a group of sections, and the
// pages of each section; nothing goes to the network.
class DemoOneNote final : public IOneNoteService
{
public:
    DemoOneNote();

    std::vector<Notebook> notebooks;
    // By section id, in the order of the section.
    QHash<QString, std::vector<OneNotePage>> pages;

    IOAuthService& OAuth() override { return m_oauth; }
    QCoro::Task<std::optional<Site>> GetRootSite() override { co_return std::nullopt; }
    // Hands out a copy of the list, so callers cannot change the demo data through it.
    QCoro::Task<std::vector<Notebook>> GetHierarchy(bool) override { co_return notebooks; }
    // The calls for sites and teams find nothing, as the demo notebooks all belong to the teacher
    // himself.
    QCoro::Task<std::vector<Notebook>> GetHierarchyBySite(QString, bool) override { co_return {}; }
    QCoro::Task<std::vector<OneNotePage>> GetPagesFromSection(QString sectionId) override
    {
        // An unknown section gives an empty list, and value() adds no entry for it.
        co_return pages.value(sectionId);
    }
    QCoro::Task<std::vector<OneNotePage>> GetPagesFromSectionInSite(QString, QString) override
    {
        co_return {};
    }
    QCoro::Task<std::vector<OneNotePage>> GetPagesFromSectionInTeam(QString, QString) override
    {
        co_return {};
    }
    QCoro::Task<std::pair<QString, QString>> GetPageHtmlContentWithInkml(QString) override { co_return {}; }
    QCoro::Task<std::pair<QString, QString>> GetPageHtmlContentWithInkmlBySite(QString, QString) override
    {
        co_return {};
    }
    QCoro::Task<std::pair<QString, QString>> GetPageHtmlContentWithInkmlByTeam(QString, QString) override
    {
        co_return {};
    }
    QCoro::Task<std::optional<OneNotePage>> GetPage(QString) override { co_return std::nullopt; }
    QCoro::Task<std::optional<OneNotePage>> GetPageBySite(QString, QString) override
    {
        co_return std::nullopt;
    }
    QCoro::Task<std::optional<OneNotePage>> GetPageByTeam(QString, QString) override
    {
        co_return std::nullopt;
    }
    QCoro::Task<void> LaunchClient(QString, QString, QString) override { co_return; }
    QCoro::Task<void> ForgetHierarchies() override { co_return; }

private:
    test::TokenOnly m_oauth;
};

// A sign-in that is always fresh.
class SignedInOneNote final : public IOauthLoginService
{
public:
    // Finishes at once without opening a sign-in page; the two calls below likewise report success
    // straight away.
    QCoro::Task<void> Login(IOAuthService&, LoginCause) override { co_return; }
    QCoro::Task<bool> ContinueOAuthLogin(WebAuthenticationResponse, IOAuthService&, LoginCause) override
    {
        co_return true;
    }
    QCoro::Task<bool> RefreshAccessToken(IOAuthService&, LoginCause) override { co_return true; }
};

// What the lesson page's OneNote tab and its page chooser work with, over the demo OneNote, kept
// as long as the owner of the picture.
class DemoOneNoteAccount final : public QObject
{
public:
    DemoOneNoteAccount(IVelloraSettingsService& settings, ICommandService& commands,
                       QObject* owner = nullptr);

    std::shared_ptr<OneNoteServices> Services();
    std::unique_ptr<SelectOneNotePageViewModel> MakeChooser();

    DemoOneNote oneNote;

private:
    // Both are references: whoever creates the account keeps settings and commands alive for as
    // long as it exists.
    IVelloraSettingsService& m_settings;
    ICommandService& m_commands;
    // Comes before the cache, whose initializer needs the path. Being destroyed in reverse order,
    // the cache is gone before the folder is removed.
    QTemporaryDir m_dir;
    FileCachingService m_cache{m_dir.path()};
    SignedInOneNote m_login;
    test::NoWebSignIn m_web;
    HtmlParserService m_html;
    FileStorageService m_storage;
    // Built from the storage above and the settings reference, so both must stay declared before
    // it.
    HttpClientService m_http{m_storage, m_settings};
    test::SwitchableNetwork m_network;
    test::FakeOutside m_outside;
    test::NoDialogs m_dialogs;
    test::InlineDispatcher m_dispatcher;
};

} // namespace vellora::gallery

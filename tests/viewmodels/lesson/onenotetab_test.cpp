/*
 * Runs the OneNote half of the planning tab and its page chooser against a local fake of the
 * Microsoft services. Tab and chooser are wired to the real OneNote service, cache and HTML
 * parser, while sign-in, dialogs, network state and the desktop are fakes. Requests end up in the
 * fake account's list, so tests can tell a page read from the cache from one fetched anew. A link
 * is stored on the lesson before the tab is initialised, because Init starts the loading; tests
 * then wait with WaitUntil for a state and with Settle for the rest.
 */
#include "lessonfixture.h"

#include "calendarfakes.h"
#include "fakemicrosoftaccount.h"

#include "core/cloud/httpclientservice.h"
#include "core/cloud/onenoteservice.h"
#include "localization/resources.h"
#include "platform/filecachingservice.h"
#include "platform/filestorageservice.h"
#include "platform/htmlparserservice.h"
#include "viewmodels/lesson/courseappointmentlessonplanningviewmodel.h"
#include "viewmodels/lesson/onenotepreview.h"
#include "viewmodels/lesson/selectonenotepageviewmodel.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <qcoro/qcorotimer.h>

using namespace Qt::StringLiterals;

namespace vellora::test {
namespace {

// The sign-in as the tab sees it: a sign-in stores a refresh token; a refresh hands the OneNote
// service an access token while one is stored.
class FakeOneNoteLogin final : public IOauthLoginService
{
public:
    explicit FakeOneNoteLogin(FakeSettings& settings)
        : m_settings(settings)
    {}
    int logins = 0;
    // Finishes without suspending, so the caller finds both tokens set as soon as it goes on. The
    // count lets a test prove that it signed in once.
    QCoro::Task<void> Login(IOAuthService& provider, LoginCause) override
    {
        ++logins;
        m_settings.m_OneNoteRefreshToken = u"rt"_s;
        provider.SetAccessToken(u"at"_s);
        co_return;
    }
    QCoro::Task<bool> ContinueOAuthLogin(WebAuthenticationResponse, IOAuthService& provider,
                                         LoginCause) override
    {
        m_settings.m_OneNoteRefreshToken = u"rt"_s;
        provider.SetAccessToken(u"at"_s);
        co_return true;
    }
    // Without a stored refresh token it reports failure and leaves the provider's token alone.
    // Signing out, which empties the setting, therefore also stops later refreshes.
    QCoro::Task<bool> RefreshAccessToken(IOAuthService& provider, LoginCause) override
    {
        if (m_settings.m_OneNoteRefreshToken.isEmpty()) {
            co_return false;
        }
        provider.SetAccessToken(u"at"_s);
        co_return true;
    }

private:
    // Shared with the fixture and the code under test, which is how a cleared or preset refresh
    // token is seen here at once.
    FakeSettings& m_settings;
};

// The page lists of one section come late: the chooser must not show them for another section.
class LatePages final : public IOneNoteService
{
public:
    explicit LatePages(IOneNoteService& real)
        : real(real)
    {}
    IOneNoteService& real;
    // The id of the section whose page list is held back; others are passed on at once.
    QString late;
    IOAuthService& OAuth() override { return real.OAuth(); }
    QCoro::Task<std::optional<Site>> GetRootSite() override { return real.GetRootSite(); }
    QCoro::Task<std::vector<Notebook>> GetHierarchy(bool force) override { return real.GetHierarchy(force); }
    QCoro::Task<std::vector<Notebook>> GetHierarchyBySite(QString site, bool force) override
    {
        return real.GetHierarchyBySite(std::move(site), force);
    }
    // The section is taken by value because the coroutine needs it again after the wait, when the
    // caller's string may be gone.
    QCoro::Task<std::vector<OneNotePage>> GetPagesFromSection(QString section) override
    {
        if (section == late) {
            // The wait comes before the request is sent, so the arrival of the request at the
            // server marks the moment the late answer is about to come in.
            co_await QCoro::sleepFor(std::chrono::milliseconds(300));
        }
        QCoro::Task<std::vector<OneNotePage>> reading = real.GetPagesFromSection(section);
        co_return co_await std::move(reading);
    }
    QCoro::Task<std::vector<OneNotePage>> GetPagesFromSectionInSite(QString site, QString section) override
    {
        return real.GetPagesFromSectionInSite(std::move(site), std::move(section));
    }
    QCoro::Task<std::vector<OneNotePage>> GetPagesFromSectionInTeam(QString team, QString section) override
    {
        return real.GetPagesFromSectionInTeam(std::move(team), std::move(section));
    }
    QCoro::Task<std::pair<QString, QString>> GetPageHtmlContentWithInkml(QString id) override
    {
        return real.GetPageHtmlContentWithInkml(std::move(id));
    }
    QCoro::Task<std::pair<QString, QString>> GetPageHtmlContentWithInkmlBySite(QString site,
                                                                               QString id) override
    {
        return real.GetPageHtmlContentWithInkmlBySite(std::move(site), std::move(id));
    }
    QCoro::Task<std::pair<QString, QString>> GetPageHtmlContentWithInkmlByTeam(QString team,
                                                                               QString id) override
    {
        return real.GetPageHtmlContentWithInkmlByTeam(std::move(team), std::move(id));
    }
    QCoro::Task<std::optional<OneNotePage>> GetPage(QString id) override
    {
        return real.GetPage(std::move(id));
    }
    QCoro::Task<std::optional<OneNotePage>> GetPageBySite(QString site, QString id) override
    {
        return real.GetPageBySite(std::move(site), std::move(id));
    }
    QCoro::Task<std::optional<OneNotePage>> GetPageByTeam(QString team, QString id) override
    {
        return real.GetPageByTeam(std::move(team), std::move(id));
    }
    QCoro::Task<void> LaunchClient(QString id, QString site, QString team) override
    {
        return real.LaunchClient(std::move(id), std::move(site), std::move(team));
    }
    QCoro::Task<void> ForgetHierarchies() override { return real.ForgetHierarchies(); }
};

const QByteArray InkFragment =
    R"(<inkml:ink xmlns:inkml="http://www.w3.org/2003/InkML"><inkml:trace>10 10, 200 200</inkml:trace></inkml:ink>)";

// The OneNote tab and chooser of a lesson of "Maths 7a" against a Microsoft account on loopback:
// a notebook "Planning" with a section "Algebra" of two pages, one with handwriting, and a group
// "Year 7" holding a section and a subgroup; the cache in a scratch folder.
class OneNoteTab : public LessonTest
{
protected:
    // Points both Microsoft hosts at the loopback server and stores a refresh token, so the tab
    // counts as signed in from the start. A test for the signed-out state clears the token before
    // it makes the tab.
    void SetUp() override
    {
        LessonTest::SetUp();
        lesson = AddLesson(DateTime(2025, 2, 3), 8, 0, 8, 45);
        settings.m_MicrosoftGraphHost = account.BaseUrl();
        settings.m_MicrosoftIdentityHost = account.BaseUrl();
        settings.m_OneNoteRefreshToken = u"rt"_s;
        // The script for drawing ink is provided under this asset name; the ink test looks for a
        // copy of it beside the ink file.
        outside.assets.insert(u"Data/inkml.js"_s, u"// draws"_s);
        // Two notebooks, with sections at three depths: Algebra at the top, Zeta in a group,
        // Fractions in a group within that one. Archive comes second, so its index is 1.
        account.notebooks =
            R"({"id":"nb1","displayName":"Planning","sections":[{"id":"s1","displayName":"Algebra"}],
            "sectionGroups":[{"id":"g1","displayName":"Year 7","sections":[{"id":"s3","displayName":"Zeta"}],
              "sectionGroups":[{"id":"g2","displayName":"Term 1","sections":[{"id":"s4","displayName":"Fractions"}]}]}]},
            {"id":"nb2","displayName":"Archive","sections":[{"id":"s2","displayName":"Old"}]})";
        // A page is an id, a title, a level, its HTML and its ink. The second has no title and a
        // level of 1, for which the chooser shows a replacement name and an indent.
        account.sections["s1"] = {{"p1", "Equations", 0, "<html><body><p>Solve x</p></body></html>", {}},
                                  {"p2", "", 1,
                                   "<html><body><p>Drawn</p><!-- InkNode is not supported --></body></html>",
                                   InkFragment}};
        account.sections["s2"] = {{"p9", "Old page", 0, "<html><body>old</body></html>", {}}};
    }

    // The service is a parameter so that a test can slip LatePages in front of the real one.
    // Course and lesson are set here because the chooser needs them to remember the notebook and
    // to store the link.
    std::unique_ptr<SelectOneNotePageViewModel> MakeChooser(IOneNoteService& service)
    {
        auto chooser = std::make_unique<SelectOneNotePageViewModel>(
            SelectOneNotePageServices{service, settings, cache, *commands, login});
        chooser->SetCourseId(course.id);
        chooser->SetAppointment(lesson);
        return chooser;
    }

    // The chooser is made by a callback when the tab asks for one, over the real service. The
    // callback captures the fixture, so the tab must be gone before the fixture's members are.
    std::unique_ptr<CourseAppointmentLessonPlanningViewModel> MakeTab()
    {
        auto services = std::make_shared<OneNoteServices>(
            OneNoteServices{oneNote, login, web, cache, parser, http, network, outside, outside, settings,
                            dialogs, dispatcher, [this] { return MakeChooser(oneNote); }});
        auto tab = std::make_unique<CourseAppointmentLessonPlanningViewModel>(
            LessonPlanningServices{*data, *commands, outside, messenger, &logger, services});
        return tab;
    }

    // The tab of the lesson with the link stored, loaded as the lesson page loads it.
    std::unique_ptr<CourseAppointmentLessonPlanningViewModel> Linked(const QString& link)
    {
        lesson.oneNotePage = link;
        data->InsertOrReplace(lesson);
        auto tab = MakeTab();
        tab->Init(course, lesson);
        // Both conditions are needed: before the load begins the tab is not loading either, and
        // only the address shows that a page has arrived.
        EXPECT_TRUE(WaitUntil([&] { return !tab->IsLoadingHtml() && !tab->HtmlUrl().isEmpty(); }));
        Settle();
        return tab;
    }

    QString Cached(const QString& key) { return WaitFor(cache.GetText(key)); }
    // Gives the content of the file the web view is pointed at, or an empty string if it cannot be
    // opened.
    QString Shown(const CourseAppointmentLessonPlanningViewModel& tab)
    {
        QFile file(tab.HtmlUrl().toLocalFile());
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }
    // Counts requests by the start of their path: "/v1.0/me/onenote/sections/" takes in every
    // section, the same with "s1" added only those whose id begins with s1.
    int Requests(const QByteArray& pathStart) const
    {
        return static_cast<int>(
            std::count_if(account.server.requests.begin(), account.server.requests.end(),
                          [&](const FakeHttpRequest& r) { return r.Path().startsWith(pathStart); }));
    }

    Appointment lesson;
    FakeMicrosoftAccount account;
    // The order of these members matters: the cache takes the folder's path and the OneNote
    // service takes the cache, so each is built after what it uses and destroyed before it.
    QTemporaryDir scratch;
    FileCachingService cache{scratch.path()};
    NoWebSignIn web;
    OneNoteService oneNote{cache, outside, settings, web};
    FakeOneNoteLogin login{settings};
    HtmlParserService parser;
    FileStorageService storage;
    HttpClientService http{storage, settings};
    SwitchableNetwork network;
};

TEST(OneNoteLink, ParsesTheThreeFormsAndRefusesAMalformedOne)
{
    struct Case
    {
        QString link;
        std::optional<OneNotePageAddress> address;
    };
    // The address reads page, site, team, then the team flag and the site flag. For "P|team|T"
    // that is P, nothing, T, true, false.
    const Case cases[] = {
        {u"P"_s, OneNotePageAddress{u"P"_s, {}, {}, false, false}},
        {u"P|site|S"_s, OneNotePageAddress{u"P"_s, u"S"_s, {}, false, true}},
        {u"P|team|T"_s, OneNotePageAddress{u"P"_s, {}, u"T"_s, true, false}},
        // Both separators: a site link, as "|site|" is looked for first.
        {u"P|site|S|team|T"_s, OneNotePageAddress{u"P"_s, u"S|team|T"_s, {}, false, true}},
        {u"P|site|"_s, std::nullopt},
        {u"|team|T"_s, std::nullopt},
        {QString(), std::nullopt},
    };
    // A link that lacks the page, or the part after the separator, gives no address at all.
    for (const Case& c : cases) {
        EXPECT_EQ(ParsePageId(c.link), c.address) << c.link.toStdString();
    }
}

TEST_F(OneNoteTab, AMalformedLinkShowsNoPageAndSaysWhy)
{
    lesson.oneNotePage = u"P|site|"_s;
    data->InsertOrReplace(lesson);
    auto tab = MakeTab();
    tab->Init(course, lesson);
    ASSERT_TRUE(WaitUntil([&] { return !tab->OneNoteMessage().isEmpty(); }));
    Settle();
    EXPECT_FALSE(tab->IsLoadingHtml());
    EXPECT_FALSE(tab->ShowWebView());
    EXPECT_EQ(tab->OneNoteMessage(), Resources::OneNotePageLinkMalformed());
    // Removal stays possible, or the teacher could not get rid of the bad link from here.
    EXPECT_TRUE(tab->RemoveOneNotePageCommand()->canExecute());
}

// Each kind of notebook gives its own form of link.
TEST_F(OneNoteTab, ThePageLinkNamesWhereThePageLives)
{
    struct Case
    {
        bool site;
        bool team;
        QString link;
    };
    const Case cases[] = {
        {false, false, u"p1"_s}, {true, false, u"p1|site|S1"_s}, {false, true, u"p1|team|T1"_s}};
    for (const Case& c : cases) {
        auto chooser = MakeChooser(oneNote);
        Notebook notebook;
        notebook.Id = u"nb"_s;
        notebook.Sections = std::vector<OneNoteSection>{{u"Algebra"_s, u"s1"_s}};
        notebook.IsSiteNotebook = c.site;
        notebook.IsTeamsNotebook = c.team;
        // Both ids are filled in for every case, so only the two flags can decide which one goes
        // into the link.
        notebook.SiteId = u"S1"_s;
        notebook.TeamsId = u"T1"_s;
        OneNoteNotebookViewModel row;
        row.Init(notebook);
        chooser->SetSelectedNotebook(&row);
        chooser->SetSelectedPage(new OneNotePageViewModel(OneNotePage{{}, u"p1"_s, {}, 0, 0}, chooser.get()));
        EXPECT_EQ(chooser->PageLink(), c.link);
        const std::optional<Appointment> stored = WaitFor(chooser->SavePage());
        ASSERT_TRUE(stored);
        EXPECT_EQ(data->GetAppointment(lesson.id)->oneNotePage, c.link);
        // The row is a local that dies before the chooser does, so the chooser must let go of it
        // first.
        chooser->SetSelectedNotebook(nullptr);
    }
}

TEST_F(OneNoteTab, TheChooserListsSectionsAsATreeAndPagesOfASectionOnly)
{
    auto chooser = MakeChooser(oneNote);
    // True even before the first load, while nothing has been read.
    EXPECT_TRUE(chooser->NoNotebooksFound());
    WaitFor(chooser->LoadNotebooks(false));
    ASSERT_EQ(chooser->Notebooks().size(), 2);
    OneNoteNotebookViewModel* notebook = chooser->SelectedNotebook();
    ASSERT_NE(notebook, nullptr);
    // Renders the visible rows as text with two spaces per level, so a level 2 row such as
    // Fractions begins with four. Comparing the result checks order, depth and visibility at once.
    const auto names = [&] {
        QStringList shown;
        for (const OneNoteSectionViewModel* row : notebook->Sections()->Rows()) {
            shown << QString(row->Level() * 2, u' ') + row->DisplayName();
        }
        return shown;
    };
    EXPECT_EQ(names(), (QStringList{u"Algebra"_s, u"Year 7"_s}));

    // The group opens on its children sorted by name, a subgroup's only when it opens itself.
    OneNoteSectionViewModel* year = notebook->Sections()->at(1);
    year->ExpandCollapseCommand()->execute();
    EXPECT_EQ(names(), (QStringList{u"Algebra"_s, u"Year 7"_s, u"  Term 1"_s, u"  Zeta"_s}));
    notebook->Sections()->at(2)->ExpandCollapseCommand()->execute();
    EXPECT_EQ(names(),
              (QStringList{u"Algebra"_s, u"Year 7"_s, u"  Term 1"_s, u"    Fractions"_s, u"  Zeta"_s}));

    // A group shows no pages and asks for none.
    chooser->selectSection(1);
    Settle();
    EXPECT_TRUE(chooser->Pages().isEmpty());
    EXPECT_EQ(Requests("/v1.0/me/onenote/sections/"), 0);
    EXPECT_FALSE(chooser->ConfirmOneNoteSelectionCommand()->canExecute());

    // A chosen row inside a group goes with the group's collapse, with its pages.
    chooser->selectSection(3);
    ASSERT_TRUE(WaitUntil([&] { return !chooser->IsLoadingPages(); }));
    year->ExpandCollapseCommand()->execute();
    EXPECT_EQ(names(), (QStringList{u"Algebra"_s, u"Year 7"_s}));
    EXPECT_EQ(chooser->SelectedSection(), nullptr);
    EXPECT_TRUE(chooser->Pages().isEmpty());

    // A section lists its pages, one without a title named so, indented by their level.
    chooser->selectSection(0);
    ASSERT_TRUE(WaitUntil([&] { return chooser->Pages().size() == 2; }));
    EXPECT_EQ(chooser->Pages().at(0)->DisplayName(), u"Equations"_s);
    EXPECT_EQ(chooser->Pages().at(1)->DisplayName(), u"Page without title"_s);
    EXPECT_EQ(chooser->Pages().at(1)->PageLevel(), 1);
    chooser->selectPage(0);
    EXPECT_TRUE(chooser->ConfirmOneNoteSelectionCommand()->canExecute());
}

TEST_F(OneNoteTab, TheChooserStartsInTheNotebookRememberedForTheCourseThenTheOneForAll)
{
    struct Case
    {
        QString course;
        QString global;
        QString shown;
    };
    // In the third case the course remembers a notebook that is not in the account: the first
    // notebook is shown, and the one for all is not tried, though nb2 would be there.
    const Case cases[] = {
        {u"nb2"_s, u"nb1"_s, u"Archive"_s},
        {QString(), u"nb2"_s, u"Archive"_s},
        {u"gone"_s, u"nb2"_s, u"Planning"_s},
        {QString(), QString(), u"Planning"_s},
    };
    for (const Case& c : cases) {
        WaitFor(cache.InsertText(u"onenotenbcourse"_s + QString::number(course.id), c.course));
        settings.m_LastSelectedOneNoteNotebookId = c.global;
        auto chooser = MakeChooser(oneNote);
        WaitFor(chooser->LoadNotebooks(false));
        ASSERT_NE(chooser->SelectedNotebook(), nullptr);
        EXPECT_EQ(chooser->SelectedNotebook()->DisplayName(), c.shown) << c.course.toStdString();
        // Opening remembers nothing; a choice does, for the course and for all.
        EXPECT_EQ(settings.m_LastSelectedOneNoteNotebookId, c.global);
    }
    auto chooser = MakeChooser(oneNote);
    WaitFor(chooser->LoadNotebooks(false));
    // Index 1 is Archive, so nb2 is expected both in the setting for all courses and in the
    // course's own cache entry.
    chooser->SetSelectedNotebookIndex(1);
    Settle();
    EXPECT_EQ(settings.m_LastSelectedOneNoteNotebookId, u"nb2"_s);
    EXPECT_TRUE(
        WaitUntil([&] { return Cached(u"onenotenbcourse"_s + QString::number(course.id)) == u"nb2"_s; }));
}

TEST_F(OneNoteTab, APageListForASectionNoLongerChosenIsDropped)
{
    LatePages slow(oneNote);
    slow.late = u"s1"_s;
    auto chooser = MakeChooser(slow);
    WaitFor(chooser->LoadNotebooks(false));
    // The pages of s1 are asked for and held back; the move to Archive and its own first section
    // then overtakes them.
    chooser->selectSection(0);
    chooser->SetSelectedNotebookIndex(1);
    chooser->selectSection(0);
    // Without this wait the test could pass before the late list had a chance to replace the right
    // one.
    ASSERT_TRUE(WaitUntil([&] { return Requests("/v1.0/me/onenote/sections/s1") == 1; }));
    Settle();
    ASSERT_EQ(chooser->Pages().size(), 1);
    EXPECT_EQ(chooser->Pages().at(0)->DisplayName(), u"Old page"_s);
}

TEST_F(OneNoteTab, APageIsFetchedRewrittenAndShownFromItsCacheFile)
{
    // Large enough to pass the 2 MB mark mentioned below, so the page is shown by way of a file.
    QByteArray big(2'200'000, 'x');
    account.files["/pic/1.png"] = "PNG1";
    // A second server at another address holds one of the pictures, to show that it is fetched but
    // without the account's token.
    test::FakeHttpServer elsewhere;
    elsewhere.handler = [](const FakeHttpRequest&) { return FakeHttpResponse{200, "PNG2", "image/png", {}}; };
    // Three pictures: one on the account's host, one elsewhere, and one with a relative address
    // and no data-src-type, which is left as it is. Of the two links, the http one whose text is
    // its address gains a target, and the https one does not.
    account.sections["s1"][0].html =
        "<html><body><p>" + big + "</p><img src=\"" + account.BaseUrl().toUtf8() +
        "/pic/1.png\" data-src-type=\"image/png\"><img src=\"" + elsewhere.BaseUrl().toUtf8() +
        "/2.png\" data-src-type=\"image/png\"><img src=\"plain.png\">"
        "<a href=\"http://example.org/a\">http://example.org/a</a><a href=\"https://example.org/b\">b</a>"
        "<iframe src=\"https://video.example/v?autoplay=true\"></iframe></body></html>";
    auto tab = Linked(u"p1"_s);
    EXPECT_EQ(tab->DisplayTitle(), u"Equations"_s);
    const QString html = tab->Html();
    EXPECT_TRUE(html.contains(u"src=\"data:image/png;base64,"_s +
                              QString::fromLatin1(QByteArray("PNG1").toBase64())));
    EXPECT_TRUE(html.contains(u"src=\"data:image/png;base64,"_s +
                              QString::fromLatin1(QByteArray("PNG2").toBase64())));
    EXPECT_TRUE(html.contains(u"<img src=\"plain.png\">"_s));
    EXPECT_TRUE(
        html.contains(u"<a href=\"http://example.org/a\" target=\"blank\">http://example.org/a</a>"_s));
    EXPECT_TRUE(html.contains(u"<a href=\"https://example.org/b\">b</a>"_s));
    EXPECT_TRUE(html.contains(u"autoplay=false"_s));
    // The token went to the account's own host only.
    const auto picture = std::find_if(account.server.requests.begin(), account.server.requests.end(),
                                      [](const FakeHttpRequest& r) { return r.Path() == "/pic/1.png"; });
    ASSERT_NE(picture, account.server.requests.end());
    EXPECT_EQ(picture->Header("authorization"), "Bearer at");
    ASSERT_EQ(elsewhere.requests.size(), 1U);
    EXPECT_TRUE(elsewhere.requests[0].Header("authorization").isEmpty());
    // Over 2 MB: the web view reads it from its file.
    EXPECT_TRUE(tab->HtmlUrl().isLocalFile());
    EXPECT_EQ(Shown(*tab), html);
    // The rewritten text is what goes into the cache, under the page id, so the pictures are
    // already inside it when it is read back.
    EXPECT_EQ(Cached(u"p1"_s), html);
    EXPECT_EQ(Cached(u"p1title"_s), u"Equations"_s);
    EXPECT_TRUE(tab->ShowWebView());
}

// The rewritten page whole: each place changed once, the text between and after kept, past
// letters of more than one UTF-8 byte; a picture without bytes keeps its address.
TEST(OneNotePageRewrite, ChangesEachPlaceOnceAndKeepsTheRest)
{
    const QString html = u"<p>Grüße 😀</p><img src=\"a.png\" data-src-type=\"image/png\">"
                         u"<a href=\"http://x\">x</a><img src=\"b.png\" data-src-type=\"image/png\">"
                         u"<a href='http://y'>y</a><p>end autoplay=true</p>"_s;
    HtmlParserService parser;
    // The plan is made from the original text and lists the pictures; RewritePage takes one result
    // per picture in that order. The single byte A gives "QQ==" in Base64, and the second picture,
    // with no bytes, keeps b.png.
    const OneNotePagePlan plan = PlanPage(parser, html);
    ASSERT_EQ(plan.Pictures.size(), 2);
    EXPECT_EQ(RewritePage(html, plan, {QByteArray("A"), std::nullopt}),
              u"<p>Grüße 😀</p><img src=\"data:image/png;base64,QQ==\" data-src-type=\"image/png\">"
              u"<a href=\"http://x\" target=\"blank\">x</a><img src=\"b.png\" data-src-type=\"image/png\">"
              u"<a href='http://y' target=\"blank\">y</a><p>end autoplay=false</p>"_s);
}

TEST_F(OneNoteTab, APageWithoutInkShowsNoneOfThePageBefore)
{
    // Begins with the page that has ink, so that leftovers of it could show after the change to
    // p1.
    auto tab = Linked(u"p2"_s);
    EXPECT_TRUE(tab->HasInk());
    EXPECT_FALSE(tab->InkmlHtml().isEmpty());
    EXPECT_TRUE(QFile::exists(tab->InkmlUrl()));
    EXPECT_TRUE(QFile::exists(QFileInfo(tab->InkmlUrl()).absolutePath() + u"/inkml.js"_s));
    // The ink is cached apart from the page, in an area named "inkml" and under the page id with a
    // suffix, here p2inkml.
    EXPECT_EQ(WaitFor(cache.GetText(u"inkml"_s, u"p2inkml"_s)), QString::fromUtf8(InkFragment));

    lesson.oneNotePage = u"p1"_s;
    data->InsertOrReplace(lesson);
    // Switched off before the load: p1 has text to show, yet the tab stays on pivot 1 without a
    // web view, and the choice is also found in the settings.
    tab->SetOneNoteTextPivotItemIsActive(false);
    WaitFor(tab->LoadHtml(true, u"p1"_s, lesson.id, false));
    Settle();
    EXPECT_FALSE(tab->HasInk());
    EXPECT_TRUE(tab->InkmlHtml().isEmpty());
    EXPECT_TRUE(tab->InkmlUrl().isEmpty());
    EXPECT_FALSE(tab->ShowWebView());
    EXPECT_EQ(tab->SelectedPivotIndex(), 1);
    EXPECT_FALSE(settings.m_OneNoteTextPivotItemIsActive);
}

TEST_F(OneNoteTab, OfflineTheCacheShowsThePageAndAForcedLoadSaysThereIsNoInternet)
{
    auto first = Linked(u"p1"_s);
    const QString html = first->Html();
    // Dropping the first tab leaves the cache as the only source for the second one.
    first.reset();
    network.up = false;
    // Taken before the offline part begins and compared at its end, so it covers both the quiet
    // load from the cache and the refused refresh.
    const size_t requests = account.server.requests.size();

    auto tab = Linked(u"p1"_s);
    EXPECT_EQ(tab->DisplayTitle(), u"Equations"_s);
    EXPECT_EQ(tab->Html(), html);
    EXPECT_TRUE(tab->ShowWebView());
    EXPECT_TRUE(outside.calls.filter(u"Box"_s).isEmpty());

    tab->RefreshOneNotePageCommand()->execute();
    ASSERT_TRUE(WaitUntil([&] { return !outside.calls.filter(u"Box"_s).isEmpty(); }));
    Settle();
    EXPECT_EQ(outside.calls.filter(u"Box"_s),
              QStringList{u"Box No Internet connection | "_s + Resources::NoInternetConnectionDescription()});
    EXPECT_EQ(account.server.requests.size(), requests);
    EXPECT_FALSE(tab->IsLoadingHtml());
}

TEST_F(OneNoteTab, RefreshDoesNothingWhileALoadRuns)
{
    auto tab = Linked(u"p1"_s);
    // Counted after the first load has finished, so exactly one more fetch may follow.
    const int contents = Requests("/v1.0/me/onenote/pages/p1/content");
    tab->RefreshOneNotePageCommand()->execute();
    EXPECT_TRUE(tab->IsLoadingHtml());
    EXPECT_FALSE(tab->RefreshOneNotePageCommand()->canExecute());
    // Called in spite of the disabled state, since execute itself has to refuse a second load too.
    tab->RefreshOneNotePageCommand()->execute();
    ASSERT_TRUE(WaitUntil([&] { return !tab->IsLoadingHtml(); }));
    Settle();
    EXPECT_EQ(Requests("/v1.0/me/onenote/pages/p1/content"), contents + 1);
}

TEST_F(OneNoteTab, LinksAChosenPageAndRemovesTheLinkOnlyAfterYes)
{
    lesson.oneNotePage.reset();
    data->InsertOrReplace(lesson);
    auto tab = MakeTab();
    tab->Init(course, lesson);
    Settle();
    EXPECT_FALSE(tab->HasOneNoteLink());
    tab->LinkOneNotePageCommand()->execute();
    ASSERT_TRUE(WaitUntil([&] { return !dialogs.shown.empty(); }));
    EXPECT_EQ(dialogs.shown.back().templateName, u"ChooseOneNotePageTemplate"_s);
    auto* chooser = qobject_cast<SelectOneNotePageViewModel*>(dialogs.shown.back().dataContext);
    ASSERT_NE(chooser, nullptr);
    ASSERT_TRUE(WaitUntil([&] { return !chooser->IsLoadingNotebooks(); }));
    chooser->selectSection(0);
    ASSERT_TRUE(WaitUntil([&] { return chooser->Pages().size() == 2; }));
    chooser->selectPage(0);
    // Button 1 confirms. The tab then stores the link and loads the page, and the link for the
    // desktop client ends up in the cache under the id plus "curl".
    dialogs.Finish(1);
    ASSERT_TRUE(WaitUntil([&] { return !tab->IsLoadingHtml() && tab->ShowWebView(); }));
    EXPECT_EQ(data->GetAppointment(lesson.id)->oneNotePage, u"p1"_s);
    EXPECT_EQ(Cached(u"p1curl"_s), u"onenote:https://example.invalid/page"_s);
    EXPECT_EQ(tab->DisplayTitle(), u"Equations"_s);

    // Opening launches the cached client link without asking the service.
    const size_t requests = account.server.requests.size();
    WaitFor(tab->OpenOneNotePageCommand()->ExecuteAsync());
    EXPECT_TRUE(outside.calls.contains(u"Launch onenote:https://example.invalid/page"_s));
    EXPECT_EQ(account.server.requests.size(), requests);
    EXPECT_TRUE(outside.calls.filter(u"Box"_s).isEmpty());

    // Nothing on this computer opens the link: the teacher is told so.
    outside.launches = false;
    WaitFor(tab->OpenOneNotePageCommand()->ExecuteAsync());
    EXPECT_EQ(outside.calls.filter(u"Box"_s),
              QStringList{u"Box "_s + Resources::OneNoteNotInstalled() + u" | "_s +
                          Resources::OneNoteNotInstalledDescription()});
    EXPECT_FALSE(tab->IsLoadingHtml());
    outside.launches = true;

    // No keeps the link; Yes removes it.
    outside.boxAnswer = MessagingResult::No;
    WaitFor(tab->RemoveOneNotePageCommand()->ExecuteAsync());
    EXPECT_EQ(data->GetAppointment(lesson.id)->oneNotePage, u"p1"_s);
    EXPECT_FALSE(tab->IsLoadingHtml());
    outside.boxAnswer = MessagingResult::Yes;
    WaitFor(tab->RemoveOneNotePageCommand()->ExecuteAsync());
    // An absent link and an empty one both pass: value_or turns the first into the second.
    EXPECT_FALSE(data->GetAppointment(lesson.id)->oneNotePage.value_or(QString()).isEmpty() == false);
    EXPECT_FALSE(tab->HasOneNoteLink());
    EXPECT_FALSE(tab->IsLoadingHtml());
    EXPECT_TRUE(tab->DisplayTitle().isEmpty());
}

TEST_F(OneNoteTab, ACancelledChooserLeavesTheTabIdleWithoutAWord)
{
    lesson.oneNotePage.reset();
    data->InsertOrReplace(lesson);
    auto tab = MakeTab();
    tab->Init(course, lesson);
    Settle();
    tab->LinkOneNotePageCommand()->execute();
    ASSERT_TRUE(WaitUntil([&] { return !dialogs.shown.empty(); }));
    // The tab counts as loading while the dialog is open, and a second chooser is blocked
    // meanwhile. Cancelling has to end that state, or the link command would stay disabled.
    EXPECT_TRUE(tab->IsLoadingHtml());
    EXPECT_FALSE(tab->LinkOneNotePageCommand()->canExecute());
    dialogs.Finish(2);
    ASSERT_TRUE(WaitUntil([&] { return !tab->IsLoadingHtml(); }));
    Settle();
    EXPECT_TRUE(tab->LinkOneNotePageCommand()->canExecute());
    EXPECT_FALSE(tab->HasOneNoteLink());
    EXPECT_FALSE(data->GetAppointment(lesson.id)->oneNotePage.has_value());
    EXPECT_TRUE(outside.calls.filter(u"Box"_s).isEmpty());
}

TEST_F(OneNoteTab, SigningOutKeepsTheLinkAndPageButNotTheTokenOrNotebooks)
{
    auto tab = Linked(u"p1"_s);
    // Fills the notebook cache first; otherwise finding it empty after signing out would prove
    // nothing.
    auto chooser = MakeChooser(oneNote);
    WaitFor(chooser->LoadNotebooks(false));
    ASSERT_FALSE(Cached(u"onenotenotebooks"_s).isEmpty());
    WaitFor(tab->LogoutOneNoteCommand()->ExecuteAsync());
    EXPECT_FALSE(tab->IsSignedIn());
    EXPECT_TRUE(tab->IsSignedOutWithPage());
    EXPECT_FALSE(tab->ShowWebView());
    EXPECT_FALSE(tab->IsLoadingHtml());
    EXPECT_TRUE(settings.m_OneNoteRefreshToken.isEmpty());
    EXPECT_TRUE(oneNote.AccessToken().isEmpty());
    EXPECT_TRUE(Cached(u"onenotenotebooks"_s).isEmpty());
    EXPECT_EQ(Cached(u"p1title"_s), u"Equations"_s);
    EXPECT_FALSE(Cached(u"p1"_s).isEmpty());
    EXPECT_EQ(data->GetAppointment(lesson.id)->oneNotePage, u"p1"_s);
    EXPECT_FALSE(tab->LinkOneNotePageCommand()->canExecute());
    EXPECT_TRUE(tab->RemoveOneNotePageCommand()->canExecute());
}

TEST_F(OneNoteTab, ASignInForgetsOneNoteEntriesButNotTheCalendars)
{
    settings.m_OneNoteRefreshToken.clear();
    // One entry of another feature and two of OneNote: the notebook list and a course's choice.
    // Signing in removes only entries of the second kind, so the first has to survive.
    WaitFor(cache.InsertText(u"cloudschedule_work"_s, u"events"_s));
    WaitFor(cache.InsertText(u"onenotenotebooks"_s, u"[]"_s));
    WaitFor(cache.InsertText(u"onenotenbcourse7"_s, u"nb1"_s));
    lesson.oneNotePage = u"p1"_s;
    data->InsertOrReplace(lesson);
    auto tab = MakeTab();
    tab->Init(course, lesson);
    Settle();
    // Put in after Init has settled. The right title at the end shows that the page was read again
    // after signing in.
    WaitFor(cache.InsertText(u"p1title"_s, u"Stale"_s));
    EXPECT_FALSE(tab->IsSignedIn());
    EXPECT_TRUE(tab->IsSignedOutWithPage());
    // The command asks for confirmation, and the answer has to be ready before it starts.
    dialogs.confirmationAnswer = 1;
    WaitFor(tab->ConnectToOneNoteCommand()->ExecuteAsync());
    Settle();
    EXPECT_EQ(login.logins, 1);
    EXPECT_TRUE(tab->IsSignedIn());
    EXPECT_EQ(Cached(u"cloudschedule_work"_s), u"events"_s);
    EXPECT_TRUE(Cached(u"onenotenotebooks"_s).isEmpty());
    EXPECT_TRUE(Cached(u"onenotenbcourse7"_s).isEmpty());
    ASSERT_TRUE(WaitUntil([&] { return tab->ShowWebView(); }));
    EXPECT_EQ(tab->DisplayTitle(), u"Equations"_s);
}

} // namespace
} // namespace vellora::test

// The lesson plan's OneNote side over the school year: a lesson of the largest course linked to a
// page of about 3 MB with 20 pictures on a fake Microsoft account on loopback, loaded fresh (fetched,
// pictures inlined, rewritten, cached) and then from the cache, each until the preview file is
// ready for the web view, with the longest single GUI-thread step.

#include "calendarfakes.h"
#include "fakemicrosoftaccount.h"
#include "machineload.h"
#include "nullshellservices.h"
#include "pagebench.h"

#include "contracts/iassetsservice.h"
#include "contracts/ioauthloginservice.h"
#include "contracts/ioauthservice.h"
#include "core/cloud/httpclientservice.h"
#include "core/cloud/onenoteservice.h"
#include "platform/filecachingservice.h"
#include "platform/filestorageservice.h"
#include "platform/htmlparserservice.h"
#include "viewmodels/lesson/courseappointmentlessonplanningviewmodel.h"

#include <QElapsedTimer>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace vellora::bench {
namespace {

// Takes the login out of the measurement: a refresh succeeds at once, without a request, and
// leaves a token on the provider, while the two interactive steps end without doing anything.
class AlwaysSignedIn final : public IOauthLoginService
{
public:
    QCoro::Task<void> Login(IOAuthService&, LoginCause) override { co_return; }
    QCoro::Task<bool> ContinueOAuthLogin(WebAuthenticationResponse, IOAuthService&, LoginCause) override
    {
        co_return false;
    }
    QCoro::Task<bool> RefreshAccessToken(IOAuthService& provider, LoginCause) override
    {
        provider.SetAccessToken(u"at"_s);
        co_return true;
    }
};

// Answers each request for an asset's text with one fixed line, so no asset file is read during a
// timed load.
class Scripts final : public IAssetsService
{
public:
    QUrl GetUri(const QString&) const override { return QUrl(); }
    QCoro::Task<QString> ReadTextFromFileAsync(QString) const override { co_return u"// draws"_s; }
    QCoro::Task<QStringList> ReadLinesFromFileAsync(QString) const override { co_return QStringList(); }
};

// Each benchmark builds its own instance, so a page cached by one is not found by the other: the
// cache folder is a temporary one and goes with the object.
struct World
{
    World()
    {
        // Set before the first load, so that the requests go to the loopback account, whose
        // address is known only once it has been constructed.
        year.settings.m_MicrosoftGraphHost = account.BaseUrl();
        year.settings.m_OneNoteRefreshToken = u"rt"_s;
        // About 2 MB of text and 20 pictures of 50 kB: some 3 MB once the pictures are inlined.
        QByteArray html = "<html><body>";
        // A line comes to about 93 bytes, so 20,000 of them give roughly 1.9 MB. The links repeat
        // after 50 targets, each standing in the page 400 times.
        for (int i = 0; i < 20'000; ++i) {
            html += "<p>Line " + QByteArray::number(i) + " of the lesson plan with some words " +
                    "<a href=\"http://example.org/" + QByteArray::number(i % 50) + "\">link</a></p>";
        }
        // Each picture is filled with its own letter, 'a' to 't', so no two have equal bytes. The
        // src must hold the account's own address, or the picture would not be fetched from
        // loopback.
        for (int i = 0; i < 20; ++i) {
            const QByteArray path = "/pics/" + QByteArray::number(i) + ".png";
            account.files[path] = QByteArray(50'000, static_cast<char>('a' + i));
            html += "<img src=\"" + account.BaseUrl().toUtf8() + path + "\" data-src-type=\"image/png\">";
        }
        html += "</body></html>";
        account.sections["s1"] = {{"p1", "A long page", 0, html, {}}};
        const Course course = year.LargestCourse();
        lesson = year.LessonsInOrder(course).first();
        // Changes only this copy of the lesson; the stored one keeps its page. The id has to match
        // the page put into section s1 and the one Load asks for.
        lesson.oneNotePage = u"p1"_s;
        auto services = std::make_shared<OneNoteServices>(
            OneNoteServices{oneNote, login, web, cache, parser, http, network, launcher, scripts,
                            year.settings, year.dialogs, dispatcher, nullptr});
        tab = std::make_unique<CourseAppointmentLessonPlanningViewModel>(LessonPlanningServices{
            *year.data, *year.commands, year.messageBoxes, year.messenger, nullptr, services});
    }

    // One run of the tab's load; the time to the end and the longest step, in milliseconds.
    std::pair<double, double> Load(bool fresh)
    {
        bool done = false;
        qint64 longest = 0;
        QElapsedTimer timer;
        timer.start();
        // The callback writes to a local by reference, which holds because RunUntil does not
        // return before done is set. Work that LoadHtml does before it first suspends counts in
        // the total but not in the longest step, which is taken per pass of the event loop.
        tab->LoadHtml(fresh, u"p1"_s, lesson.id, false).then([&done] { done = true; });
        RunUntil([&done] { return done; }, longest);
        return {timer.nsecsElapsed() / 1e6, longest / 1e6};
    }

    // The order of the members matters: settings, cache folder and storage are constructed before
    // the services that take them, and the tab, declared last, is destroyed first, while its
    // services still exist.
    SchoolYearPages year{[] { return MidYear(); }};
    test::FakeMicrosoftAccount account;
    QTemporaryDir scratch;
    FileCachingService cache{scratch.path()};
    test::NoWebSignIn web;
    test::NoLauncher launcher;
    OneNoteService oneNote{cache, launcher, year.settings, web};
    AlwaysSignedIn login;
    HtmlParserService parser;
    FileStorageService storage;
    HttpClientService http{storage, year.settings};
    test::SwitchableNetwork network;
    Scripts scripts;
    QueuedDispatcher dispatcher;
    Appointment lesson;
    std::unique_ptr<CourseAppointmentLessonPlanningViewModel> tab;
};

// The total becomes a mean and the longest step stays the maximum over the runs: 5 loads of 1500
// ms together report 300 ms per load. Needs at least one run.
void Report(benchmark::State& state, double total, double longest, int runs)
{
    state.counters["ms_per_load"] = total / runs;
    state.counters["longest_gui_step_ms"] = longest;
    RecordMachineLoad(state);
}

void BM_OneNoteTabFreshLoad(benchmark::State& state)
{
    // Built outside the loop, so making the school year and the page text is not timed.
    World world;
    double total = 0;
    double longest = 0;
    int runs = 0;
    for (auto _ : state) {
        const auto [ms, step] = world.Load(true);
        total += ms;
        longest = std::max(longest, step);
        ++runs;
    }
    Report(state, total, longest, runs);
}
BENCHMARK(BM_OneNoteTabFreshLoad)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_OneNoteTabFromCache(benchmark::State& state)
{
    World world;
    // Fills the cache before the timing starts; without it the first timed run would have to fetch
    // the page.
    world.Load(true);
    double total = 0;
    double longest = 0;
    int runs = 0;
    for (auto _ : state) {
        const auto [ms, step] = world.Load(false);
        total += ms;
        longest = std::max(longest, step);
        ++runs;
    }
    Report(state, total, longest, runs);
}
BENCHMARK(BM_OneNoteTabFromCache)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace
} // namespace vellora::bench

#pragma once

#include "fakehttpserver.h"

#include <QByteArray>
#include <QMap>
#include <QString>

#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace vellora::test {

// The OneDrive of a fake Microsoft account: the user's name, the quota and the sync folder
// "Vellora/Sync" (id "F") with its files in memory, listed, uploaded in one request, downloaded and
// deleted. An account answers through it by `more = [&](auto& r) { return drive.Answer(r); }`.
class FakeOneDrive
{
public:
    struct File
    {
        QByteArray name;
        QByteArray content;
        // "2024-03-15T08:00:00Z"; empty: 08:00 UTC of the day the name carries after
        // "vellora-sync-".
        QByteArray modified;
    };

    std::optional<FakeHttpResponse> Answer(const FakeHttpRequest& request);

    // The files of the sync folder by id.
    QMap<QByteArray, File> files;
    // The time an upload is stamped with, "2024-03-15T08:00:00Z".
    std::function<QByteArray()> now;

private:
    int m_uploads = 0;
};

// A Microsoft account on 127.0.0.1 for the program and view-model tests: the identity service's
// sign-in page and token endpoint, and of the Graph service the OneNote notebooks, sections, pages
// with their content and the files a page names, all answered from what the test puts in. A test
// points the settings MicrosoftIdentityHost and MicrosoftGraphHost (and a client id) at BaseUrl();
// anything else it needs (OneDrive) it answers through `more`. Every request is in server.requests.
class FakeMicrosoftAccount
{
public:
    struct Page
    {
        QByteArray id;
        QByteArray title;
        int level = 0;
        // The HTML and the InkML of the page's content; the content answer is both in a row.
        QByteArray html;
        QByteArray ink;
        QByteArray clientUrl = "onenote:https://example.invalid/page";
    };

    FakeMicrosoftAccount();

    QString BaseUrl() const { return server.BaseUrl(); }
    // The code the sign-in page sends back; the state of the last sign-in that asked for one.
    QString LastState() const { return m_lastState; }
    // The redirect a browser would be sent to for the last sign-in.
    QString Redirect() const;

    FakeHttpServer server;
    // The sign-in page redirects at once (a browser with a stored sign-in); otherwise it shows a
    // page that waits, as while the user types, until its link "Accept" (id "confirm") is followed.
    bool redirectAtOnce = true;
    QByteArray accessToken = "at";
    QByteArray refreshToken = "rt";
    // The user's own notebooks as Graph lists them (the "value" array's entries).
    QByteArray notebooks;
    // The pages of each section, by section id.
    std::map<QByteArray, std::vector<Page>> sections;
    // Other files by request path (the pictures of a page).
    std::map<QByteArray, QByteArray> files;
    // Called with each request before it is answered (a test looks at the window while it waits).
    std::function<void(const FakeHttpRequest&)> beforeAnswer;
    // Requests the account does not know: answered here when set, else 404.
    std::function<std::optional<FakeHttpResponse>(const FakeHttpRequest&)> more;

private:
    FakeHttpResponse Answer(const FakeHttpRequest& request);
    const Page* FindPage(const QByteArray& id) const;

    QString m_lastState;
};

} // namespace vellora::test

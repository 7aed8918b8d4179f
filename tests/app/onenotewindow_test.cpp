#include "programwindow.h"

#include "fakemicrosoftaccount.h"

#include "app/dialogservice.h"
#include "contracts/inavigationservice.h"
#include "core/dataservice.h"
#include "core/tablemapping.h"
#include "localization/resources.h"
#include "models/appointment.h"
#include "viewmodels/common/contentdialogmodel.h"
#include "viewmodels/lesson/courseappointmentlessonplanningviewmodel.h"
#include "viewmodels/lesson/courseappointmentviewmodel.h"
#include "viewmodels/lesson/selectonenotepageviewmodel.h"

#include <QAccessible>
#include <QBuffer>

#include <SQLiteCpp/SQLiteCpp.h>

#include <functional>

using namespace Qt::StringLiterals;

namespace vellora {
namespace {

using test::FakeHttpRequest;
using test::FakeMicrosoftAccount;

const QByteArray Ink = R"(<inkml:ink xmlns:inkml="http://www.w3.org/2003/InkML">)"
                       R"(<inkml:trace>100 100, 3000 2500, 6000 600</inkml:trace>)"
                       R"(<inkml:trace>1000 3000, 5000 3000</inkml:trace></inkml:ink>)";

// The real program over the demo school with a Microsoft account on a fake server on 127.0.0.1:
// the sign-in page the window's browser shows, the token endpoint and a notebook "Lessons" whose
// section "Fractions" holds a page with text, a picture and handwriting. Run in English and German;
// the pictures of the tab and its chooser go to the gallery.
class OneNoteWindow : public ProgramWindow, public ::testing::WithParamInterface<const char*>
{
protected:
    OneNoteWindow()
    {
        const QString language = QString::fromLatin1(GetParam());
        LocalizedStrings::SetLanguage(language);
        QLocale::setDefault(language == u"de"_s ? QLocale(QLocale::German, QLocale::Germany)
                                                : QLocale(QLocale::English, QLocale::UnitedStates));
        account.notebooks =
            R"({"id":"nb1","displayName":"Lessons","sections":[{"id":"s1","displayName":"Fractions"},
            {"id":"s2","displayName":"Geometry"}],"sectionGroups":[{"id":"g1","displayName":"Year 7",
            "sections":[{"id":"s3","displayName":"Revision"}]}]})";
        account.files["/pics/cake.png"] = Picture();
        account.sections["s1"] = {
            {"p1", "Adding fractions", 0,
             "<html><head><title>Adding fractions</title></head><body><h1>Adding fractions</h1>"
             "<p>Find a common denominator first: 1/2 + 1/3 = 3/6 + 2/6 = 5/6.</p><img src=\"" +
                 account.BaseUrl().toUtf8() +
                 "/pics/cake.png\" data-src-type=\"image/png\" width=\"120\" height=\"60\">"
                 "<p><a href=\"http://example.org/fractions\">Worksheet</a></p>"
                 "<!-- InkNode is not supported --></body></html>",
             Ink},
            {"p2", "Homework", 1, "<html><body><p>Exercises 3 to 5</p></body></html>", {}}};
        account.sections["s2"] = {{"p3", "Angles", 0, "<html><body><p>Angles</p></body></html>", {}}};
    }

    static QByteArray Picture()
    {
        QImage image(120, 60, QImage::Format_RGB32);
        image.fill(QColor(0xE0, 0x8A, 0x3C));
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return bytes;
    }

    QString Lang() const { return QString::fromLatin1(GetParam()); }
    QQuickItem* WaitForNamed(const QString& name)
    {
        QQuickItem* found = nullptr;
        return QTest::qWaitFor([&] { return (found = Named(name)) != nullptr; }, 10000) ? found : nullptr;
    }
    QQuickItem* WaitForText(const char* type, const QString& text)
    {
        QQuickItem* found = nullptr;
        const auto look = [&] {
            found = FindIf([&](QQuickItem* item) {
                return item->inherits(type) && (item->property("text").toString() == text ||
                                                item->property("accessibleName").toString() == text);
            });
            return found != nullptr;
        };
        return QTest::qWaitFor(look, 10000) ? found : nullptr;
    }
    CourseAppointmentViewModel* Page()
    {
        return qobject_cast<CourseAppointmentViewModel*>(
            provider.GetRequiredService<INavigationService>().CurrentViewModel());
    }
    // A lesson of the demo school without a page, opened as the agenda opens it, on its OneNote tab.
    void OpenTheTabOfALessonWithoutAPage(std::optional<Appointment>& lesson)
    {
        for (const Appointment& stored : Data().GetAppointmentsFromDb()) {
            if (stored.courseFK && *stored.courseFK > 0 && !stored.oneNotePage) {
                lesson = stored;
                break;
            }
        }
        ASSERT_TRUE(lesson);
        test::WaitFor(provider.GetRequiredService<INavigationService>().NavigateTo(
            u"Views.CourseDetailView"_s, u"%1___%2"_s.arg(*lesson->courseFK).arg(lesson->id)));
        ASSERT_TRUE(QTest::qWaitFor([this] { return Page() != nullptr; }, 5000));
        Settle();
        Click(WaitForNamed(u"OneNoteTab"_s));
        ASSERT_NE(WaitForNamed(u"ConnectToOneNoteButton"_s), nullptr) << warnings.text().toStdString();
    }
    // The link the database file holds for the lesson.
    QString StoredLink(int lessonId)
    {
        SQLite::Database db(Data().DBPath().toStdString(), SQLite::OPEN_READONLY);
        SQLite::Statement query(db, (u"SELECT oneNotePage FROM \"%1\" WHERE id = ?"_s.arg(
                                         TableMapping::TableOf(Appointment::Descriptor())))
                                        .toStdString());
        query.bind(1, lessonId);
        return query.executeStep() ? QString::fromStdString(query.getColumn(0).getString()) : u"(none)"_s;
    }
    // The web view with the name has loaded its page to the end.
    bool Loaded(const QString& name)
    {
        QQuickItem* view = Named(name);
        return view != nullptr && !view->property("loading").toBool() &&
               view->property("loadProgress").toInt() == 100;
    }
    void Shot(const QString& name) { SavePicture(u"lesson-onenote-%1-%2.png"_s.arg(name, Lang())); }

    FakeMicrosoftAccount account;
};

TEST_P(OneNoteWindow, SignsInLinksAPageShowsItsTextAndDrawingsAndRemovesTheLink)
{
    Settings().SetIsNavigationPanePinned(true);
    Settings().SetMicrosoftIdentityHost(account.BaseUrl());
    Settings().SetMicrosoftGraphHost(account.BaseUrl());
    Settings().SetMicrosoftClientId(u"fake-client"_s);
    Settings().SetOneNoteTextPivotItemIsActive(true);
    StartUp({1400, 900});

    // A lesson of the demo school, opened as the agenda opens it.
    std::optional<Appointment> lesson;
    ASSERT_NO_FATAL_FAILURE(OpenTheTabOfALessonWithoutAPage(lesson));
    Shot(u"signed-out"_s);

    // Signing in: the confirmation, then the account's page in the window's browser.
    Click(Named(u"ConnectToOneNoteButton"_s));
    ASSERT_TRUE(QTest::qWaitFor([this] { return OpenDialogs() == 1; }, 5000));
    Click(WaitForNamed(u"PrimaryButton"_s));
    ASSERT_TRUE(QTest::qWaitFor([this] { return Settings().OneNoteRefreshToken() == u"rt"_s; }, 20000))
        << account.server.Lines().join(u", "_s).toStdString();
    ASSERT_NE(WaitForNamed(u"LinkOneNotePageHint"_s), nullptr);
    const auto authorize =
        std::find_if(account.server.requests.begin(), account.server.requests.end(),
                     [](const FakeHttpRequest& r) { return r.Path() == "/common/oauth2/v2.0/authorize"; });
    ASSERT_NE(authorize, account.server.requests.end());
    EXPECT_TRUE(authorize->Query().contains("client_id=fake-client"));
    Settle();
    Shot(u"no-link"_s);

    // The chooser: a picture while the notebooks load, one with them, then the page chosen.
    account.beforeAnswer = [this](const FakeHttpRequest& request) {
        if (request.Path().startsWith("/v1.0/me/onenote/notebooks")) {
            account.beforeAnswer = nullptr;
            Settle();
            Shot(u"chooser-loading"_s);
        }
    };
    Click(Named(u"LinkOneNotePageButton"_s));
    ASSERT_TRUE(QTest::qWaitFor(
        [this] {
            auto* chooser = qobject_cast<SelectOneNotePageViewModel*>(
                Dialogs().TopDialog() ? Dialogs().TopDialog()->DataContext() : nullptr);
            return chooser != nullptr && !chooser->IsLoadingNotebooks() &&
                   chooser->SelectedNotebook() != nullptr;
        },
        10000));
    Settle();
    Click(WaitForText("QQuickItemDelegate", u"Year 7"_s));
    Click(WaitForText("QQuickItemDelegate", u"Fractions"_s));
    Click(WaitForText("QQuickItemDelegate", u"Adding fractions"_s));
    Shot(u"chooser"_s);
    Click(Named(u"PrimaryButton"_s));
    ASSERT_TRUE(QTest::qWaitFor([this] { return OpenDialogs() == 0; }, 5000));

    // The text: the page with its picture, from its cache file.
    CourseAppointmentLessonPlanningViewModel* tab = Page()->Planning();
    ASSERT_TRUE(QTest::qWaitFor([&] { return tab->ShowWebView(); }, 20000));
    EXPECT_EQ(StoredLink(lesson->id), u"p1"_s);
    EXPECT_EQ(tab->DisplayTitle(), u"Adding fractions"_s);
    EXPECT_TRUE(tab->Html().contains(u"data:image/png;base64,"_s));
    ASSERT_TRUE(QTest::qWaitFor([this] { return Loaded(u"OneNoteTextPreview"_s); }, 20000));
    Settle();
    Shot(u"text"_s);

    // The drawings, from the viewer page the program wrote.
    Click(Named(u"InkTabItem"_s));
    ASSERT_TRUE(QTest::qWaitFor([this] { return Loaded(u"OneNoteInkPreview"_s); }, 20000));
    ASSERT_TRUE(QTest::qWaitFor(
        [this] { return Named(u"OneNoteInkPreview"_s)->property("title").toString() == u"drawn"_s; }, 10000));
    EXPECT_FALSE(Settings().OneNoteTextPivotItemIsActive());
    Settle();
    Shot(u"drawings"_s);
    Click(Named(u"TextTabItem"_s));

    // Removing the link: asked first, then gone from the database file.
    Click(Named(u"RemoveOneNotePageButton"_s));
    ASSERT_TRUE(QTest::qWaitFor([this] { return OpenDialogs() == 1; }, 5000));
    Click(WaitForNamed(u"PrimaryButton"_s));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !tab->HasOneNoteLink(); }, 5000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return StoredLink(lesson->id).isEmpty(); }, 5000))
        << StoredLink(lesson->id).toStdString();

    // An account without notebooks: the chooser says so.
    account.notebooks.clear();
    Click(WaitForNamed(u"LinkOneNotePageButton"_s));
    ASSERT_TRUE(QTest::qWaitFor([this] { return OpenDialogs() == 1; }, 5000));
    Click(WaitForNamed(u"RefreshNotebooksButton"_s));
    ASSERT_NE(WaitForNamed(u"NoNotebooksFound"_s), nullptr);
    Settle();
    Shot(u"chooser-empty"_s);
    Click(Named(u"SecondaryButton"_s));
    ASSERT_TRUE(QTest::qWaitFor([this] { return OpenDialogs() == 0; }, 5000));
    EXPECT_TRUE(warnings.isEmpty()) << warnings.text().toStdString();
}

// Signed in with no page linked, the tab offers the link in its bar and on its hint card: a screen
// reader and Tab meet it once, as the bar's button; the card's button was a second element of the
// same name and a second Tab stop for the same command.
TEST_P(OneNoteWindow, OffersTheLinkOnceToAScreenReaderWhileNoPageIsLinked)
{
    // As a screen reader does, before the controls are made; off again after the window has gone,
    // also when the test ends early.
    struct ReaderOn
    {
        explicit ReaderOn(std::optional<MainWindow>& shown)
            : window(shown)
        {
            QAccessible::setActive(true);
        }
        ~ReaderOn()
        {
            window.reset();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QAccessible::setActive(false);
        }
        std::optional<MainWindow>& window;
    } reader(window);
    Settings().SetMicrosoftIdentityHost(account.BaseUrl());
    Settings().SetMicrosoftGraphHost(account.BaseUrl());
    Settings().SetMicrosoftClientId(u"fake-client"_s);
    StartUp({1400, 900});
    std::optional<Appointment> lesson;
    ASSERT_NO_FATAL_FAILURE(OpenTheTabOfALessonWithoutAPage(lesson));
    Settle();
    Click(Named(u"ConnectToOneNoteButton"_s));
    ASSERT_TRUE(QTest::qWaitFor([this] { return OpenDialogs() == 1; }, 5000));
    Click(WaitForNamed(u"PrimaryButton"_s));
    ASSERT_TRUE(QTest::qWaitFor([this] { return Settings().OneNoteRefreshToken() == u"rt"_s; }, 20000));
    ASSERT_NE(WaitForNamed(u"LinkOneNotePageHint"_s), nullptr);
    Settle();

    QList<QAccessibleInterface*> links;
    const std::function<void(QAccessibleInterface*)> collect = [&](QAccessibleInterface* node) {
        for (int i = 0; i < node->childCount(); ++i) {
            QAccessibleInterface* child = node->child(i);
            if (child == nullptr || !child->isValid() || child->state().invisible) {
                continue;
            }
            if (child->text(QAccessible::Name) == Resources::ChooseOneNotePage()) {
                links << child;
            }
            collect(child);
        }
    };
    collect(QAccessible::queryAccessibleInterface(window->Window()));
    ASSERT_EQ(links.size(), 1) << "the link is in the tree " << links.size() << " times";
    EXPECT_EQ(links.front()->object(), Named(u"LinkOneNotePageButton"_s));
    EXPECT_EQ(links.front()->role(), QAccessible::Button);

    // Once round the window by Tab: one stop for the command.
    QSet<QQuickItem*> stops;
    int linkStops = 0;
    for (int press = 0; press < 200; ++press) {
        QTest::keyClick(window->Window(), Qt::Key_Tab);
        QQuickItem* focused = window->Window()->activeFocusItem();
        if (focused == nullptr || stops.contains(focused)) {
            break;
        }
        stops.insert(focused);
        linkStops += focused->property("text").toString() == Resources::ChooseOneNotePage() ? 1 : 0;
    }
    EXPECT_EQ(linkStops, 1);
    // The card's button still links a page, as the bar's does.
    QQuickItem* card = Named(u"LinkOneNotePageHint"_s);
    QQuickItem* cardButton = FindIf(
        [](QQuickItem* item) { return item->inherits("QQuickAbstractButton") && item->isVisible(); }, card);
    ASSERT_NE(cardButton, nullptr);
    Click(cardButton);
    ASSERT_TRUE(QTest::qWaitFor([this] { return OpenDialogs() == 1; }, 5000));
    Click(WaitForNamed(u"SecondaryButton"_s));
    ASSERT_TRUE(QTest::qWaitFor([this] { return OpenDialogs() == 0; }, 5000));
    EXPECT_TRUE(warnings.isEmpty()) << warnings.text().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Languages, OneNoteWindow, ::testing::Values("en", "de"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param);
                         });

} // namespace
} // namespace vellora

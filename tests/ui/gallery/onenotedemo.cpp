/*
 * Fills a made-up OneNote with notebooks, sections and pages in the language of the user
 * interface, and hands the lesson page the services that work on it. The ids are fixed while the
 * names are translated, so a picture can find its section in either language. The account passes
 * the same OneNote data and settings to the page's services and to each chooser.
 */
#include "onenotedemo.h"

#include "localization/resources.h"
#include "viewmodels/lesson/courseappointmentlessonplanningviewmodel.h"
#include "viewmodels/lesson/selectonenotepageviewmodel.h"

using namespace Qt::StringLiterals;

namespace vellora::gallery {

namespace {

// Sets only id and name; the other fields keep their defaults.
OneNoteSection Section(const QString& id, const QString& name)
{
    OneNoteSection section;
    section.Id = id;
    section.DisplayName = name;
    return section;
}

// Level is the indentation, with 0 for a top page and 1 for one below it; order is the position in
// the section, counted from 0.
OneNotePage Page(const QString& id, const QString& title, int level, int order)
{
    OneNotePage page;
    page.Id = id;
    page.Title = title;
    page.Level = level;
    page.Order = order;
    return page;
}

} // namespace

DemoOneNote::DemoOneNote()
{
    // Read once, so a later change of language does not rename what is built here.
    const bool german = Resources::Language() == u"de"_s;
    const auto text = [german](const char16_t* english, const char16_t* germanText) {
        return QString::fromUtf16(german ? germanText : english);
    };

    Notebook planning;
    planning.Id = u"nb-planning"_s;
    planning.DisplayName = text(u"Maths planning", u"Unterrichtsplanung Mathematik");
    planning.Sections = std::vector<OneNoteSection>{
        Section(u"s-fractions"_s, text(u"Fractions", u"Bruchrechnung")),
        Section(u"s-percent"_s, text(u"Percentages", u"Prozentrechnung")),
    };
    OneNoteSectionGroup year;
    year.Id = u"g-year7"_s;
    year.DisplayName = text(u"Year 7", u"Klasse 7");
    year.Sections = std::vector<OneNoteSection>{
        Section(u"s-geometry"_s, text(u"Geometry", u"Geometrie")),
        Section(u"s-algebra"_s, text(u"Algebra", u"Terme und Gleichungen")),
    };
    OneNoteSectionGroup exams;
    exams.Id = u"g-exams"_s;
    exams.DisplayName = text(u"Exams", u"Klassenarbeiten");
    exams.Sections = std::vector<OneNoteSection>{Section(u"s-exam1"_s, text(u"First term", u"1. Halbjahr"))};
    // The lists hold copies, so the tree is built from the inside out: exams has to be complete
    // before it goes into year, and year before it goes into planning. A later change to exams
    // would not show up here.
    year.SectionGroups = std::vector<OneNoteSectionGroup>{exams};
    planning.SectionGroups = std::vector<OneNoteSectionGroup>{year};

    Notebook classNotebook;
    classNotebook.Id = u"nb-7a"_s;
    classNotebook.DisplayName = text(u"Class notebook 7a", u"Kursnotizbuch 7a");
    classNotebook.Sections =
        std::vector<OneNoteSection>{Section(u"s-handouts"_s, text(u"Handouts", u"Arbeitsblätter"))};
    notebooks = {planning, classNotebook};

    // The key is the section's id from above. Sections without an entry, such as s-percent, simply
    // have no pages.
    pages.insert(
        u"s-fractions"_s,
        {
            Page(u"p1"_s, text(u"Introduction: the pizza task", u"Einstieg: die Pizza-Aufgabe"), 0, 0),
            Page(u"p2"_s, text(u"Simplifying and expanding", u"Kürzen und Erweitern"), 0, 1),
            Page(u"p3"_s, text(u"Exercises, book p. 42", u"Übungen, Buch S. 42"), 1, 2),
            Page(u"p4"_s, text(u"Mixed numbers", u"Gemischte Zahlen"), 0, 3),
            Page(u"p5"_s, text(u"Homework and solutions", u"Hausaufgaben und Lösungen"), 1, 4),
            Page(u"p6"_s, text(u"Preparing the test", u"Vorbereitung der Klassenarbeit"), 0, 5),
        });
    pages.insert(u"s-geometry"_s, {Page(u"p7"_s, text(u"Angles", u"Winkel"), 0, 0)});
}

DemoOneNoteAccount::DemoOneNoteAccount(IVelloraSettingsService& settings, ICommandService& commands,
                                       QObject* owner)
    : QObject(owner)
    , m_settings(settings)
    , m_commands(commands)
{}

// The services refer to members of this account, and the lambda captures it, so the account has to
// outlive whatever is returned.
std::shared_ptr<OneNoteServices> DemoOneNoteAccount::Services()
{
    return std::make_shared<OneNoteServices>(
        OneNoteServices{oneNote, m_login, m_web, m_cache, m_html, m_http, m_network, m_outside, m_outside,
                        m_settings, m_dialogs, m_dispatcher, [this] { return MakeChooser(); }});
}

// Every call makes a new chooser that belongs to the caller, while the data behind it stays
// shared.
std::unique_ptr<SelectOneNotePageViewModel> DemoOneNoteAccount::MakeChooser()
{
    return std::make_unique<SelectOneNotePageViewModel>(
        SelectOneNotePageServices{oneNote, m_settings, m_cache, m_commands, m_login});
}

} // namespace vellora::gallery

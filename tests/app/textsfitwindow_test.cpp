#include "programwindow.h"

#include "contracts/inavigationservice.h"
#include "core/dataservice.h"
#include "localization/resources.h"

#include <QQuickItem>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>

using namespace Qt::StringLiterals;

namespace vellora {
namespace {

struct FitCase
{
    const char* language;
    QSize size;
    // The text size the teacher chose (the setting's 1..4; 0 the normal one).
    int scaling = 0;
};

void PrintTo(const FitCase& c, std::ostream* out)
{
    *out << c.language << ' ' << c.size.width() << 'x' << c.size.height() << " text size " << c.scaling;
}

// The real window in both languages, at the smallest and a large common size: the texts of the
// places named below show whole where their page has room for them; a cut one is named with its
// place.
class TextsFitWindow : public ProgramWindow, public ::testing::WithParamInterface<FitCase>
{
protected:
    TextsFitWindow()
    {
        UseLanguage(QString::fromLatin1(GetParam().language));
        Settings().SetIsNavigationPanePinned(false);
        Settings().SetUiScaling(GetParam().scaling);
    }
    ~TextsFitWindow() override
    {
        window.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    INavigationService& Navigation() { return provider.GetRequiredService<INavigationService>(); }

    void Open(const QString& key)
    {
        test::WaitFor(Navigation().NavigateTo(key));
        ASSERT_TRUE(WaitForPage(key));
        Settle();
    }

    // The cut texts shown below the item: each as "<place>: <text>".
    static void CutTexts(QQuickItem* item, const QString& place, QStringList& cut)
    {
        if (!item->isVisible()) {
            return;
        }
        if (item->inherits("QQuickText") && item->property("truncated").toBool()) {
            cut << place + u": "_s + item->property("text").toString();
        }
        for (QQuickItem* child : item->childItems()) {
            CutTexts(child, place, cut);
        }
    }
    QStringList CutTextsOf(const QStringList& places)
    {
        QStringList cut;
        for (const QString& place : places) {
            QQuickItem* item = WaitForNamed(place);
            if (item == nullptr) {
                cut << place + u": not shown"_s;
                continue;
            }
            CutTexts(item, place, cut);
        }
        return cut;
    }
    // The students picker a checklist's menu opens: its search box shows its whole hint. The mode
    // and the search box share the dialog's width, and the dialog stood at its narrowest.
    void ExpectThePickersHintWhole()
    {
        StartUp(GetParam().size);
        Open(u"Views.ChecklistsView"_s);
        Click(WaitForNamed(u"ListMenuButton"_s));
        QQuickItem* entry = WaitFor([](QQuickItem* item) {
            return item->inherits("QQuickMenuItem") && item->isVisible() &&
                   item->property("text").toString() == Resources::AddStudentHeader();
        });
        ASSERT_NE(entry, nullptr) << Where();
        Click(entry);
        ASSERT_TRUE(WaitForDialogs(1)) << Where();
        ASSERT_NE(WaitForNamed(u"searchBox"_s), nullptr) << Where();
        Settle();
        const QStringList cut = CutTextsOf({u"searchBox"_s, u"modeBox"_s});
        EXPECT_TRUE(cut.isEmpty()) << Where() << '\n' << cut.join(u'\n').toStdString();
        QTest::keyClick(window->Window(), Qt::Key_Escape);
        EXPECT_TRUE(WaitForNoDialog(5000));
        EXPECT_TRUE(warnings.isEmpty()) << warnings.text().toStdString();
    }
    std::string Where() const
    {
        return std::string(GetParam().language) + ' ' + std::to_string(GetParam().size.width()) + 'x' +
               std::to_string(GetParam().size.height()) + " text size " + std::to_string(GetParam().scaling);
    }
};

TEST_P(TextsFitWindow, TheOptionCardsShowTheirTextsWhole)
{
    StartUp(GetParam().size);
    Open(u"Views.SettingsView"_s);
    const QStringList cut = CutTextsOf({u"DisplayCard"_s, u"SortingCard"_s, u"StartupCard"_s,
                                        u"GradeCalculationCard"_s, u"NotificationsView"_s, u"MiscCard"_s});
    EXPECT_TRUE(cut.isEmpty()) << cut.join(u'\n').toStdString();
    EXPECT_TRUE(warnings.isEmpty()) << warnings.text().toStdString();
}

// The course pane: the term shown, the grade calculation's label, the grid's column titles read
// upwards, and the entries of the calculation's list.
TEST_P(TextsFitWindow, TheCoursePaneShowsItsLabelsAndColumnTitlesWhole)
{
    Settings().SetShowAllGrades(true);
    StartUp(GetParam().size);
    Open(u"Views.NewCoursesPage"_s);
    Click(WaitForNamed(u"MasterDetailSearch"_s));
    Type(u"Math"_s);
    QTest::keyClick(window->Window(), Qt::Key_Return);
    Settle();
    QQuickItem* calculation = WaitForNamed(u"CourseDetailGradeCalculation"_s);
    ASSERT_NE(calculation, nullptr) << Where();
    Settle();
    const QStringList cut =
        CutTextsOf({u"CourseDetailTerms"_s, u"CourseDetailGradeCalculationLabel"_s, u"PerformanceHeaders"_s});
    EXPECT_TRUE(cut.isEmpty()) << cut.join(u'\n').toStdString();
    // Nothing of the row is pushed out of the window for the label's sake.
    QQuickItem* showAll = Named(u"CourseDetailShowAllGrades"_s);
    ASSERT_NE(showAll, nullptr);
    EXPECT_LE(showAll->mapToScene(QPointF(showAll->width(), 0)).x(), window->Window()->width()) << Where();

    Click(calculation);
    auto* popup = calculation->property("popup").value<QObject*>();
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return popup->property("opened").toBool(); }, 5000));
    const qreal listWidth = popup->property("availableWidth").toReal();
    QStringList narrow;
    FindIf([&](QQuickItem* item) {
        if (item->inherits("QQuickItemDelegate") && item->implicitWidth() > listWidth + 0.5) {
            narrow << item->property("text").toString();
        }
        return false;
    });
    EXPECT_TRUE(narrow.isEmpty()) << Where() << ": " << narrow.join(u", "_s).toStdString();
    QTest::keyClick(window->Window(), Qt::Key_Escape);
    Settle();
    EXPECT_TRUE(warnings.isEmpty()) << warnings.text().toStdString();
}

// The students' list in multiple selection: a check box more in each row, and the names still
// whole.
TEST_P(TextsFitWindow, TheStudentsListShowsTheNamesWholeInMultipleSelection)
{
    StartUp(GetParam().size);
    Open(u"Views.NewStudentsPage"_s);
    Click(WaitForNamed(u"MasterDetailSelect"_s));
    ASSERT_NE(WaitForNamed(u"StudentItemCheck"_s), nullptr);
    Settle();
    const QStringList cut = CutTextsOf({u"MasterDetailItems"_s});
    EXPECT_TRUE(cut.isEmpty()) << cut.join(u'\n').toStdString();
    EXPECT_TRUE(warnings.isEmpty()) << warnings.text().toStdString();
}

// The help of the student import before the file is chosen: its last line too.
TEST_P(TextsFitWindow, TheImportHelpShowsWhole)
{
    StartUp(GetParam().size);
    Open(u"Views.LegacyStudentsView"_s);
    Click(WaitForNamed(u"ImportButton"_s));
    ASSERT_EQ(OpenDialogs(), 1);
    QQuickItem* description = WaitForNamed(u"DialogDescription"_s);
    ASSERT_NE(description, nullptr);
    Settle();
    const qreal text = description->property("contentHeight").toReal();
    EXPECT_GE(description->height() + 0.5, text) << Where();
    QTest::keyClick(window->Window(), Qt::Key_Escape);
    EXPECT_TRUE(WaitForNoDialog(5000));
    EXPECT_TRUE(warnings.isEmpty()) << warnings.text().toStdString();
}

// A student's information tab: the birthday's delete button stands inside the birthday card, beside
// the date, in the column the card shares with the gender card, and the contacts' card keeps to
// the column beside it.
TEST_P(TextsFitWindow, TheBirthdayCardHoldsItsDeleteButton)
{
    StartUp(GetParam().size);
    Open(u"Views.NewStudentsPage"_s);
    Click(WaitForNamed(u"StudentDetailInformationTab"_s));
    QQuickItem* remove = WaitForNamed(u"StudentDetailDeleteBirthday"_s);
    ASSERT_NE(remove, nullptr) << Where();
    ASSERT_TRUE(QTest::qWaitFor([&] { return remove->isVisible(); }, 5000))
        << "the first student of the demo school has a birthday: " << Where();
    Settle();
    QQuickItem* card = Named(u"StudentDetailBirthday"_s);
    ASSERT_NE(card, nullptr);
    // The card draws its outline on its first child, inside its margins.
    QQuickItem* outline = card->childItems().value(0);
    ASSERT_NE(outline, nullptr);
    const QRectF drawn = outline->mapRectToScene(outline->boundingRect());
    const QRectF button = remove->mapRectToScene(remove->boundingRect());
    EXPECT_TRUE(drawn.contains(button))
        << Where() << ": the button lies at " << button.left() << ".." << button.right() << ", the card at "
        << drawn.left() << ".." << drawn.right();
    QQuickItem* picker = Named(u"StudentDetailBirthdayPicker"_s);
    ASSERT_NE(picker, nullptr);
    EXPECT_TRUE(drawn.contains(picker->mapRectToScene(picker->boundingRect()))) << Where();
    // Nor does the card take the room of the wide column's cards beside it.
    QQuickItem* contacts = Named(u"StudentDetailContacts"_s);
    ASSERT_NE(contacts, nullptr);
    QQuickItem* contactsOutline = contacts->childItems().value(0);
    ASSERT_NE(contactsOutline, nullptr);
    const QRectF beside = contactsOutline->mapRectToScene(contactsOutline->boundingRect());
    EXPECT_LE(beside.right(), drawn.left()) << Where() << ": the contacts end at " << beside.right();
    EXPECT_TRUE(warnings.isEmpty()) << warnings.text().toStdString();
}

// The dialog that enters a lesson's first preparations shows example lines in its empty box: a
// long line wraps inside the box. The box took the width of its longest line, and the dialog
// showed that line cut off at its edge (in German mid-word).
TEST_P(TextsFitWindow, ThePreparationsExampleWrapsInsideItsBox)
{
    StartUp(GetParam().size);
    const Course course = Data().GetCourses(false, false).first();
    std::optional<Appointment> lesson;
    for (const Appointment& candidate : Data().GetAppointments(course, true)) {
        if (!Data().GetTodoList(candidate)) {
            lesson = candidate;
            break;
        }
    }
    ASSERT_TRUE(lesson);
    test::WaitFor(Navigation().NavigateTo(
        u"Views.LessonView"_s, u"Views.CourseDetailView___%1___%2"_s.arg(course.id).arg(lesson->id)));
    Settle();
    Click(WaitForNamed(u"PreparationsTab"_s));
    QQuickItem* hint = WaitForNamed(u"NoPreparationsHint"_s);
    ASSERT_NE(hint, nullptr);
    Click(FindIf([](QQuickItem* item) { return item->inherits("QQuickButton"); }, hint));
    ASSERT_EQ(OpenDialogs(), 1);
    QQuickItem* content = WaitForNamed(u"DialogBuiltInContent"_s);
    ASSERT_NE(content, nullptr);
    QQuickItem* field = FindIf([](QQuickItem* item) { return item->inherits("QQuickTextArea"); }, content);
    ASSERT_NE(field, nullptr);
    Settle();
    QQuickItem* box = field->parentItem();
    while (box != nullptr && !box->inherits("QQuickScrollView")) {
        box = box->parentItem();
    }
    ASSERT_NE(box, nullptr);
    const QString lines = field->property("placeholderText").toString();
    QQuickItem* example = FindIf(
        [&](QQuickItem* item) { return item->inherits("QQuickText") && item->property("text") == lines; },
        field);
    ASSERT_NE(example, nullptr);
    const qreal boxRight = box->mapToScene(QPointF(box->width(), 0)).x();
    const qreal exampleRight =
        example->mapToScene(QPointF(example->property("contentWidth").toReal(), 0)).x();
    EXPECT_LE(exampleRight, boxRight + 0.5) << Where();
    EXPECT_LE(field->width(), box->width() + 0.5) << Where();
    QTest::keyClick(window->Window(), Qt::Key_Escape);
    EXPECT_TRUE(WaitForNoDialog(5000));
    EXPECT_TRUE(warnings.isEmpty()) << warnings.text().toStdString();
}

TEST_P(TextsFitWindow, TheStudentsPickerShowsItsSearchHintWhole)
{
    ExpectThePickersHintWhole();
}

// The same window at the smallest and the larger text sizes a teacher can choose.
class TextSizesWindow : public TextsFitWindow
{};

// The course pane: the term and the grade calculation's label grow with the text, where boxes of a
// fixed width cut them ("Laufender Kurs/Kl…", "Notenberechnu…") although the row had room.
TEST_P(TextSizesWindow, TheCoursePaneShowsTheTermAndTheCalculationWhole)
{
    StartUp(GetParam().size);
    Open(u"Views.NewCoursesPage"_s);
    ASSERT_NE(WaitForNamed(u"CourseDetailGradeCalculation"_s), nullptr) << Where();
    Settle();
    const QStringList cut = CutTextsOf({u"CourseDetailTerms"_s, u"CourseDetailGradeCalculationLabel"_s});
    EXPECT_TRUE(cut.isEmpty()) << Where() << '\n' << cut.join(u'\n').toStdString();
    EXPECT_TRUE(warnings.isEmpty()) << warnings.text().toStdString();
}

// The grading key editor: its label column takes half the dialog's width, and a wide row beside it
// widened the dialog, which widened the column again; at the larger sizes the layout gave up with a
// warning ("Polish loop detected") and the editor stood as it happened to be.
TEST_P(TextSizesWindow, TheGradingKeyEditorLaysItselfOutOnce)
{
    StartUp(GetParam().size);
    test::WaitFor(Navigation().NavigateTo(u"Views.CourseView"_s, 1));
    Settle();
    Click(WaitForNamed(u"GradingKeysTab"_s));
    QQuickItem* keys = WaitForNamed(u"GradingKeysView"_s);
    ASSERT_NE(keys, nullptr);
    Click(WaitForNamed(u"AddButton"_s, keys));
    ASSERT_TRUE(WaitForDialogs(1)) << Where();
    ASSERT_NE(WaitForNamed(u"MaximumPointsBox"_s), nullptr) << Where();
    Settle();
    QTest::keyClick(window->Window(), Qt::Key_Escape);
    EXPECT_TRUE(WaitForNoDialog(5000));
    EXPECT_TRUE(warnings.isEmpty()) << Where() << '\n' << warnings.text().toStdString();
}

TEST_P(TextSizesWindow, TheStudentsPickerShowsItsSearchHintWhole)
{
    ExpectThePickersHintWhole();
}

// The window at its smallest with the navigation pane pinned beside the page, which leaves the page
// some 580 pixels.
class PinnedPaneWindow : public TextsFitWindow
{
protected:
    PinnedPaneWindow() { Settings().SetIsNavigationPanePinned(true); }

    // The texts below the item that are cut or run over more than one line.
    static QStringList TextsNotInOneLine(QQuickItem* item)
    {
        QStringList broken;
        if (!item->isVisible()) {
            return broken;
        }
        if (item->inherits("QQuickText") &&
            (item->property("truncated").toBool() || item->property("lineCount").toInt() > 1)) {
            broken << item->property("text").toString();
        }
        for (QQuickItem* child : item->childItems()) {
            broken << TextsNotInOneLine(child);
        }
        return broken;
    }
};

// The bottom tabs of the lesson page, the settings and a course: each title in one line where the
// bar has room for all of them. Of equal widths, "Unterrichtsplanung" broke in the middle of the
// word and "Sicherung/Synchronisierung" ran over two lines beside tabs with room to spare.
TEST_P(PinnedPaneWindow, TheBottomTabsShowTheirTitlesInOneLine)
{
    StartUp(GetParam().size);
    std::optional<std::pair<int, int>> lesson;
    for (const Course& course : Data().GetCourses(false, false)) {
        const QList<Appointment> taking = Data().GetAppointments(course, true);
        if (!lesson && !taking.isEmpty()) {
            lesson = std::pair{course.id, taking.first().id};
        }
    }
    ASSERT_TRUE(lesson.has_value());
    const struct
    {
        QString page;
        QVariant parameter;
        QString tabs;
    } pages[] = {
        {u"Views.LessonView"_s, u"Views.CourseDetailView___%1___%2"_s.arg(lesson->first).arg(lesson->second),
         u"LessonTabControl"_s},
        {u"Views.SettingsView"_s, QVariant(), u"SettingsTabControl"_s},
        {u"Views.CourseView"_s, lesson->first, u"CourseTabs"_s},
    };
    for (const auto& page : pages) {
        SCOPED_TRACE(page.page.toStdString());
        test::WaitFor(Navigation().NavigateTo(page.page, page.parameter));
        ASSERT_TRUE(WaitForPage(page.page));
        QQuickItem* tabs = WaitForNamed(page.tabs);
        ASSERT_NE(tabs, nullptr);
        Settle();
        const QStringList broken = TextsNotInOneLine(tabs);
        EXPECT_TRUE(broken.isEmpty()) << Where() << ": " << broken.join(u", "_s).toStdString();
    }
    EXPECT_TRUE(warnings.isEmpty()) << warnings.text().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Sizes, TextSizesWindow,
                         ::testing::Values(FitCase{"en", {1024, 700}, 1}, FitCase{"de", {1024, 700}, 1},
                                           FitCase{"en", {1024, 700}, 3}, FitCase{"de", {1024, 700}, 3},
                                           FitCase{"en", {1024, 700}, 4}, FitCase{"de", {1024, 700}, 4}),
                         [](const ::testing::TestParamInfo<FitCase>& info) {
                             return std::string(info.param.language) + "_size" +
                                    std::to_string(info.param.scaling);
                         });

INSTANTIATE_TEST_SUITE_P(Windows, TextsFitWindow,
                         ::testing::Values(FitCase{"en", {1024, 700}}, FitCase{"en", {1920, 1080}},
                                           FitCase{"de", {1024, 700}}, FitCase{"de", {1920, 1080}}),
                         [](const ::testing::TestParamInfo<FitCase>& info) {
                             return std::string(info.param.language) + '_' +
                                    std::to_string(info.param.size.width());
                         });

INSTANTIATE_TEST_SUITE_P(Smallest, PinnedPaneWindow,
                         ::testing::Values(FitCase{"en", {800, 600}}, FitCase{"de", {800, 600}}),
                         [](const ::testing::TestParamInfo<FitCase>& info) {
                             return std::string(info.param.language);
                         });

} // namespace
} // namespace vellora

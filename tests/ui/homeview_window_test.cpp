// The home page in a window over the demo school: the week's lessons in the agenda, a tapped course
// tile opening its course, and attendance entered for a day without lesson, which makes the lesson.

#include "homeshell.h"
#include "qmlwarnings.h"
#include "waitfor.h"

#include "localization/localizedstrings.h"
#include "ui/QmlTypes/studentimageprovider.h"
#include "viewmodels/home/addattendancedialogviewmodel.h"
#include "viewmodels/home/agendaitemviewmodel.h"

#include <QElapsedTimer>
#include <QLocale>
#include <QPointer>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

Q_IMPORT_QML_PLUGIN(Vellora_UIPlugin)

using namespace Qt::StringLiterals;

namespace vellora::test {
namespace {

class HomeWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        LocalizedStrings::SetLanguage(u"en"_s);
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }

    QQuickView* Show(QQuickView& view, const QString& source, QObject* viewModel, QSize size)
    {
        // Opened as the program opens it: its view model reads its lists first.
        if (auto* page = dynamic_cast<IPage*>(viewModel)) {
            vellora::test::WaitFor(page->Init(QVariant()));
        }
        view.engine()->addImportPath(u"qrc:/"_s);
        view.engine()->addImageProvider(StudentImageStore::ProviderId(),
                                        new StudentImageProvider(imageStore));
        warnings.attach(*view.engine());
        view.setInitialProperties({{u"viewModel"_s, QVariant::fromValue(viewModel)}});
        view.setResizeMode(QQuickView::SizeRootObjectToView);
        view.resize(size);
        view.setSource(QUrl(source));
        view.show();
        Settle();
        return view.status() == QQuickView::Ready ? &view : nullptr;
    }

    static void Settle()
    {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < 300) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        }
    }

    // The items under `item` of that name, through the items' tree: a list's rows have no
    // QObject parent to be found through.
    static QList<QQuickItem*> ItemsNamed(QQuickItem& item, const QString& name)
    {
        QList<QQuickItem*> found;
        for (QQuickItem* child : item.childItems()) {
            if (child->objectName() == name) {
                found << child;
            }
            found << ItemsNamed(*child, name);
        }
        return found;
    }

    // The day headers the agenda shows, as "2026-03-05".
    QStringList Days() const
    {
        QStringList days;
        const AgendaListModel& items = *home.agenda->Items();
        for (int row = 0; row < items.rowCount(); ++row) {
            if (const auto* day = qobject_cast<AgendaItemDayViewModel*>(items.At(row))) {
                days << day->Day().ToString(u"yyyy-MM-dd"_s);
            }
        }
        return days;
    }

    StudentImageStore imageStore;
    HomeShell home{false, imageStore};
    QmlWarnings warnings;
};

TEST_F(HomeWindow, ShowsTheWeekOpensATappedCourseAndMakesTheLessonAttendanceIsEnteredFor)
{
    QQuickView view;
    ASSERT_NE(Show(view, u"qrc:/Vellora/UI/Views/Home/HomeView.qml"_s, home.main.get(), {1100, 760}),
              nullptr);

    // The demo week's lessons, from Thursday on.
    auto* list = view.rootObject()->findChild<QQuickItem*>(u"AgendaList"_s);
    ASSERT_NE(list, nullptr);
    EXPECT_GT(list->property("count").toInt(), 2);
    EXPECT_EQ(list->property("count").toInt(), home.agenda->Items()->rowCount());
    ASSERT_FALSE(Days().isEmpty());
    EXPECT_EQ(Days().first(), u"2026-03-05"_s);

    // A tap on the first course tile opens that course.
    auto* tiles = view.rootObject()->findChild<QQuickItem*>(u"CourseTiles"_s);
    ASSERT_NE(tiles, nullptr);
    QQuickItem* tile = nullptr;
    QMetaObject::invokeMethod(tiles, "itemAtIndex", Q_RETURN_ARG(QQuickItem*, tile), Q_ARG(int, 0));
    ASSERT_NE(tile, nullptr);
    const QPointF point = tile->mapToScene(QPointF(tile->width() / 3, tile->height() / 2));
    QTest::mouseClick(&view, Qt::LeftButton, {}, point.toPoint());
    Settle();
    ASSERT_FALSE(home.navigation.calls.isEmpty());
    EXPECT_EQ(home.navigation.calls.last(),
              u"NavigateToCourse %1  0"_s.arg(home.main->Courses()->At(0)->CourseId()));

    // Attendance for today, a day the first course has no lesson: saving makes the lesson, which
    // the agenda shows at once.
    AddAttendanceDialogViewModel dialog(home.Appointments(), *home.factory);
    dialog.Init(std::nullopt, std::nullopt);
    QQuickView dialogView;
    ASSERT_NE(Show(dialogView, u"qrc:/Vellora/UI/Views/Home/Agenda/AddAttendanceDialogView.qml"_s, &dialog,
                   {420, 320}),
              nullptr);
    auto* lessons = dialogView.rootObject()->findChild<QQuickItem*>(u"LessonChooser"_s);
    ASSERT_NE(lessons, nullptr);
    EXPECT_FALSE(lessons->isVisible()) << "no lesson today";
    ASSERT_NE(dialog.SelectedCourse(), nullptr);
    const int courseId = dialog.SelectedCourse()->CourseId();
    const DateTime today(2026, 3, 4);
    const qsizetype before = home.data->GetAppointments(today, false).size();

    ASSERT_TRUE(vellora::test::WaitFor(dialog.SaveCommand()->ExecuteAsync()));
    Settle();
    const QList<Appointment> lessonsToday = home.data->GetAppointments(today, false);
    ASSERT_EQ(lessonsToday.size(), before + 1);
    EXPECT_TRUE(std::any_of(lessonsToday.begin(), lessonsToday.end(),
                            [courseId](const Appointment& a) { return a.courseFK == courseId; }));
    EXPECT_EQ(Days().first(), u"2026-03-04"_s) << "the agenda reloads on the schedule's message";
    EXPECT_EQ(home.navigation.stack.back().key, u"Views.CourseDetailView"_s);
    EXPECT_TRUE(warnings.isEmpty()) << warnings.text().toStdString();
}

// The agenda's times stand whole at every text size the teacher can choose: the column is as wide
// as a time in the chosen size, the same in every row.
TEST_F(HomeWindow, TheAgendasTimesStandWholeAtEveryTextSize)
{
    QQuickView view;
    ASSERT_NE(Show(view, u"qrc:/Vellora/UI/Views/Home/HomeView.qml"_s, home.main.get(), {1100, 760}),
              nullptr);
    QObject* theme = view.engine()->singletonInstance<QObject*>(qmlTypeId("Vellora.UI", 1, 0, "Theme"));
    ASSERT_NE(theme, nullptr);
    const QVariant scaling = theme->property("uiScaling");
    for (const int size : {1, 2, 0, 3, 4}) {
        theme->setProperty("uiScaling", size);
        Settle();
        QList<qreal> widths;
        QStringList times;
        for (const QQuickItem* column : ItemsNamed(*view.rootObject(), u"AgendaTimes"_s)) {
            if (!column->isVisible()) {
                continue;
            }
            widths << column->width();
            for (const QQuickItem* text : column->childItems()) {
                if (text->isVisible()) {
                    times << text->property("text").toString();
                    EXPECT_FALSE(text->property("truncated").toBool())
                        << "size " << size << ": " << text->property("text").toString().toStdString();
                }
            }
        }
        ASSERT_FALSE(times.isEmpty()) << "size " << size;
        EXPECT_EQ(widths.count(widths.first()), widths.size())
            << "size " << size << ": one width for every row";
    }
    theme->setProperty("uiScaling", scaling);
    EXPECT_TRUE(warnings.isEmpty()) << warnings.text().toStdString();
}

// A course tile's title over its code stands centred in the tile, as the number of students and
// the menu button beside them do; a title without a code stands where the pair would, not at the
// tile's top.
TEST_F(HomeWindow, ACourseTilesTitleStandsCentredWithOrWithoutACode)
{
    ASSERT_TRUE(vellora::test::WaitFor(home.commands->AddCourse(u"Art 7c"_s, u"#FF33B5E5"_s, 1)).has_value());
    home.main->ReadCourses();
    QQuickView view;
    ASSERT_NE(Show(view, u"qrc:/Vellora/UI/Views/Home/HomeView.qml"_s, home.main.get(), {1100, 760}),
              nullptr);
    auto* tiles = view.rootObject()->findChild<QQuickItem*>(u"CourseTiles"_s);
    ASSERT_NE(tiles, nullptr);
    const int count = tiles->property("count").toInt();
    ASSERT_GE(count, 3);
    int withCode = 0;
    int withoutCode = 0;
    for (int i = 0; i < count; ++i) {
        QQuickItem* tile = nullptr;
        QMetaObject::invokeMethod(tiles, "itemAtIndex", Q_RETURN_ARG(QQuickItem*, tile), Q_ARG(int, i));
        ASSERT_NE(tile, nullptr);
        if (!tile->isVisible()) {
            continue;
        }
        auto* title = tile->findChild<QQuickItem*>(u"CourseTitle"_s);
        auto* code = tile->findChild<QQuickItem*>(u"CourseCode"_s);
        ASSERT_NE(title, nullptr);
        ASSERT_NE(code, nullptr);
        SCOPED_TRACE(title->property("text").toString().toStdString());
        const qreal top = title->mapToScene(QPointF(0, 0)).y();
        const QQuickItem* last = code->isVisible() ? code : title;
        const qreal bottom = last->mapToScene(QPointF(0, last->height())).y();
        const qreal middle = tile->mapToScene(QPointF(0, tile->height() / 2)).y();
        EXPECT_NEAR((top + bottom) / 2, middle, 1.5) << "the texts stand from " << top << " to " << bottom
                                                     << " in a tile whose middle is at " << middle;
        ++(code->isVisible() ? withCode : withoutCode);
    }
    EXPECT_GT(withCode, 0);
    EXPECT_EQ(withoutCode, 1);
    EXPECT_TRUE(warnings.isEmpty()) << warnings.text().toStdString();
}

// A page over the home page hides it: a tile's title, which spans the code's row only without a
// code, kept to its own row, where a span that followed the code's visibility took the code's
// cell too (a layout warning for each tile with a code, at each way from the home page).
TEST_F(HomeWindow, HidingTheCourseTilesLeavesEachTextInItsOwnCell)
{
    QQuickView view;
    ASSERT_NE(Show(view, u"qrc:/Vellora/UI/Views/Home/HomeView.qml"_s, home.main.get(), {1100, 760}),
              nullptr);
    for (int round = 0; round < 2; ++round) {
        view.rootObject()->setVisible(false);
        Settle();
        view.rootObject()->setVisible(true);
        Settle();
    }
    EXPECT_TRUE(warnings.isEmpty()) << warnings.text().toStdString();
}

// A cancelled lesson says so in its agenda row, with the reason, in place of its room: also when
// the row is built cancelled, as after a start of the program.
TEST_F(HomeWindow, ACancelledLessonShowsItsMarkerInPlaceOfItsRoom)
{
    const AgendaListModel& items = *home.agenda->Items();
    const auto lessonRow = [&items](std::optional<int> id) {
        for (int i = 0; i < items.rowCount(); ++i) {
            const auto* entry = qobject_cast<AgendaItemAppointmentViewModel*>(items.At(i));
            if (entry != nullptr && (id ? entry->Appointment()->Appointment().id == *id
                                        : !entry->Appointment()->Room().isEmpty())) {
                return i;
            }
        }
        return -1;
    };
    ASSERT_TRUE(vellora::test::WaitFor([&]() -> QCoro::Task<bool> {
        co_await home.agenda->LoadAgenda();
        co_return true;
    }()));
    int row = lessonRow(std::nullopt);
    ASSERT_GE(row, 0) << "a lesson with a room";
    const int id =
        qobject_cast<AgendaItemAppointmentViewModel*>(items.At(row))->Appointment()->Appointment().id;
    ASSERT_TRUE(vellora::test::WaitFor([&]() -> QCoro::Task<bool> {
        co_await home.commands->CancelAppointment(id, u"Trip"_s);
        co_return true;
    }()));

    QQuickView view;
    ASSERT_NE(Show(view, u"qrc:/Vellora/UI/Views/Home/HomeView.qml"_s, home.main.get(), {1100, 760}),
              nullptr);
    row = lessonRow(id);
    ASSERT_GE(row, 0);
    auto* list = view.rootObject()->findChild<QQuickItem*>(u"AgendaList"_s);
    ASSERT_NE(list, nullptr);
    QQuickItem* line = nullptr;
    QMetaObject::invokeMethod(list, "itemAtIndex", Q_RETURN_ARG(QQuickItem*, line), Q_ARG(int, row));
    ASSERT_NE(line, nullptr);
    auto* marker = line->findChild<QQuickItem*>(u"CanceledMarker"_s);
    ASSERT_NE(marker, nullptr);
    EXPECT_TRUE(marker->isVisible());
    EXPECT_GT(marker->width(), 0.0);
    EXPECT_GT(marker->height(), 0.0);
    QStringList texts;
    for (const QQuickItem* text : marker->findChildren<QQuickItem*>()) {
        if (text->isVisible() && text->width() > 0 && text->property("text").isValid()) {
            texts << text->property("text").toString();
        }
    }
    EXPECT_EQ(texts, (QStringList{u"Canceled"_s, u"Trip"_s}));
    EXPECT_TRUE(warnings.isEmpty()) << warnings.text().toStdString();
}

// The layout the home page shows for its own size, at the boundaries of the three classes. A
// resize within a class keeps the layout shown, with its state.
TEST_F(HomeWindow, ChoosesItsLayoutByItsOwnShape)
{
    struct LayoutCase
    {
        QSize size;
        const char* layout;
    };
    const LayoutCase cases[] = {{{1000, 500}, "HomeViewLandscape"},
                                {{1001, 500}, "HomeViewWidescreen"},
                                {{500, 500}, "HomeViewPortrait"},
                                {{500, 501}, "HomeViewPortrait"}};
    const QStringList layouts{u"HomeViewLandscape"_s, u"HomeViewWidescreen"_s, u"HomeViewPortrait"_s};
    QQuickView view;
    ASSERT_NE(Show(view, u"qrc:/Vellora/UI/Views/Home/HomeView.qml"_s, home.main.get(), {700, 700}), nullptr);
    const auto shown = [&view, &layouts] {
        QStringList found;
        // A replaced layout lingers until its deferred deletion, which a nested event loop does not
        // run by itself.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        for (const QString& name : layouts) {
            for (const QQuickItem* item : view.rootObject()->findChildren<QQuickItem*>(name)) {
                if (item->parentItem() != nullptr && item->isVisible()) {
                    found << name;
                }
            }
        }
        return found;
    };
    for (const LayoutCase& c : cases) {
        view.resize(c.size);
        Settle();
        EXPECT_EQ(view.rootObject()->size(), QSizeF(c.size));
        EXPECT_EQ(shown(), QStringList{QString::fromLatin1(c.layout)})
            << c.size.width() << "x" << c.size.height();
    }

    view.resize({1200, 700});
    Settle();
    const auto shownLandscape = [&view]() -> QQuickItem* {
        for (QQuickItem* item : view.rootObject()->findChildren<QQuickItem*>(u"HomeViewLandscape"_s)) {
            if (item->parentItem() != nullptr && item->isVisible()) {
                return item;
            }
        }
        return nullptr;
    };
    QPointer<QQuickItem> kept(shownLandscape());
    ASSERT_NE(kept, nullptr);
    view.resize({1300, 750});
    Settle();
    EXPECT_EQ(shownLandscape(), kept.data());
    EXPECT_TRUE(warnings.isEmpty()) << warnings.text().toStdString();
}

} // namespace
} // namespace vellora::test

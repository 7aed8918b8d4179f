#include "programwindow.h"
#include "waitfor.h"

#include "app/dialogservice.h"
#include "contracts/icommandservice.h"
#include "contracts/imessageboxservice.h"
#include "contracts/inavigationservice.h"
#include "core/dataservice.h"
#include "core/storeerrors.h"
#include "models/gradingsystemextensions.h"
#include "viewmodels/common/contentdialogmodel.h"
#include "viewmodels/courses/coursesmasterdetailviewmodel.h"
#include "viewmodels/courses/courseviewmodel.h"
#include "viewmodels/grading/addgradedialogviewmodel.h"
#include "viewmodels/grading/choosegradeviewmodels.h"
#include "viewmodels/grading/courseappointmentgradeviewmodel.h"
#include "viewmodels/grading/courseappointmentgradingviewmodel.h"
#include "viewmodels/grading/coursedetailgradingtreeviewmodel.h"
#include "viewmodels/grading/gradingcategoryviewmodels.h"
#include "viewmodels/grading/gradingkeyviewmodels.h"
#include "viewmodels/grading/gradingtreeviewmodel.h"
#include "viewmodels/grading/studentgradesviewmodels.h"
#include "viewmodels/shell/mainviewmodel.h"

#include <QBuffer>
#include <QImage>

using namespace Qt::StringLiterals;

namespace vellora {
namespace {

// The grading tabs of the course page of "Math 2b" in the real program over the demo school, met
// with keys and clicks; each step is read back from the database file.
class GradingWindow : public ProgramWindow
{
protected:
    void Type(const QString& text)
    {
        QTest::keySequence(window->Window(), QKeySequence::SelectAll);
        for (const QChar c : text) {
            QTest::keyClick(window->Window(), c.toLatin1());
        }
    }
    void Key(Qt::Key key)
    {
        QTest::keyClick(window->Window(), key);
        Settle();
    }
    std::optional<GradingCriteria> StoredNode(int id)
    {
        try {
            return Data().ReadByKey<GradingCriteria>(id);
        } catch (const RecordNotFoundError&) {
            return std::nullopt;
        }
    }
    std::optional<GradingKey> StoredKey(int id)
    {
        try {
            return Data().ReadByKey<GradingKey>(id);
        } catch (const RecordNotFoundError&) {
            return std::nullopt;
        }
    }
    GradingTreeViewModel* Tree()
    {
        return qvariant_cast<GradingTreeViewModel*>(Item(u"GradingTreeView"_s)->property("viewModel"));
    }
    GradingKeysViewModel* Keys()
    {
        return qvariant_cast<GradingKeysViewModel*>(Item(u"GradingKeysView"_s)->property("viewModel"));
    }
    // The demo school's "Math 2b", or none where the demo data has lost it.
    std::optional<Course> FindMathCourse()
    {
        for (const Course& c : Data().GetCourses(false, false)) {
            if (c.title == u"Math 2b"_s) {
                return c;
            }
        }
        return std::nullopt;
    }
    Course MathCourse()
    {
        if (const std::optional<Course> course = FindMathCourse()) {
            return *course;
        }
        ADD_FAILURE() << "no Math 2b";
        return {};
    }
    // The node of the course detail pane's grading setup with the title, as its row shows it.
    CourseDetailGradingCategoryViewModel* SetupNode(const QString& title)
    {
        CourseDetailGradingCategoryViewModel* found = nullptr;
        WaitFor([&](QQuickItem* item) {
            auto* node = qvariant_cast<CourseDetailGradingCategoryViewModel*>(item->property("modelData"));
            if (node != nullptr && node->DisplayTitle() == title &&
                Find(item, u"MoreIconButton"_s) != nullptr) {
                found = node;
                return true;
            }
            return false;
        });
        return found;
    }
    // Clicks the named control in the row of the node with the title; the pane is found anew, as
    // it reads the tree again after every change.
    void ClickInRow(const QString& title, const QString& name)
    {
        QQuickItem* row = WaitFor([&](QQuickItem* item) {
            const auto* node =
                qvariant_cast<CourseDetailGradingCategoryViewModel*>(item->property("modelData"));
            return node != nullptr && node->DisplayTitle() == title && Find(item, name) != nullptr;
        });
        ASSERT_NE(row, nullptr) << title.toStdString();
        Click(Find(row, name));
    }
};

TEST_F(GradingWindow, KeysAndCategoriesOfACourseAreSetUpOnItsPage)
{
    StartUp({1280, 800});
    test::WaitFor(provider.GetRequiredService<INavigationService>().NavigateTo(u"Views.CourseView"_s, 1));
    Settle();

    // A percent key of 40 points, typed into the key dialog.
    Click(Item(u"GradingKeysTab"_s));
    ASSERT_NE(Keys(), nullptr);
    EXPECT_FALSE(Keys()->HasGradingKeys());
    Click(Find(Item(u"GradingKeysView"_s), u"AddButton"_s));
    ASSERT_TRUE(WaitForDialogs(1));
    Type(u"Test 40"_s);
    auto* editor = qobject_cast<AddGradingKeyViewModel*>(Dialogs().TopDialog()->DataContext());
    ASSERT_NE(editor, nullptr);
    editor->SetMaximumPoints(40);
    EXPECT_EQ(editor->Name(), u"Test 40"_s);
    SavePicture(u"grading-key-editor-en.png"_s);
    // Each row reads "1 from 84 %" in the language of the window.
    EXPECT_NE(WithText(u"from"_s, "QQuickText"), nullptr);
    EXPECT_EQ(WithText(u"ab"_s, "QQuickText"), nullptr);
    Key(Qt::Key_Return);
    ASSERT_TRUE(WaitForDialogs(0));
    ASSERT_TRUE(Keys()->HasGradingKeys());
    const GradingKey key = Keys()->AllGradingKeys().first()->GradingKey();
    const std::optional<GradingKey> storedKey = StoredKey(key.id);
    ASSERT_TRUE(storedKey.has_value());
    EXPECT_EQ(storedKey->name, u"Test 40"_s);
    EXPECT_EQ(storedKey->maxPoints, 40);
    EXPECT_TRUE(storedKey->usePercent);
    EXPECT_EQ(storedKey->limits, u"84;68;52;36;20;0"_s);

    // The category "Tests" below the final score, with weight 2.
    Click(Item(u"GradingTreeTab"_s));
    ASSERT_NE(Tree(), nullptr);
    EditFinalScoreViewModel* root = Tree()->FinalScoreNode();
    ASSERT_NE(root, nullptr);
    root->CreateGradingCriteriaCommand()->execute();
    ASSERT_TRUE(WaitForDialogs(1));
    Type(u"Tests"_s);
    Key(Qt::Key_Return);
    ASSERT_TRUE(WaitForDialogs(0));
    EditGradingCategoryViewModel* tests = nullptr;
    for (GradingCategoryViewModel* node : Tree()->AllGradingCategoriesFlat()) {
        if (node->Title() == u"Tests"_s && node->Parent() == root) {
            tests = qobject_cast<EditGradingCategoryViewModel*>(node);
        }
    }
    ASSERT_NE(tests, nullptr);
    const int testsId = tests->GradingCriteria().id;
    ASSERT_TRUE(StoredNode(testsId).has_value());
    EXPECT_EQ(StoredNode(testsId)->gradingcriteriaFK, root->GradingCriteria().id);

    tests->EditWeightCommand()->execute();
    ASSERT_TRUE(WaitForDialogs(1));
    tests->SetWeight(2);
    Key(Qt::Key_Return);
    ASSERT_TRUE(WaitForDialogs(0));
    EXPECT_EQ(StoredNode(testsId)->weight, 2);

    // Renamed once; a second rename is cancelled with Escape.
    tests->EditGradingCriteriaCommand()->execute();
    ASSERT_TRUE(WaitForDialogs(1));
    Type(u"Class tests"_s);
    Key(Qt::Key_Return);
    ASSERT_TRUE(WaitForDialogs(0));
    EXPECT_EQ(StoredNode(testsId)->title, u"Class tests"_s);
    tests->EditGradingCriteriaCommand()->execute();
    ASSERT_TRUE(WaitForDialogs(1));
    Type(u"Nope"_s);
    Key(Qt::Key_Escape);
    ASSERT_TRUE(WaitForDialogs(0));
    EXPECT_EQ(StoredNode(testsId)->title, u"Class tests"_s);
    EXPECT_EQ(tests->Title(), u"Class tests"_s);

    // A scale change declined: the stored scale stays.
    const std::optional<QString> scale = StoredNode(root->GradingCriteria().id)->gradingsystemFK;
    root->EditGradingCriteriaCommand()->execute();
    ASSERT_TRUE(WaitForDialogs(1));
    // The scale list has the keys at once: Down chooses the next scale.
    Key(Qt::Key_Down);
    EXPECT_NE(root->GradingSystem(), GradingSystemExtensions::GetGradingSystem(scale));
    // The scale list keeps Enter for itself; the dialog's Change button confirms.
    Dialogs().TopDialog()->press(1);
    ASSERT_TRUE(WaitForDialogs(2));
    Key(Qt::Key_Escape);
    ASSERT_TRUE(WaitForDialogs(0));
    EXPECT_EQ(StoredNode(root->GradingCriteria().id)->gradingsystemFK, scale);
    EXPECT_EQ(root->GradingSystem(), GradingSystemExtensions::GetGradingSystem(scale));

    // The key deleted through its confirmation.
    Click(Item(u"GradingKeysTab"_s));
    Keys()->AllGradingKeys().first()->DeleteGradingKeyCommand()->execute();
    ASSERT_TRUE(WaitForDialogs(1));
    Key(Qt::Key_Return);
    ASSERT_TRUE(WaitForDialogs(0));
    EXPECT_FALSE(StoredKey(key.id).has_value());
    EXPECT_FALSE(Keys()->HasGradingKeys());
    EXPECT_TRUE(warnings.isEmpty()) << warnings.text().toStdString();
}

// The students tab of the course page offers "Show all grades", which changes the option at once.
// A category deleted with the one below it leaves the tree without a word in the log: the rows of
// both stay bound until the list lets go of them, while their nodes are freed.
TEST_F(GradingWindow, ACategoryIsDeletedWithItsChildFromTheTree)
{
    StartUp({1280, 800});
    test::WaitFor(provider.GetRequiredService<INavigationService>().NavigateTo(u"Views.CourseView"_s, 1));
    Settle();
    Click(Item(u"GradingTreeTab"_s));
    ASSERT_NE(Tree(), nullptr);
    const auto nodeTitled = [this](const QString& title) -> EditGradingCategoryViewModel* {
        for (GradingCategoryViewModel* node : Tree()->AllGradingCategoriesFlat()) {
            if (node->Title() == title) {
                return qobject_cast<EditGradingCategoryViewModel*>(node);
            }
        }
        return nullptr;
    };
    const auto create = [this](EditGradingCategoryViewModel* parent, const QString& title) {
        parent->CreateGradingCriteriaCommand()->execute();
        ASSERT_TRUE(WaitForDialogs(1));
        Type(title);
        Key(Qt::Key_Return);
        ASSERT_TRUE(WaitForDialogs(0));
    };
    create(Tree()->FinalScoreNode(), u"Talks"_s);
    ASSERT_NE(nodeTitled(u"Talks"_s), nullptr);
    create(nodeTitled(u"Talks"_s), u"Group talk"_s);
    ASSERT_NE(nodeTitled(u"Group talk"_s), nullptr);
    const int talks = nodeTitled(u"Talks"_s)->GradingCriteria().id;
    const int groupTalk = nodeTitled(u"Group talk"_s)->GradingCriteria().id;
    const int rows = Tree()->rowCount();
    Settle();

    nodeTitled(u"Talks"_s)->ShowDeleteFlyoutCommand()->execute();
    ASSERT_TRUE(WaitForDialogs(1));
    Key(Qt::Key_Return);
    ASSERT_TRUE(WaitForDialogs(0));
    Settle();
    EXPECT_FALSE(StoredNode(talks).has_value());
    EXPECT_FALSE(StoredNode(groupTalk).has_value());
    EXPECT_EQ(Tree()->rowCount(), rows - 2);
    EXPECT_EQ(WithText(u"Group talk"_s, "QQuickText"), nullptr);
    EXPECT_TRUE(warnings.isEmpty()) << warnings.text().toStdString();
}

TEST_F(GradingWindow, TheStudentsTabSwitchesShowAllGrades)
{
    StartUp({1280, 800});
    test::WaitFor(
        provider.GetRequiredService<INavigationService>().NavigateTo(u"Views.CourseView"_s, MathCourse().id));
    Settle();
    Click(Item(u"StudentsTab"_s));
    const bool before = Settings().ShowAllGrades();
    QQuickItem* box =
        WaitFor([](QQuickItem* item) { return item->objectName() == u"ShowAllGradesCheckBox"_s; });
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->property("checked").toBool(), before);
    Click(box);
    EXPECT_EQ(Settings().ShowAllGrades(), !before);
    EXPECT_EQ(box->property("checked").toBool(), !before);
    EXPECT_TRUE(warnings.isEmpty()) << warnings.text().toStdString();
}

// The grading setup of a term in the course detail pane beside the course list: a weight changed
// with its button, a sub-category added and deleted through a node's menu; each step in the
// database, and the pane reads the tree again after each.
TEST_F(GradingWindow, TheCourseDetailPaneSetsUpTheGradingOfATerm)
{
    StartUp({1280, 800});
    const Course course = MathCourse();
    auto& list = provider.GetRequiredService<CoursesMasterDetailViewModel>();
    test::WaitFor(provider.GetRequiredService<INavigationService>().NavigateTo(u"Views.NewCoursesPage"_s));
    Click(WaitFor([&](QQuickItem* item) {
        const auto* row = qvariant_cast<CourseViewModel*>(item->property("course"));
        return item->objectName() == u"CourseItem"_s && row != nullptr && row->CourseId() == course.id;
    }));
    ASSERT_TRUE(QTest::qWaitFor([&] { return list.Detail() != nullptr; }, 5000));
    Click(WaitFor([](QQuickItem* item) { return item->objectName() == u"CourseDetailGradingTreeTab"_s; }));

    // The weight of a category through its button and the weight dialog.
    QString category;
    for (const GradingCriteria& node : Data().GetGradingCriterias(course)) {
        if (category.isEmpty() && node.isCategory && !node.IsFinalScore()) {
            category = node.title.value_or(QString());
        }
    }
    ASSERT_NE(SetupNode(category), nullptr);
    const int categoryId = SetupNode(category)->Criteria().id;
    ClickInRow(category, u"WeightButton"_s);
    ASSERT_TRUE(WaitForDialogs(1));
    // Typed as the dialog opens and taken with Enter at once: the typed number replaces the one
    // shown and is what is saved.
    ASSERT_NE(SetupNode(category)->Weight(), 4);
    QTest::keyClick(window->Window(), '4');
    Key(Qt::Key_Return);
    ASSERT_TRUE(WaitForDialogs(0));
    EXPECT_EQ(StoredNode(categoryId)->weight, 4);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return SetupNode(category) != nullptr && SetupNode(category)->Weight() == 4; }, 5000));

    // A sub-category through the final score's menu.
    ClickInRow(Data().GetFinalScoreCriteria(course)->title.value_or(QString()), u"MoreIconButton"_s);
    PickMenuEntry(u"Create grade category"_s);
    ASSERT_TRUE(WaitForDialogs(1));
    Type(u"Projects"_s);
    SavePicture(u"grading-detail-create-category-en.png"_s);
    Key(Qt::Key_Return);
    ASSERT_TRUE(WaitForDialogs(0));
    ASSERT_NE(SetupNode(u"Projects"_s), nullptr);
    const int projectsId = SetupNode(u"Projects"_s)->Criteria().id;
    ASSERT_TRUE(StoredNode(projectsId).has_value());
    EXPECT_EQ(StoredNode(projectsId)->gradingcriteriaFK, Data().GetFinalScoreCriteria(course)->id);

    // Deleted again through its menu and the confirmation.
    ClickInRow(u"Projects"_s, u"MoreIconButton"_s);
    PickMenuEntry(u"Delete"_s);
    ASSERT_TRUE(WaitForDialogs(1));
    Key(Qt::Key_Return);
    ASSERT_TRUE(WaitForDialogs(0));
    EXPECT_FALSE(StoredNode(projectsId).has_value());
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return FindIf([](QQuickItem* item) {
                       const auto* node =
                           qvariant_cast<CourseDetailGradingCategoryViewModel*>(item->property("modelData"));
                       return node != nullptr && node->DisplayTitle() == u"Projects"_s;
                   }) == nullptr;
        },
        5000));
    EXPECT_TRUE(warnings.isEmpty()) << warnings.text().toStdString();
}

// The grade chooser and the overwrite dialog of a demo student of "Math 2b", met with clicks and
// keys in the real program; each step is read back from the database file.
TEST_F(GradingWindow, AStudentsGradeIsChosenTypedRemovedAndOverwrittenInItsDialogs)
{
    StartUp({1280, 800});
    const std::optional<Course> course = FindMathCourse();
    ASSERT_TRUE(course.has_value());
    const QList<Student> students = Data().GetStudents(course->id);
    ASSERT_FALSE(students.isEmpty());
    const Student student = students.first();
    const CourseMembership membership = *Data().GetCourseMembership(course->id, student.id);
    ICommandService& commands = provider.GetRequiredService<ICommandService>();
    const GradingCriteria root = *Data().GetFinalScoreCriteria(*course);
    const GradingCriteria category =
        *test::WaitFor(commands.AddGradingCategory(course->id, root.id, u"Checks"_s, std::nullopt, 1));
    const GradingKey key =
        *test::WaitFor(commands.AddGradingKey(course->id, u"de_eins_bis_sechs"_s, u"Key"_s,
                                              u"17;14;11;8;4;0"_s, 20, false, GradingKeyType::Points));
    const GradingCriteria direct = *test::WaitFor(
        commands.AddNewGradeAtDate(category.id, u"Oral"_s, course->id, DateTime(2026, 10, 1), -1, -1, 1));
    const GradingCriteria points = *test::WaitFor(
        commands.AddNewGradeAtDate(category.id, u"Quiz"_s, course->id, DateTime(2026, 10, 2), key.id, 20, 1));
    const auto record = [&](const GradingCriteria& item) {
        return Data().GetGradingRecord(item, membership);
    };
    QImage photo(8, 8, QImage::Format_RGB32);
    photo.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    photo.save(&buffer, "PNG");
    vellora::test::WaitFor(commands.ChangeStudentPicture(student.id, QString::fromLatin1(png.toBase64())));

    // A grade chosen with a click on "2".
    const auto grade = provider.GetService<StudentInCourseAppointmentGradeViewModel>();
    grade->Init(*course, std::nullopt, student, std::nullopt, direct, record(direct), membership);
    auto run = grade->ExecuteChooseGradeCommandAsync();
    ASSERT_TRUE(WaitForDialogs(1));
    // The student's photo, as the student's row shows it, not the initials.
    QQuickItem* avatar = Item(u"ChooserAvatar"_s);
    ASSERT_NE(avatar, nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] { return avatar->property("hasImage").toBool(); }, 5000));
    SavePicture(u"grading-chooser-en.png"_s);
    Click(FindIf([](QQuickItem* item) {
        return item->objectName() == u"GradeButton"_s && item->property("text").toString() == u"2"_s;
    }));
    ASSERT_TRUE(WaitForDialogs(0));
    ASSERT_TRUE(record(direct).has_value());
    EXPECT_EQ(record(direct)->grade, 4);

    // The same grade removed through its confirmation.
    run = grade->ExecuteChooseGradeCommandAsync();
    ASSERT_TRUE(WaitForDialogs(1));
    Click(Item(u"RemoveGradeButton"_s));
    ASSERT_TRUE(WaitForDialogs(1));
    Key(Qt::Key_Return);
    ASSERT_TRUE(WaitForDialogs(0));
    EXPECT_FALSE(record(direct).has_value() && record(direct)->grade.has_value());

    // Points typed into the focused box and taken with Enter.
    const auto pointsGrade = provider.GetService<StudentInCourseAppointmentGradeViewModel>();
    pointsGrade->Init(*course, std::nullopt, student, std::nullopt, points, record(points), membership);
    run = pointsGrade->ExecuteChooseGradeCommandAsync();
    ASSERT_TRUE(WaitForDialogs(1));
    SavePicture(u"grading-chooser-points-en.png"_s);
    Type(u"15"_s);
    Key(Qt::Key_Return);
    ASSERT_TRUE(WaitForDialogs(0));
    ASSERT_TRUE(record(points).has_value());
    EXPECT_EQ(record(points)->Points, 15.0F);

    // The category's calculated grade overwritten with "5" and a typed remark.
    const auto overwrite = provider.GetService<GradeViewModel>();
    overwrite->Init(*course, student, category);
    DialogRequest request;
    request.DataContext = overwrite.get();
    request.Title = u"Overwrite calculated grade"_s;
    request.Template = u"OverwriteGradeTemplate"_s;
    request.SecondaryText = u"Cancel"_s;
    auto shown = Dialogs().ShowAsync(request);
    ASSERT_TRUE(WaitForDialogs(1));
    Click(Item(u"RemarksBox"_s));
    Type(u"Good oral work"_s);
    EXPECT_EQ(overwrite->Remarks(), u"Good oral work"_s);
    SavePicture(u"grading-overwrite-en.png"_s);
    Click(FindIf([](QQuickItem* item) {
        return item->objectName() == u"GradeButton"_s && item->property("text").toString() == u"5"_s;
    }));
    ASSERT_TRUE(WaitForDialogs(0));
    const std::optional<GradingRecord> overwritten = record(category);
    ASSERT_TRUE(overwritten.has_value());
    EXPECT_EQ(overwritten->grade, 1);
    EXPECT_EQ(overwritten->remark, u"Good oral work"_s);
    EXPECT_TRUE(warnings.isEmpty()) << warnings.text().toStdString();
}

// "Grade now" of the program over the demo school: a vocabulary test in a category of "Math 2b" at
// one of its lessons for two ticked students, then a grade on a day without lessons; each read back
// from the database file.
TEST_F(GradingWindow, AGradeIsStartedAtALessonForChosenStudentsAndOnADayWithoutLessons)
{
    StartUp({1280, 800});
    const std::optional<Course> course = FindMathCourse();
    ASSERT_TRUE(course.has_value());
    const QList<Appointment> lessons = Data().GetAppointments(*course, true);
    ASSERT_FALSE(lessons.isEmpty());
    const Appointment lesson = lessons.first();
    const auto open = [&]() -> AddGradeDialogViewModel* {
        EXPECT_TRUE(Main().AddGradeCommand()->canExecute());
        Main().AddGradeCommand()->execute();
        EXPECT_TRUE(WaitForDialogs(1));
        auto* dialog = qobject_cast<AddGradeDialogViewModel*>(Dialogs().TopDialog()->DataContext());
        EXPECT_NE(dialog, nullptr);
        if (dialog != nullptr) {
            for (int i = 0; i < dialog->Courses().size(); ++i) {
                if (dialog->Courses().at(i)->Course().id == course->id) {
                    dialog->SetSelectedCourseIndex(i);
                }
            }
            test::WaitFor(dialog->LoadGradesToContinue());
            Settle();
        }
        return dialog;
    };

    AddGradeDialogViewModel* dialog = open();
    ASSERT_NE(dialog, nullptr);
    dialog->SetSelectedDate(lesson.firstDay);
    Settle();
    ASSERT_TRUE(dialog->HasAppointments());
    GradingCategoryViewModel* category = nullptr;
    for (GradingCategoryViewModel* c : dialog->Categories()) {
        if (category == nullptr && c->CanAddGrades()) {
            category = c;
        }
    }
    ASSERT_NE(category, nullptr);
    dialog->SetSelectedCategory(category);
    const int categoryId = category->GradingCriteria().id;
    Click(Item(u"GradeTitleBox"_s));
    Type(u"Vocabulary test"_s);
    EXPECT_EQ(dialog->Title(), u"Vocabulary test"_s);
    SavePicture(u"grading-add-grade-en.png"_s);

    // Two students ticked in the chooser.
    Click(Item(u"ChooseStudentsButton"_s));
    ASSERT_TRUE(WaitForDialogs(2));
    ASSERT_GE(dialog->StudentsToChoose().size(), 2);
    for (int row = 0; row < 2; ++row) {
        const QString name = dialog->StudentsToChoose().at(row)->DisplayName();
        Click(FindIf([&name](QQuickItem* item) {
            return item->property("text").toString() == name && item->property("checkable").toBool();
        }));
    }
    SavePicture(u"grading-choose-students-en.png"_s);
    Dialogs().TopDialog()->press(1);
    ASSERT_TRUE(WaitForDialogs(1));
    EXPECT_EQ(dialog->StudentSelectionDisplayText(),
              u"Grade 2 of %1 students"_s.arg(Data().GetStudents(course->id).size()));
    const QList<int> chosen{dialog->SelectedStudents().at(0)->GetStudent().id,
                            dialog->SelectedStudents().at(1)->GetStudent().id};

    Dialogs().TopDialog()->press(1);
    ASSERT_TRUE(WaitForDialogs(0));
    std::optional<GradingCriteria> item;
    for (const GradingCriteria& node : Data().GetGradingCriterias(*course)) {
        if (node.title == u"Vocabulary test"_s) {
            item = node;
        }
    }
    ASSERT_TRUE(item.has_value());
    EXPECT_EQ(item->gradingcriteriaFK, categoryId);
    const QList<GradingRecord> records = Data().GetGradingRecords(*item);
    ASSERT_EQ(records.size(), 2);
    for (const GradingRecord& record : records) {
        EXPECT_TRUE(chosen.contains(record.studentFk));
        ASSERT_TRUE(record.attendanceFK.has_value());
        EXPECT_EQ(Data().GetAttendance(*record.attendanceFK)->appointmentFK, lesson.id);
    }
    EXPECT_TRUE(WaitForPage(u"Views.LessonView"_s));

    // The lesson page opens on its grading tab with the new item chosen; the two students are
    // graded one after the other, a third one is added and graded, then the item is deleted from
    // its menu.
    QQuickItem* tabs = Item(u"LessonTabControl"_s);
    ASSERT_NE(tabs, nullptr);
    EXPECT_EQ(tabs->property("currentIndex").toInt(), 1);
    QQuickItem* gradesView = Item(u"GradesView"_s);
    ASSERT_NE(gradesView, nullptr);
    auto* tab = qvariant_cast<CourseAppointmentGradingViewModel*>(gradesView->property("viewModel"));
    ASSERT_NE(tab, nullptr);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return tab->IsLoaded() && tab->SelectedGradingCriteria() != nullptr &&
                   tab->SelectedGradingCriteria()->GradingCriteria().id == item->id;
        },
        5000));
    Settle();
    const auto chooseInDialog = [&](const QString& grade) {
        Click(FindIf([&grade](QQuickItem* found) {
            return found->objectName() == u"GradeButton"_s && found->isVisible() &&
                   found->property("text").toString() == grade;
        }));
    };
    // The two graded by keyboard: each chooser opens with the keys on the best grade; Tab and
    // Enter give the first a "2", Down and Space the second a "4".
    const auto focusedGrade = [&] {
        QQuickItem* focused = window->Window()->activeFocusItem();
        return focused != nullptr && focused->objectName() == u"GradeButton"_s
                   ? focused->property("text").toString()
                   : QString();
    };
    Click(Item(u"BatchGradingButton"_s));
    ASSERT_TRUE(WaitForDialogs(1));
    ASSERT_TRUE(QTest::qWaitFor([&] { return focusedGrade() == u"1"_s; }, 5000))
        << focusedGrade().toStdString();
    Key(Qt::Key_Tab);
    EXPECT_EQ(focusedGrade(), u"2"_s);
    Key(Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return OpenDialogs() == 1 && focusedGrade() == u"1"_s; }, 5000));
    Key(Qt::Key_Down);
    EXPECT_EQ(focusedGrade(), u"4"_s);
    Key(Qt::Key_Space);
    ASSERT_TRUE(WaitForDialogs(0));
    QList<std::optional<int>> grades;
    for (const GradingRecord& record : Data().GetGradingRecords(*item)) {
        grades << record.grade;
    }
    std::sort(grades.begin(), grades.end());
    const GradingSystemEnum scale = GradingSystemExtensions::GetGradingSystem(item->gradingsystemFK);
    const QStringList shown = GradingSystemExtensions::GetDisplayValues(scale);
    EXPECT_EQ(grades, (QList<std::optional<int>>{static_cast<int>(shown.indexOf(u"4"_s)),
                                                 static_cast<int>(shown.indexOf(u"2"_s))}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return tab->StatisticsText().startsWith(u"Ø 3.00"_s); }, 5000))
        << tab->StatisticsText().toStdString();
    SavePicture(u"grading-lesson-tab-en.png"_s);

    // A third student chosen in "Grade more students" and graded in the list.
    Click(Item(u"GradingCriteriaMenuButton"_s));
    Click(FindIf([](QQuickItem* found) {
        return found->isVisible() && found->property("text").toString() == u"Grade more students"_s;
    }));
    ASSERT_TRUE(WaitForDialogs(1));
    const auto third = std::find_if(
        tab->Grades().begin(), tab->Grades().end(),
        [](StudentInCourseAppointmentGradeViewModel* row) { return !row->HasBeenExaminedAtAll(); });
    ASSERT_NE(third, tab->Grades().end());
    const int thirdId = (*third)->GetStudent().id;
    Click(FindIf([thirdId](QQuickItem* found) {
        return found->objectName() == u"StudentCheckBox"_s && found->property("studentId").toInt() == thirdId;
    }));
    Dialogs().TopDialog()->press(1);
    ASSERT_TRUE(WaitForDialogs(0));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return Data().GetGradingRecords(*item).size() == 3 && tab->IsLoaded(); }, 5000));
    Settle();
    ASSERT_TRUE((*third)->HasBeenExamined());
    (*third)->ChooseGradeCommand()->execute();
    ASSERT_TRUE(WaitForDialogs(1));
    chooseInDialog(u"1"_s);
    ASSERT_TRUE(WaitForDialogs(0));
    bool thirdGraded = false;
    for (const GradingRecord& record : Data().GetGradingRecords(*item)) {
        if (record.studentFk == thirdId) {
            thirdGraded = record.grade == static_cast<int>(shown.indexOf(u"1"_s));
            ASSERT_TRUE(record.attendanceFK.has_value());
            EXPECT_EQ(Data().GetAttendance(*record.attendanceFK)->appointmentFK, lesson.id);
        }
    }
    EXPECT_TRUE(thirdGraded);

    // Deleted from the item's menu after asking.
    Click(Item(u"GradingCriteriaMenuButton"_s));
    Click(FindIf([](QQuickItem* found) {
        return found->isVisible() && found->property("text").toString() == u"Delete"_s;
    }));
    ASSERT_TRUE(QTest::qWaitFor([&] { return OpenDialogs() == 1; }, 5000));
    Dialogs().TopDialog()->press(1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return tab->IsLoaded() && !tab->HasGrades(); }, 5000));
    EXPECT_FALSE(StoredNode(item->id).has_value());
    EXPECT_TRUE(Data().GetGradingRecords(*item).isEmpty());

    // A Sunday without lessons: the day gets its lesson, every student a record.
    dialog = open();
    ASSERT_NE(dialog, nullptr);
    DateTime sunday = lesson.firstDay.Date().AddDays(7);
    while (sunday.DayOfWeek() != DayOfWeek::Sunday) {
        sunday = sunday.AddDays(1);
    }
    dialog->SetSelectedDate(sunday);
    Settle();
    ASSERT_FALSE(dialog->HasAppointments());
    const qsizetype before = Data().GetAppointments(*course, true).size();
    Dialogs().TopDialog()->press(1);
    ASSERT_TRUE(WaitForDialogs(0));
    EXPECT_EQ(Data().GetAppointments(*course, true).size(), before + 1);
    std::optional<GradingCriteria> dayItem;
    for (const GradingCriteria& node : Data().GetGradingCriterias(*course)) {
        if (!node.isCategory && node.id > item->id) {
            dayItem = node;
        }
    }
    ASSERT_TRUE(dayItem.has_value());
    EXPECT_EQ(Data().GetGradingRecords(*dayItem).size(), Data().GetStudents(course->id).size());
    EXPECT_TRUE(warnings.isEmpty()) << warnings.text().toStdString();
}

// "Grade now" from the hint of a lesson's empty grading tab opens with the title's keys: the first
// word typed is the graded item's title, not lost until the field is clicked.
TEST_F(GradingWindow, GradeNowFromTheEmptyGradingTabTakesTheTitleAtOnce)
{
    StartUp({1280, 800});
    const Course course = MathCourse();
    std::optional<Appointment> lesson;
    for (const Appointment& candidate : Data().GetAppointments(course, true)) {
        if (!lesson && Data().GetGradedCriterias(course, candidate).isEmpty()) {
            lesson = candidate;
        }
    }
    ASSERT_TRUE(lesson.has_value());
    test::WaitFor(provider.GetRequiredService<INavigationService>().NavigateTo(
        u"Views.LessonView"_s, u"Views.CourseDetailView___%1___%2"_s.arg(course.id).arg(lesson->id)));
    Settle();
    Click(Item(u"GradingTab"_s));
    QQuickItem* hint = WaitFor([](QQuickItem* item) { return item->objectName() == u"NoGradesHint"_s; });
    ASSERT_NE(hint, nullptr);
    Click(FindIf([](QQuickItem* item) { return item->inherits("QQuickButton"); }, hint));
    ASSERT_TRUE(WaitForDialogs(1));
    auto* dialog = qobject_cast<AddGradeDialogViewModel*>(Dialogs().TopDialog()->DataContext());
    ASSERT_NE(dialog, nullptr);
    Type(u"Oral check"_s);
    EXPECT_EQ(dialog->Title(), u"Oral check"_s);
    Key(Qt::Key_Escape);
    ASSERT_TRUE(WaitForDialogs(0));
    EXPECT_TRUE(warnings.isEmpty()) << warnings.text().toStdString();
}

} // namespace
} // namespace vellora

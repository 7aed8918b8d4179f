#include "coursefixture.h"

#include "localization/resources.h"
#include "models/coursecolor.h"
#include "viewmodels/coursemembers/studentincourseviewmodel.h"
#include "viewmodels/students/studentmessages.h"

#include <QSignalSpy>
#include <QTest>
#include <QThread>

#include <cmath>
#include <functional>

namespace vellora::test {
namespace {

// ---- The palette and colour texts ---------------------------------------------------------------

TEST(CourseColorExtensions, NormalisesStoredColourTexts)
{
    // The normal form is lower case with a leading # and eight digits, alpha first. Six digits
    // gain an opaque ff, so 33b5e5 becomes #ff33b5e5, while an alpha already present is kept, as
    // with #80112233.
    const struct
    {
        QString stored;
        QString normal;
    } cases[] = {
        {u"33b5e5"_qs, u"#ff33b5e5"_qs},
        {u"#33B5E5"_qs, u"#ff33b5e5"_qs},
        {u"#FF33B5E5"_qs, u"#ff33b5e5"_qs},
        {u"#80112233"_qs, u"#80112233"_qs},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CourseColorExtensions::ColorString(c.stored), c.normal) << c.stored.toStdString();
    }
    EXPECT_EQ(CourseColorExtensions::ColorString(CourseColor::FF33B5E5), u"#ff33b5e5"_qs);
    EXPECT_EQ(CourseColorExtensions::FromText(u"#33b5e5"_qs), CourseColor::FF33B5E5);
    EXPECT_EQ(CourseColorExtensions::FromText(u"#ff373737"_qs), CourseColor::FF373737);
    // A well-formed colour outside the palette gives no value rather than an error, so callers
    // must handle courses whose colour has no enum entry.
    EXPECT_EQ(CourseColorExtensions::FromText(u"#336699"_qs), std::nullopt);
    EXPECT_EQ(CourseColorExtensions::PaletteStrings().size(), 16);
}

TEST(CourseColorExtensions, ReadsChannelsAndRefusesOtherTexts)
{
    using Argb = std::array<std::uint8_t, 4>;
    // Channels come back as alpha, red, green, blue. Six digits imply alpha 255; with eight, the
    // first pair is the alpha.
    EXPECT_EQ(CourseColorExtensions::ToRgb(u"#33b5e5"_qs), (Argb{255, 0x33, 0xb5, 0xe5}));
    EXPECT_EQ(CourseColorExtensions::ToRgb(u"#80112233"_qs), (Argb{0x80, 0x11, 0x22, 0x33}));
    // Both ways a text can be malformed throw: digits that are not hexadecimal, and a length that
    // is neither six nor eight digits.
    EXPECT_THROW(CourseColorExtensions::ToRgb(u"#zz1122"_qs), FormatError);
    EXPECT_THROW(CourseColorExtensions::ToRgb(u"#123"_qs), FormatError);
    using Rgb = std::array<std::uint8_t, 3>;
    // A negative factor scales each channel towards black: 200 * (1 - 0.5) = 100. A positive one
    // moves it the given share of the way to white: 200 + (255 - 200) * 0.5 = 227.5, cut to 227.
    // The fraction is dropped, not rounded, so a change to rounding would fail here with 228.
    EXPECT_EQ(CourseColorExtensions::ChangeColorBrightness(200, 100, 0, -0.5f), (Rgb{100, 50, 0}));
    EXPECT_EQ(CourseColorExtensions::ChangeColorBrightness(200, 100, 0, 0.5f), (Rgb{227, 177, 127}));
}

// Relative luminance as WCAG defines it, from 0 for black to 1 for white. It is worked out here in
// the test rather than taken from the helpers, so an error in their own contrast sums cannot hide
// itself.
double Luminance(const QString& color)
{
    const auto argb = CourseColorExtensions::ToRgb(color);
    const auto linear = [](std::uint8_t channel) {
        const double c = channel / 255.0;
        // Undoes the sRGB curve, which is a straight line near black and a power above it; the
        // channel must already be scaled to 0..1.
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    // Index 0 is the alpha and is left out, so a translucent colour is judged as if it were
    // opaque.
    return 0.2126 * linear(argb[1]) + 0.7152 * linear(argb[2]) + 0.0722 * linear(argb[3]);
}

// A tile's text must be readable on every colour a course can have, white included.
TEST(CourseColorExtensions, TextIsReadableOnEveryCourseColour)
{
    QStringList backgrounds = CourseColorExtensions::PaletteStrings();
    // White is what a course without a colour shows, and #336699 stands for a colour outside the
    // palette.
    backgrounds << u"#FFFFFF"_qs << u"#336699"_qs;
    for (const QString& background : std::as_const(backgrounds)) {
        const double a = Luminance(background);
        const double b = Luminance(CourseColorExtensions::ReadableTextColor(background));
        // The lighter of the two goes on top, so the ratio is at least 1 whether the text chosen
        // is dark or light. Black on white gives 1.05 / 0.05 = 21; 4.5 is the usual minimum for
        // normal-sized text.
        const double contrast = (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
        EXPECT_GE(contrast, 4.5) << background.toStdString();
    }
}

// Text in a course's colour (a lesson's title in the schedule, its number on the course page) reads
// on the cards and on the page for every colour a course can have, and for the grey of appointments
// without a course; it stays the course's hue, darkened only as far as needed.
TEST(CourseColorExtensions, CourseColouredTextReadsOnTheLightSurfaces)
{
    QStringList colors = CourseColorExtensions::PaletteStrings();
    colors << u"#ADA9A2"_qs << u"#FFFFFF"_qs;
    for (const QString& color : std::as_const(colors)) {
        const QString text = CourseColorExtensions::TextColorOnLight(color);
        const auto argb = CourseColorExtensions::ToRgb(text);
        const std::array<std::uint8_t, 3> rgb{argb[1], argb[2], argb[3]};
        for (const auto& surface : {CourseColorExtensions::CardSurface, CourseColorExtensions::PageSurface}) {
            EXPECT_GE(CourseColorExtensions::ContrastRatio(rgb, surface), 4.5)
                << color.toStdString() << " as " << text.toStdString();
        }
        // Never darker than it must be: a colour that reads already is kept.
        const auto original = CourseColorExtensions::ToRgb(color);
        // The page alone decides whether a colour counts as readable already. Since the loop above
        // demands 4.5 on both surfaces, a colour kept for the page has to read on the card as
        // well.
        if (CourseColorExtensions::ContrastRatio({original[1], original[2], original[3]},
                                                 CourseColorExtensions::PageSurface) >= 4.5) {
            // A kept colour still changes its spelling: right(6) drops the # and any alpha, so
            // #ff373737 would be expected as #373737.
            EXPECT_EQ(text, u'#' + color.right(6).toLower());
        } else {
            // The upper bound catches too much darkening: a colour that had to change must land
            // between 4.5 and 5.0 on the page. Returning plain black would pass the readability
            // check but fail this one.
            EXPECT_LT(CourseColorExtensions::ContrastRatio(rgb, CourseColorExtensions::PageSurface), 5.0)
                << color.toStdString() << " as " << text.toStdString();
        }
    }
    // Text that is no colour gives a fixed dark grey here, whereas ToRgb throws on it, so drawing
    // a title needs no error handling.
    EXPECT_EQ(CourseColorExtensions::TextColorOnLight(u"no colour"_qs), u"#1f1f1f"_qs);
}

// ---- Texts and visibility -----------------------------------------------------------------------

TEST_F(CourseStoreTest, TitlesCodesAndColoursReadAsTheTilesShowThem)
{
    // Missing and empty texts count the same. A code without a title keeps the separator, giving "
    // - M5", and only when both are blank does "Unknown" appear. The colour is passed on exactly
    // as stored, not normalised, with white replacing a blank one.
    const struct
    {
        std::optional<QString> title;
        std::optional<QString> code;
        std::optional<QString> colour;
        QString longTitle;
        QString shownColour;
    } cases[] = {
        {u"Math"_qs, u"M5"_qs, u"#FF33B5E5"_qs, u"Math - M5"_qs, u"#FF33B5E5"_qs},
        {u"Math"_qs, std::nullopt, u"#33b5e5"_qs, u"Math"_qs, u"#33b5e5"_qs},
        {std::nullopt, u"M5"_qs, std::nullopt, u" - M5"_qs, u"#FFFFFF"_qs},
        {std::nullopt, std::nullopt, u""_qs, u"Unknown"_qs, u"#FFFFFF"_qs},
        {u""_qs, u""_qs, std::nullopt, u"Unknown"_qs, u"#FFFFFF"_qs},
    };
    for (const auto& c : cases) {
        Course course;
        course.title = c.title;
        course.courseId = c.code;
        course.courseColor = c.colour;
        const auto viewModel = ViewModelOf(course);
        EXPECT_EQ(viewModel->DisplayLongTitle(), c.longTitle);
        EXPECT_EQ(viewModel->Color(), c.shownColour);
    }
}

TEST_F(CourseStoreTest, HiddenCoursesAreDimmedOrLeftOutByTheSetting)
{
    // Opacity and the menu text depend on the course's own flag alone. The setting matters only
    // for visibility, which is lost in just one of the four combinations: hidden course and hiding
    // switched on.
    const struct
    {
        bool hideCourses;
        bool hidden;
        bool visible;
        double opacity;
        QString showHideText;
    } cases[] = {
        {false, false, true, 1.0, u"Hide course"_qs},
        {false, true, true, 0.5, u"Show course"_qs},
        {true, false, true, 1.0, u"Hide course"_qs},
        {true, true, false, 0.5, u"Show course"_qs},
    };
    for (const auto& c : cases) {
        settings.m_HideCourses = c.hideCourses;
        const auto viewModel = ViewModelOf(AddCourse(u"Biology"_qs, c.hidden));
        EXPECT_EQ(viewModel->IsVisibleInUI(), c.visible);
        EXPECT_EQ(viewModel->Opacity(), c.opacity);
        EXPECT_EQ(viewModel->ShowHideText(), c.showHideText);
    }
}

TEST_F(CourseStoreTest, ATermWithoutLessonsIsTheRunningCourseWithoutPeriod)
{
    // With no lessons there are no dates to build a period from, so the period is empty and the
    // term title falls back to "Running course" instead of ending in a bare dash.
    const auto viewModel = ViewModelOf(AddCourse(u"Art"_qs));
    EXPECT_EQ(viewModel->DisplayPeriod(), QString());
    EXPECT_EQ(viewModel->DisplayCourseTermTitle(), u"Art - Running course"_qs);
    EXPECT_FALSE(viewModel->HasMultipleTerms());
    EXPECT_EQ(viewModel->DeleteMessage(), Resources::Format(Resources::DeleteCourseMessage(), u"Art"_qs));
}

// ---- Students -----------------------------------------------------------------------------------

TEST_F(CourseStoreTest, StudentsFollowTheOrderSettingsAndChangeMessages)
{
    const Course course = AddCourse(u"History"_qs);
    Enrol(course, AddStudent(u"Zoe"_qs, u"Adams"_qs));
    Enrol(course, AddStudent(u"Anna"_qs, u"Young"_qs));
    // Ben belongs to another course, so a read that forgot to filter by course would show three
    // names and a count of 3.
    Enrol(AddCourse(u"Other"_qs), AddStudent(u"Ben"_qs, u"Baker"_qs));
    const auto viewModel = ViewModelOf(course);
    Await(viewModel->LoadStudents());
    EXPECT_EQ(viewModel->StudentNames(), (QStringList{u"Zoe Adams"_qs, u"Anna Young"_qs}));
    Await(viewModel->LoadStudentCount());
    EXPECT_EQ(viewModel->DisplayStudentsCountLong(), u"Students: 2"_qs);

    // A changed setting takes effect once it is announced, or once the students are read again.
    settings.m_SortByFirstName = true;
    // The sort setting is read when the list is built, not on each access: the old order stays
    // until the message below is sent and the load awaited.
    EXPECT_EQ(viewModel->StudentNames().first(), u"Zoe Adams"_qs);
    messenger.Send(StudentNameSortingChangedMessage{});
    Await(viewModel->LoadStudents());
    EXPECT_EQ(viewModel->StudentNames(), (QStringList{u"Anna Young"_qs, u"Zoe Adams"_qs}));
    settings.m_SortByFirstName = false;
    Enrol(course, AddStudent(u"Carl"_qs, u"Miller"_qs));
    messenger.Send(StudentChangedMessage{});
    Await(viewModel->LoadStudents());
    // Back to last names: Adams, Miller, Young. Carl was enrolled after the previous load, so his
    // place also proves that the store was read again.
    EXPECT_EQ(viewModel->StudentNames(), (QStringList{u"Zoe Adams"_qs, u"Carl Miller"_qs, u"Anna Young"_qs}));
    Await(viewModel->LoadStudentCount());
    EXPECT_EQ(viewModel->DisplayStudentsCount(), u"(3)"_qs);

    const auto empty = ViewModelOf(AddCourse(u"Empty"_qs));
    EXPECT_FALSE(empty->HasStudents());
    Await(empty->LoadStudentCount());
    EXPECT_EQ(empty->DisplayStudentsCountLong(), u"No students"_qs);
}

// The store's students as a worker reads them, with the thread of each course's read.
class ThreadRecordingStudents final : public IStudentStore
{
public:
    explicit ThreadRecordingStudents(const IStudentStore& store)
        : m_store(store)
    {}

    // Mutable because the recording happens inside a const read. The list has no lock and is
    // filled from a worker, so look at it only after waiting for the load to finish.
    mutable QList<QThread*> courseReads;

    std::optional<Student> GetStudent(int id) const override { return m_store.GetStudent(id); }
    QList<Student> GetStudents(int courseId) const override
    {
        courseReads << QThread::currentThread();
        return m_store.GetStudents(courseId);
    }
    QList<Student> GetStudents(const std::optional<QString>& search) const override
    {
        return m_store.GetStudents(search);
    }
    QList<Contact> GetContacts(int studentId) const override { return m_store.GetContacts(studentId); }
    QList<Contact> GetContacts(int studentId, const QString& type) const override
    {
        return m_store.GetContacts(studentId, type);
    }
    QList<StudentBirthdayAggregate> GetStudentsWithBirthdays1Week() const override
    {
        return m_store.GetStudentsWithBirthdays1Week();
    }
    // Answers without a picture instead of forwarding: this call is not const, and the wrapped
    // store is held as a const reference.
    QCoro::Task<std::optional<QString>> GetPictureAsync(std::optional<Student>) override
    {
        co_return std::nullopt;
    }

private:
    const IStudentStore& m_store;
};

// The tiles' count is read on a worker, without sorting the students on the GUI thread, and is read
// again after the students changed.
TEST_F(CourseStoreTest, CountsItsStudentsOffTheGuiThread)
{
    const Course course = AddCourse(u"History"_qs);
    Enrol(course, AddStudent(u"Zoe"_qs, u"Adams"_qs));
    Enrol(course, AddStudent(u"Anna"_qs, u"Young"_qs));
    ThreadRecordingStudents students(*data);
    CourseViewModelServices services = Services();
    // Only the student reads are swapped; the other services remain the fixture's. This has to
    // happen before the view model is built from them.
    services.dataService.students = &students;
    CourseViewModel viewModel(settings, services);
    viewModel.SetCourse(course);
    QSignalSpy counted(&viewModel, &CourseViewModel::studentCountChanged);

    // The result is ignored on purpose: asking for the count is what starts the read. The spy is
    // set up beforehand so that the signal cannot be missed.
    viewModel.DisplayStudentsCountLong();
    ASSERT_TRUE(counted.wait(5000));
    EXPECT_EQ(viewModel.DisplayStudentsCountLong(), u"Students: 2"_qs);
    EXPECT_EQ(viewModel.DisplayStudentsCount(), u"(2)"_qs);
    // One read serves both texts; asking for the long and the short form after the load must not
    // start another.
    ASSERT_EQ(students.courseReads.size(), 1);
    EXPECT_NE(students.courseReads.first(), QThread::currentThread());

    // A student joins: the count is read again, on a worker too.
    Enrol(course, AddStudent(u"Carl"_qs, u"Miller"_qs));
    messenger.Send(StudentChangedMessage{});
    // While the new read is under way the tile keeps showing a count rather than going blank. The
    // wait below runs the event loop, which lets the worker's result arrive.
    EXPECT_FALSE(viewModel.DisplayStudentsCount().isEmpty());
    ASSERT_TRUE(QTest::qWaitFor([&] { return viewModel.DisplayStudentsCount() == u"(3)"_qs; }, 5000));
    for (QThread* thread : std::as_const(students.courseReads)) {
        EXPECT_NE(thread, QThread::currentThread());
    }
}

// The students are read on a worker, each one a member of this course who opens in it; a student
// who joins or leaves, alone or in an import, changes the list in place, and the count follows it.
TEST_F(CourseStoreTest, StudentsAreMembersOfTheCourseAndFollowWhoJoinsAndLeaves)
{
    const Course course = AddCourse(u"Maths 7a"_qs);
    const Student zoe = AddStudent(u"Zoe"_qs, u"Adams"_qs);
    Enrol(course, zoe);
    Enrol(course, AddStudent(u"Anna"_qs, u"Young"_qs));
    // Zoe is in a course whose title sorts after this one's too.
    Enrol(AddCourse(u"Zoology"_qs), zoe);
    ThreadRecordingStudents students(*data);
    CourseViewModelServices services = Services();
    services.dataService.students = &students;
    CourseViewModel viewModel(settings, services);
    viewModel.SetStudentServices(
        StudentServices{data.get(), commands.get(), &settings, nullptr, nullptr, &pages});
    viewModel.SetCourse(course);
    const auto names = [&] {
        QStringList shown;
        for (const StudentInCourseViewModel* student : viewModel.Students()) {
            shown << student->DisplayName();
        }
        return shown;
    };

    EXPECT_TRUE(viewModel.Students().isEmpty()); // the first read starts the load
    Await(viewModel.LoadStudents());
    ASSERT_EQ(names(), (QStringList{u"Zoe Adams"_qs, u"Anna Young"_qs}));
    ASSERT_FALSE(students.courseReads.isEmpty());
    for (QThread* thread : std::as_const(students.courseReads)) {
        EXPECT_NE(thread, QThread::currentThread());
    }
    // Zoe is enrolled in two courses, so the entry must take its course from this list and not
    // from whichever course her own record leads to.
    for (StudentInCourseViewModel* student : viewModel.Students()) {
        EXPECT_EQ(student->CourseModel.id, course.id);
    }
    viewModel.Students().first()->ShowCommand()->execute();
    EXPECT_EQ(pages.navigatedStudents, (QList<std::pair<int, int>>{{course.id, zoe.id}}));
    // Kept to compare by address later. Adams sorts before every name added below, so the first
    // entry must remain this very object through all the cases.
    StudentInCourseViewModel* first = viewModel.Students().first();

    // None of these three is enrolled in the store. They can reach the list only through the
    // messages, so a reload from the store would drop them and fail the cases.
    const Student carl = AddStudent(u"Carl"_qs, u"Miller"_qs);
    const Student bea = AddStudent(u"Bea"_qs, u"Zorn"_qs);
    const Student ben = AddStudent(u"Ben"_qs, u"Baker"_qs);
    // The cases build on each other and must run in this order: each starts from the list the
    // previous one left. The counts go 3, 3, 3, 5, 4.
    const struct
    {
        const char* name;
        std::function<void()> send;
        QStringList shown;
    } cases[] = {
        {"a student joins",
         [&] {
             messenger.Send(StudentChangedMessage{carl, course, StudentChangedMessage::Added});
         },
         {u"Zoe Adams"_qs, u"Carl Miller"_qs, u"Anna Young"_qs}},
        {"the same again",
         [&] {
             // Repeating a message must not list the student twice; Carl is recognised as already
             // present.
             messenger.Send(StudentChangedMessage{carl, course, StudentChangedMessage::Added});
         },
         {u"Zoe Adams"_qs, u"Carl Miller"_qs, u"Anna Young"_qs}},
        {"another course's student",
         [&] {
             messenger.Send(StudentChangedMessage{ben, AddCourse(u"Art"_qs), StudentChangedMessage::Added});
         },
         {u"Zoe Adams"_qs, u"Carl Miller"_qs, u"Anna Young"_qs}},
        {"an import",
         [&] {
             // Carl is already listed, so this import of three adds only two, each put in its
             // sorted place: Baker after Adams, Zorn at the end.
             messenger.Send(StudentsAddedMessage{{bea, carl, ben}, course});
         },
         {u"Zoe Adams"_qs, u"Ben Baker"_qs, u"Carl Miller"_qs, u"Anna Young"_qs, u"Bea Zorn"_qs}},
        {"a student leaves",
         [&] {
             messenger.Send(StudentChangedMessage{carl, course, StudentChangedMessage::Removed});
         },
         {u"Zoe Adams"_qs, u"Ben Baker"_qs, u"Anna Young"_qs, u"Bea Zorn"_qs}},
    };
    // Taken after the first load as a baseline; the messages must alter the list by themselves,
    // leaving this number unchanged at the end.
    const qsizetype reads = students.courseReads.size();
    for (const auto& c : cases) {
        c.send();
        EXPECT_EQ(names(), c.shown) << c.name;
        EXPECT_EQ(viewModel.DisplayStudentsCount(), u"(%1)"_qs.arg(c.shown.size())) << c.name;
        EXPECT_EQ(viewModel.Students().first(), first) << c.name << ": the entries shown stay";
    }
    EXPECT_EQ(students.courseReads.size(), reads) << "nothing read again";
    for (StudentInCourseViewModel* student : viewModel.Students()) {
        EXPECT_EQ(student->CourseModel.id, course.id);
    }
}

// ---- Commands -----------------------------------------------------------------------------------

TEST_F(CourseStoreTest, MailGoesToEachDistinctAddressOnce)
{
    const Course course = AddCourse(u"Chemistry"_qs);
    const Student a = AddStudent(u"Ann"_qs, u"Able"_qs);
    const Student b = AddStudent(u"Bob"_qs, u"Baker"_qs);
    const Student c = AddStudent(u"Cid"_qs, u"Cole"_qs);
    for (const Student& s : {a, b, c}) {
        Enrol(course, s);
    }
    // The two addresses differ only in outer spaces and capitals, so they count as one. The
    // address sent is trimmed and keeps the first student's spelling. Bob has none and is passed
    // over.
    data->AddEmail(a.id, u"Mother"_qs, u" family@example.org "_qs);
    data->AddEmail(c.id, u"Father"_qs, u"Family@example.org"_qs);
    const auto viewModel = ViewModelOf(course);

    ASSERT_TRUE(Run(viewModel->SendMailToAllStudentsCommand()));
    ASSERT_EQ(mail.sent.size(), 1);
    EXPECT_EQ(mail.sent.first(), QStringList{u"family@example.org"_qs});

    mail.fail = true;
    // A failed send does not fail the command: it still runs to its end and reports through a
    // message box that lists the addresses tried, followed by the mail error.
    ASSERT_TRUE(Run(viewModel->SendMailToAllStudentsCommand()));
    ASSERT_EQ(outside.calls.size(), 1);
    EXPECT_EQ(outside.calls.first(), u"Box Mail could not be sent | Make sure that all email adresses are "
                                     u"valid.\n\nfamily@example.org\r\n\n\nNo mail program"_qs);

    outside.calls.clear();
    const auto empty = ViewModelOf(AddCourse(u"Empty"_qs));
    // Sending is still set to fail here, yet the box gives a different reason, so the lack of
    // addresses is noticed before a mail is attempted.
    ASSERT_TRUE(Run(empty->SendMailToAllStudentsCommand()));
    EXPECT_EQ(
        outside.calls,
        QStringList{u"Box Sending of mail not possible | There are no students with email-addresses."_qs});
}

TEST_F(CourseStoreTest, HidingWaitsForTheStoreAndTellsTheLists)
{
    settings.m_HideCourses = true;
    const Course course = AddCourse(u"Music"_qs);
    const auto viewModel = ViewModelOf(course);
    QList<Course> announced;
    QObject listener;
    // The announced course is copied so that its flag can be checked as it was in the message;
    // lists must receive the new state, not the one before the switch.
    messenger.Register<ShowHideCourseMessage>(&listener,
                                              [&](const ShowHideCourseMessage& m) { announced << m.Course; });

    ASSERT_TRUE(Run(viewModel->ShowHideCommand()));
    ASSERT_EQ(announced.size(), 1);
    EXPECT_TRUE(announced.first().isHidden);
    EXPECT_TRUE(data->GetCourse(course.id)->isHidden);
    EXPECT_FALSE(viewModel->IsVisibleInUI());
    EXPECT_EQ(viewModel->ShowHideText(), u"Show course"_qs);

    // The same command toggles: a second run brings the course back, in the store as well as on
    // the tile.
    ASSERT_TRUE(Run(viewModel->ShowHideCommand()));
    EXPECT_FALSE(data->GetCourse(course.id)->isHidden);
    EXPECT_TRUE(viewModel->IsVisibleInUI());
}

TEST_F(CourseStoreTest, DeletingRemovesTheCourseBeforeAnyoneIsToldAndLeavesForHome)
{
    const Course course = AddCourse(u"Physics"_qs);
    const Student student = AddStudent(u"Ann"_qs, u"Able"_qs);
    Enrol(course, student);
    const auto viewModel = ViewModelOf(course);
    Await(pages.InternalNavigate(u"Views.CourseView"_qs));
    // Three outcomes are kept apart: no value means nobody was told, true means the course was
    // still stored at that moment, false that it was already gone. Only the last one passes.
    std::optional<bool> storedWhenTold;
    QObject listener;
    // The message is a plain Course, so the token is what marks it as a deletion.
    messenger.Register<Course>(
        &listener, [&](const Course& c) { storedWhenTold = data->GetCourse(c.id).has_value(); },
        CourseDeletedToken);

    viewModel->SetDeleteAllStudents(true);
    ASSERT_TRUE(Run(viewModel->DeleteCommand()));
    EXPECT_EQ(storedWhenTold, false);
    EXPECT_FALSE(data->GetCourse(course.id));
    // A search without a value lists the students of the whole store, so this shows that Ann
    // herself is gone and not just her enrolment, as SetDeleteAllStudents asked.
    EXPECT_TRUE(data->GetStudents(std::optional<QString>()).isEmpty());
    EXPECT_TRUE(pages.IsCurrentPage(u"Views.HomeView"_qs));
}

TEST_F(CourseStoreTest, TheDeleteDialogShowsTheCourseAndItsChoice)
{
    const auto viewModel = ViewModelOf(AddCourse(u"Physics"_qs));
    viewModel->ShowDeleteFlyoutCommand()->execute();
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown.front().templateName, u"DeleteCourseTemplate"_qs);
    EXPECT_EQ(dialogs.shown.front().title, u"Delete course/class"_qs);
    EXPECT_TRUE(dialogs.shown.front().primaryCommand);
    // The dialog must work on this view model itself, since the choice to delete the students too
    // is held there and used by DeleteCommand.
    EXPECT_EQ(dialogs.shown.front().dataContext, viewModel.get());
    dialogs.Finish(2);
}

TEST_F(CourseStoreTest, TheTileMenuOffersShowEditShowHideAndDelete)
{
    // The course is created hidden, which is why the menu below offers "Show course" and not "Hide
    // course".
    const auto viewModel = ViewModelOf(AddCourse(u"Physics"_qs, true));
    QObject owner;
    QStringList headers;
    for (const MenuItemViewModel* item : viewModel->MenuItems(&owner)) {
        headers << (item->IsSeparator() ? u"-"_qs : item->Header());
    }
    EXPECT_EQ(headers,
              (QStringList{u"Show"_qs, u"-"_qs, u"Edit"_qs, u"Show course"_qs, u"-"_qs, u"Delete"_qs}));
}

TEST_F(CourseStoreTest, ATileWithoutServicesOffersNoCommand)
{
    // Built from the settings alone. The commands still exist and can be asked, but refuse to run,
    // and the period reads as empty, so such a tile can be displayed without a store behind it.
    CourseViewModel tile(settings);
    tile.SetCourse(AddCourse(u"Physics"_qs));
    EXPECT_FALSE(tile.DeleteCommand()->canExecute());
    EXPECT_FALSE(tile.ShowHideCommand()->canExecute());
    EXPECT_EQ(tile.DisplayPeriod(), QString());
}

} // namespace
} // namespace vellora::test

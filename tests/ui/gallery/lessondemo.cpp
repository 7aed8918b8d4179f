/*
 * Prepares what a picture of the lesson page needs and returns it as a map of view model, dialogs
 * and tab number. Each of the two entry points makes its own demo object, writes marks, grades,
 * seats or a lesson plan into that object's store, and only then opens the page, which loads
 * itself by the ids of course and lesson. Settings and the OneNote account have to be in place
 * before the page opens as well. For a dialog, the content is then taken from the opened page, or
 * from a separate chooser in the case of OneNote. The picture's owner keeps everything alive as
 * the parent of the demo object.
 */
#include "lessondemo.h"

#include "demoschool.h"

#include "fakenavigation.h"
#include "fakesettings.h"
#include "nullshellservices.h"
#include "shelloverlays.h"
#include "waitfor.h"

#include "homedemo.h"
#include "onenotedemo.h"

#include "core/commandservice.h"
#include "core/dataservice.h"
#include "core/eventcreatorservice.h"
#include "localization/resources.h"
#include "models/seat.h"
#include "platform/base64imagesourceservice.h"
#include "viewmodels/common/contentdialogmodel.h"
#include "viewmodels/common/messenger.h"
#include "viewmodels/coursemembers/editattendanceviewmodel.h"
#include "viewmodels/coursemembers/studentincourseviewmodel.h"
#include "viewmodels/grading/courseappointmentgradingviewmodel.h"
#include "viewmodels/lesson/courseappointmentattendancesviewmodel.h"
#include "viewmodels/lesson/courseappointmentlessonplanningviewmodel.h"
#include "viewmodels/lesson/courseappointmentviewmodel.h"
#include "viewmodels/lesson/selectonenotepageviewmodel.h"
#include "viewmodels/schedule/appointmentviewmodel.h"
#include "viewmodels/students/studentviewmodel.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTemporaryDir>

#include <memory>

using namespace Qt::StringLiterals;

namespace vellora::gallery {

namespace {

// The demo store, the services around it and the page, kept as long as the owner of the picture.
class LessonDemo final : public DemoSchool, public QObject
{
public:
    // DemoSchool is the first base, so its store is ready when the body below reads from it. The
    // QObject parent deletes this object together with the owner, which is why callers create it
    // with plain new.
    explicit LessonDemo(QObject& owner)
        : DemoSchool(DemoNow)
        , QObject(&owner)
    {
        course = LargestCourse();
        // The course's first lesson from "now" on.
        for (const Appointment& candidate : data->GetAppointments(course, true)) {
            // Keeps the earliest match without relying on the order of the list; an id of 0 means
            // that nothing is chosen yet. With candidates on 3, 6 and 4 March the first is
            // skipped, the second taken and the third replaces it. Without a match the lesson
            // keeps its default values.
            if (candidate.firstDay >= DateTime(2026, 3, 4) &&
                (lesson.id == 0 || candidate.FirstDayWithTime() < lesson.FirstDayWithTime())) {
                lesson = candidate;
            }
        }
    }

    // A few students marked as a teacher would: late, absent, excused, without homework.
    void MarkSome()
    {
        // The course needs at least one member, because the index below is taken modulo the size
        // of this list.
        const QList<CourseMembership> memberships = data->GetCourseMemberships(course.id);
        // Wraps around in a small course: with six members, at(7) is the one at index 1, who then
        // gets two of the marks below.
        auto at = [&](qsizetype i) { return memberships.at(i % memberships.size()).id; };
        // Each command is waited for before the next one starts, so the marks are all in the store
        // when the page loads.
        test::WaitFor(commands->UpdateAttendance(at(1), lesson.id, 0, AttendanceStatusEnum::Late));
        // The minutes belong to an attendance that exists only once the late mark is stored, so
        // its id is read back here. The result is dereferenced without a check and relies on the
        // command above having succeeded.
        const int late = data->GetAttendanceOfIds(at(1), lesson.id, false)->id;
        test::WaitFor(commands->ChangeAttendanceMinutesLate(at(1), lesson.id, late, 10));
        test::WaitFor(commands->UpdateAttendance(at(3), lesson.id, 0, AttendanceStatusEnum::Missing));
        test::WaitFor(commands->UpdateAttendance(at(4), lesson.id, 0, AttendanceStatusEnum::Excused));
        test::WaitFor(commands->ChangeHomeworkMissing(at(5), lesson.id, 0, true));
        test::WaitFor(commands->ChangeMaterialMissing(at(6), lesson.id, 0, true));
        // LessonDialogProperties later finds the row for its remark dialog by looking for a remark
        // that is not empty.
        const std::optional<QString> remark = u"Forgot the book"_s;
        test::WaitFor(commands->UpdateAttendanceRemark(at(7), lesson.id, 0, remark));
    }

    // Three rows of desks with a gap for the aisle.
    void SeatEveryone()
    {
        QList<std::optional<Seat>> seats;
        int place = 0;
        for (const CourseMembership& membership : data->GetCourseMemberships(course.id)) {
            Seat seat;
            seat.courseMembershipFK = membership.id;
            // Six seats to a row, with column 3 left free as the aisle: places 0 to 5 get the
            // columns 0, 1, 2, 4, 5 and 6. Place 8 gives 8 % 6 = 2 and 8 / 6 = 1, so column 2 in
            // row 1. The number of rows follows the size of the course; 18 members fill three.
            const int column = place % 6;
            seat.column = column < 3 ? column : column + 1;
            seat.row = place / 6;
            seats.append(seat);
            ++place;
        }
        // The plan is passed as one list for the whole course, so it is built completely before
        // this call.
        data->UpdateSeatingPlan(course.id, seats);
    }

    // A vocabulary test for all but the last two students, the first five of them graded; with
    // tendencies, on the scale with "+" and "-" grades, each graded with one of them.
    void GiveATest(bool tendencies = false)
    {
        // The scale is changed before any grade is given, because the numbers chosen below differ
        // between the two scales.
        if (tendencies) {
            test::WaitFor(commands->ChangeGradingScheme(course.id, GradingSystemEnum::Germany1To6Tendency));
        }
        const QList<Student> students = data->GetStudents(course.id);
        QList<int> ids;
        // Stops two short of the end: with 20 students the indexes 0 to 17 are taken, and with two
        // or fewer none. The two left out remain without this test.
        for (qsizetype i = 0; i + 2 < students.size(); ++i) {
            ids << students.at(i).id;
        }
        int category = 0;
        for (const GradingCriteria& node : data->GetGradingCriterias(course)) {
            // Takes the first category that itself has a gradingcriteriaFK; once an id is set, the
            // check for 0 skips the nodes after it.
            if (category == 0 && node.isCategory && node.gradingcriteriaFK.has_value()) {
                category = node.id;
            }
        }
        const QString title = Resources::Language() == u"de"_s ? u"Vokabeltest"_s : u"Vocabulary test"_s;
        // The result is used below without a check, so a category must have been found and the
        // command must have succeeded.
        const std::optional<AddNewGradeResult> added =
            test::WaitFor(commands->AddNewGrade(category, lesson.id, ids, course.id, title, false, -1, 0, 1));
        // Reads back the records of the new test, since the grades are entered into existing
        // records rather than passed to AddNewGrade.
        const QList<GradingRecord> records = data->GetGradingRecords(added->GradingCriteria);
        // "1+", "2-", "6+" on the scale with tendencies.
        const QList<int> grades = tendencies ? QList<int>{16, 11, 1} : QList<int>{5, 4, 4, 2, 3};
        // Ends with the shorter of the two lists. Three records get a grade on the scale with
        // tendencies and five on the other; the rest stay as AddNewGrade left them.
        for (qsizetype i = 0; i < records.size() && i < grades.size(); ++i) {
            const GradingRecord& record = records.at(i);
            // A record without an attendance passes -1 in its place.
            test::WaitFor(commands->ChangeGrade(record.gradingcriteriaFK, record.id,
                                                record.coursemembershipFK, record.attendanceFK.value_or(-1),
                                                lesson.id, grades.at(i), std::nullopt));
        }
    }

    // Builds the page and returns it only after its Init has finished, so callers can read its
    // tabs and rows at once. The pointer stays owned by this object, and a second call would
    // replace the page and leave the earlier pointer dangling.
    CourseAppointmentViewModel* Open()
    {
        // The tabs are passed as factories that capture this object and read its members when they
        // run, not now. That is fine as long as the page dies before those members, which the
        // order of the fields below ensures.
        page = std::make_unique<CourseAppointmentViewModel>(LessonPageServices{
            *data,
            navigation,
            dispatcher,
            boxes,
            messenger,
            nullptr,
            [this] {
                return std::make_unique<CourseAppointmentAttendancesViewModel>(AttendanceFacetServices{
                    AttendanceServices{*data, *commands, dialogs, dispatcher, boxes,
                                       [this] {
                                           return std::make_unique<StudentInCourseViewModel>(
                                               StudentServices{data.get(), commands.get(), &settings, &images,
                                                               &GalleryImageStore()});
                                       }},
                    settings,
                    navigation,
                    messenger,
                    nullptr,
                    {}});
            },
            [this] {
                return std::make_unique<AppointmentViewModel>(
                    AppointmentServices{*data, *commands, dialogs, boxes, navigation, messenger});
            },
            [this] {
                // Without an account the planning view model gets a null pointer for its OneNote
                // services. The member is read when this factory runs, so the account has to be
                // set before Open.
                return std::make_unique<CourseAppointmentLessonPlanningViewModel>(LessonPlanningServices{
                    *data, *commands, boxes, messenger, nullptr, oneNote ? oneNote->Services() : nullptr});
            },
            {},
            [this] {
                return std::make_unique<CourseAppointmentGradingViewModel>(GradingFacetServices{
                    GradingServices{*data, *commands, dialogs, boxes, settings, navigation, messenger},
                    nullptr, [this] {
                        return std::make_unique<StudentViewModel>(StudentServices{
                            data.get(), commands.get(), &settings, &images, &GalleryImageStore()});
                    }});
            }});
        // Course and lesson travel inside the view name: course 3 and lesson 17 give
        // "Views.CourseDetailView___3___17". Init reads from the store, so changes meant for the
        // picture come before this.
        test::WaitFor(page->Init(u"Views.CourseDetailView___%1___%2"_s.arg(course.id).arg(lesson.id)));
        return page.get();
    }

    test::NoMessageBoxes boxes;
    Base64ImageSourceService images;
    test::NoDialogs dialogs;
    test::FakeNavigation navigation;
    test::InlineDispatcher dispatcher;
    Messenger messenger;
    Course course;
    // A copy of the stored row, not a view of it. After a command has changed the lesson, this has
    // to be assigned again to show the change.
    Appointment lesson;
    // The teacher's OneNote, for the pictures that show it signed in.
    std::unique_ptr<DemoOneNoteAccount> oneNote;
    // Declared after the account and therefore destroyed before it, since the chooser is made from
    // the account's services.
    std::unique_ptr<SelectOneNotePageViewModel> chooser;
    // Last: it leaves the messenger before the messenger goes.
    std::unique_ptr<CourseAppointmentViewModel> page;
};

} // namespace

// Turns the kind of picture into changes of the demo store and settings, then opens the page over
// the result. The shots share one path, and several of the conditions below can hold for the same
// shot.
QVariantMap LessonPageProperties(QObject& owner, LessonShot shot)
{
    // Never deleted here: the owner is its parent and frees it.
    auto* demo = new LessonDemo(owner);
    demo->MarkSome();
    if (shot == LessonShot::OneNoteSignedIn) {
        // The token goes into the same settings object that the account is given in the next line,
        // so both describe one teacher.
        demo->settings.m_OneNoteRefreshToken = u"demo"_s;
        demo->oneNote = std::make_unique<DemoOneNoteAccount>(demo->settings, *demo->commands);
    }
    // The flags build on each other. GradingTendencyPlan sets tendencies, thereby grading, and
    // also matches the seating condition below; Grading sets only the second flag.
    const bool tendencies = shot == LessonShot::GradingTendency || shot == LessonShot::GradingTendencyPlan;
    const bool grading = shot == LessonShot::Grading || shot == LessonShot::GradingPlan || tendencies;
    if (grading) {
        demo->GiveATest(tendencies);
    }
    if (shot == LessonShot::Plan || shot == LessonShot::GradingPlan ||
        shot == LessonShot::GradingTendencyPlan) {
        // Seats and setting are both needed: one puts the students at their desks, the other asks
        // for the plan instead of the list.
        demo->SeatEveryone();
        demo->settings.SetShowSeatingPlan(true);
    }
    if (shot == LessonShot::Canceled) {
        const std::optional<QString> reason =
            Resources::Language() == u"de"_s ? u"Klassenfahrt"_s : u"School trip"_s;
        test::WaitFor(demo->commands->CancelAppointment(demo->lesson.id, reason));
        // Reads the lesson again because the demo's copy still dates from before the cancellation.
        demo->lesson = *demo->data->GetAppointment(demo->lesson.id);
    }
    if (shot == LessonShot::Planning) {
        const bool german = Resources::Language() == u"de"_s;
        const std::optional<QString> topic =
            german ? u"Bruchrechnung: Kürzen und Erweitern"_s : u"Fractions: simplifying and expanding"_s;
        const std::optional<QString> description =
            german ? u"Einstieg mit der Pizza-Aufgabe (10 Min.)\nPartnerarbeit: Buch S. 42, Nr. 3-6\n"
                     u"Hausaufgabe: S. 43, Nr. 1 und 2"_s
                   : u"Warm-up with the pizza task (10 min)\nPair work: book p. 42, no. 3-6\n"
                     u"Homework: p. 43, no. 1 and 2"_s;
        // The command returns the changed lesson, which replaces the demo's copy. The result is
        // dereferenced, so the update has to succeed.
        demo->lesson = *test::WaitFor(demo->commands->UpdateLessonPlan(demo->lesson.id, topic, description));
    }
    // Open runs inside this expression, after all the preparation above. The tab numbers are 0 for
    // attendances, 1 for grading, 2 for the lesson plan and 3 for OneNote.
    return {{u"viewModel"_s, QVariant::fromValue<QObject*>(demo->Open())},
            {u"dialogs"_s, QVariantList()},
            {u"tab"_s, shot == LessonShot::OneNote || shot == LessonShot::OneNoteSignedIn ? 3
                       : shot == LessonShot::Planning                                     ? 2
                       : grading                                                          ? 1
                                                                                          : 0}};
}

// Opens the page first and then builds one dialog over it, because the dialog's content is usually
// a view model that belongs to the opened page.
QVariantMap LessonDialogProperties(QObject& owner, LessonDialog kind)
{
    auto* demo = new LessonDemo(owner);
    demo->MarkSome();
    if (kind == LessonDialog::StudentsToGrade) {
        demo->GiveATest();
    }
    if (kind == LessonDialog::OneNotePage) {
        demo->settings.m_OneNoteRefreshToken = u"demo"_s;
        demo->oneNote = std::make_unique<DemoOneNoteAccount>(demo->settings, *demo->commands);
    }
    CourseAppointmentViewModel* page = demo->Open();
    CourseAppointmentAttendancesViewModel* tab = page->Attendances();
    // The second row serves as the default student, so the list needs at least two; only the
    // remark dialog picks another one.
    EditAttendanceViewModel* row = tab->Attendances()->Rows().at(1);
    ContentDialogModel* dialog = nullptr;
    switch (kind) {
    case LessonDialog::Attendance:
        dialog =
            DialogOf(owner, QUrl(u"qrc:/Vellora/UI/Views/Lesson/Attendances/EditAttendanceControl.qml"_s),
                     row, Resources::Attendance(), QString(), nullptr);
        break;
    // Adds a ready-made remark status to the store and then edits the student who has a free
    // remark.
    case LessonDialog::Remark: {
        RemarkStatus talking;
        talking.title = Resources::Language() == u"de"_s ? u"Schwätzt"_s : u"Talking"_s;
        talking.icon = u"talking"_s;
        talking.showInAttendance = true;
        demo->data->InsertObject(talking);
        // The student with the free remark.
        for (EditAttendanceViewModel* candidate : tab->Attendances()->Rows()) {
            // There is no break, so the last row with a remark wins. If no row has one, the
            // default row stays.
            if (!candidate->Attendance.remark.value_or(QString()).isEmpty()) {
                row = candidate;
            }
        }
        // The editor starts with the remark already stored, or with an empty text, so that the
        // dialog shows it as being edited.
        row->SetEditRemark(row->Attendance.remark.value_or(QString()));
        dialog =
            DialogOf(owner, QUrl(u"qrc:/Vellora/UI/Views/Lesson/Attendances/EditAttendanceRemarkView.qml"_s),
                     row, Resources::EditRemark(), Resources::Done(), row->SaveRemarkCommand(), false);
        break;
    }
    case LessonDialog::Legend:
        dialog = DialogOf(owner, QUrl(u"qrc:/Vellora/UI/Views/Courses/AttendanceLegendView.qml"_s), tab,
                          Resources::AttendanceLegend(), Resources::Close(), nullptr, false);
        break;
    // The test given before the page opened is what leaves students to choose from here.
    case LessonDialog::StudentsToGrade:
        dialog =
            DialogOf(owner, QUrl(u"qrc:/Vellora/UI/Views/Grading/SelectStudentsNotYetGradedControl.qml"_s),
                     page->Grading(), Resources::ChooseStudentsForGrading(), Resources::Choose(),
                     page->Grading()->ConfirmSelectStudentsForGradingCommand());
        break;
    case LessonDialog::OneNotePage: {
        // The dialog gets only a plain pointer, so the demo object keeps the chooser alive.
        demo->chooser = demo->oneNote->MakeChooser();
        SelectOneNotePageViewModel* chooser = demo->chooser.get();
        // Course and lesson are set before the notebooks are loaded, so the chooser knows both by
        // the time it loads.
        chooser->SetCourseId(demo->course.id);
        chooser->SetAppointment(demo->lesson);
        test::WaitFor(chooser->LoadNotebooks(false));
        // Relies on a notebook being selected once loading has finished; its sections are the rows
        // searched below.
        OneNoteSectionRows* sections = chooser->SelectedNotebook()->Sections();
        // Finds a row by the id from DemoOneNote, which is the same in both languages while the
        // names are not. Gives -1 for an id without a row.
        const auto rowOf = [sections](const QString& id) {
            for (int row = 0; row < sections->rowCount(); ++row) {
                if (sections->at(row)->Id() == id) {
                    return row;
                }
            }
            return -1;
        };
        // The group is opened before the section is looked up, so the row number used for the
        // selection fits the list as it then stands.
        sections->at(rowOf(u"g-year7"_s))->ExpandCollapseCommand()->execute();
        chooser->selectSection(rowOf(u"s-fractions"_s));
        // Selecting a section returns nothing to wait for, so the event loop is run here until
        // pages have arrived. The limit of five seconds keeps a failed load from hanging the
        // program.
        QDeadlineTimer deadline(5000);
        while ((chooser->IsLoadingPages() || chooser->Pages().isEmpty()) && !deadline.hasExpired()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        }
        // Counts from 0, so this is the second page of the section.
        chooser->selectPage(1);
        dialog = DialogOf(owner, QUrl(u"qrc:/Vellora/UI/Views/Lesson/Planning/ChooseOneNotePageView.qml"_s),
                          chooser, Resources::ChooseOneNotePage(), Resources::Select(),
                          chooser->ConfirmOneNoteSelectionCommand());
        break;
    }
    }
    return {{u"viewModel"_s, QVariant::fromValue<QObject*>(page)},
            {u"dialogs"_s, QVariantList{QVariant::fromValue<QObject*>(dialog)}},
            {u"tab"_s, kind == LessonDialog::StudentsToGrade ? 1
                       : kind == LessonDialog::OneNotePage   ? 3
                                                             : 0}};
}

} // namespace vellora::gallery

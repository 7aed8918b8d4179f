/*
 * Drives the page of one student, shown alone or within a course, and keeps that student's remark
 * drafts. Opening the page, returning to it and choosing a student or course lead to Show, which
 * has the factory make a new view model and hands it to SetStudent, where drafts are stored and
 * reset and the views are told. m_student, m_course and m_courseId are the shared state, and the
 * type of m_student decides whether the page has a course. Remarks are stored by coroutines that
 * may outlast the page, so they reach it through a QPointer.
 */
#include "viewmodels/studentpages/studentpageviewmodel.h"

#include "viewmodels/common/assignandnotify.h"
#include "viewmodels/common/gradingmessages.h"
#include "viewmodels/common/irequestscopefactory.h"
#include "viewmodels/common/messenger.h"
#include "viewmodels/common/objectlist.h"
#include "viewmodels/common/shellmessages.h"
#include "viewmodels/coursemembers/studentincourseviewmodel.h"
#include "viewmodels/courses/courseviewmodel.h"
#include "viewmodels/grading/studentgradesviewmodels.h"
#include "viewmodels/students/studentmessages.h"
#include "viewmodels/students/studentviewmodel.h"

#include "common/error.h"
#include "contracts/ilogger.h"
#include "contracts/inavigationservice.h"
#include "localization/resources.h"

#include <QPointer>

using namespace Qt::StringLiterals;

namespace vellora {

namespace {

const QString Separator = u"___"_s;

// Surrounding blanks are allowed, so " 12 " gives 12. An empty part, letters or a number too large
// for an int throw FormatError, whose text quotes the whole parameter as well as the bad part. The
// sign is not checked: "-3" gives -3.
int IdOf(const QString& part, const QString& text)
{
    bool ok = false;
    const int id = part.trimmed().toInt(&ok);
    if (!ok) {
        throw FormatError(u"The student page cannot open \"%1\": \"%2\" is no id."_s.arg(text, part));
    }
    return id;
}

} // namespace

// The handlers capture this, so their registrations must end before the page does; the destructor
// sees to that. A page covered by another one still receives messages, which is why the handlers
// that change the shown student ask IsInFront first.
StudentPageViewModel::StudentPageViewModel(StudentPageServices services, QObject* parent)
    : QObject(parent)
    , m_services(services)
{
    Messenger& messenger = m_services.messenger;
    messenger.Register<NextItemMessage>(this, [this](const NextItemMessage&) { ShowNeighbour(1); });
    messenger.Register<PreviousItemMessage>(this, [this](const PreviousItemMessage&) { ShowNeighbour(-1); });
    messenger.Register<ShowSwitchContextUiMessage>(this, [this](const ShowSwitchContextUiMessage&) {
        if (IsInFront() && HasCourse()) {
            SetIsChoosingCourse(true);
        }
    });
    messenger.Register<SelectStudentMessage>(this, [this](const SelectStudentMessage& message) {
        if (!IsInFront()) {
            return;
        }
        SetIsChoosingCourse(false);
        // A message without a course keeps the course shown so far. While m_courseId is still -1
        // no course is passed on, and the student is shown alone.
        if (message.Course) {
            m_courseId = message.Course->id;
        }
        Show(message.Student.id, m_courseId >= 0 ? std::optional<int>(m_courseId) : std::nullopt);
    });
    messenger.Register<SelectStudentTermMessage>(this, [this](const SelectStudentTermMessage& message) {
        if (!IsInFront() || m_student == nullptr) {
            return;
        }
        // The student shown, not the message's: the term chooser may have been opened for another.
        m_courseId = message.Course.id;
        Show(m_student->Id(), m_courseId);
    });
    // Another calculation mode or rounding, a grade added, a category edited: the shown grades are
    // read again, on whichever page they were changed.
    messenger.Register<RecalculateGradesMessage>(this, [this](const RecalculateGradesMessage&) {
        if (StudentInCourseViewModel* inCourse = StudentInCourse(); inCourse != nullptr && m_gradesRead) {
            if (StudentInCourseGradesViewModel* grades = inCourse->Grades()) {
                grades->StartLoadGrades();
            }
        }
    });
}

StudentPageViewModel::~StudentPageViewModel()
{
    // Unregistering comes first, so that no message sent while the remarks are stored reaches a
    // page being destroyed. The drafts can still be compared here, because m_student is a child of
    // the page and is deleted only after this body.
    m_services.messenger.UnregisterAll(this);
    saveRemarksChanges();
}

// "12___345" gives course 12 and student 345, and "345" gives student 345 with no course. A third
// part, as in "12___345___x", is not looked at. Empty text splits into one empty part, so it ends
// in a FormatError.
StudentPageViewModel::Parameter StudentPageViewModel::ParseParameter(const QString& text)
{
    const QStringList parts = text.split(Separator);
    Parameter parameter;
    if (parts.size() >= 2) {
        parameter.CourseId = IdOf(parts.at(0), text);
        parameter.StudentId = IdOf(parts.at(1), text);
    } else {
        parameter.StudentId = IdOf(parts.at(0), text);
    }
    return parameter;
}

// A bad parameter throws before anything is shown or m_courseId is changed. Show runs before the
// wait, so the student is already on the page while the other students of the course are being
// read.
QCoro::Task<void> StudentPageViewModel::Init(QVariant parameter)
{
    m_parameter = parameter;
    const Parameter parsed = ParseParameter(parameter.toString());
    if (parsed.CourseId) {
        m_courseId = *parsed.CourseId;
    }
    Show(parsed.StudentId, parsed.CourseId);
    // Next and previous step through the course's students, which are read on a worker.
    if (m_course != nullptr) {
        QPointer<StudentPageViewModel> self(this);
        QCoro::Task<void> loading = m_course->LoadStudents();
        co_await std::move(loading);
        if (!self) {
            co_return;
        }
    }
}

// The store is asked first whether the student, or the membership in the course, still exists, and
// only then is the page filled anew. The answer travels in stays to the end because co_await is
// not allowed inside a catch handler. A page without a student goes back too.
QCoro::Task<void> StudentPageViewModel::Reinit()
{
    bool stays = false;
    try {
        if (m_student != nullptr) {
            const int studentId = m_student->Id();
            if (HasCourse()) {
                stays = m_services.data.courses->GetCourseMembership(m_courseId, studentId).has_value();
                if (stays) {
                    Show(studentId, m_courseId);
                }
            } else {
                stays = m_services.data.students->GetStudent(studentId).has_value();
                if (stays) {
                    Show(studentId, std::nullopt);
                }
            }
        }
    } catch (const std::exception& error) {
        if (m_services.logger != nullptr) {
            m_services.logger->Error(error, u"The student page cannot show its student again."_s);
        }
        // Show may have thrown after stays became true, so it is reset; otherwise the page would
        // stay open on outdated data.
        stays = false;
    }
    if (!stays) {
        co_await m_services.navigation.GoBack();
    }
}

bool StudentPageViewModel::IsInFront() const
{
    return m_services.navigation.CurrentViewModel() == this;
}

// The factory's result is released to a raw pointer here, and SetStudent makes the page its parent
// and so its owner. The new student is made before the old one is touched, so if that throws, the
// page keeps what it shows.
void StudentPageViewModel::Show(int studentId, std::optional<int> courseId)
{
    StudentViewModel* shown = nullptr;
    if (courseId) {
        shown = m_services.factory.CreateStudentInCourse(studentId, *courseId).release();
    } else {
        shown = m_services.factory.CreateStudent(studentId).release();
    }
    // The course's view model is kept while the course stays the same, and with it the students it
    // has loaded, so stepping through a course does not read them again for each student.
    if (courseId && (m_course == nullptr || m_course->CourseId() != *courseId)) {
        if (m_course != nullptr) {
            m_course->deleteLater();
        }
        m_course = m_services.factory.CreateCourse(*courseId).release();
        if (m_course != nullptr) {
            m_course->setParent(this);
        }
    }
    SetStudent(shown);
}

// The order matters: the drafts are stored while m_student is still the former student, the new
// drafts are set before studentChanged lets the views read them, and the former student is deleted
// last.
void StudentPageViewModel::SetStudent(StudentViewModel* student)
{
    // The drafts of the student who was shown are stored first.
    saveRemarksChanges();
    StudentViewModel* before = m_student;
    if (before != nullptr) {
        // The former student lives on until the event loop deletes it; without this, a photo
        // arriving late would still refresh the navigation bar.
        disconnect(before, nullptr, this, nullptr);
    }
    m_student = student;
    m_gradesRead = false;
    if (m_student != nullptr) {
        m_student->setParent(this);
        // The photo arrives after the page opened; the navigation bar shows it then.
        connect(m_student, &StudentViewModel::imageSourceChanged, this, [this] {
            if (IsInFront()) {
                m_services.messenger.Send(NavigationBarChangedMessage{});
            }
        });
    }
    ResetDrafts();
    // Grades and lessons need a course, so a student without one falls back to the remarks tab.
    // Contact info and remarks stay selected as they were.
    if (!HasCourse() && m_selectedTab == GradesTab) {
        SetSelectedTab(RemarksTab);
    }
    if (!HasCourse() && m_selectedTab == LessonsTab) {
        SetSelectedTab(RemarksTab);
    }
    Q_EMIT studentChanged();
    // Views bound to the former student let go of it with the notification above.
    if (before != nullptr) {
        before->deleteLater();
    }
    if (StudentInCourseViewModel* inCourse = StudentInCourse()) {
        QPointer<StudentPageViewModel> self(this);
        inCourse->LoadAttendances().then([] {},
                                         [self](const std::exception& error) {
                                             // The lessons tab shows the failure of its counts.
                                             if (self && self->m_services.logger != nullptr) {
                                                 self->m_services.logger->Error(
                                                     error,
                                                     u"The attendances of a student cannot be counted."_s);
                                             }
                                         });
    }
}

// qobject_cast gives null both for no student and for a student shown without a course, so callers
// need a single null check.
StudentInCourseViewModel* StudentPageViewModel::StudentInCourse() const
{
    return qobject_cast<StudentInCourseViewModel*>(m_student);
}

bool StudentPageViewModel::HasCourse() const
{
    return StudentInCourse() != nullptr;
}

// Reading has a side effect: it marks the grades as read, which makes the recalculation message
// load them again. The flag is mutable because this getter is const, and SetStudent clears it for
// the next student.
StudentInCourseGradesViewModel* StudentPageViewModel::Grades() const
{
    StudentInCourseViewModel* inCourse = StudentInCourse();
    if (inCourse == nullptr) {
        return nullptr;
    }
    m_gradesRead = true;
    return inCourse->Grades();
}

// Values outside 0 to 3, such as -1 or 4, are ignored and leave the current tab selected.
void StudentPageViewModel::SetSelectedTab(int tab)
{
    if (m_selectedTab == tab || tab < GradesTab || tab > ContactInfoTab) {
        return;
    }
    m_selectedTab = tab;
    Q_EMIT selectedTabChanged();
}

CourseViewModel* StudentPageViewModel::CurrentCourse()
{
    return m_course;
}

// Only the sign of step counts: above zero means next, otherwise previous. If the course's
// students are not loaded, the method starts loading them and calls itself again afterwards, which
// repeats the checks because the page may have been covered or its student changed meanwhile.
void StudentPageViewModel::ShowNeighbour(int step)
{
    StudentInCourseViewModel* shown = StudentInCourse();
    if (!IsInFront() || shown == nullptr) {
        return;
    }
    CourseViewModel* course = CurrentCourse();
    if (course == nullptr) {
        return;
    }
    if (!course->IsStudentsLoaded()) {
        // Steps once the course's students are read.
        course->LoadStudents().then(
            [self = QPointer<StudentPageViewModel>(this), step] {
                // Checking IsStudentsLoaded again keeps a load that ended without students loaded
                // from starting another one, over and over.
                if (self && self->CurrentCourse() != nullptr && self->CurrentCourse()->IsStudentsLoaded()) {
                    self->ShowNeighbour(step);
                }
            },
            [logger = m_services.logger](const std::exception& error) {
                // The logger is captured by itself, so a failure is logged even when the page is
                // gone by then.
                if (logger != nullptr) {
                    logger->Error(error, u"The course's students could not be read."_s);
                }
            });
        return;
    }
    const QVariant parameter = QVariant::fromValue<QObject*>(shown);
    const bool possible =
        step > 0 ? course->canShowNextStudent(parameter) : course->canShowPreviousStudent(parameter);
    if (!possible) {
        return;
    }
    // Stored before the command runs, while m_student is still the student the drafts belong to.
    saveRemarksChanges();
    Command* command = step > 0 ? course->ShowNextStudentCommand() : course->ShowPreviousStudentCommand();
    command->execute(parameter);
}

// ---- Remarks ------------------------------------------------------------------------------------

void StudentPageViewModel::ResetDrafts()
{
    // Both drafts start equal to the stored remarks, so saveRemarks and saveCourseRemark find no
    // difference until the text is edited.
    SetRemarkDraft(m_student != nullptr ? m_student->Remark() : QString());
    StudentInCourseViewModel* inCourse = StudentInCourse();
    SetCourseRemarkDraft(inCourse != nullptr ? inCourse->CourseRemark() : QString());
    SetRemarkError(QString());
}

void StudentPageViewModel::SetRemarkDraft(const QString& text)
{
    AssignAndNotify(m_remarkDraft, text, this, &StudentPageViewModel::remarkDraftChanged);
}

void StudentPageViewModel::SetCourseRemarkDraft(const QString& text)
{
    AssignAndNotify(m_courseRemarkDraft, text, this, &StudentPageViewModel::courseRemarkDraftChanged);
}

void StudentPageViewModel::SetRemarkError(const QString& error)
{
    AssignAndNotify(m_remarkError, error, this, &StudentPageViewModel::remarkErrorChanged);
}

void StudentPageViewModel::saveRemarks()
{
    if (m_student == nullptr || m_student->Remark() == m_remarkDraft) {
        return;
    }
    // Nobody waits for the task. AwaitRemark already shows a failed store as the remark error, so
    // the handler here has nothing left to do.
    StoreRemark(m_student, m_remarkDraft).then([] {}, [](const std::exception&) {});
}

void StudentPageViewModel::saveCourseRemark()
{
    StudentInCourseViewModel* inCourse = StudentInCourse();
    // Without a membership there is no place for a course remark, so the draft is not sent.
    if (inCourse == nullptr || !inCourse->GetCourseMembership() ||
        inCourse->CourseRemark() == m_courseRemarkDraft) {
        return;
    }
    StoreCourseRemark(inCourse, m_courseRemarkDraft).then([] {}, [](const std::exception&) {});
}

void StudentPageViewModel::saveRemarksChanges()
{
    saveRemarks();
    saveCourseRemark();
}

QCoro::Task<void> StudentPageViewModel::StoreRemark(StudentViewModel* student, QString text)
{
    // The command is sent before the first suspension, while the student is surely alive.
    QCoro::Task<void> storing = AwaitRemark(student, student->UpdateStudentRemark(std::move(text)));
    co_await std::move(storing);
}

QCoro::Task<void> StudentPageViewModel::StoreCourseRemark(StudentInCourseViewModel* student, QString text)
{
    QCoro::Task<void> storing = AwaitRemark(student, student->UpdateCourseRemark(std::move(text)));
    co_await std::move(storing);
}

// After the wait, student may have been deleted; it is only compared as an address and never
// dereferenced. A failure leaves the draft untouched, so it still differs from the stored remark
// and the next save tries again.
QCoro::Task<void> StudentPageViewModel::AwaitRemark(StudentViewModel* student, QCoro::Task<void> storing)
{
    QPointer<StudentPageViewModel> self(this);
    try {
        co_await std::move(storing);
    } catch (const std::exception& error) {
        if (self) {
            self->SetRemarkError(
                Resources::Format(Resources::RemarkSaveFailed(), QString::fromUtf8(error.what())));
        }
        co_return;
    }
    if (self && self->m_student == student) {
        self->SetRemarkError(QString());
    }
}

// ---- The course chooser -------------------------------------------------------------------------

void StudentPageViewModel::SetIsChoosingCourse(bool choosing)
{
    AssignAndNotify(m_isChoosingCourse, choosing, this, &StudentPageViewModel::isChoosingCourseChanged);
}

QVariantList StudentPageViewModel::CourseObjects() const
{
    return m_student != nullptr ? ObjectList(m_student->CourseViewModels()) : QVariantList();
}

// Looks up m_courseId among the student's own courses: with the ids 4, 9 and 12 and m_courseId 9
// the result is 1. The position refers to the same list that CourseObjects returns.
int StudentPageViewModel::CourseIndex() const
{
    if (m_student == nullptr || !HasCourse()) {
        return -1;
    }
    const QList<CourseViewModel*>& courses = m_student->CourseViewModels();
    for (qsizetype i = 0; i < courses.size(); ++i) {
        if (courses.at(i)->CourseId() == m_courseId) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Does not change the page itself. The message comes back to the handler registered in the
// constructor, which closes the chooser and shows the student in the picked course. An index
// outside the list, such as -1 for no choice, is ignored.
void StudentPageViewModel::chooseCourse(int index)
{
    if (m_student == nullptr) {
        return;
    }
    const QList<CourseViewModel*>& courses = m_student->CourseViewModels();
    if (index < 0 || index >= courses.size()) {
        return;
    }
    m_services.messenger.Send(SelectStudentMessage{m_student->GetStudent(), courses.at(index)->Course()});
}

void StudentPageViewModel::ShowNext()
{
    ShowNeighbour(1);
}

void StudentPageViewModel::ShowPrevious()
{
    ShowNeighbour(-1);
}

// ---- Navigation bar -----------------------------------------------------------------------------

QString StudentPageViewModel::Title() const
{
    return m_student != nullptr ? m_student->DisplayName() : QString();
}

// Without a student a fixed grey is returned, so the navigation bar still gets a valid colour.
QString StudentPageViewModel::Color() const
{
    return m_student != nullptr ? m_student->Color() : u"#3B3B3B"_s;
}

QString StudentPageViewModel::Initials() const
{
    return m_student != nullptr ? m_student->Initials() : QString();
}

QVariant StudentPageViewModel::LoadImageSource()
{
    return m_student != nullptr ? QVariant(m_student->ImageSource()) : QVariant();
}

bool StudentPageViewModel::CanSwitchContext() const
{
    const StudentInCourseViewModel* inCourse = StudentInCourse();
    return inCourse != nullptr && inCourse->CanSwitchContext();
}

void StudentPageViewModel::NavigateUp()
{
    if (StudentInCourseViewModel* inCourse = StudentInCourse()) {
        inCourse->NavigateUp();
    }
}

} // namespace vellora

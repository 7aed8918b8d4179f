/*
 * Gives checklist tests a filled store, a fixed clock and dialogs they can steer from outside.
 * ChecklistTest adds students to the lesson fixture's course and hands its own parts to the view
 * models through Services and PageServices. The view models then open their dialogs on
 * ChecklistDialogs, which records each request and suspends the caller until the test calls
 * PressPrimary or Finish. Lists are created through the command service and read back from the
 * store, so tests see what was really saved.
 */
#pragma once

#include "lessonfixture.h"

#include "common/awaitsignal.h"
#include "tests/support/dialogservicestub.h"
#include "viewmodels/checklists/addchecklistviewmodels.h"
#include "viewmodels/checklists/checklistmessages.h"
#include "viewmodels/checklists/checklistssettingsviewmodel.h"
#include "viewmodels/checklists/checklistviewmodels.h"
#include "viewmodels/lesson/courseappointmentpreparationsviewmodel.h"

#include <QObject>
#include <QPointer>

#include <deque>

namespace vellora::test {

// Dialogs that stay open until the test closes them; text dialogs answer from a queue (Cancel
// when it is empty) and confirmations with a set button.
class ChecklistDialogs final : public QObject, public DialogServiceStub
{
    Q_OBJECT

public:
    using DialogServiceStub::ShowAsync;
    // Entries stay in the list after their dialog has closed. The QPointers turn null once the
    // view model or command is destroyed, so an old entry does not dangle.
    struct Shown
    {
        QString title;
        QString templateName;
        QPointer<QObject> dataContext;
        QPointer<Command> primary;
    };
    std::vector<Shown> shown;
    QStringList texts; // "<title> | <initial text>" of every text dialog
    std::deque<InputTextResult> answers;
    QStringList confirmations; // "<title> | <message>"
    int confirmationAnswer = 1;
    int open = 0;
    // Text dialogs stay open until Finish, answering Cancel.
    bool holdTextDialogs = false;

    QCoro::Task<int> ShowRequest(DialogRequest request) override
    {
        shown.push_back({request.Title, request.Template, request.DataContext, request.PrimaryCommand});
        ++open;
        // Suspends until Finish emits the signal. All open dialogs wait on the same signal, so one
        // Finish closes every one of them with the same result.
        const int result = co_await AwaitSignal(this, &ChecklistDialogs::Finished);
        --open;
        co_return result;
    }
    // Presses the primary button as the shell does: runs its command, closes on success.
    bool PressPrimary()
    {
        // Acts on the dialog shown last, so at least one must have been shown.
        Command* command = shown.back().primary;
        // A missing command counts as not run. When the command reports failure the dialog stays
        // open, and the test can correct the input and press again.
        const bool ran = command != nullptr && WaitFor(command->ExecuteAsync());
        if (ran) {
            Finish(1);
        }
        return ran;
    }
    void Finish(int result)
    {
        Q_EMIT Finished(result);
        // Lets pending events run, so that work queued by the closing dialog is done before the
        // test goes on.
        QCoreApplication::processEvents();
    }
    // Counts the dialogs from ShowRequest; confirmations and text dialogs do not change it.
    int OpenDialogCount() const override { return open; }
    QCoro::Task<int> ShowConfirmationDialog(QString title, QString message, QString, QString) override
    {
        confirmations << title + QStringLiteral(" | ") + message;
        co_return confirmationAnswer;
    }
    QCoro::Task<InputTextResult> ShowInputTextDialog(QString title, QString, QString, QString, bool,
                                                     QString initialText) override
    {
        texts << title + QStringLiteral(" | ") + initialText;
        // Holding takes precedence over the queue: a held dialog ends as Cancel (2) whatever
        // result Finish is given, and leaves the queued answers untouched.
        if (holdTextDialogs) {
            co_await AwaitSignal(this, &ChecklistDialogs::Finished);
            co_return InputTextResult{2, initialText};
        }
        if (answers.empty()) {
            co_return InputTextResult{2, initialText};
        }
        const InputTextResult answer = answers.front();
        answers.pop_front();
        co_return answer;
    }

Q_SIGNALS:
    void Finished(int result);
};

// A course with three students on a store of its own, the real command service over it, and a
// clock on Monday 18 March 2024.
class ChecklistTest : public LessonTest
{
protected:
    void SetUp() override
    {
        // Comes first, because the students below are stored and enrolled in the course it sets
        // up.
        LessonTest::SetUp();
        DateTime::SetClock([] { return DateTime(2024, 3, 18, 9, 0, 0, 0, DateTimeKind::Utc); });
        anna = AddStudent(QStringLiteral("Anna"), QStringLiteral("Berg"));
        ben = AddStudent(QStringLiteral("Ben"), QStringLiteral("Corte"));
        carl = AddStudent(QStringLiteral("Carl"), QStringLiteral("Dorn"));
        annaIn = Enrol(course, anna);
        benIn = Enrol(course, ben);
        carlIn = Enrol(course, carl);
    }
    // The clock is static and would otherwise stay at the fixed date for later tests.
    void TearDown() override { DateTime::SetClock({}); }

    ChecklistServices Services()
    {
        // Built anew on each call but referring to the same fixture members, so all view models
        // made from it share one store and one set of dialogs.
        return ChecklistServices{*data, *commands, checklistDialogs, outside, settings, messenger, &logger,
                                 {},    {}};
    }

    ChecklistsPageServices PageServices()
    {
        // The two factories run when the page opens an add dialog. They capture this, so a page
        // must not outlive the fixture.
        return ChecklistsPageServices{Services(), dispatcher, nullptr,
                                      [this] { return std::make_unique<AddChecklistViewModel>(Services()); },
                                      [this] { return std::make_unique<AddTodoListViewModel>(Services()); }};
    }

    // A page after its first load.
    std::unique_ptr<ChecklistsSettingsViewModel> LoadedPage()
    {
        auto page = std::make_unique<ChecklistsSettingsViewModel>(PageServices());
        WaitFor(page->Load(false));
        return page;
    }

    Checklist AddStudentChecklist(const QString& title, const DateTime& due)
    {
        WaitFor(commands->AddChecklist(course.id, title, due));
        return LastList();
    }
    Checklist AddTodos(int courseId, const QString& title, const DateTime& due, const QString& todos,
                       int appointmentId = -1)
    {
        // The command takes the appointment before the title, whereas this helper puts it last so
        // that it can default to -1.
        WaitFor(commands->AddTodoList(courseId, appointmentId, title, due, todos));
        return LastList();
    }
    Checklist LastList()
    {
        // The newest list is the one with the highest id across both types. At least one list must
        // exist, since the result of max_element is dereferenced.
        QList<Checklist> lists = data->GetChecklists(Checklist::ChecklistType());
        lists += data->GetChecklists(Checklist::TodoType());
        return *std::max_element(lists.begin(), lists.end(),
                                 [](const Checklist& a, const Checklist& b) { return a.id < b.id; });
    }
    // An attendance of the student in the lesson, stored with the status.
    Attendance Noteworthy(const CourseMembership& membership, const Appointment& lesson,
                          AttendanceStatusEnum status)
    {
        Attendance attendance;
        attendance.appointmentFK = lesson.id;
        attendance.coursemembershipFK = membership.id;
        attendance.attendancestatusFK = AttendanceStatusExtensions::GetDBId(status);
        data->InsertObject(attendance);
        return attendance;
    }
    AttendanceStatusEnum StatusOf(const Attendance& attendance)
    {
        // Reads the row again by id, so it shows changes made in the store since the passed copy
        // was taken. The row must still exist.
        return AttendanceStatusExtensions::GetAttendanceStatus(
            data->GetAttendance(attendance.id)->attendancestatusFK);
    }
    QList<ChecklistEntry> EntriesOf(const Checklist& list) { return data->GetChecklistEntries(list); }

    // The cards' subtitles (list titles, "Attendance") in the page's order.
    static QStringList SubTitles(const ChecklistsSettingsViewModel& page)
    {
        QStringList texts;
        // A page whose cards are not set yet is treated as having none.
        for (ChecklistItemGroup* card : page.Checklists().value_or(QList<ChecklistItemGroup*>())) {
            texts << card->List()->DisplaySubTitle();
        }
        return texts;
    }

    Student anna;
    Student ben;
    Student carl;
    CourseMembership annaIn;
    CourseMembership benIn;
    CourseMembership carlIn;
    ChecklistDialogs checklistDialogs;
};

} // namespace vellora::test

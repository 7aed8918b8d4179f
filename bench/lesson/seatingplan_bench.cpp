// The seating-plan editor for the school year's largest course (25 students, every one seated in
// the stored plan): the time from opening to its first frame, and from Save to the frame of the
// lesson page's attendance tab that shows the saved plan again.
#include "contracts/modelfactory.h"
#include "lessonpageservices.h"
#include "machineload.h"
#include "models/seat.h"
#include "pagebench.h"
#include "viewmodels/common/seatgridmodel.h"
#include "viewmodels/lesson/courseappointmentattendancesviewmodel.h"
#include "viewmodels/lesson/courseappointmentviewmodel.h"
#include "viewmodels/lesson/editseatingplanviewmodel.h"
#include "viewmodels/schedule/appointmentviewmodel.h"

#include <benchmark/benchmark.h>

#include <memory>

using namespace Qt::StringLiterals;
using namespace vellora;
using namespace vellora::bench;

namespace {

struct SchoolYear : SchoolYearPages
{
    SchoolYear()
        : SchoolYearPages(MidYear)
        , course(LargestCourse())
        , lessons(LessonsInOrder(course))
    {
        QList<std::optional<Seat>> seats;
        int place = 0;
        for (const CourseMembership& membership : data->GetCourseMemberships(course.id)) {
            Seat seat;
            seat.courseMembershipFK = membership.id;
            seat.column = place % 8;
            seat.row = place / 8;
            seats.append(seat);
            ++place;
        }
        data->UpdateSeatingPlan(course.id, seats);
        settings.SetShowSeatingPlan(true);
    }

    std::unique_ptr<EditSeatingPlanViewModel> NewEditor()
    {
        return std::make_unique<EditSeatingPlanViewModel>(
            EditSeatingPlanServices{*data, *commands, models, settings, navigation, messageBoxes, messenger,
                                    StudentServices{data.get(), commands.get(), &settings}, nullptr});
    }

    std::unique_ptr<CourseAppointmentViewModel> NewLessonPage()
    {
        return std::make_unique<CourseAppointmentViewModel>(test::LessonPageServicesOver(
            *data, *commands, dialogs, dispatcher, messageBoxes, navigation, messenger, settings));
    }

    ModelFactory models;
    test::InlineDispatcher dispatcher;
    Course course;
    QList<Appointment> lessons;
};

SchoolYear& Year()
{
    static SchoolYear year;
    return year;
}

const QSize EditorSize(1100, 800);

// Init (students and plan read on a worker), the page's QML with its 100 seats, the first frame.
void BM_OpenSeatingPlanEditor(benchmark::State& state)
{
    SchoolYear& year = Year();
    PageEngine engine;
    for (auto _ : state) {
        auto editor = year.NewEditor();
        QCoro::waitFor(editor->Init(QVariant(year.course.id)));
        auto view = ShowPage(engine, editor.get(), u"qrc:/Vellora/UI/Views/Lesson/EditSeatingPlanView.qml"_s,
                             EditorSize);
        benchmark::DoNotOptimize(view->grabWindow());
        state.PauseTiming();
        if (!view->errors().isEmpty()) {
            state.SkipWithError("the editor did not load");
            break;
        }
        state.counters["seated"] = static_cast<double>(editor->SeatedStudents().size());
        view.reset();
        state.ResumeTiming();
    }
    bench::RecordMachineLoad(state);
}
BENCHMARK(BM_OpenSeatingPlanEditor)->Unit(benchmark::kMillisecond);

// Save with every student seated (no question), through the store, to the frame of the attendance
// tab whose plan was filled again by the message.
void BM_SaveToAttendancePlan(benchmark::State& state)
{
    SchoolYear& year = Year();
    PageEngine engine;
    auto page = year.NewLessonPage();
    QCoro::waitFor(
        page->Init(u"Views.CourseDetailView___%1___%2"_s.arg(year.course.id).arg(year.lessons.at(0).id)));
    auto lessonView =
        ShowPage(engine, page.get(), u"qrc:/Vellora/UI/Views/Lesson/LessonView.qml"_s, EditorSize);
    lessonView->grabWindow();
    for (auto _ : state) {
        state.PauseTiming();
        auto editor = year.NewEditor();
        QCoro::waitFor(editor->Init(QVariant(year.course.id)));
        state.ResumeTiming();
        const bool saved = QCoro::waitFor(editor->Save());
        benchmark::DoNotOptimize(lessonView->grabWindow());
        state.PauseTiming();
        // The message refills the tab within the save.
        if (!saved || page->Attendances()->SeatGrid()->rowCount() != editor->SeatedStudents().size()) {
            state.SkipWithError("the attendance tab did not show the saved plan");
            break;
        }
        state.ResumeTiming();
    }
    state.counters["seats"] = page->Attendances()->SeatGrid()->rowCount();
    bench::RecordMachineLoad(state);
}
BENCHMARK(BM_SaveToAttendancePlan)->Unit(benchmark::kMillisecond);

} // namespace

/*
 * Exports a course to an .xlsx workbook from a dialog. ConfirmExportToExcel is one coroutine: it
 * asks for a file, loads the students, gathers course and settings with CollectInput on the GUI
 * thread, then hands them to a worker that builds and saves the workbook. The worker answers with
 * an ExportRun; meanwhile step texts come back through UpdateExportStatus, and a shared atomic
 * flag carries a cancel request the other way. m_isProgressRunning spans the run and decides
 * whether another may start and what Cancel does. OpenSaved goes on by itself afterwards, without
 * the view model.
 */
#include "viewmodels/courses/exportcoursetoexcelviewmodel.h"

#include "viewmodels/common/assignandnotify.h"
#include "viewmodels/common/icontentdialogservice.h"
#include "viewmodels/coursemembers/studentincourseviewmodel.h"
#include "viewmodels/courses/courseviewmodel.h"
#include "viewmodels/students/studentviewmodelhelper.h"

#include "common/runonworker.h"
#include "common/stringextensions.h"
#include "contracts/iexcelservice.h"
#include "contracts/ifilesavepickerservice.h"
#include "contracts/ilauncherservice.h"
#include "contracts/imessageboxservice.h"
#include "contracts/itoastservice.h"
#include "contracts/ivellorasettingsservice.h"
#include "localization/resources.h"

#include <QDir>
#include <QMetaObject>

#include <qcoro/qcorofuture.h>

using namespace Qt::StringLiterals;

namespace vellora {

namespace {

// What the worker hands back: whether it wrote the file, or why not.
struct ExportRun
{
    // The worker sets at most one of Saved, Cancelled, NoData and Error, because each outcome
    // before the save returns at once.
    bool Saved = false;
    // Read only inside the worker, to skip the save; the coroutine looks at the shared flag
    // instead.
    bool Cancelled = false;
    bool NoData = false;
    QString Error;
    // The last step of the sheets: a failed save is told under it.
    QString Step;
};

// Opens the saved workbook and says where it is: in a notice when a program took it, in a message
// when none did, so the teacher can find the file either way. Holds only services that outlive the
// dialog's view model.
QCoro::Task<void> OpenSaved(ILauncherService& launcher, IToastService& toasts,
                            IMessageBoxService& messageBoxes, std::shared_ptr<IStorageFileWrapper> file)
{
    // The path is only shown to the user, so it gets the platform's separators: on Windows
    // C:/Docs/Class.xlsx reads C:\Docs\Class.xlsx.
    const QString path = QDir::toNativeSeparators(file->Path());
    // Kept in a flag and judged after the try block, because C++ allows no co_await inside a catch
    // handler and the message box has to be awaited.
    bool opened = false;
    try {
        QCoro::Task<bool> opening = launcher.LaunchFileAsync(*file);
        opened = co_await std::move(opening);
    } catch (const std::exception&) {
        // A launcher that fails is told like one that found no program: the file is there.
    }
    if (opened) {
        toasts.Show(Resources::Format(Resources::ExcelExportSaved(), path), ToastDuration::Long);
    } else {
        QCoro::Task<void> telling =
            messageBoxes.ShowAsync(Resources::Format(Resources::ExcelExportNotOpened(), path),
                                   Resources::ExcelExportNotOpenedTitle());
        co_await std::move(telling);
    }
}

} // namespace

ExportCourseToExcelViewModel::ExportCourseToExcelViewModel(const Services& services, QObject* parent)
    : QObject(parent)
    , m_services(services)
{
    m_confirm = new Command([this]() { return ConfirmExportToExcel(); },
                            [this] {
                                // IncludeRealGrades and UseColor do not count here: with only
                                // those two ticked the command stays disabled. That is why their
                                // setters below are generated with RefreshConfirm false. A new
                                // option that counts needs both a place in this condition and true
                                // there.
                                return !m_isProgressRunning &&
                                       (IncludeAttendance() || IncludeContactList() || IncludeLessonPlan() ||
                                        IncludeSeparateStudents() || IncludeGradesOverview() ||
                                        IncludeCourseBook() || IncludeGradesAndCategoriesOverview());
                            },
                            this);
    // Has no condition of its own, because Cancel is meaningful with and without a run and tells
    // the two apart itself.
    m_cancel = new Command([this]() { Cancel(); }, {}, this);
}

ExportCourseToExcelViewModel::~ExportCourseToExcelViewModel()
{
    // A run still going ends at its next check; its result is dropped.
    if (m_cancelled) {
        m_cancelled->store(true);
    }
}

QString ExportCourseToExcelViewModel::DialogTitle() const
{
    return Resources::ExportToExcel();
}

// ---- Options: each reads and writes its setting --------------------------------------------------

#define VELLORA_EXPORT_OPTION(Name, Setting, Signal, RefreshConfirm)                                         \
    bool ExportCourseToExcelViewModel::Name() const                                                          \
    {                                                                                                        \
        return m_services.settings.Setting();                                                                \
    }                                                                                                        \
    void ExportCourseToExcelViewModel::Set##Name(bool value)                                                 \
    {                                                                                                        \
        if (m_services.settings.Setting() == value) {                                                        \
            return;                                                                                          \
        }                                                                                                    \
        m_services.settings.Set##Setting(value);                                                             \
        if (RefreshConfirm) {                                                                                \
            IncludeChanged();                                                                                \
        }                                                                                                    \
        Q_EMIT Signal();                                                                                     \
    }

// Each use makes a getter and a setter that go straight to the settings service; the view model
// keeps no copy. A setter given the present value does nothing. Otherwise it stores first and
// refreshes the confirm command second, since that command's condition reads the stored settings
// and would still see the old value the other way round.
VELLORA_EXPORT_OPTION(IncludeCourseBook, ExcelCourseExportIncludeCourseBook, includeCourseBookChanged, true)
VELLORA_EXPORT_OPTION(IncludeAttendance, ExcelCourseExportIncludeAttendance, includeAttendanceChanged, true)
VELLORA_EXPORT_OPTION(IncludeLessonPlan, ExcelCourseExportIncludeLessonPlan, includeLessonPlanChanged, true)
VELLORA_EXPORT_OPTION(IncludeContactList, ExcelCourseExportIncludeContactList, includeContactListChanged,
                      true)
VELLORA_EXPORT_OPTION(IncludeSeparateStudents, ExcelCourseExportIncludeSeparateStudents,
                      includeSeparateStudentsChanged, true)
VELLORA_EXPORT_OPTION(IncludeGradesOverview, ExcelCourseExportIncludeGradesOverview,
                      includeGradesOverviewChanged, true)
VELLORA_EXPORT_OPTION(IncludeGradesAndCategoriesOverview, ExcelCourseExportIncludeGradesAndCategoriesOverview,
                      includeGradesAndCategoriesOverviewChanged, true)
VELLORA_EXPORT_OPTION(IncludeRealGrades, ExcelCourseExportIncludeRealGrades, includeRealGradesChanged, false)
VELLORA_EXPORT_OPTION(UseColor, ExcelExportGradesAndCategoriesUseColor, useColorChanged, false)

#undef VELLORA_EXPORT_OPTION

void ExportCourseToExcelViewModel::IncludeChanged()
{
    m_confirm->raiseCanExecuteChanged();
}

void ExportCourseToExcelViewModel::SetIsProgressRunning(bool running)
{
    if (!AssignAndNotify(m_isProgressRunning, running, this,
                         &ExportCourseToExcelViewModel::isProgressRunningChanged)) {
        return;
    }
    // Comes after the assignment, because the confirm condition reads m_isProgressRunning.
    m_confirm->raiseCanExecuteChanged();
    m_cancel->raiseCanExecuteChanged();
}

void ExportCourseToExcelViewModel::SetExportStep(const QString& step)
{
    AssignAndNotify(m_exportStep, step, this, &ExportCourseToExcelViewModel::exportStepChanged);
}

void ExportCourseToExcelViewModel::UpdateExportStatus(const QString& step)
{
    // Queued even if the caller is on this object's own thread, so the text is set when that
    // thread's event loop reaches it, and steps posted one after another arrive in that order. The
    // lambda holds its own copy of the text, as the caller's string may be gone by then.
    QMetaObject::invokeMethod(
        this,
        [self = QPointer(this), step] {
            if (self) {
                self->SetExportStep(step);
            }
        },
        Qt::QueuedConnection);
}

// ---- The run -------------------------------------------------------------------------------------

CourseExportInput ExportCourseToExcelViewModel::CollectInput() const
{
    const IVelloraSettingsService& settings = m_services.settings;
    CourseExportInput input;
    // Without a course the input keeps its default course and an empty student list; options,
    // texts and rounding rules are still filled in.
    if (m_course) {
        input.Course = m_course->Course();
        for (const StudentInCourseViewModel* entry : m_course->Students()) {
            const Student& student = entry->GetStudent();
            std::optional<std::int32_t> membershipId;
            // A student with no membership found is still listed; Take then receives an empty id.
            if (const auto membership =
                    m_services.data.courses->GetCourseMembership(input.Course.id, student.id)) {
                membershipId = membership->id;
            }
            input.Students.append(
                {student, StudentViewModelHelper::GetDisplayName(student, settings),
                 AttendanceCounters::Source::Take(m_services.data, input.Course.id, membershipId)});
        }
    }
    // Filled by position, and all nine values are bool: the order must match the fields of
    // CourseExportOptions, or two options change places without a compile error.
    input.Options = CourseExportOptions{IncludeCourseBook(),
                                        IncludeAttendance(),
                                        IncludeLessonPlan(),
                                        IncludeContactList(),
                                        IncludeSeparateStudents(),
                                        IncludeGradesOverview(),
                                        IncludeGradesAndCategoriesOverview(),
                                        IncludeRealGrades(),
                                        UseColor()};
    input.Texts = CourseExportTexts::FromResources();
    // The cast checks nothing, so the stored setting has to use the numbers of the
    // GradeCalculationBehavior enumerators.
    input.Behavior = static_cast<GradeCalculationBehavior>(settings.GradeCalculationBehavior());
    input.FavorStudents = settings.FavorStudentsWhenRounding();
    input.Locale = QLocale();
    return input;
}

QCoro::Task<void> ExportCourseToExcelViewModel::ConfirmExportToExcel()
{
    if (m_isProgressRunning) {
        co_return;
    }
    // The dialog can be destroyed while this coroutine is suspended. After each co_await below,
    // self is therefore checked before a member is touched again; a new await needs the same
    // check.
    QPointer<ExportCourseToExcelViewModel> self(this);
    // Set before the picker opens, so a second confirm is refused while the user is still choosing
    // a file.
    SetIsProgressRunning(true);
    SetExportStep(Resources::ExcelExportStepCreateFile());

    std::unique_ptr<IFileSavePicker> picker = m_services.savePicker.CreateFileSavePicker();
    picker->FileTypeChoices().push_back({Resources::ExcelWorkbookFileType(), {u".xlsx"_s}});
    picker->SetDefaultFileExtension(u"xlsx"_s);
    picker->SetSuggestedFileName(StringExtensions::CleanFileName(m_course ? m_course->Title() : QString()));
    std::unique_ptr<IStorageFileWrapper> picked = co_await picker->PickSaveFileAsync();
    // Shared, because the file is still needed by OpenSaved after this coroutine has ended. The
    // worker gets only the path.
    const std::shared_ptr<IStorageFileWrapper> file = std::move(picked);
    if (!self) {
        co_return;
    }
    // No file and a file without a path both count as a dismissed picker: the run ends, the dialog
    // stays open and confirm can be used again.
    if (!file || file->Path().isEmpty()) {
        SetIsProgressRunning(false);
        SetExportStep(u"Cancelled"_s);
        co_return;
    }

    // A new flag for every run, as one left set by an earlier cancel would stop this run too.
    // Shared ownership lets the worker go on reading it after the view model is gone.
    auto cancelled = std::make_shared<std::atomic_bool>(false);
    m_cancelled = cancelled;
    QString error;
    bool noData = false;
    std::shared_ptr<IStorageFileWrapper> saved;
    try {
        if (m_course) {
            // The course reads its students on a worker; the export lists them as it does.
            QCoro::Task<void> loading = m_course->LoadStudents();
            co_await std::move(loading);
            if (!self) {
                co_return;
            }
        }
        // Has to follow LoadStudents, since it walks the course's student list.
        CourseExportInput input = CollectInput();
        const auto data = m_services.data;
        IExcelService& excel = m_services.excel;
        auto status = [self](const QString& step) {
            if (self) {
                self->UpdateExportStatus(step);
            }
        };
        // The worker sees the store's copies and the plain input only, and writes the file right
        // after the sheets: they need nothing of the GUI thread in between. The future is kept in a
        // variable: a lambda inside a co_await expression is a temporary the compiler mishandles.
        QCoro::Task<ExportRun> running =
            RunOnWorker([data, &excel, input = std::move(input), status, cancelled, path = file->Path()]() {
                ExportRun result;
                CourseExcelExport writer(data, excel, input, status, cancelled);
                std::unique_ptr<IExcelWorkbook> workbook;
                try {
                    workbook = writer.Write();
                } catch (const OperationCanceledError&) {
                    // Leaves Error empty, so a cancelled run ends without a failure message.
                    result.Cancelled = true;
                } catch (const std::exception& failure) {
                    result.Error = QString::fromUtf8(failure.what());
                }
                // Read before the early returns, so that a failure while building the sheets also
                // carries its step.
                result.Step = writer.LastStep();
                if (result.Cancelled || !result.Error.isEmpty()) {
                    return result;
                }
                // No workbook and no exception means there was nothing to export, which gets its
                // own message.
                if (!workbook) {
                    result.NoData = true;
                    return result;
                }
                try {
                    workbook->SaveBlocking(path);
                    result.Saved = true;
                } catch (const std::exception& failure) {
                    result.Error = QString::fromUtf8(failure.what());
                }
                // Reached after a failed save as well, because the handler above keeps the
                // exception from leaving the lambda.
                workbook->Close();
                return result;
            });
        ExportRun run = co_await std::move(running);
        if (!self) {
            co_return;
        }
        // Set directly instead of relying on the queued updates, because the failure message below
        // is built from m_exportStep.
        SetExportStep(run.Step);
        error = run.Error;
        noData = run.NoData;
        // The flag is not looked at between building and saving. A cancel that comes that late
        // still leaves a saved file, which is opened below while the dialog stays.
        if (run.Saved) {
            saved = file;
        }
    } catch (const std::exception& failure) {
        // Collects what loading the students, CollectInput or starting the worker throws. The
        // message is shown after the block, where awaiting is allowed.
        error = QString::fromUtf8(failure.what());
    }
    if (!self) {
        co_return;
    }
    if (!error.isEmpty() || noData) {
        // The step loses its dots and is joined to the error: "Writing sheets..." and "disk full"
        // give "Writing sheets: disk full". With no data the error text is not used.
        const QString message = noData ? Resources::ExcelExportNoData()
                                       : QString(m_exportStep).remove(u"..."_s) + u": "_s + error;
        const QString title = Resources::ExcelExportFailed();
        co_await m_services.messageBoxes.ShowAsync(message, title);
    }
    if (!self) {
        co_return;
    }
    SetIsProgressRunning(false);
    // The dialog may be freed once it is finished; the opening needs only the services.
    const Services services = m_services;
    // A run that was not cancelled closes the dialog, also after a failure message; a cancelled
    // one leaves it open for another try.
    if (m_cancelled && !m_cancelled->load()) {
        m_services.dialogs.FinishDialogOf(this, 2);
    }
    if (saved) {
        // Not awaited, so this coroutine can end first. The arguments refer to the services
        // themselves, not to the local struct, and the file is held by the shared pointer. The
        // empty error handler drops whatever the notice or message box throws, as nobody is left
        // to tell.
        OpenSaved(services.launcher, services.toasts, services.messageBoxes, saved)
            .then([] {}, [](const std::exception&) {});
    }
}

void ExportCourseToExcelViewModel::Cancel()
{
    if (m_isProgressRunning) {
        if (m_cancelled) {
            // Only a request: progress stays on until the worker has returned and the coroutine
            // clears it.
            m_cancelled->store(true);
        }
        return;
    }
    m_services.dialogs.FinishDialogOf(this, 2);
}

} // namespace vellora

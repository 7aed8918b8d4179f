#include "viewmodels/studentpages/importstudentssettingsviewmodel.h"

#include "viewmodels/common/command.h"
#include "viewmodels/common/coursemessages.h"
#include "viewmodels/common/icontentdialogservice.h"
#include "viewmodels/common/messenger.h"
#include "viewmodels/common/objectlist.h"
#include "viewmodels/courses/courselistmodel.h"
#include "viewmodels/courses/courseviewmodel.h"
#include "viewmodels/students/studentcsvimport.h"
#include "viewmodels/students/studentmessages.h"
#include "viewmodels/students/studenttoimportviewmodel.h"

#include "common/datetimeextensions.h"
#include "common/icsvparserservice.h"
#include "common/messageof.h"
#include "common/runonworker.h"
#include "contracts/icommandservice.h"
#include "contracts/imessageboxservice.h"
#include "contracts/istoragefilewrapper.h"
#include "contracts/itoastservice.h"
#include "contracts/ivellorasettingsservice.h"
#include "localization/resources.h"
#include "viewmodels/common/dialogtemplates.h"

#include <QCollator>
#include <QElapsedTimer>
#include <QLocale>
#include <QPointer>
#include <QSet>

#include <qcoro/qcorofuture.h>
#include <qcoro/qcorotimer.h>

#include <algorithm>
#include <chrono>

using namespace Qt::StringLiterals;

namespace vellora {

ImportStudentsSettingsViewModel::ImportStudentsSettingsViewModel(const Services& services, QObject* parent)
    : QObject(parent)
    , m_services(services)
    , m_students(new StudentToImportListModel(this))
    , m_courses(new CourseListModel(*services.students.settings, this))
{
    // Import writes the ticked students while the dialog stays open with its progress; the dialog
    // closes when they are stored. Without a course or a ticked student there is nothing to import,
    // so the button waits for both.
    m_importCommand =
        new Command([this]() { return ImportFromDialog(); },
                    [this] { return !Importing() && !m_selected.isEmpty() && SelectedCourse(); }, this);
    connect(this, &ImportStudentsSettingsViewModel::selectionChanged, m_importCommand,
            &Command::raiseCanExecuteChanged);
    connect(this, &ImportStudentsSettingsViewModel::progressChanged, m_importCommand,
            &Command::raiseCanExecuteChanged);
    m_services.messenger->Register<CourseAddedMessage>(
        this, [this](const CourseAddedMessage&) { CoursesChanged(); });
    m_services.messenger->Register<Course>(
        this, [this](const Course&) { CoursesChanged(); }, CourseDeletedToken);
}

ImportStudentsSettingsViewModel::~ImportStudentsSettingsViewModel()
{
    m_services.messenger->UnregisterAll(this);
}

void ImportStudentsSettingsViewModel::Reset()
{
    m_selected.clear();
    m_students->Reset({});
    Q_EMIT selectionChanged();
}

bool ImportStudentsSettingsViewModel::AllSelected() const
{
    return m_students->rowCount() > 0 && m_selected.size() == m_students->rowCount();
}

void ImportStudentsSettingsViewModel::SetAllSelected(bool selected)
{
    m_selectingAll = true;
    m_students->SetAllSelected(false);
    m_selected.clear();
    if (selected) {
        m_selected = m_students->Rows();
        m_students->SetAllSelected(true);
    }
    m_selectingAll = false;
    Q_EMIT selectionChanged();
}

void ImportStudentsSettingsViewModel::SetRowChecked(StudentToImportViewModel* row, bool checked)
{
    if (m_selectingAll || !row) {
        return;
    }
    row->SetIsSelected(checked);
    if (SetListed(m_selected, row, checked)) {
        Q_EMIT selectionChanged();
    }
}

CourseListModel* ImportStudentsSettingsViewModel::Courses()
{
    if (!m_coursesBuilt) {
        m_coursesBuilt = true;
        m_courses->Reset(m_services.students.data.courses->GetCourses(false, false));
    }
    return m_courses;
}

void ImportStudentsSettingsViewModel::CoursesChanged()
{
    m_coursesBuilt = false;
    m_selectedCourseIndex = -1;
    Courses();
    Q_EMIT selectedCourseChanged();
    m_importCommand->raiseCanExecuteChanged();
}

void ImportStudentsSettingsViewModel::SetSelectedCourseIndex(int index)
{
    if (index == m_selectedCourseIndex || index >= Courses()->rowCount()) {
        return;
    }
    m_selectedCourseIndex = index;
    Q_EMIT selectedCourseChanged();
    m_importCommand->raiseCanExecuteChanged();
}

std::optional<Course> ImportStudentsSettingsViewModel::SelectedCourse()
{
    if (m_selectedCourseIndex < 0 || m_selectedCourseIndex >= Courses()->rowCount()) {
        return std::nullopt;
    }
    return Courses()->At(m_selectedCourseIndex)->Course();
}

QCoro::Task<void> ImportStudentsSettingsViewModel::ImportFile(std::unique_ptr<IStorageFileWrapper> file)
{
    QPointer<ImportStudentsSettingsViewModel> self(this);
    const Services services = m_services;
    std::optional<QString> failure;
    try {
        co_await Run(std::move(file));
    } catch (const std::exception& error) {
        failure = MessageOf(error);
    }
    if (failure) {
        // What was stored before the failure stays; the rows not stored wait until the next import.
        co_await services.messageBoxes->ShowAsync(Resources::CSVImportStudentErrorInvalidFormat() +
                                                      u" - \""_s + *failure + u"\"\r\n "_s,
                                                  Resources::CsvImportError());
    }
}

QCoro::Task<void> ImportStudentsSettingsViewModel::ShowError(QString message)
{
    if (!m_skippedLinesText.isEmpty()) {
        message += u"\n\n"_s + m_skippedLinesText;
    }
    co_await m_services.messageBoxes->ShowAsync(message, Resources::CsvImportError());
}

QCoro::Task<void> ImportStudentsSettingsViewModel::Run(std::unique_ptr<IStorageFileWrapper> file)
{
    QPointer<ImportStudentsSettingsViewModel> self(this);
    const QByteArray bytes = co_await file->ReadAllBytesAsync();
    const StudentImportFile read =
        co_await StudentCsvImport::Read(*m_services.parser, StudentCsvImport::DecodeText(bytes));
    if (!self) {
        co_return;
    }
    m_selected.clear();
    m_students->Reset({});
    m_skippedLinesText =
        read.SkippedLineCount > 0
            ? Resources::Format(Resources::CSVImportStudentSkippedLines(), read.SkippedLineCount)
            : QString();
    Q_EMIT skippedLinesTextChanged();

    if (read.Rows.isEmpty()) {
        QString message = Resources::CSVImportStudentErrorNoStudentsFound();
        if (!read.HasNameColumns) {
            message += u"\n\n"_s + StudentCsvImport::ExpectedColumnsText(read.Header);
        }
        co_await ShowError(message);
        co_return;
    }
    QList<StudentImportRow> rows = StudentCsvImport::WithoutExisting(
        read.Rows, m_services.students.data.students->GetStudents(std::optional<QString>()));
    if (rows.isEmpty()) {
        co_await ShowError(Resources::CSVImportStudentErrorNoNewStudentsFound());
        co_return;
    }
    const bool byFirstName = m_services.students.settings->SortByFirstName();
    // Thousands of rows are put in order on a worker, with a collator of its own.
    QCoro::Task<QList<StudentImportRow>> sorting = RunOnWorker([rows = std::move(rows), byFirstName,
                                                                locale = QLocale()]() mutable {
        const QCollator collator{locale};
        std::stable_sort(rows.begin(), rows.end(), [&](const StudentImportRow& x, const StudentImportRow& y) {
            return collator.compare(byFirstName ? x.FirstName : x.LastName,
                                    byFirstName ? y.FirstName : y.LastName) < 0;
        });
        return rows;
    });
    rows = co_await std::move(sorting);
    if (!self) {
        co_return;
    }
    m_students->Reset(rows);
    // The file was chosen to be imported: its students come ticked, and the teacher unticks those
    // who do not belong.
    SetAllSelected(true);
    m_selectedCourseIndex = Courses()->rowCount() > 0 ? 0 : -1;
    Q_EMIT selectedCourseChanged();
    m_importCommand->raiseCanExecuteChanged();

    const Services services = m_services;
    while (self && m_students->rowCount() > 0) {
        DialogRequest request(this, Resources::ImportStudents(), StudentTemplates::ImportStudents,
                              Resources::Import(), m_importCommand, Resources::Cancel());
        m_importedInDialog.reset();
        m_importFailure = nullptr;
        const int result = co_await services.dialogs->ShowAsync(request);
        if (!self) {
            co_return;
        }
        if (result == 1) {
            const std::optional<Course> course = SelectedCourse();
            if (const std::exception_ptr failure = std::exchange(m_importFailure, nullptr)) {
                std::rethrow_exception(failure);
            }
            // A dialog answered without running its command (Enter on a service that only
            // closes) still imports what is ticked.
            int imported = 0;
            if (m_importedInDialog) {
                imported = *m_importedInDialog;
            } else {
                imported = co_await ImportSelected();
            }
            if (!self) {
                co_return;
            }
            ShowImported(imported, course);
        } else if (result == 2) {
            Reset();
            co_return;
        }
    }
    if (self) {
        Reset();
    }
}

QString ImportStudentsSettingsViewModel::ProgressText() const
{
    return Importing()
               ? Resources::Format(Resources::CSVImportStudentProgress(), m_importedCount, m_importTotal)
               : QString();
}

void ImportStudentsSettingsViewModel::SetProgress(int imported, int total)
{
    if (imported != m_importedCount || total != m_importTotal) {
        m_importedCount = imported;
        m_importTotal = total;
        Q_EMIT progressChanged();
    }
}

void ImportStudentsSettingsViewModel::ShowImported(int imported, const std::optional<Course>& course)
{
    // Nothing imported is nothing to tell; the dialog comes back with its rows.
    if (imported <= 0) {
        return;
    }
    QString message = Resources::Format(imported == 1 ? Resources::CSVImportStudentSuccessfullOne()
                                                      : Resources::CSVImportStudentSuccessfull(),
                                        imported, course ? course->title.value_or(QString()) : QString());
    if (const int remaining = m_students->rowCount(); remaining > 0) {
        message += u' ' + Resources::Format(remaining == 1 ? Resources::CSVImportStudentRemainingOne()
                                                           : Resources::CSVImportStudentRemaining(),
                                            remaining);
    }
    m_services.toasts->Show(QString(), message, ToastDuration::Short);
}

QCoro::Task<void> ImportStudentsSettingsViewModel::ImportFromDialog()
{
    QPointer<ImportStudentsSettingsViewModel> self(this);
    std::exception_ptr failure;
    int imported = 0;
    try {
        imported = co_await ImportSelected();
    } catch (...) {
        failure = std::current_exception();
    }
    if (self) {
        // The dialog closes either way; the import loop tells the teacher what happened.
        m_importedInDialog = imported;
        m_importFailure = failure;
    }
}

QCoro::Task<int> ImportStudentsSettingsViewModel::ImportSelected()
{
    QPointer<ImportStudentsSettingsViewModel> self(this);
    const Services services = m_services;
    const std::optional<Course> course = SelectedCourse();
    if (!course || m_selected.isEmpty()) {
        co_return 0;
    }
    // From the last ticked row to the first, so the newest tick lands first in the store.
    const QList<StudentToImportViewModel*> rows(m_selected.crbegin(), m_selected.crend());
    QList<ImportedStudent> students;
    students.reserve(rows.size());
    for (const StudentToImportViewModel* row : rows) {
        const StudentImportRow& values = row->Row();
        ImportedStudent student;
        student.FirstName = values.FirstName;
        student.LastName = values.LastName;
        student.StudentId = values.Id;
        student.Birthday =
            values.Birthday ? DateTimeExtensions::ToSqliteDateTime(*values.Birthday) : QString();
        student.Address = values.Address;
        student.Phone = values.Phone;
        student.Email = values.Email;
        student.Gender = values.Gender;
        students.append(std::move(student));
    }
    const int total = static_cast<int>(students.size());
    // The students are stored in steps of about 45 ms, each its own transaction, with the event loop
    // between them: the window draws the progress and takes input while a large file is written.
    // A step's commit costs about the same however many students it holds, so a step never gets
    // small. A failure keeps the steps stored before it, as it keeps earlier imports.
    constexpr qint64 stepMilliseconds = 45;
    constexpr qsizetype smallestStep = 100;
    qsizetype step = smallestStep;
    qsizetype done = 0;
    QList<Student> added;
    added.reserve(total);
    SetProgress(0, total);
    std::exception_ptr failure;
    try {
        while (done < total) {
            const qsizetype count = std::min<qsizetype>(step, total - done);
            QElapsedTimer timer;
            timer.start();
            auto importing =
                services.students.commands->ImportStudents(course->id, students.mid(done, count));
            const QList<Student> stored = co_await std::move(importing);
            const qint64 took = std::max<qint64>(timer.elapsed(), 1);
            added.append(stored);
            done += count;
            if (!self) {
                break;
            }
            SetProgress(static_cast<int>(done), total);
            // At most twice or half the last step: one slow commit on a busy machine does not make
            // the next step long or short.
            step = std::clamp<qsizetype>(count * stepMilliseconds / took, std::max(count / 2, smallestStep),
                                         count * 2);
            co_await QCoro::sleepFor(std::chrono::milliseconds(0));
            if (!self) {
                break;
            }
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (self) {
        // The stored rows leave the preview at once, whatever comes after them.
        const QSet<StudentToImportViewModel*> gone(rows.begin(), rows.begin() + done);
        m_selected.removeIf([&gone](StudentToImportViewModel* row) { return gone.contains(row); });
        m_students->Remove(gone);
        SetProgress(0, 0);
        Q_EMIT selectionChanged();
    }
    // One message for the whole import: every page that lists the course's students follows once,
    // in a turn of the event loop of its own.
    if (!added.isEmpty()) {
        co_await QCoro::sleepFor(std::chrono::milliseconds(0));
        services.messenger->Send(StudentsAddedMessage{added, *course});
    }
    if (failure) {
        std::rethrow_exception(failure);
    }
    co_return static_cast<int>(done);
}

} // namespace vellora

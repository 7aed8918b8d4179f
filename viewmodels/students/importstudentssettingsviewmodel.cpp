/*
 * Imports students from a CSV file into a chosen course. ImportFile wraps Run, which reads the
 * file, filters and sorts its rows and then shows the dialog repeatedly until it is cancelled or
 * no rows are left. Each confirmed round goes through ImportSelected, which stores the ticked rows
 * with one call and takes them off the list. m_selected holds the ticked rows in the order of
 * ticking; they are rows of m_students, so it is cleared before that model is reset. The chosen
 * course is an index into a course list that is built on demand.
 */
#include "viewmodels/students/importstudentssettingsviewmodel.h"

#include "viewmodels/common/command.h"
#include "viewmodels/common/icontentdialogservice.h"
#include "viewmodels/common/messenger.h"
#include "viewmodels/courses/courselistmodel.h"
#include "viewmodels/courses/coursemessages.h"
#include "viewmodels/courses/courseviewmodel.h"
#include "viewmodels/students/studentcsvimport.h"
#include "viewmodels/students/studentmessages.h"
#include "viewmodels/students/studenttoimportviewmodel.h"

#include "common/datetimeextensions.h"
#include "common/icsvparserservice.h"
#include "contracts/icommandservice.h"
#include "contracts/imessageboxservice.h"
#include "contracts/istoragefilewrapper.h"
#include "contracts/itoastservice.h"
#include "contracts/ivellorasettingsservice.h"
#include "localization/resources.h"

#include <QCollator>
#include <QLocale>
#include <QPointer>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace vellora {

ImportStudentsSettingsViewModel::ImportStudentsSettingsViewModel(const Services& services, QObject* parent)
    : QObject(parent)
    , m_services(services)
    , m_students(new StudentToImportListModel(this))
    , m_courses(new CourseListModel(*services.students.settings, this))
{
    // Pressing Import only answers the dialog; the import loop does the work. Without a course
    // there is nothing to import into, so the button waits for one.
    m_importCommand = new Command([] {}, [this] { return SelectedCourse().has_value(); }, this);
    // An added or deleted course changes what the indexes mean, so both messages rebuild the list.
    // The destructor unregisters these handlers because they capture this.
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
    // Without the first test an empty list would count as fully selected, since 0 equals 0.
    return m_students->rowCount() > 0 && m_selected.size() == m_students->rowCount();
}

void ImportStudentsSettingsViewModel::SetAllSelected(bool selected)
{
    // If setting a row's state comes back through SetRowChecked, this flag makes it return at
    // once. Otherwise m_selected could change while it is being iterated, and the signal would be
    // raised per row instead of once at the end.
    m_selectingAll = true;
    for (StudentToImportViewModel* row : std::as_const(m_selected)) {
        row->SetIsSelected(false);
    }
    m_selected.clear();
    if (selected) {
        for (StudentToImportViewModel* row : m_students->Rows()) {
            m_selected.append(row);
            row->SetIsSelected(true);
        }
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
    // Membership decides what happens: ticking a row that is already listed adds no duplicate and
    // raises no signal.
    const bool listed = m_selected.contains(row);
    if (checked && !listed) {
        m_selected.append(row);
    } else if (!checked && listed) {
        m_selected.removeOne(row);
    } else {
        return;
    }
    Q_EMIT selectionChanged();
}

CourseListModel* ImportStudentsSettingsViewModel::Courses()
{
    // A flag and not a test for an empty model, so that having no courses does not cause a new
    // read on every call.
    if (!m_coursesBuilt) {
        m_coursesBuilt = true;
        m_courses->Reset(m_services.students.data.courses->GetCourses(false, false));
    }
    return m_courses;
}

void ImportStudentsSettingsViewModel::CoursesChanged()
{
    m_coursesBuilt = false;
    // The old index could point at another course in the rebuilt list, so the choice is dropped
    // and Import stays disabled until a course is chosen again.
    m_selectedCourseIndex = -1;
    Courses();
    Q_EMIT selectedCourseChanged();
    m_importCommand->raiseCanExecuteChanged();
}

void ImportStudentsSettingsViewModel::SetSelectedCourseIndex(int index)
{
    // A negative index is accepted and means no course; one at or past the end of the list is
    // ignored.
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
    // A copy, so the error box can still be shown if the view model is gone by then.
    const Services services = m_services;
    // The text is carried out of the handlers because C++ does not allow co_await inside a catch
    // block.
    std::optional<QString> failure;
    try {
        co_await Run(std::move(file));
    } catch (const Error& error) {
        failure = error.Message();
    } catch (const std::exception& error) {
        failure = QString::fromUtf8(error.what());
    }
    if (failure) {
        // Nothing of a failed import is stored; the rows stay until the next import.
        co_await services.messageBoxes->ShowAsync(Resources::CSVImportStudentErrorInvalidFormat() +
                                                      u" - \""_s + *failure + u"\"\r\n "_s,
                                                  Resources::CsvImportError());
    }
}

QCoro::Task<void> ImportStudentsSettingsViewModel::ShowError(QString message)
{
    // The text must already belong to the current file; Run sets it before it calls this method.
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
    // The old rows go only once the new file has been read. A read that throws leaves them in
    // place, while a file without usable rows ends with an empty list.
    m_selected.clear();
    m_students->Reset({});
    m_skippedLinesText =
        read.SkippedLineCount > 0
            ? Resources::Format(Resources::CSVImportStudentSkippedLines(), read.SkippedLineCount)
            : QString();
    Q_EMIT skippedLinesTextChanged();

    if (read.Rows.isEmpty()) {
        QString message = Resources::CSVImportStudentErrorNoStudentsFound();
        // The expected columns are listed only if the name columns are missing; otherwise the
        // header is not the reason for the empty result.
        if (!read.HasNameColumns) {
            message += u"\n\n"_s + StudentCsvImport::ExpectedColumnsText(read.Header);
        }
        co_await ShowError(message);
        co_return;
    }
    QList<StudentImportRow> rows = StudentCsvImport::WithoutExisting(
        read.Rows, m_services.students.data.students->GetStudents(std::optional<QString>()));
    // Rows were found, but none is left after the comparison with the existing students, which
    // gets a message of its own.
    if (rows.isEmpty()) {
        co_await ShowError(Resources::CSVImportStudentErrorNoNewStudentsFound());
        co_return;
    }
    // Only one of the two names is compared, and rows with equal names keep their order from the
    // file.
    const bool byFirstName = m_services.students.settings->SortByFirstName();
    const QCollator collator{QLocale()};
    std::stable_sort(rows.begin(), rows.end(), [&](const StudentImportRow& x, const StudentImportRow& y) {
        return collator.compare(byFirstName ? x.FirstName : x.LastName,
                                byFirstName ? y.FirstName : y.LastName) < 0;
    });
    m_students->Reset(rows);
    Q_EMIT selectionChanged();
    // The first course is preselected, or none with -1. The member is set directly so that the
    // signal is raised even when the index stays the same.
    m_selectedCourseIndex = Courses()->rowCount() > 0 ? 0 : -1;
    Q_EMIT selectedCourseChanged();
    m_importCommand->raiseCanExecuteChanged();

    const Services services = m_services;
    // With five rows and two of them imported, the dialog comes back with the other three. Result
    // 1 imports and 2 cancels; anything else shows the dialog again.
    while (self && m_students->rowCount() > 0) {
        DialogRequest request;
        request.DataContext = this;
        request.Title = Resources::ImportStudents();
        request.Template = u"ImportStudentsTemplate"_s;
        request.PrimaryText = Resources::Import();
        request.PrimaryCommand = m_importCommand;
        request.SecondaryText = Resources::Cancel();
        const int result = co_await services.dialogs->ShowAsync(std::move(request));
        if (!self) {
            co_return;
        }
        if (result == 1) {
            // Read before the wait, so the toast names the course the rows went into even if the
            // selection changes meanwhile.
            const std::optional<Course> course = SelectedCourse();
            const int imported = co_await ImportSelected();
            if (!self) {
                co_return;
            }
            services.toasts->Show(QString(),
                                  Resources::Format(Resources::CSVImportStudentSuccessfull(), imported,
                                                    course ? course->title.value_or(QString()) : QString()),
                                  ToastDuration::Short);
        } else if (result == 2) {
            Reset();
            co_return;
        }
    }
    if (self) {
        Reset();
    }
}

QCoro::Task<int> ImportStudentsSettingsViewModel::ImportSelected()
{
    QPointer<ImportStudentsSettingsViewModel> self(this);
    const Services services = m_services;
    const std::optional<Course> course = SelectedCourse();
    if (!course) {
        co_return 0;
    }
    // From the last ticked row to the first, so the newest tick lands first in the store; all rows
    // in one import, so a failure leaves none of them behind.
    const QList<StudentToImportViewModel*> rows(m_selected.crbegin(), m_selected.crend());
    // The rows list is a separate copy because the loop after the import removes entries from
    // m_selected. Ticking A, B, C gives C, B, A here.
    QList<ImportedStudent> students;
    students.reserve(rows.size());
    for (const StudentToImportViewModel* row : rows) {
        const StudentImportRow values = row->Row();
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
    auto importing = services.students.commands->ImportStudents(course->id, students);
    const QList<Student> added = co_await std::move(importing);
    // Counts the rows handed over, not the records that came back in added.
    const int imported = int(rows.size());
    // The students are stored by now, so the count is returned even without a view model; only the
    // list update and the messages are skipped.
    if (!self) {
        co_return imported;
    }
    for (StudentToImportViewModel* row : rows) {
        // The row leaves the selection before the model gives it up, so m_selected holds no row
        // that is gone from the list.
        m_selected.removeOne(row);
        m_students->Remove(row);
    }
    for (const Student& student : added) {
        services.messenger->Send(StudentChangedMessage{student, *course, StudentChangedMessage::Added});
    }
    // The handlers called by Send could close the page, so self is tested once more before the
    // signal.
    if (self) {
        Q_EMIT selectionChanged();
    }
    co_return imported;
}

} // namespace vellora

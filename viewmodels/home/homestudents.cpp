/*
 * Builds, filters and sorts the student list and runs the delete and import commands on it. A
 * changed filter or query goes through Reload to Load, which reads and sorts in place, while
 * ReloadInBackground does the same work on a worker thread. Both take m_lock, so builds run one
 * after another, and both end in Show, which fills the list model and signals the result. Ticks
 * live in the list's rows; the count, the ids and the delete command are worked out from them.
 */
#include "viewmodels/home/homestudents.h"

#include "viewmodels/common/assignandnotify.h"

#include "viewmodels/common/command.h"
#include "viewmodels/common/icontentdialogservice.h"
#include "viewmodels/students/studentlistmodel.h"
#include "viewmodels/students/studentviewmodel.h"
#include "viewmodels/students/studentviewmodelhelper.h"

#include "contracts/icommandservice.h"
#include "contracts/ifileopenpickerservice.h"
#include "contracts/ilogger.h"
#include "contracts/istoragefilewrapper.h"
#include "localization/resources.h"

#include "common/runonworker.h"

#include <QLocale>
#include <QPointer>
#include <QSet>

#include <qcoro/qcorofuture.h>

#include <algorithm>

namespace vellora {

HomeStudents::HomeStudents(HomeStudentsServices services, ImportFile importFile, QObject* parent)
    : QObject(parent)
    , m_services(services)
    , m_importFile(std::move(importFile))
    , m_list(new StudentListModel(services.studentServices, this))
{
    m_deleteSelected =
        new Command([this]() { return DeleteSelected(); }, [this] { return SelectedCount() > 0; }, this);
    m_importFromCsv =
        new Command([this]() { return ImportFromCsv(); }, [this] { return bool(m_importFile); }, this);
    // A tick in the list, or a new list, changes what the delete command would remove.
    const auto selectionChanged = [this] {
        Q_EMIT selectedCountChanged();
        m_deleteSelected->raiseCanExecuteChanged();
    };
    connect(m_list, &StudentListModel::modelReset, this, selectionChanged);
    connect(m_list, &StudentListModel::dataChanged, this,
            [selectionChanged](const QModelIndex&, const QModelIndex&, const QList<int>& roles) {
                // Row changes that do not name the tick's role leave the count alone, so other
                // edits do not make the delete command check itself again.
                if (roles.contains(StudentListModel::IsSelectedRole)) {
                    selectionChanged();
                }
            });
}

void HomeStudents::SetQueryText(const QString& text)
{
    if (!AssignAndNotify(m_queryText, text, this, &HomeStudents::queryTextChanged)) {
        return;
    }
    Reload(true);
}

void HomeStudents::SetFilterForActiveCourses(bool filter)
{
    if (!AssignAndNotify(m_filterForActiveCourses, filter, this,
                         &HomeStudents::filterForActiveCoursesChanged)) {
        return;
    }
    // Forced, because an unforced load stops as soon as a list has been built.
    Reload(true);
}

void HomeStudents::SetShowFilterOptions(bool show)
{
    if (show == m_showFilterOptions) {
        return;
    }
    m_showFilterOptions = show;
    if (!show) {
        // Goes through the setter, so a query changed by this is notified and starts its own
        // reload.
        SetQueryText(QStringLiteral(""));
    }
    Q_EMIT showFilterOptionsChanged();
}

int HomeStudents::SelectedCount() const
{
    const QList<StudentViewModel*>& rows = m_list->Rows();
    return static_cast<int>(std::count_if(rows.begin(), rows.end(),
                                          [](const StudentViewModel* row) { return row->IsSelected(); }));
}

QList<int> HomeStudents::SelectedIds() const
{
    QList<int> ids;
    for (const StudentViewModel* row : m_list->Rows()) {
        if (row->IsSelected()) {
            ids.append(row->Id());
        }
    }
    return ids;
}

QString HomeStudents::DeleteMessage() const
{
    return Resources::Format(Resources::DeleteStudentsMessage(), SelectedCount());
}

// Filter and query are read only once the lock is held, so a build that had to wait uses the
// values of its turn. Example: if the text becomes "a" and then "an" while a worker build runs,
// both waiting builds search for "an".
QCoro::Task<void> HomeStudents::Load(bool force)
{
    QPointer<HomeStudents> self(this);
    const AsyncLock::Holder slot = co_await m_lock.Acquire();
    // The object may be gone after the wait, so self is tested before any member is touched.
    // m_built is tested here and not before the lock: of two unforced loads, the second then finds
    // the first one's list and stops.
    if (!self || (!force && m_built)) {
        co_return;
    }
    const std::optional<QString> query =
        m_queryText.isNull() ? std::nullopt : std::optional<QString>(m_queryText);
    // Placed in the order the settings give at this moment.
    Show(StudentViewModelHelper::GetSortedStudents(
        Find(m_services.dataService, m_filterForActiveCourses, query), *m_services.studentServices.settings));
}

QCoro::Task<void> HomeStudents::LoadSortedOnWorker()
{
    QPointer<HomeStudents> self(this);
    const AsyncLock::Holder slot = co_await m_lock.Acquire();
    if (!self) {
        co_return;
    }
    const std::optional<QString> query =
        m_queryText.isNull() ? std::nullopt : std::optional<QString>(m_queryText);
    // The worker reads the store's lists of this moment and sorts in the order of this moment; it
    // gets nothing of the list.
    const StoreReads<StudentReads, CourseReads> data = m_services.dataService;
    const bool activeCoursesOnly = m_filterForActiveCourses;
    const StudentViewModelComparer order =
        StudentViewModelComparer::FromSettings(*m_services.studentServices.settings);
    // The lambda captures copies only, so the worker touches no member of this object. The lock
    // stays held while it runs, and a load asked for meanwhile waits and shows its list after this
    // one.
    QCoro::Task<QList<Student>> sorting = RunOnWorker([data, activeCoursesOnly, query, order] {
        QList<Student> students = Find(data, activeCoursesOnly, query);
        // Stable, so students who compare equal keep the order in which Find returned them.
        std::stable_sort(students.begin(), students.end(), order);
        return students;
    });
    // An exception thrown on the worker comes out here, before Show, and the old list stays.
    const QList<Student> sorted = co_await std::move(sorting);
    if (self) {
        Show(sorted);
    }
}

void HomeStudents::Show(const QList<Student>& sorted)
{
    m_list->ResetSorted(sorted);
    // Set only after a list has been filled in: when the first build fails, the next unforced load
    // tries again.
    m_built = true;
    m_hasStudents = m_list->rowCount() > 0;
    Q_EMIT hasStudentsChanged();
    m_deleteSelected->raiseCanExecuteChanged();
}

void HomeStudents::ReloadInBackground()
{
    // The pointer is a parameter and not a capture. Parameters are copied into the coroutine's
    // frame, while captures would live in the lambda object, which is gone once this statement
    // ends.
    [](QPointer<HomeStudents> self) -> QCoro::Task<void> {
        ILogger* logger = self->m_services.logger;
        try {
            co_await self->LoadSortedOnWorker();
        } catch (const std::exception& error) {
            // The logger was fetched before the wait, but it is used only while this object still
            // exists.
            if (self && logger != nullptr) {
                logger->Error(error, u"The student list could not be built");
            }
        }
    }(this);
}

void HomeStudents::Reload(bool force)
{
    ReloadLogged(force);
}

QCoro::Task<void> HomeStudents::ReloadLogged(bool force)
{
    // Started without a waiting caller: a failure would otherwise vanish.
    QPointer<HomeStudents> self(this);
    ILogger* logger = m_services.logger;
    try {
        co_await Load(force);
    } catch (const std::exception& error) {
        if (self && logger != nullptr) {
            logger->Error(error, u"The student list could not be built");
        }
    }
}

QCoro::Task<void> HomeStudents::DeleteSelected()
{
    const int answer = co_await m_services.contentDialogService.ShowConfirmationDialog(
        Resources::DeleteStudentsHeader(), DeleteMessage(), Resources::Delete(), Resources::Cancel());
    // Any answer but 1 leaves the students and the list untouched.
    if (answer != 1) {
        co_return;
    }
    // The ids are collected after the dialog has closed, from the ticks of that moment. The forced
    // load then reads the list again without the deleted students.
    co_await m_services.commandService.DeleteStudents(SelectedIds());
    co_await Load(true);
}

QCoro::Task<void> HomeStudents::ImportFromCsv()
{
    const int answer = co_await m_services.contentDialogService.ShowConfirmationDialog(
        Resources::ImportStudents(), Resources::HintBoxCSVImportHeaderXF(), Resources::OpenFile(),
        Resources::Cancel());
    if (answer != 1) {
        co_return;
    }
    const std::unique_ptr<IFileOpenPicker> picker = m_services.fileOpenPickerService.CreateFileOpenPicker();
    picker->FileTypeFilter().push_back({QStringLiteral("CSV"),
                                        {QStringLiteral("*.csv")},
                                        {QStringLiteral("public.comma-separated-values-text")}});
    std::unique_ptr<IStorageFileWrapper> file = co_await picker->PickSingleFileAsync();
    // No file means that nothing was picked, and the import ends without a message.
    if (file) {
        co_await m_importFile(std::move(file));
    }
}

// Static and fed by its arguments alone, so that LoadSortedOnWorker can call it away from the UI
// thread.
QList<Student> HomeStudents::Find(const StoreReads<StudentReads, CourseReads>& data, bool activeCoursesOnly,
                                  const std::optional<QString>& query)
{
    if (!activeCoursesOnly) {
        return data.students->GetStudents(query);
    }
    const QLocale locale;
    // Without a query the needle is empty, and each student of the courses is kept. A missing
    // first or last name is compared as empty text.
    const QString needle = locale.toLower(query.value_or(QString()));
    QSet<int> listed;
    QList<Student> students;
    for (const Course& course : data.courses->GetCourses(false, false)) {
        for (const Student& student : data.students->GetStudents(course.id)) {
            if (listed.contains(student.id)) {
                continue;
            }
            // Noted before the names are compared, so a student of several courses is compared
            // once. Example: courses with students 1, 2 and 2, 3 give 1, 2, 3 when the needle is
            // empty.
            listed.insert(student.id);
            if (needle.isEmpty() || locale.toLower(student.firstName.value_or(QString())).contains(needle) ||
                locale.toLower(student.lastName.value_or(QString())).contains(needle)) {
                students.append(student);
            }
        }
    }
    return students;
}

} // namespace vellora

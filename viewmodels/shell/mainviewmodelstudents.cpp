// The student list of the home page and what acts on it.

#include "viewmodels/shell/mainviewmodel.h"

#include "viewmodels/common/command.h"
#include "viewmodels/common/icontentdialogservice.h"
#include "viewmodels/home/homestudents.h"
#include "viewmodels/shell/startupnotices.h"
#include "viewmodels/students/studentlistmodel.h"
#include "viewmodels/students/studentviewmodel.h"
#include "viewmodels/students/studentviewmodelhelper.h"

#include "contracts/icommandservice.h"
#include "contracts/ilogger.h"
#include "contracts/ivellorasettingsservice.h"
#include "localization/resources.h"

#include <QPointer>

#include <algorithm>

namespace vellora {

void MainViewModel::SetStudentQueryText(const QString& text)
{
    // Qt compares a null and an empty string as equal, so setting an empty text over a null one
    // changes nothing and the stored text stays null.
    if (text == m_studentQueryText) {
        return;
    }
    m_studentQueryText = text;
    Q_EMIT studentQueryTextChanged();
    // Forced, because the list built for the former text would otherwise be kept. The signal goes
    // out first, so listeners can see the new text before the new rows.
    ReloadStudents(true);
}

void MainViewModel::SetStudentQueryFilterForActiveCourses(bool filter)
{
    if (filter == m_studentQueryFilterForActiveCourses) {
        return;
    }
    m_studentQueryFilterForActiveCourses = filter;
    Q_EMIT studentQueryFilterForActiveCoursesChanged();
    ReloadStudents(true);
}

// Hiding the options also resets the query text through its setter, so a changed text sends its
// own signal and reloads the list before this property's signal goes out. The filter for active
// courses is left as it was.
void MainViewModel::SetShowStudentsFilterOptions(bool show)
{
    if (show == m_showStudentsFilterOptions) {
        return;
    }
    m_showStudentsFilterOptions = show;
    if (!show) {
        SetStudentQueryText(QStringLiteral(""));
    }
    Q_EMIT showStudentsFilterOptionsChanged();
}

int MainViewModel::SelectedStudentsCount() const
{
    // Counted from the rows at each call; no count is stored that could drift from the selection.
    const QList<StudentViewModel*>& rows = m_students->Rows();
    return static_cast<int>(std::count_if(rows.begin(), rows.end(),
                                          [](const StudentViewModel* row) { return row->IsSelected(); }));
}

// The ids come in row order, and the list is empty when no row is selected.
QList<int> MainViewModel::SelectedStudentIds() const
{
    QList<int> ids;
    for (const StudentViewModel* row : m_students->Rows()) {
        if (row->IsSelected()) {
            ids.append(row->Id());
        }
    }
    return ids;
}

QString MainViewModel::DeleteStudentsMessage() const
{
    return Resources::Format(Resources::DeleteStudentsMessage(), SelectedStudentsCount());
}

QCoro::Task<void> MainViewModel::Reinit()
{
    QPointer<MainViewModel> self(this);
    if (m_agenda) {
        QCoro::Task<void> loading = m_agenda->LoadAgenda();
        co_await std::move(loading);
    }
    if (self) {
        co_await LoadStudents(true);
    }
}

// Loads run one at a time under m_studentsLock, which `slot` holds until the coroutine ends.
QCoro::Task<void> MainViewModel::LoadStudents(bool force)
{
    QPointer<MainViewModel> self(this);
    const AsyncLock::Holder slot = co_await m_studentsLock.Acquire();
    // Checked after the wait for the lock, as things may have changed meanwhile. Of two unforced
    // loads started together, the first builds the list and the second then finds it built and
    // returns; a forced one builds again.
    if (!self || (!force && m_studentsBuilt)) {
        co_return;
    }
    // A null text means no query at all, while an empty one is passed on as a query.
    const std::optional<QString> query =
        m_studentQueryText.isNull() ? std::nullopt : std::optional<QString>(m_studentQueryText);
    // Placed in the order the settings give at this moment.
    m_students->Reset(
        HomeStudents::Find(m_services.dataService, m_studentQueryFilterForActiveCourses, query));
    // Set only after the rows are in place: if the search throws, the flag keeps its value, and a
    // first load that failed is tried again by the next unforced one.
    m_studentsBuilt = true;
    m_hasStudents = m_students->rowCount() > 0;
    Q_EMIT hasStudentsChanged();
    m_deleteSelectedStudents->raiseCanExecuteChanged();
}

void MainViewModel::ReloadStudents(bool force)
{
    // The task is dropped, so the caller gets control back at the first suspension and learns
    // nothing of the outcome.
    ReloadStudentsLogged(force);
}

QCoro::Task<void> MainViewModel::ReloadStudentsLogged(bool force)
{
    // Started without a waiting caller: a failure would otherwise vanish.
    QPointer<MainViewModel> self(this);
    // Copied before the wait, so the handler below need not reach into this object for it.
    ILogger* logger = m_services.logger;
    try {
        co_await LoadStudents(force);
    } catch (const std::exception& error) {
        if (self && logger != nullptr) {
            logger->Error(error, u"The student list could not be built");
        }
    }
}

QCoro::Task<void> MainViewModel::DeleteSelectedStudents()
{
    const int answer = co_await m_services.contentDialogService.ShowConfirmationDialog(
        Resources::DeleteStudentsHeader(), DeleteStudentsMessage(), Resources::Delete(), Resources::Cancel());
    // Only the answer 1 goes on to the deletion; any other value leaves everything as it is.
    if (answer != 1) {
        co_return;
    }
    co_await m_services.commandService.DeleteStudents(SelectedStudentIds());
    // Forced, so that the rows of the deleted students leave the list.
    co_await LoadStudents(true);
}

QCoro::Task<void> MainViewModel::CheckForStartupNotifications()
{
    const IVelloraSettingsService& settings = m_services.settingsService;
    StartupNotices notices(
        m_services.dataService, m_services.settingsService, m_services.cachingService,
        m_services.toastService,
        [&settings](const Student& student) {
            return StudentViewModelHelper::GetDisplayName(student, settings);
        },
        m_services.logger);
    co_await notices.CheckForStartupNotifications();
}

} // namespace vellora

/*
 * Drives a chooser that narrows from notebook to section to page and ends in the link stored for
 * an appointment. LoadNotebooks fills the notebooks, and each keeps its section tree as a flat
 * list of rows in which expanding a group inserts its children and collapsing takes them out.
 * Choosing another notebook clears the section, and choosing a section clears the pages and starts
 * loading new ones. Slow reads are guarded twice: a QPointer notices that the chooser has gone,
 * and the counter m_pageLoad drops pages of a section no longer chosen.
 */
#include "viewmodels/lesson/selectonenotepageviewmodel.h"

#include "viewmodels/common/assignandnotify.h"
#include "viewmodels/common/lazycommand.h"

#include "contracts/icachingservice.h"
#include "contracts/icommandservice.h"
#include "contracts/ioauthloginservice.h"
#include "contracts/ionenoteservice.h"
#include "contracts/isyncstate.h"
#include "contracts/ivellorasettingsservice.h"
#include "localization/resources.h"

#include <QCollator>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace vellora {

namespace {

// Lets a task run on with nobody awaiting it and swallows its exception. Callers therefore learn
// nothing of a failure; LoadPages catches its read errors itself.
void Detach(QCoro::Task<void> task)
{
    std::move(task).then([] {}, [](const std::exception&) {});
}

// Wraps the pointers for QML; the objects stay owned by their parents.
template <typename T>
QVariantList Objects(const QList<T*>& list)
{
    QVariantList objects;
    objects.reserve(list.size());
    for (T* item : list) {
        objects.append(QVariant::fromValue(item));
    }
    return objects;
}

} // namespace

// --- OneNoteSectionViewModel ---

OneNoteSectionViewModel::OneNoteSectionViewModel(QObject* parent)
    : QObject(parent)
{}

// Makes this row a plain section. Id and DisplayName read from whichever of m_section and m_group
// was set, so a row is set up through either this method or Init.
void OneNoteSectionViewModel::InitSection(OneNoteNotebookViewModel* notebook, const OneNoteSection& section,
                                          int level)
{
    m_notebook = notebook;
    m_section = section;
    m_level = level;
}

// Makes this row a group and builds the whole tree below it by recursion, though the children are
// not listed until the group is expanded. A group at level 0 gets sections and subgroups at level
// 1, and what lies in those subgroups gets level 2. CollapseSection depends on these levels.
void OneNoteSectionViewModel::Init(OneNoteNotebookViewModel* notebook, const OneNoteSectionGroup& group,
                                   int level)
{
    m_notebook = notebook;
    m_group = group;
    m_level = level;
    QList<OneNoteSectionViewModel*> children;
    for (const OneNoteSection& section : group.Sections.value_or(std::vector<OneNoteSection>{})) {
        auto* child = new OneNoteSectionViewModel(this);
        child->InitSection(notebook, section, level + 1);
        children.append(child);
    }
    for (const OneNoteSectionGroup& subgroup :
         group.SectionGroups.value_or(std::vector<OneNoteSectionGroup>{})) {
        auto* child = new OneNoteSectionViewModel(this);
        child->Init(notebook, subgroup, level + 1);
        children.append(child);
    }
    QCollator collator;
    // Sections and subgroups are sorted together by name in the locale's order. As the sort is
    // stable and sections were added first, a section comes before a subgroup of the same name.
    std::stable_sort(children.begin(), children.end(),
                     [&collator](const OneNoteSectionViewModel* left, const OneNoteSectionViewModel* right) {
                         return collator.compare(left->DisplayName(), right->DisplayName()) < 0;
                     });
    m_children = children;
}

QString OneNoteSectionViewModel::Id() const
{
    if (m_section) {
        return m_section->Id.value_or(QString());
    }
    if (m_group) {
        return m_group->Id.value_or(QString());
    }
    return QString();
}

QString OneNoteSectionViewModel::DisplayName() const
{
    if (m_section) {
        return m_section->DisplayName.value_or(QString());
    }
    if (m_group) {
        return m_group->DisplayName.value_or(QString());
    }
    return QString();
}

void OneNoteSectionViewModel::SetIsExpanded(bool expanded)
{
    AssignAndNotify(m_isExpanded, expanded, this, &OneNoteSectionViewModel::isExpandedChanged);
}

void OneNoteSectionViewModel::SetIsSelected(bool selected)
{
    AssignAndNotify(m_isSelected, selected, this, &OneNoteSectionViewModel::isSelectedChanged);
}

Command* OneNoteSectionViewModel::ExpandCollapseCommand()
{
    return LazyCommand(m_expandCollapse, this, [this] {
        if (m_notebook == nullptr) {
            return;
        }
        if (m_isExpanded) {
            m_notebook->CollapseSection(Id());
        } else {
            m_notebook->ExpandSection(Id());
        }
        // Flipped last, because the branch above picks between collapsing and expanding by the old
        // value.
        SetIsExpanded(!m_isExpanded);
    });
}

// --- OneNoteSectionRows ---

OneNoteSectionRows::OneNoteSectionRows(QObject* parent)
    : ObjectListModel(RowRole, "row", RowObject, parent)
{}

OneNoteSectionViewModel* OneNoteSectionRows::at(int row) const
{
    // A row out of range gives null, which selectSection passes on to clear the selection.
    return row >= 0 && row < m_rows.size() ? m_rows.at(row) : nullptr;
}

// Swaps the list of rows without deleting the old ones: the model holds pointers, and the row
// objects belong to their parents.
void OneNoteSectionRows::Reset(QList<OneNoteSectionViewModel*> rows)
{
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
    Q_EMIT countChanged();
}

void OneNoteSectionRows::Insert(qsizetype at, const QList<OneNoteSectionViewModel*>& rows)
{
    // An empty insertion would announce a last row before the first, which Qt's models do not
    // allow.
    if (rows.isEmpty()) {
        return;
    }
    // Qt expects the last row inclusive: three rows inserted at 2 are announced as 2 to 4.
    beginInsertRows(QModelIndex(), static_cast<int>(at), static_cast<int>(at + rows.size() - 1));
    for (qsizetype i = 0; i < rows.size(); ++i) {
        m_rows.insert(at + i, rows[i]);
    }
    endInsertRows();
    Q_EMIT countChanged();
}

// Takes rows out of the list but leaves the objects alive, since a collapsed group still refers to
// them as its children.
void OneNoteSectionRows::Remove(qsizetype at, qsizetype count)
{
    if (count <= 0) {
        return;
    }
    beginRemoveRows(QModelIndex(), static_cast<int>(at), static_cast<int>(at + count - 1));
    m_rows.remove(at, count);
    endRemoveRows();
    Q_EMIT countChanged();
}

// --- OneNoteNotebookViewModel ---

OneNoteNotebookViewModel::OneNoteNotebookViewModel(QObject* parent)
    : QObject(parent)
    , m_sections(new OneNoteSectionRows(this))
{}

// Lists the top level only, sections first and then groups, each in the order the notebook gives
// them. Unlike the children of a group, these rows are not sorted.
void OneNoteNotebookViewModel::Init(const vellora::Notebook& notebook)
{
    m_notebook = notebook;
    QList<OneNoteSectionViewModel*> rows;
    for (const OneNoteSection& section : notebook.Sections.value_or(std::vector<OneNoteSection>{})) {
        auto* row = new OneNoteSectionViewModel(this);
        row->InitSection(this, section, 0);
        rows.append(row);
    }
    for (const OneNoteSectionGroup& group :
         notebook.SectionGroups.value_or(std::vector<OneNoteSectionGroup>{})) {
        auto* row = new OneNoteSectionViewModel(this);
        row->Init(this, group, 0);
        rows.append(row);
    }
    m_sections->Reset(std::move(rows));
}

void OneNoteNotebookViewModel::ExpandSection(const QString& id)
{
    const QList<OneNoteSectionViewModel*>& rows = m_sections->Rows();
    const auto found = std::find_if(rows.begin(), rows.end(),
                                    [&id](const OneNoteSectionViewModel* row) { return row->Id() == id; });
    if (found == rows.end()) {
        return;
    }
    // Puts the direct children right below their group. The position is worked out before the
    // insertion, which invalidates the iterator.
    m_sections->Insert(std::distance(rows.begin(), found) + 1, (*found)->Children());
}

// Removes what is listed below a group, nested rows included, and reports the removed rows so that
// a selection among them can be cleared.
void OneNoteNotebookViewModel::CollapseSection(const QString& id)
{
    const QList<OneNoteSectionViewModel*>& rows = m_sections->Rows();
    const auto found = std::find_if(rows.begin(), rows.end(),
                                    [&id](const OneNoteSectionViewModel* row) { return row->Id() == id; });
    if (found == rows.end()) {
        return;
    }
    const qsizetype at = std::distance(rows.begin(), found) + 1;
    const int level = (*found)->Level();
    qsizetype end = at;
    // The rows of a group are those that follow it with a deeper level, up to the first row that
    // is not deeper. With levels 0, 1, 2, 1, 0 and the first row collapsed, at is 1 and end stops
    // at 4, so three rows go.
    while (end < rows.size() && rows[end]->Level() > level) {
        ++end;
    }
    // Copied before the removal, as the signal needs the rows after they have left the list.
    const QList<OneNoteSectionViewModel*> gone = rows.mid(at, end - at);
    m_sections->Remove(at, end - at);
    if (!gone.isEmpty()) {
        Q_EMIT rowsCollapsed(gone);
    }
}

// --- OneNotePageViewModel ---

OneNotePageViewModel::OneNotePageViewModel(const OneNotePage& page, QObject* parent)
    : QObject(parent)
    , m_page(page)
{}

QString OneNotePageViewModel::DisplayName() const
{
    // A missing title and an empty one are treated alike, and both show the placeholder.
    const QString title = m_page.Title.value_or(QString());
    return title.isEmpty() ? Resources::OneNotePageWithoutTitle() : title;
}

void OneNotePageViewModel::SetIsSelected(bool selected)
{
    AssignAndNotify(m_isSelected, selected, this, &OneNotePageViewModel::isSelectedChanged);
}

// --- SelectOneNotePageViewModel ---

SelectOneNotePageViewModel::SelectOneNotePageViewModel(SelectOneNotePageServices services, QObject* parent)
    : QObject(parent)
    , m_services(services)
{}

SelectOneNotePageViewModel::~SelectOneNotePageViewModel() = default;

QVariantList SelectOneNotePageViewModel::NotebookObjects() const
{
    return Objects(m_notebooks);
}

QVariantList SelectOneNotePageViewModel::PageObjects() const
{
    return Objects(m_pages);
}

// Gives each course a cache entry of its own: course 12 uses "onenotenbcourse12".
QString SelectOneNotePageViewModel::GetNotebookCourseCacheId() const
{
    return u"onenotenbcourse"_s + QString::number(m_courseId);
}

void SelectOneNotePageViewModel::SetIsLoadingNotebooks(bool loading)
{
    m_isLoadingNotebooks = loading;
    Q_EMIT isLoadingNotebooksChanged();
    // The refresh command is enabled by m_isLoadingNotebooks, so it is asked to look again after
    // the flag has changed.
    RefreshCommand()->raiseCanExecuteChanged();
}

void SelectOneNotePageViewModel::SetIsLoadingPages(bool loading)
{
    AssignAndNotify(m_isLoadingPages, loading, this, &SelectOneNotePageViewModel::isLoadingPagesChanged);
}

// Swaps the notebooks and drops the selections that point into the old ones. It sends no
// selectedNotebookChanged; LoadNotebooks does so once it has picked a notebook from the new list.
void SelectOneNotePageViewModel::ReplaceNotebooks(QList<OneNoteNotebookViewModel*> notebooks)
{
    // The rows go once nothing binds them any more.
    const QList<OneNoteNotebookViewModel*> old = m_notebooks;
    // Cleared directly, because SetSelectedNotebook ignores null.
    m_selectedNotebook = nullptr;
    m_selectedSection = nullptr;
    ReplacePages({});
    SetSelectedPage(nullptr);
    m_notebooks = std::move(notebooks);
    Q_EMIT notebooksChanged();
    Q_EMIT selectedSectionChanged();
    for (OneNoteNotebookViewModel* notebook : old) {
        // The section rows are children of their notebook and are deleted with it.
        notebook->deleteLater();
    }
}

// Reads the teacher's own notebooks and those of the root site, then shows the remembered one. If
// the token cannot be refreshed or a read fails, the notebooks listed so far stay.
QCoro::Task<void> SelectOneNotePageViewModel::LoadNotebooks(bool forceRefresh)
{
    const QPointer<SelectOneNotePageViewModel> self(this);
    SetIsLoadingNotebooks(true);
    try {
        QCoro::Task<bool> refreshing =
            m_services.oauth.RefreshAccessToken(m_services.oneNote.OAuth(), LoginCause::OneNote);
        const bool fresh = co_await std::move(refreshing);
        if (!self) {
            co_return;
        }
        if (fresh) {
            // The chooser may be closed, and gone, while any of these reads runs.
            QCoro::Task<std::optional<Site>> rooting = m_services.oneNote.GetRootSite();
            const std::optional<Site> root = co_await std::move(rooting);
            if (!self) {
                co_return;
            }
            QCoro::Task<std::vector<Notebook>> own = m_services.oneNote.GetHierarchy(forceRefresh);
            std::vector<Notebook> notebooks = co_await std::move(own);
            if (!self) {
                co_return;
            }
            // Without a root site id the teacher's own notebooks are listed alone.
            if (root && root->Id && !root->Id->isEmpty()) {
                QCoro::Task<std::vector<Notebook>> shared =
                    m_services.oneNote.GetHierarchyBySite(*root->Id, forceRefresh);
                std::vector<Notebook> more = co_await std::move(shared);
                if (!self) {
                    co_return;
                }
                notebooks.insert(notebooks.end(), more.begin(), more.end());
            }
            QCoro::Task<QString> remembering = m_services.cache.GetText(GetNotebookCourseCacheId());
            QString remembered = co_await std::move(remembering);
            if (!self) {
                co_return;
            }
            // The notebook remembered for this course comes first; the last one chosen in any
            // course stands in when the course has none.
            if (remembered.isEmpty()) {
                remembered = m_services.settings.LastSelectedOneNoteNotebookId();
            }
            QList<OneNoteNotebookViewModel*> rows;
            for (const Notebook& notebook : notebooks) {
                auto* row = new OneNoteNotebookViewModel(this);
                row->Init(notebook);
                // A section hidden by collapsing its group must not stay selected, or its pages
                // would be shown with no selected row to match.
                connect(row, &OneNoteNotebookViewModel::rowsCollapsed, this,
                        [this](const QList<OneNoteSectionViewModel*>& gone) {
                            if (gone.contains(m_selectedSection.data())) {
                                SetSelectedSection(nullptr);
                            }
                        });
                rows.append(row);
            }
            // Comes before the choice below, because it clears the selected notebook.
            ReplaceNotebooks(rows);
            // The first notebook is the fallback when the remembered one is no longer listed; an
            // empty list gives null.
            OneNoteNotebookViewModel* chosen = m_notebooks.isEmpty() ? nullptr : m_notebooks.first();
            for (OneNoteNotebookViewModel* row : std::as_const(m_notebooks)) {
                if (row->Notebook().Id.value_or(QString()) == remembered) {
                    chosen = row;
                    break;
                }
            }
            // Shown, not chosen: nothing is remembered for it.
            m_selectedNotebook = chosen;
            Q_EMIT selectedNotebookChanged();
        }
    } catch (const std::exception&) {
        // The dialog stays usable with what it had; the teacher may refresh.
    }
    // Placed after the try block so that the flag is reset after a success, a failure or a refused
    // token alike. The early returns above are taken only when the chooser has gone.
    if (self) {
        SetIsLoadingNotebooks(false);
    }
}

int SelectOneNotePageViewModel::SelectedNotebookIndex() const
{
    return static_cast<int>(m_notebooks.indexOf(m_selectedNotebook.data()));
}

void SelectOneNotePageViewModel::SetSelectedNotebookIndex(int index)
{
    // An index out of range, such as -1, keeps the current notebook, whereas selectSection and
    // selectPage clear their selection on one.
    if (index >= 0 && index < m_notebooks.size()) {
        SetSelectedNotebook(m_notebooks.at(index));
    }
}

void SelectOneNotePageViewModel::SetSelectedNotebook(OneNoteNotebookViewModel* notebook)
{
    if (notebook == nullptr) {
        return;
    }
    // Compared before the assignment. Choosing the notebook already shown still remembers it,
    // which LoadNotebooks did not do, but keeps its section and pages.
    const bool other = notebook != m_selectedNotebook;
    m_selectedNotebook = notebook;
    Q_EMIT selectedNotebookChanged();
    const QString id = notebook->Notebook().Id.value_or(QString());
    // Stored twice: in the settings for courses without a memory of their own, and in the cache
    // for this course.
    m_services.settings.SetLastSelectedOneNoteNotebookId(id);
    Detach(m_services.cache.InsertText(GetNotebookCourseCacheId(), id));
    if (other) {
        SetSelectedSection(nullptr);
    }
}

int SelectOneNotePageViewModel::SelectedSectionIndex() const
{
    if (m_selectedNotebook == nullptr) {
        return -1;
    }
    // The index counts the rows listed at present, so it shifts as groups above open or close. It
    // is -1 when no section is selected.
    return static_cast<int>(m_selectedNotebook->Sections()->Rows().indexOf(m_selectedSection.data()));
}

void SelectOneNotePageViewModel::selectSection(int row)
{
    SetSelectedSection(m_selectedNotebook ? m_selectedNotebook->Sections()->at(row) : nullptr);
}

// Null clears the selection. Selecting a group empties the page list without loading anything.
void SelectOneNotePageViewModel::SetSelectedSection(OneNoteSectionViewModel* section)
{
    if (m_selectedSection) {
        m_selectedSection->SetIsSelected(false);
    }
    m_selectedSection = section;
    Q_EMIT selectedSectionChanged();
    if (section) {
        section->SetIsSelected(true);
    }
    // Makes a running load stale. If that load holds 4, the counter goes to 5 here and to 6 when
    // LoadPages starts, so the old load finds a mismatch and drops its result.
    ++m_pageLoad;
    ReplacePages({});
    // A dropped load returns without resetting the flag, so it is reset here; LoadPages sets it
    // again if it starts.
    SetIsLoadingPages(false);
    if (section != nullptr && !section->IsGroup()) {
        // LoadPages reads the section from m_selectedSection, which therefore has to be set by
        // now.
        Detach(LoadPages());
    }
    SetSelectedPage(nullptr);
}

void SelectOneNotePageViewModel::ReplacePages(QList<OneNotePageViewModel*> pages)
{
    const QList<OneNotePageViewModel*> old = m_pages;
    // Swapping nothing for nothing sends no signal.
    if (old.isEmpty() && pages.isEmpty()) {
        return;
    }
    // The selected page is about to be deleted, so the selection is dropped and the confirm
    // command told before the list changes.
    if (old.contains(m_selectedPage.data())) {
        m_selectedPage = nullptr;
        Q_EMIT selectedPageChanged();
        ConfirmOneNoteSelectionCommand()->raiseCanExecuteChanged();
    }
    m_pages = std::move(pages);
    Q_EMIT pagesChanged();
    for (OneNotePageViewModel* page : old) {
        // Deferred until after pagesChanged, so that the view can let go of the old pages first.
        page->deleteLater();
    }
}

QCoro::Task<void> SelectOneNotePageViewModel::LoadPages()
{
    if (m_selectedNotebook == nullptr || m_selectedSection == nullptr) {
        co_return;
    }
    const QPointer<SelectOneNotePageViewModel> self(this);
    const int load = ++m_pageLoad;
    // Notebook and section id are copied because both selections may change or be deleted while
    // the read is suspended.
    const Notebook notebook = m_selectedNotebook->Notebook();
    const QString section = m_selectedSection->Id();
    SetIsLoadingPages(true);
    std::vector<OneNotePage> pages;
    try {
        // A site notebook is tested for before a team one, in the same order as in PageLink, so
        // the pages are read from the place that the link will name.
        if (notebook.IsSiteNotebook) {
            QCoro::Task<std::vector<OneNotePage>> reading =
                m_services.oneNote.GetPagesFromSectionInSite(notebook.SiteId.value_or(QString()), section);
            pages = co_await std::move(reading);
        } else if (notebook.IsTeamsNotebook) {
            QCoro::Task<std::vector<OneNotePage>> reading =
                m_services.oneNote.GetPagesFromSectionInTeam(notebook.TeamsId.value_or(QString()), section);
            pages = co_await std::move(reading);
        } else {
            QCoro::Task<std::vector<OneNotePage>> reading = m_services.oneNote.GetPagesFromSection(section);
            pages = co_await std::move(reading);
        }
    } catch (const std::exception&) {
        // A failed read shows an empty list, the same as a section without pages.
        pages.clear();
    }
    // A load for a section no longer chosen is dropped: the list shows the chosen section's pages.
    if (!self || load != m_pageLoad) {
        co_return;
    }
    QList<OneNotePageViewModel*> rows;
    for (const OneNotePage& page : pages) {
        rows.append(new OneNotePageViewModel(page, this));
    }
    ReplacePages(rows);
    SetIsLoadingPages(false);
}

int SelectOneNotePageViewModel::SelectedPageIndex() const
{
    return static_cast<int>(m_pages.indexOf(m_selectedPage.data()));
}

void SelectOneNotePageViewModel::selectPage(int row)
{
    // A row out of range clears the selection.
    SetSelectedPage(row >= 0 && row < m_pages.size() ? m_pages.at(row) : nullptr);
}

void SelectOneNotePageViewModel::SetSelectedPage(OneNotePageViewModel* page)
{
    if (m_selectedPage) {
        m_selectedPage->SetIsSelected(false);
    }
    // Set before the confirm command is asked to look again, since the command is enabled by this
    // pointer.
    m_selectedPage = page;
    Q_EMIT selectedPageChanged();
    if (page) {
        page->SetIsSelected(true);
    }
    ConfirmOneNoteSelectionCommand()->raiseCanExecuteChanged();
}

// Builds the link in the form described at OneNotePageAddress: page "p1" in a site notebook with
// site "s9" gives "p1|site|s9", and in the teacher's own notebook just "p1". It is empty without a
// selected page or notebook.
QString SelectOneNotePageViewModel::PageLink() const
{
    if (m_selectedPage == nullptr || m_selectedNotebook == nullptr) {
        return QString();
    }
    const QString id = m_selectedPage->Page().Id.value_or(QString());
    const Notebook& notebook = m_selectedNotebook->Notebook();
    if (notebook.IsSiteNotebook) {
        return id + u"|site|"_s + notebook.SiteId.value_or(QString());
    }
    if (notebook.IsTeamsNotebook) {
        return id + u"|team|"_s + notebook.TeamsId.value_or(QString());
    }
    return id;
}

// Stores the link of the page selected at the time of the call and hands back what the command
// returns. With no page selected, the link passed on is empty.
QCoro::Task<std::optional<vellora::Appointment>> SelectOneNotePageViewModel::SavePage()
{
    QCoro::Task<std::optional<vellora::Appointment>> storing =
        m_services.commands.ChangeOneNotePage(m_appointment.id, PageLink());
    co_return co_await std::move(storing);
}

Command* SelectOneNotePageViewModel::RefreshCommand()
{
    return LazyCommand(
        m_refresh, this,
        [this]() -> QCoro::Task<void> {
            // Tested here as well as in the enabling condition, so that running the command
            // directly during a load does not start a second one.
            if (m_isLoadingNotebooks) {
                co_return;
            }
            QCoro::Task<void> loading = LoadNotebooks(true);
            co_await std::move(loading);
        },
        [this] { return !m_isLoadingNotebooks; });
}

Command* SelectOneNotePageViewModel::ConfirmOneNoteSelectionCommand()
{
    // The command's own action is empty; it carries the enabled state, which follows
    // m_selectedPage. SetSelectedPage and ReplacePages raise the change, and any new place that
    // alters the selection has to do the same.
    return LazyCommand(
        m_confirm, this, [] {}, [this] { return m_selectedPage != nullptr; });
}

} // namespace vellora

/*
 * Connects a full list, its filtered rows, one selection and the detail pane built for it. Filter,
 * search and sort changes end in Refresh, which asks Accepts about each row, resets the shown
 * model and then settles the selection; SetSelectedItem swaps the pane. Derived classes supply
 * rows, filter test and pane through virtual methods. The selected row and the pane are held by
 * QPointer and read as null once deleted, but the multiple selection holds raw pointers, so it has
 * to be emptied when the rows are made anew.
 */
#include "viewmodels/common/masterdetailviewmodel.h"
#include "viewmodels/common/objectlist.h"

#include "viewmodels/common/assignandnotify.h"
#include "viewmodels/common/lazycommand.h"

#include "common/error.h"

#include <QLoggingCategory>

namespace vellora {

Q_LOGGING_CATEGORY(lcMasterDetail, "vellora.masterdetail")

MasterDetailItems::MasterDetailItems(QObject* parent)
    : ObjectListModel(ItemRole, "item", RowObject, parent)
{}

void MasterDetailItems::Reset(const QList<QObject*>& rows)
{
    // The same rows again change nothing: a reset would make the list's every row anew.
    if (rows == m_rows) {
        return;
    }
    // Compared before the assignment, which loses the old size; the signal waits until the reset
    // has ended, so its handlers find the new rows in place.
    const bool countChanges = rows.size() != m_rows.size();
    beginResetModel();
    m_rows = rows;
    endResetModel();
    if (countChanges) {
        Q_EMIT countChanged();
    }
}

ItemFilterViewModel::ItemFilterViewModel(QString displayName, QString color, std::optional<int> courseId,
                                         QObject* parent)
    : QObject(parent)
    , m_displayName(std::move(displayName))
    , m_color(std::move(color))
    , m_courseId(courseId)
{}

MasterDetailViewModel::MasterDetailViewModel(QObject* parent)
    : QObject(parent)
    , m_filtered(new MasterDetailItems(this))
{}

MasterDetailViewModel::~MasterDetailViewModel() = default;

void MasterDetailViewModel::SetSelectedItem(QObject* item)
{
    // A selected row that was deleted left a null selection behind, but still its pane.
    if (item == m_selected && (item != nullptr || !m_detail)) {
        return;
    }
    m_selected = item;
    // Handlers of this signal see the new row but still the old pane, which RebuildDetail replaces
    // next.
    Q_EMIT selectedItemChanged();
    RebuildDetail();
    if (item != nullptr) {
        m_lastSelected = item;
    }
}

void MasterDetailViewModel::RebuildDetail()
{
    // Kept aside because m_detail is overwritten below; as a QPointer it turns null if a
    // detailChanged handler deletes the pane, which is then not touched again.
    QPointer<DetailViewModel> old = m_detail;
    m_detail = m_selected ? MakeDetail(m_selected) : nullptr;
    if (m_detail) {
        m_detail->SetMaster(this);
    }
    Q_EMIT detailChanged();
    // The views let go of the old pane on the change; it goes once they are done with it.
    if (old) {
        old->deleteLater();
    }
}

int MasterDetailViewModel::SelectedRow() const
{
    return m_selected ? static_cast<int>(m_filtered->Rows().indexOf(m_selected.data())) : -1;
}

QVariantList MasterDetailViewModel::FilterObjects() const
{
    return ObjectList(m_filters);
}

void MasterDetailViewModel::SetSelectedFilterIndex(int index)
{
    // An index out of range is ignored, not clamped, so the current filter stays.
    if (index == m_selectedFilter || index < 0 || index >= m_filters.size()) {
        return;
    }
    m_selectedFilter = index;
    Q_EMIT selectedFilterChanged();
    Refresh(true);
}

const ItemFilterViewModel* MasterDetailViewModel::SelectedFilter() const
{
    return m_selectedFilter >= 0 && m_selectedFilter < m_filters.size() ? m_filters.at(m_selectedFilter)
                                                                        : nullptr;
}

void MasterDetailViewModel::SetFilters(QList<ItemFilterViewModel*> filters)
{
    // The old filters outlive both signals, so views can move to the new ones first. The shown
    // rows are not filtered here; that waits for the next Refresh.
    const QList<ItemFilterViewModel*> old = std::exchange(m_filters, std::move(filters));
    m_selectedFilter = m_filters.isEmpty() ? -1 : 0;
    Q_EMIT filtersChanged();
    Q_EMIT selectedFilterChanged();
    for (ItemFilterViewModel* filter : old) {
        filter->deleteLater();
    }
}

QList<int> MasterDetailViewModel::AllIds() const
{
    QList<int> ids;
    for (QObject* row : AllItems()) {
        ids << IdOf(row);
    }
    return ids;
}

void MasterDetailViewModel::Refresh(bool keepSelection)
{
    const ItemFilterViewModel* filter = SelectedFilter();
    QList<QObject*> shown;
    for (QObject* row : AllItems()) {
        if (Accepts(row, filter, m_searchText)) {
            shown << row;
        }
    }
    // Taken before the reset, since handlers of the reset may change the selection.
    QPointer<QObject> former = m_selected;
    m_filtered->Reset(shown);
    // The selection stays even if its row is now hidden. The signal is still needed because
    // selectedRow shares it and the row may have moved.
    if (!keepSelection) {
        Q_EMIT selectedItemChanged();
        return;
    }
    if (former && shown.contains(former.data())) {
        // The row stays selected; only its place may have changed.
        Q_EMIT selectedItemChanged();
        return;
    }
    // A row the filter hid comes back selected when it passes again, unless another was chosen.
    if (m_lastSelected && shown.contains(m_lastSelected.data())) {
        SetSelectedItem(m_lastSelected);
        return;
    }
    // With rows A, B, C and B selected, a search that keeps only C selects C, and C stays selected
    // once the search is cleared. A search that keeps none selects null but leaves B in
    // m_lastSelected, so B returns when the search is cleared.
    SetSelectedItem(shown.isEmpty() ? nullptr : shown.front());
}

void MasterDetailViewModel::search(const QString& text)
{
    if (text != m_searchText) {
        m_searchText = text;
        Q_EMIT searchTextChanged();
    }
    // Runs for unchanged text as well, so repeating a search filters the current full list again.
    Refresh(true);
}

void MasterDetailViewModel::select(int shownRow)
{
    const QList<QObject*>& rows = m_filtered->Rows();
    // A row outside the shown range, such as -1, clears the selection.
    SetSelectedItem(shownRow >= 0 && shownRow < rows.size() ? rows.at(shownRow) : nullptr);
}

void MasterDetailViewModel::sort()
{
    SortItems();
    Refresh(true);
}

void MasterDetailViewModel::SelectNextItem()
{
    // Without a shown selection the first row is next.
    const int row = SelectedRow();
    // Stops at the end: with 3 rows and row 2 selected, 3 < 3 fails and nothing changes.
    if (row + 1 < m_filtered->rowCount()) {
        select(row + 1);
    }
}

void MasterDetailViewModel::SelectPreviousItem()
{
    const int row = SelectedRow();
    // Row 0 and a selection that is not shown (-1) both leave things as they are.
    if (row > 0) {
        select(row - 1);
    }
}

bool MasterDetailViewModel::Accepts(QObject*, const ItemFilterViewModel*, const QString&) const
{
    return true;
}

int MasterDetailViewModel::IdOf(QObject*) const
{
    return 0;
}

DetailViewModel* MasterDetailViewModel::MakeDetail(QObject*)
{
    return nullptr;
}

Command* MasterDetailViewModel::AddItemCommand()
{
    return LazyCommand(m_addItemCommand, this, [this]() { return AddItemCommandExecute(); });
}

QCoro::Task<void> MasterDetailViewModel::AddItemCommandExecute()
{
    throw InvalidOperationError(QStringLiteral("AddItemCommandExecute"));
    // Never reached, but it makes this function a coroutine: the exception is kept in the task and
    // rethrown when that is awaited, not thrown at the call.
    co_return;
}

QCoro::Task<void> MasterDetailViewModel::DeleteSelectedItemsCommandExecute()
{
    throw InvalidOperationError(QStringLiteral("DeleteSelectedItemsCommand has not been implemented"));
    co_return;
}

QObject* MasterDetailViewModel::Sorting()
{
    if (m_sorting == nullptr) {
        m_sorting = CreateSorting();
    }
    return m_sorting;
}

void MasterDetailViewModel::SetListViewSelectionMode(int mode)
{
    AssignAndNotify(m_selectionMode, mode, this, &MasterDetailViewModel::listViewSelectionModeChanged);
}

void MasterDetailViewModel::ToggleSelection()
{
    // Any mode other than 2 becomes 2.
    SetListViewSelectionMode(m_selectionMode == 2 ? 1 : 2);
}

QCoro::Task<void> MasterDetailViewModel::ReloadAfterDelete()
{
    const QPointer<MasterDetailViewModel> self(this);
    QCoro::Task<void> loading = LoadItems();
    // A failed load raises here, and the selection mode then stays as it was.
    co_await std::move(loading);
    if (self) {
        // This toggles instead of setting a mode, so it leaves multiple selection only if that is
        // still active; from mode 1 it would enter it.
        ToggleSelection();
    }
}

Command* MasterDetailViewModel::ToggleSelectionCommand()
{
    return LazyCommand(m_toggleSelectionCommand, this, [this] { ToggleSelection(); });
}

Command* MasterDetailViewModel::DeleteSelectedItemsCommand()
{
    return LazyCommand(
        m_deleteSelectedCommand, this, [this] { return DeleteSelectedItemsCommandExecute(); },
        [this] { return !m_selectedItems.isEmpty(); });
}

void MasterDetailViewModel::addItemsToMultiSelection(const QList<QObject*>& items)
{
    m_selectedItems.append(items);
    Q_EMIT selectedItemsChanged();
    // The command's predicate tests whether the list is empty, so it is announced after the list
    // has changed.
    DeleteSelectedItemsCommand()->raiseCanExecuteChanged();
}

void MasterDetailViewModel::removeItemsFromMultiSelection(const QList<QObject*>& items)
{
    for (auto it = items.crbegin(); it != items.crend(); ++it) {
        // With A, B, A selected, removing A once leaves B, A.
        m_selectedItems.removeOne(*it);
    }
    Q_EMIT selectedItemsChanged();
    DeleteSelectedItemsCommand()->raiseCanExecuteChanged();
}

void MasterDetailViewModel::setItemInMultiSelection(QObject* item, bool selected)
{
    // The membership test keeps a check box from adding a row twice, which the plain append would
    // allow.
    if (item == nullptr || selected == m_selectedItems.contains(item)) {
        return;
    }
    if (selected) {
        addItemsToMultiSelection({item});
    } else {
        removeItemsFromMultiSelection({item});
    }
}

void MasterDetailViewModel::ClearMultiSelection()
{
    if (m_selectedItems.isEmpty()) {
        return;
    }
    m_selectedItems.clear();
    Q_EMIT selectedItemsChanged();
    DeleteSelectedItemsCommand()->raiseCanExecuteChanged();
}

QVariantList MasterDetailViewModel::SelectedItemObjects() const
{
    return ObjectList(m_selectedItems);
}

QCoro::Task<bool> MasterDetailViewModel::Load()
{
    QPointer<MasterDetailViewModel> self(this);
    QString error;
    try {
        // Only a std::exception becomes error text; anything else passes on to the awaiting
        // caller. The handler uses locals alone, as the view model may be gone by then.
        co_await LoadItems();
    } catch (const std::exception& failure) {
        error = QString::fromUtf8(failure.what());
        qCWarning(lcMasterDetail) << "The list could not be loaded:" << error;
    }
    // If the view model was destroyed during the await, its members must not be touched any more.
    if (!self) {
        co_return false;
    }
    if (error != m_loadError) {
        m_loadError = error;
        Q_EMIT loadErrorChanged();
    }
    co_return error.isEmpty();
}

} // namespace vellora

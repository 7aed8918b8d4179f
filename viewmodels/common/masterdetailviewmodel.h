#pragma once

#include "viewmodels/common/command.h"
#include "viewmodels/common/detailviewmodel.h"
#include "viewmodels/common/objectlistmodel.h"

#include <QAbstractListModel>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace vellora {

// The rows a master-detail list shows, each an object of the list's kind ("item").
class MasterDetailItems : public ObjectListModel<QObject>
{
    Q_OBJECT
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)

public:
    enum Role
    {
        ItemRole = Qt::UserRole + 1,
    };
    Q_ENUM(Role)

    explicit MasterDetailItems(QObject* parent = nullptr);

    // Replaces every row; the objects stay owned by their list.
    void Reset(const QList<QObject*>& rows);
    const QList<QObject*>& Rows() const { return m_rows; }

Q_SIGNALS:
    void countChanged();
};

// One choice of the filter box: every row, or the rows of one course.
class ItemFilterViewModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString displayName READ DisplayName CONSTANT)
    Q_PROPERTY(QString color READ Color CONSTANT)

public:
    ItemFilterViewModel(QString displayName, QString color, std::optional<int> courseId,
                        QObject* parent = nullptr);

    QString DisplayName() const { return m_displayName; }
    QString Color() const { return m_color; }
    // None for the filter that keeps every row.
    std::optional<int> CourseId() const { return m_courseId; }

private:
    QString m_displayName;
    QString m_color;
    std::optional<int> m_courseId;
};

// A list of items with the detail of the selected one beside it: the full list, the rows that the
// filter and the search text keep, the selection and its detail pane. A kind of item fills the full
// list, tells which rows a filter keeps and makes the detail pane.
class MasterDetailViewModel : public QObject, public IMasterDetail
{
    Q_OBJECT
    Q_PROPERTY(vellora::MasterDetailItems* filteredItems READ FilteredItems CONSTANT)
    Q_PROPERTY(QObject* selectedItem READ SelectedItem WRITE SetSelectedItem NOTIFY selectedItemChanged)
    // The row of the selection among the shown rows; -1 when nothing shown is selected.
    Q_PROPERTY(int selectedRow READ SelectedRow NOTIFY selectedItemChanged)
    Q_PROPERTY(vellora::DetailViewModel* detail READ Detail NOTIFY detailChanged)
    Q_PROPERTY(QVariantList filters READ FilterObjects NOTIFY filtersChanged)
    Q_PROPERTY(int selectedFilterIndex READ SelectedFilterIndex WRITE SetSelectedFilterIndex NOTIFY
                   selectedFilterChanged)
    Q_PROPERTY(bool isFilteringAvailable READ IsFilteringAvailable CONSTANT)
    Q_PROPERTY(QString searchText READ SearchText NOTIFY searchTextChanged)
    Q_PROPERTY(vellora::Command* addItemCommand READ AddItemCommand CONSTANT)
    Q_PROPERTY(bool isSortingAvailable READ IsSortingAvailable CONSTANT)
    Q_PROPERTY(bool isSearchingAvailable READ IsSearchingAvailable CONSTANT)
    Q_PROPERTY(bool isMultiselectionAvailable READ IsMultiselectionAvailable CONSTANT)
    // The sorting panel's view model; made on first read, none for a list without sorting.
    Q_PROPERTY(QObject* sorting READ Sorting CONSTANT)
    // 1 single selection, 2 multiple selection.
    Q_PROPERTY(int listViewSelectionMode READ ListViewSelectionMode WRITE SetListViewSelectionMode NOTIFY
                   listViewSelectionModeChanged)
    Q_PROPERTY(bool isMultiSelectionActive READ IsMultiSelectionActive NOTIFY listViewSelectionModeChanged)
    Q_PROPERTY(QVariantList selectedItems READ SelectedItemObjects NOTIFY selectedItemsChanged)
    Q_PROPERTY(vellora::Command* toggleSelectionCommand READ ToggleSelectionCommand CONSTANT)
    Q_PROPERTY(vellora::Command* deleteSelectedItemsCommand READ DeleteSelectedItemsCommand CONSTANT)
    // Why the last load failed; empty after a load that succeeded.
    Q_PROPERTY(QString loadError READ LoadError NOTIFY loadErrorChanged)

public:
    explicit MasterDetailViewModel(QObject* parent = nullptr);
    ~MasterDetailViewModel() override;

    MasterDetailItems* FilteredItems() const { return m_filtered; }
    QObject* SelectedItem() const { return m_selected; }
    // The last row that was selected; clearing the selection keeps it, so that a later refresh
    // selects it again once it is shown.
    QObject* LastSelectedItem() const { return m_lastSelected; }
    // Builds the detail pane of the row; the same row changes nothing.
    void SetSelectedItem(QObject* item);
    int SelectedRow() const;
    DetailViewModel* Detail() const { return m_detail; }
    QVariantList FilterObjects() const;
    const QList<ItemFilterViewModel*>& Filters() const { return m_filters; }
    int SelectedFilterIndex() const { return m_selectedFilter; }
    // A different filter shows its rows, keeping the selection where it is still shown.
    void SetSelectedFilterIndex(int index);
    virtual bool IsFilteringAvailable() const { return false; }
    virtual bool IsSortingAvailable() const { return false; }
    virtual bool IsSearchingAvailable() const { return false; }
    virtual bool IsMultiselectionAvailable() const { return false; }
    QString SearchText() const { return m_searchText; }

    QObject* Sorting();
    int ListViewSelectionMode() const { return m_selectionMode; }
    void SetListViewSelectionMode(int mode);
    bool IsMultiSelectionActive() const { return m_selectionMode == 2; }
    // The rows the list reports as selected, in the order they were selected.
    const QList<QObject*>& SelectedItems() const { return m_selectedItems; }
    // Appends each row (a row already there is appended again, as the list reports it).
    Q_INVOKABLE void addItemsToMultiSelection(const QList<QObject*>& items);
    // Removes the first occurrence of each row, walking the given rows from the last.
    Q_INVOKABLE void removeItemsFromMultiSelection(const QList<QObject*>& items);
    // The check box of a shown row in multiple selection.
    Q_INVOKABLE void setItemInMultiSelection(QObject* item, bool selected);
    // Switches between single and multiple selection; made on first read.
    Command* ToggleSelectionCommand();
    void ToggleSelection();
    // Runs DeleteSelectedItemsCommandExecute; only while rows are selected. Made on first read.
    Command* DeleteSelectedItemsCommand();

    QString LoadError() const { return m_loadError; }
    // LoadItems for the pages: a failure is logged and shown in place of the rows, not raised.
    QCoro::Task<bool> Load();

    // Every row before filtering, in the list's order.
    virtual QList<QObject*> AllItems() const { return {}; }
    // The ids of AllItems, in the same order.
    QList<int> AllIds() const;
    // Fills the full list anew with new rows and filters it.
    virtual QCoro::Task<void> LoadItems() { co_return; }
    // Filters the full list into the shown rows again. Keeping the selection keeps the selected
    // row when it is still shown, else selects the first shown row.
    virtual void Refresh(bool keepSelection);

    // Runs AddItemCommandExecute; made on first read.
    Command* AddItemCommand();

    // The text narrows the rows to those whose text contains it; an empty text keeps all.
    Q_INVOKABLE void search(const QString& text);
    Q_INVOKABLE void select(int shownRow);
    // Sorts, filters and keeps or restores the selection again, after a sorting choice changed.
    Q_INVOKABLE void sort();

    void SelectNextItem() override;
    void SelectPreviousItem() override;

Q_SIGNALS:
    void selectedItemChanged();
    void detailChanged();
    void filtersChanged();
    void selectedFilterChanged();
    void searchTextChanged();
    void listViewSelectionModeChanged();
    void selectedItemsChanged();
    void loadErrorChanged();

protected:
    // After the selected rows were deleted: the list is read again and leaves multiple selection.
    QCoro::Task<void> ReloadAfterDelete();
    // The filters, the first of which keeps every row; the first is chosen.
    void SetFilters(QList<ItemFilterViewModel*> filters);
    const ItemFilterViewModel* SelectedFilter() const;
    // Whether the filter and the search text keep the row.
    virtual bool Accepts(QObject* row, const ItemFilterViewModel* filter, const QString& search) const;
    // The id of a row (a course's, a student's).
    virtual int IdOf(QObject* row) const;
    // The detail pane of a row; none shows "No selection".
    virtual DetailViewModel* MakeDetail(QObject* row);
    // Builds the pane of the selection anew, after its row changed.
    void RebuildDetail();
    // The work of the add button; a list without one raises InvalidOperationError.
    virtual QCoro::Task<void> AddItemCommandExecute();
    // The work of the delete button of multiple selection; InvalidOperationError without one.
    virtual QCoro::Task<void> DeleteSelectedItemsCommandExecute();
    // The sorting panel; none for a list without one.
    virtual QObject* CreateSorting() { return nullptr; }
    // Puts the full list in the order the sorting choices give; sort() runs it before filtering.
    virtual void SortItems() {}
    // Empties the multiple selection (the rows are made anew).
    void ClearMultiSelection();

private:
    MasterDetailItems* m_filtered;
    QVariantList SelectedItemObjects() const;

    QPointer<QObject> m_selected;
    QPointer<QObject> m_lastSelected;
    QObject* m_sorting = nullptr;
    int m_selectionMode = 1;
    QList<QObject*> m_selectedItems;
    Command* m_toggleSelectionCommand = nullptr;
    Command* m_deleteSelectedCommand = nullptr;
    QString m_loadError;
    QPointer<DetailViewModel> m_detail;
    QList<ItemFilterViewModel*> m_filters;
    int m_selectedFilter = -1;
    QString m_searchText;
    Command* m_addItemCommand = nullptr;
};

} // namespace vellora

#pragma once

#include "common/asynclock.h"

#include <QList>
#include <QObject>
#include <QVariant>

#include <qcoro/qcorotask.h>

namespace vellora {

class Command;
class FacetteItemViewModel;
class IDispatcherService;

// The page view model of a facet page: one current item shown through several facets, with the
// previous and next items of a list one step away. A subclass parses the navigation parameter and
// makes its facets in Init, lists the items in GetItems, picks the first current item in
// SetInitialSelectedItem and reacts to a new one in UpdateSelectedItem, bracketed by
// CallBeforeSelectedItemChange and CallSelectedItemChanged.
class FacetteListViewModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString title READ Title NOTIFY titleChanged)
    Q_PROPERTY(QString subtitle READ Subtitle NOTIFY titleChanged)
    Q_PROPERTY(QString color READ Color NOTIFY titleChanged)
    Q_PROPERTY(QVariantList items READ Items NOTIFY itemsChanged)
    Q_PROPERTY(QVariant selectedItem READ SelectedItem WRITE SetSelectedItem NOTIFY selectedItemChanged)
    Q_PROPERTY(bool isLoadingItems READ IsLoadingItems NOTIFY isLoadingItemsChanged)
    Q_PROPERTY(bool isLoadedHasItems READ IsLoadedHasItems NOTIFY isLoadedHasItemsChanged)
    Q_PROPERTY(int initialFacetteIndex READ InitialFacetteIndex CONSTANT)
    Q_PROPERTY(QList<QObject*> facettes READ FacetteObjects CONSTANT)
    Q_PROPERTY(vellora::Command* nextItemCommand READ NextItemCommand CONSTANT)
    Q_PROPERTY(vellora::Command* previousItemCommand READ PreviousItemCommand CONSTANT)

public:
    explicit FacetteListViewModel(IDispatcherService& dispatcher, QObject* parent = nullptr);

    virtual QString Title() const { return QString(); }
    virtual QString Subtitle() const { return QString(); }
    virtual QString Color() const { return QString(); }

    virtual void Init(const QVariant& parameter);
    QCoro::Task<void> LoadItems(bool setInitialSelectedItem);

    const QVariantList& Items() const { return m_items; }
    QVariant SelectedItem() const { return m_selectedItem; }
    void SetSelectedItem(const QVariant& item);
    // The position of the current item in Items, -1 when it is not there.
    int SelectedItemIndex() const;
    bool IsLoadingItems() const { return m_isLoadingItems; }
    bool IsLoadedHasItems() const { return m_isLoadedHasItems; }
    int InitialFacetteIndex() const { return m_initialFacetteIndex; }
    void SetInitialFacetteIndex(int index) { m_initialFacetteIndex = index; }
    const QList<FacetteItemViewModel*>& Facettes() const { return m_facettes; }

    Command* NextItemCommand();
    Command* PreviousItemCommand();

Q_SIGNALS:
    void titleChanged();
    void itemsChanged();
    void selectedItemChanged();
    void isLoadingItemsChanged();
    void isLoadedHasItemsChanged();
    // Bracket a subclass's reaction to a new current item.
    void beforeSelectedItemChange();
    void afterSelectedItemChange();

protected:
    virtual void UpdateSelectedItem(const QVariant& item);
    virtual void SetInitialSelectedItem();
    virtual QCoro::Task<QVariantList> GetItems();
    // The item as it is stored now: the list is read once, but its records may have been changed
    // since (on this very page), and a move must show what is stored. The item itself by default.
    virtual QVariant StoredItem(const QVariant& item) const { return item; }

    // Takes the facet over; facets are added in tab order by Init.
    void AddFacette(FacetteItemViewModel* facette);
    void CallBeforeSelectedItemChange() { Q_EMIT beforeSelectedItemChange(); }
    void CallSelectedItemChanged() { Q_EMIT afterSelectedItemChange(); }

private:
    QList<QObject*> FacetteObjects() const;
    void Step(int offset);
    void RaiseStepCommands();

    IDispatcherService& m_dispatcher;
    QList<FacetteItemViewModel*> m_facettes;
    QVariantList m_items;
    QVariant m_selectedItem;
    bool m_isLoadingItems = false;
    bool m_isLoadedHasItems = false;
    int m_initialFacetteIndex = -1;
    Command* m_nextItemCommand = nullptr;
    Command* m_previousItemCommand = nullptr;
    AsyncLock m_itemLock;
};

} // namespace vellora

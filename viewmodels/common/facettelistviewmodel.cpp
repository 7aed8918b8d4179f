/*
 * Keeps the current item of a loaded list and hands each new one to the subclass and the facets.
 * LoadItems fills the list, SetSelectedItem is the single place that stores the current item, and
 * both step commands reach it through Step. The list and the current item together decide whether
 * a step is possible. The virtual methods defined here only throw, so a subclass must override
 * those it lets run.
 */
#include "viewmodels/common/facettelistviewmodel.h"

#include "contracts/idispatcherservice.h"
#include "contracts/platformerrors.h"
#include "viewmodels/common/command.h"
#include "viewmodels/common/facetteitemviewmodel.h"
#include "viewmodels/common/lazycommand.h"

#include <QPointer>

using namespace Qt::StringLiterals;

namespace vellora {

FacetteListViewModel::FacetteListViewModel(IDispatcherService& dispatcher, QObject* parent)
    : QObject(parent)
    , m_dispatcher(dispatcher)
{}

void FacetteListViewModel::Init(const QVariant&)
{
    throw NotImplementedError(u"The facet page does not read its navigation parameter."_s);
}

void FacetteListViewModel::UpdateSelectedItem(const QVariant&)
{
    throw NotImplementedError(u"The facet page does not follow the current item."_s);
}

void FacetteListViewModel::SetInitialSelectedItem()
{
    throw NotImplementedError(u"The facet page does not pick a first item."_s);
}

QCoro::Task<QVariantList> FacetteListViewModel::GetItems()
{
    throw NotImplementedError(u"The facet page does not list its items."_s);
    // Never reached, but it makes this a coroutine: the error is kept in the task and rises where
    // LoadItems awaits it, inside its try block.
    co_return QVariantList();
}

void FacetteListViewModel::AddFacette(FacetteItemViewModel* facette)
{
    // The Qt parent deletes the facet together with this view model; the list itself holds plain
    // pointers.
    facette->setParent(this);
    m_facettes.append(facette);
}

QCoro::Task<void> FacetteListViewModel::LoadItems(bool setInitialSelectedItem)
{
    // Held until the coroutine ends, across the awaits below, so that overlapping loads do not
    // mix.
    const AsyncLock::Holder holder = co_await m_itemLock.Acquire();
    m_isLoadingItems = true;
    Q_EMIT isLoadingItemsChanged();
    try {
        m_items = co_await GetItems();
        Q_EMIT itemsChanged();
        if (setInitialSelectedItem) {
            SetInitialSelectedItem();
        }
        if (m_isLoadedHasItems != !m_items.isEmpty()) {
            m_isLoadedHasItems = !m_items.isEmpty();
            Q_EMIT isLoadedHasItemsChanged();
        }
    } catch (...) {
        // A failed load must not leave the page marked as loading; when GetItems throws, the
        // previous items stay.
        m_isLoadingItems = false;
        Q_EMIT isLoadingItemsChanged();
        throw;
    }
    m_isLoadingItems = false;
    Q_EMIT isLoadingItemsChanged();
    // A new list can shift or drop the current item even when the selection was not touched.
    RaiseStepCommands();
}

void FacetteListViewModel::SetSelectedItem(const QVariant& selected)
{
    // A copy: the argument may be an element of the list, which is replaced below.
    const QVariant wanted = selected;
    // The list keeps the fresh record too, so that the next move finds its place in it.
    const QVariant item = StoredItem(wanted);
    if (item != wanted) {
        const qsizetype index = m_items.indexOf(wanted);
        if (index >= 0) {
            m_items[index] = item;
            Q_EMIT itemsChanged();
        }
    }
    if (m_selectedItem != item) {
        m_selectedItem = item;
        Q_EMIT selectedItemChanged();
    }
    // Runs for an equal item too, so selecting it again still refreshes the subclass and the
    // facets, without selectedItemChanged.
    UpdateSelectedItem(m_selectedItem);
    RaiseStepCommands();
    // A copy: a facet's reaction must not change the pass over the facets.
    const QList<FacetteItemViewModel*> facettes = m_facettes;
    for (FacetteItemViewModel* facette : facettes) {
        facette->UpdateSelectedItem(m_selectedItem);
    }
}

int FacetteListViewModel::SelectedItemIndex() const
{
    return m_selectedItem.isValid() ? static_cast<int>(m_items.indexOf(m_selectedItem)) : -1;
}

Command* FacetteListViewModel::NextItemCommand()
{
    return LazyCommand(
        m_nextItemCommand, this, [this] { Step(1); },
        [this] {
            const int index = SelectedItemIndex();
            // With 3 items, positions 0 and 1 allow a step and 2 does not; -1, no current item in
            // the list, never does.
            return index >= 0 && index < m_items.size() - 1;
        });
}

Command* FacetteListViewModel::PreviousItemCommand()
{
    return LazyCommand(
        m_previousItemCommand, this, [this] { Step(-1); }, [this] { return SelectedItemIndex() > 0; });
}

void FacetteListViewModel::Step(int offset)
{
    // The step waits until the input that asked for it has been handled.
    m_dispatcher.BeginInvoke([self = QPointer<FacetteListViewModel>(this), offset] {
        if (!self) {
            return;
        }
        const int index = self->SelectedItemIndex();
        const int target = index + offset;
        // Computed only now, as list and selection may have changed since the request. The index
        // needs its own test: -1 with offset 1 would give target 0.
        if (index < 0 || target < 0 || target >= self->m_items.size()) {
            return;
        }
        self->SetSelectedItem(self->m_items.at(target));
    });
}

void FacetteListViewModel::RaiseStepCommands()
{
    // Through the getters, because the command members start out null.
    NextItemCommand()->raiseCanExecuteChanged();
    PreviousItemCommand()->raiseCanExecuteChanged();
}

QList<QObject*> FacetteListViewModel::FacetteObjects() const
{
    return {m_facettes.begin(), m_facettes.end()};
}

} // namespace vellora

#include "viewmodels/common/facetteitemviewmodel.h"

#include "viewmodels/common/assignandnotify.h"

#include "contracts/platformerrors.h"

#include <QPointer>
#include <QTimer>

#include <qcoro/qcorotimer.h>

using namespace Qt::StringLiterals;

namespace vellora {

FacetteItemViewModel::FacetteItemViewModel(QObject* parent)
    : QObject(parent)
{}

QCoro::Task<void> FacetteItemViewModel::LoadAsync()
{
    return Run([this] { return LoadInternalAsync(); });
}

QCoro::Task<void> FacetteItemViewModel::UpdateAsync()
{
    return Run([this] { return UpdateInternalAsync(); });
}

QCoro::Task<void> FacetteItemViewModel::UpdateAsync(std::function<QCoro::Task<void>()> work)
{
    return Run(std::move(work));
}

QCoro::Task<void> FacetteItemViewModel::Run(std::function<QCoro::Task<void>()> work)
{
    // A page may close while the work waits on a worker: the facet and its lock are gone then.
    QPointer<FacetteItemViewModel> self(this);
    ++m_pendingRuns;
    SetIsLoaded(false);
    AsyncLock::Holder holder = co_await m_lock.Acquire();
    SetIsLoading(true);
    try {
        co_await work();
    } catch (...) {
        if (!self) {
            holder.Dismiss();
            throw;
        }
        if (--m_pendingRuns == 0) {
            SetIsLoading(false);
        }
        throw;
    }
    if (!self) {
        holder.Dismiss();
        co_return;
    }
    // A run asked for meanwhile still waits for the lock: what the view shows is not current
    // until that one has ended too, so the flags stay as they are.
    if (--m_pendingRuns == 0) {
        SetIsLoaded(true);
        SetIsLoading(false);
    }
}

void FacetteItemViewModel::UpdateSelectedItem(const QVariant&)
{
    throw NotImplementedError(u"The facet does not follow the current item."_s);
}

QCoro::Task<void> FacetteItemViewModel::LoadInternalAsync()
{
    // Lets the view lay out its busy state before the facet's content arrives.
    QTimer yield;
    yield.setSingleShot(true);
    yield.start(0);
    co_await qCoro(yield).waitForTimeout();
}

QCoro::Task<void> FacetteItemViewModel::UpdateInternalAsync()
{
    throw NotImplementedError(u"The facet cannot reload."_s);
    co_return;
}

void FacetteItemViewModel::SetIsLoading(bool value)
{
    AssignAndNotify(m_isLoading, value, this, &FacetteItemViewModel::isLoadingChanged);
}

void FacetteItemViewModel::SetIsLoaded(bool value)
{
    AssignAndNotify(m_isLoaded, value, this, &FacetteItemViewModel::isLoadedChanged);
}

void FacetteItemViewModel::SetIsLoadedHasItems(bool value)
{
    AssignAndNotify(m_isLoadedHasItems, value, this, &FacetteItemViewModel::isLoadedHasItemsChanged);
}

void FacetteItemViewModel::SetIsLoadedHasNoItems(bool value)
{
    AssignAndNotify(m_isLoadedHasNoItems, value, this, &FacetteItemViewModel::isLoadedHasNoItemsChanged);
}

} // namespace vellora

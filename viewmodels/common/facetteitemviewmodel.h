#pragma once

#include "common/asynclock.h"

#include <QObject>
#include <QVariant>

#include <qcoro/qcorotask.h>

#include <functional>

namespace vellora {

// One facet (tab) of a facet page. Loads and reloads run one at a time, in the order asked for;
// the flags tell the view what to show: IsLoaded turns false as soon as a reload is asked for, so
// stale content hides at once, and turns true only when no reload is left waiting.
class FacetteItemViewModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool isLoading READ IsLoading NOTIFY isLoadingChanged)
    Q_PROPERTY(bool isLoaded READ IsLoaded NOTIFY isLoadedChanged)
    Q_PROPERTY(bool isLoadedHasItems READ IsLoadedHasItems NOTIFY isLoadedHasItemsChanged)
    Q_PROPERTY(bool isLoadedHasNoItems READ IsLoadedHasNoItems NOTIFY isLoadedHasNoItemsChanged)

public:
    explicit FacetteItemViewModel(QObject* parent = nullptr);

    bool IsLoading() const { return m_isLoading; }
    bool IsLoaded() const { return m_isLoaded; }
    bool IsLoadedHasItems() const { return m_isLoadedHasItems; }
    bool IsLoadedHasNoItems() const { return m_isLoadedHasNoItems; }

    // The first load.
    QCoro::Task<void> LoadAsync();
    // A reload of the facet's data.
    QCoro::Task<void> UpdateAsync();
    // A partial reload: the given work in place of UpdateInternalAsync, under the same rules.
    QCoro::Task<void> UpdateAsync(std::function<QCoro::Task<void>()> work);

    // The page's current item changed.
    virtual void UpdateSelectedItem(const QVariant& item);

Q_SIGNALS:
    void isLoadingChanged();
    void isLoadedChanged();
    void isLoadedHasItemsChanged();
    void isLoadedHasNoItemsChanged();

protected:
    virtual QCoro::Task<void> LoadInternalAsync();
    virtual QCoro::Task<void> UpdateInternalAsync();

    void SetIsLoadedHasItems(bool value);
    void SetIsLoadedHasNoItems(bool value);

private:
    QCoro::Task<void> Run(std::function<QCoro::Task<void>()> work);
    void SetIsLoading(bool value);
    void SetIsLoaded(bool value);

    bool m_isLoading = false;
    bool m_isLoaded = false;
    bool m_isLoadedHasItems = false;
    bool m_isLoadedHasNoItems = false;
    // Runs asked for that have not ended, the one holding the lock included.
    int m_pendingRuns = 0;
    AsyncLock m_lock;
};

} // namespace vellora

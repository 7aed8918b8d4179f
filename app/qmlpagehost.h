#pragma once

#include "ipagehost.h"

#include "ui/Controls/keyskept.h"

#include <QPointer>
#include <QQuickItem>

#include <memory>
#include <vector>

class QQmlEngine;

namespace vellora {

// The page stack in the main view's "NavigationHost" item. Each page's view is made from its QML
// file with the view model as its required property "viewModel" and fills the host.
class QmlPageHost final : public IPageHost
{
public:
    QmlPageHost(QQmlEngine& engine, QQuickItem& host);
    ~QmlPageHost() override;

    void PushPage(const QUrl& source, QObject* viewModel) override;
    void PopPage() override;
    void ClearPages() override;
    void SetPageActive(int index, bool active) override;

    int Count() const { return static_cast<int>(m_pages.size()); }
    QQuickItem* Page(int index) const { return m_pages.at(static_cast<std::size_t>(index)).item; }

private:
    struct ShownPage
    {
        QPointer<QQuickItem> item;
        // The control of the page that had the keys last: covered by a page opened over it, the
        // page gives the keys back to it when it shows again.
        std::unique_ptr<KeysKept> keys;
    };

    // Keeps the control of the top page that has the keys.
    void NoteKeys();

    QQmlEngine& m_engine;
    QPointer<QQuickItem> m_host;
    std::vector<ShownPage> m_pages;
    QMetaObject::Connection m_keysWatch;
};

} // namespace vellora

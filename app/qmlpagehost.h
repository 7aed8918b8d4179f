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

    void PushPage(const QUrl& source, QObject* viewModel, bool keepsView) override;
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
        // Taken out of the window, not freed, when the page closes.
        bool kept = false;
    };
    // A view kept for the next visit of its page, out of the window while another page shows.
    struct KeptView
    {
        QUrl source;
        QPointer<QObject> viewModel;
        QPointer<QQuickItem> item;
    };

    QQuickItem* MakeView(const QUrl& source, QObject* viewModel);
    // The kept view of the source and view model that no open page shows, or none.
    QQuickItem* KeptViewOf(const QUrl& source, QObject* viewModel) const;
    void ForgetStaleViews();
    // Keeps the control of the top page that has the keys.
    void NoteKeys();

    QQmlEngine& m_engine;
    QPointer<QQuickItem> m_host;
    std::vector<ShownPage> m_pages;
    std::vector<KeptView> m_kept;
    QMetaObject::Connection m_keysWatch;
    // Whether a control of the page last closed or covered had the keys, for the next page shown.
    bool m_keysOnPageLeft = false;
};

} // namespace vellora

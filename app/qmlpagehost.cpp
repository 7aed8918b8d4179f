#include "qmlpagehost.h"

#include "common/error.h"
#include "ui/Controls/keyboarduse.h"

#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickWindow>

#include <algorithm>
#include <utility>

using namespace Qt::StringLiterals;

namespace vellora {

namespace {

// Whether the page holds the item with the keys.
bool HasTheKeys(const QQuickItem& page)
{
    const QQuickWindow* window = page.window();
    return window != nullptr && page.isAncestorOf(window->activeFocusItem());
}

} // namespace

QmlPageHost::QmlPageHost(QQmlEngine& engine, QQuickItem& host)
    : m_engine(engine)
    , m_host(&host)
{}

QmlPageHost::~QmlPageHost()
{
    QObject::disconnect(m_keysWatch);
    ClearPages();
    for (const KeptView& kept : m_kept) {
        if (kept.item != nullptr) {
            kept.item->deleteLater();
        }
    }
}

void QmlPageHost::PushPage(const QUrl& source, QObject* viewModel, bool keepsView)
{
    if (m_host == nullptr) {
        throw InvalidOperationError(u"The page host is gone."_s);
    }
    QQuickItem* page = keepsView ? KeptViewOf(source, viewModel) : nullptr;
    if (page != nullptr) {
        page->setParentItem(m_host);
        page->setSize(m_host->size());
    } else {
        page = MakeView(source, viewModel);
        if (keepsView) {
            ForgetStaleViews();
            m_kept.push_back(KeptView{source, viewModel, page});
        }
    }
    m_pages.push_back(ShownPage{page, std::make_unique<KeysKept>(), keepsView});
    if (!m_keysWatch && m_host->window() != nullptr) {
        m_keysWatch = QObject::connect(m_host->window(), &QQuickWindow::activeFocusItemChanged, m_host,
                                       [this] { NoteKeys(); });
    }
    // Opened by keys from a control of the page it closes or covers (Return on a lesson's card),
    // the page gives its first control the keys with the focus ring, as Tab would: the keys went
    // with the page left, and a keyboard user found them on no control of the new one.
    if (std::exchange(m_keysOnPageLeft, false) && KeyboardUse::lastPressByKeys()) {
        if (QQuickItem* first = page->nextItemInFocusChain(true);
            first != nullptr && page->isAncestorOf(first)) {
            first->forceActiveFocus(Qt::TabFocusReason);
        }
    }
    NoteKeys();
}

QQuickItem* QmlPageHost::KeptViewOf(const QUrl& source, QObject* viewModel) const
{
    for (const KeptView& kept : m_kept) {
        if (kept.item == nullptr || kept.viewModel == nullptr || kept.viewModel != viewModel ||
            kept.source != source) {
            continue;
        }
        const bool shown = std::any_of(m_pages.begin(), m_pages.end(),
                                       [&kept](const ShownPage& page) { return page.item == kept.item; });
        if (!shown) {
            return kept.item;
        }
    }
    return nullptr;
}

void QmlPageHost::ForgetStaleViews()
{
    // A view whose view model went is never shown again; one out of the window goes with it.
    std::erase_if(m_kept, [this](const KeptView& kept) {
        if (kept.item != nullptr && kept.viewModel != nullptr) {
            return false;
        }
        const bool shown = std::any_of(m_pages.begin(), m_pages.end(),
                                       [&kept](const ShownPage& page) { return page.item == kept.item; });
        if (kept.item != nullptr && !shown) {
            kept.item->deleteLater();
        }
        return true;
    });
}

QQuickItem* QmlPageHost::MakeView(const QUrl& source, QObject* viewModel)
{
    QQmlComponent component(&m_engine, source);
    if (component.isError()) {
        throw Error(u"The page %1 cannot be built: %2"_s.arg(source.toString(), component.errorString()));
    }
    QVariantMap properties;
    if (viewModel != nullptr) {
        properties.insert(u"viewModel"_s, QVariant::fromValue(viewModel));
    }
    // The page is complete at the host's size: a page that chooses its layout by its size (the
    // student page's list of a portrait window) would otherwise build the layout of a 0 x 0 page
    // first, with all its rows, and throw it away when it is sized just after.
    properties.insert(u"width"_s, m_host->width());
    properties.insert(u"height"_s, m_host->height());
    QObject* created = component.createWithInitialProperties(properties, qmlContext(m_host));
    auto* page = qobject_cast<QQuickItem*>(created);
    if (page == nullptr) {
        delete created;
        throw Error(u"The page %1 cannot be built: %2"_s.arg(source.toString(), component.errorString()));
    }
    page->setParentItem(m_host);
    page->setParent(m_host);
    QQuickItem* host = m_host;
    page->setSize(host->size());
    QObject::connect(host, &QQuickItem::widthChanged, page, [page, host] { page->setWidth(host->width()); });
    QObject::connect(host, &QQuickItem::heightChanged, page,
                     [page, host] { page->setHeight(host->height()); });
    return page;
}

void QmlPageHost::NoteKeys()
{
    if (m_pages.empty() || m_host == nullptr || m_host->window() == nullptr) {
        return;
    }
    ShownPage& top = m_pages.back();
    QQuickItem* keys = m_host->window()->activeFocusItem();
    // Keys outside the page (the bar, the pane, a dialog) leave the page's control in its place.
    if (top.item != nullptr && keys != nullptr && top.item->isAncestorOf(keys)) {
        top.keys->keep(keys);
    }
}

void QmlPageHost::PopPage()
{
    if (m_pages.empty()) {
        return;
    }
    QPointer<QQuickItem> page = m_pages.back().item;
    // Kept while its view model lives.
    const bool kept =
        m_pages.back().kept && std::any_of(m_kept.begin(), m_kept.end(), [&page](const KeptView& view) {
            return view.item == page && view.viewModel != nullptr;
        });
    m_pages.pop_back();
    m_keysOnPageLeft = m_keysOnPageLeft || (page != nullptr && HasTheKeys(*page));
    if (page != nullptr) {
        // Taken out of the window rather than hidden: a hidden page turned visible again item by
        // item as its deletion took each subtree off its parent, and every item's visibility
        // signal and the bindings on it ran once more for a page nobody sees. A kept view waits
        // out of the window for its next visit; it is shown (enabled, visible) as it was pushed.
        page->setParentItem(nullptr);
        if (kept) {
            page->setEnabled(true);
            page->setVisible(true);
        } else {
            page->deleteLater();
        }
    }
}

void QmlPageHost::ClearPages()
{
    while (!m_pages.empty()) {
        PopPage();
    }
}

void QmlPageHost::SetPageActive(int index, bool active)
{
    if (index < 0 || index >= Count()) {
        return;
    }
    ShownPage& shown = m_pages.at(static_cast<std::size_t>(index));
    QQuickItem* page = shown.item;
    if (page == nullptr) {
        return;
    }
    m_keysOnPageLeft = !active && HasTheKeys(*page);
    page->setEnabled(active);
    page->setVisible(active);
    // Shown again, the page gives the keys back to its control that had them, as the dialog layer
    // does after a dialog: a page opened over it (the seating-plan editor) and closed again left
    // the keys on nothing, so that a teacher began again at the window's top with Tab, and a screen
    // reader heard no control.
    if (active) {
        shown.keys->giveBack();
    }
}

} // namespace vellora

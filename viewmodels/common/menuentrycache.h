#pragma once

#include <QList>
#include <QObject>

#include <functional>

namespace vellora {

// The entries of a view model's context menu as QML reads them. QML reads a list property again at
// every access to it (its length and each entry), so the entries stay the same objects until the
// state they show changes. Entries made for an older state are deleted later, not at once: a menu
// built from them may still be open.
class MenuEntryCache
{
public:
    using Build = std::function<QList<QObject*>(QObject* owner)>;

    explicit MenuEntryCache(QObject* parent)
        : m_parent(parent)
    {}

    // The next read builds the entries anew.
    void Invalidate() { m_stale = true; }

    const QList<QObject*>& Entries(const Build& build);

private:
    QObject* m_parent;
    QObject* m_owner = nullptr;
    QList<QObject*> m_entries;
    bool m_stale = true;
};

} // namespace vellora

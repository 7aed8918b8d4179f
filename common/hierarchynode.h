#pragma once

#include <QList>
#include <QUuid>

#include <concepts>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>

namespace vellora {

// Keys of a hierarchy: a GUID whose "no parent" value is the null GUID, or an optional integer
// whose "no parent" value is no value. In both cases the "no parent" value is Key{}.
template <typename Key>
concept HierarchyKey = std::same_as<Key, QUuid> || std::same_as<Key, std::optional<int>>;

template <typename Key>
using HierarchyRootId = std::conditional_t<std::same_as<Key, QUuid>, QUuid, int>;

template <typename T, HierarchyKey Key>
class HierarchyNode;

namespace detail {

template <typename T, typename Key>
struct HierarchySource
{
    QList<T> items;
    std::function<Key(const T&)> idOf;
    std::function<Key(const T&)> parentIdOf;
    int maxDepth = 0;
};

template <typename T, typename Key>
QList<HierarchyNode<T, Key>> BuildLevel(const std::shared_ptr<const HierarchySource<T, Key>>& source,
                                        const std::optional<T>& parentItem,
                                        const std::optional<HierarchyRootId<Key>>& rootId, int depth);

} // namespace detail

// One node of a tree built by CreateHierarchy. Its children are worked out again from the whole
// list of items on every call of Children(), so a tree of any size costs nothing until it is walked.
template <typename T, HierarchyKey Key>
class HierarchyNode
{
public:
    const T& Item() const { return m_item; }
    // The item of the parent node; nothing for the top level.
    const std::optional<T>& Parent() const { return m_parent; }
    // 1 for the top level, 2 for its children, and so on.
    int Depth() const { return m_depth; }
    QList<HierarchyNode> Children() const
    {
        return detail::BuildLevel<T, Key>(m_source, m_item, std::nullopt, m_depth);
    }

private:
    template <typename U, typename K>
    friend QList<HierarchyNode<U, K>>
    detail::BuildLevel(const std::shared_ptr<const detail::HierarchySource<U, K>>&, const std::optional<U>&,
                       const std::optional<HierarchyRootId<K>>&, int);

    HierarchyNode(std::shared_ptr<const detail::HierarchySource<T, Key>> source, T item,
                  std::optional<T> parent, int depth)
        : m_source(std::move(source))
        , m_item(std::move(item))
        , m_parent(std::move(parent))
        , m_depth(depth)
    {}

    std::shared_ptr<const detail::HierarchySource<T, Key>> m_source;
    T m_item;
    std::optional<T> m_parent;
    int m_depth = 0;
};

namespace detail {

template <typename T, typename Key>
QList<HierarchyNode<T, Key>> BuildLevel(const std::shared_ptr<const HierarchySource<T, Key>>& source,
                                        const std::optional<T>& parentItem,
                                        const std::optional<HierarchyRootId<Key>>& rootId, int depth)
{
    const int levelDepth = depth + 1;
    QList<HierarchyNode<T, Key>> nodes;
    if (source->maxDepth != 0 && source->maxDepth < levelDepth) {
        return nodes;
    }
    std::optional<Key> parentId;
    if (!rootId && parentItem) {
        parentId = source->idOf(*parentItem);
    }
    for (const T& item : source->items) {
        bool qualifies = false;
        if (rootId) {
            qualifies = source->idOf(item) == Key(*rootId);
        } else if (parentId) {
            qualifies = source->parentIdOf(item) == *parentId;
        } else {
            qualifies = source->parentIdOf(item) == Key{};
        }
        if (qualifies) {
            nodes.append(HierarchyNode<T, Key>(source, item, parentItem, levelDepth));
        }
    }
    return nodes;
}

} // namespace detail

namespace LinqToObjectsExtensionMethods {

// Builds a tree from a flat list whose items name their parent. The level below `parentItem` (the
// top level when it is nothing: items without parent; or the items whose id is `rootId` when one
// is given), with depths counted from `depth` + 1; `maxDepth` 0 means no limit. Items whose parent
// is missing from the list appear nowhere. A whole tree: CreateHierarchy(items, {}, id, parentId).
template <typename T, typename IdSelector, typename ParentIdSelector,
          typename Key = std::remove_cvref_t<std::invoke_result_t<IdSelector, const T&>>>
requires HierarchyKey<Key> &&
    std::same_as<Key, std::remove_cvref_t<std::invoke_result_t<ParentIdSelector, const T&>>>
        QList<HierarchyNode<T, Key>>
        CreateHierarchy(QList<T> allItems, std::optional<T> parentItem, IdSelector idSelector,
                        ParentIdSelector parentIdSelector,
                        std::optional<HierarchyRootId<Key>> rootId = std::nullopt, int maxDepth = 0,
                        int depth = 0)
{
    auto source = std::make_shared<detail::HierarchySource<T, Key>>();
    source->items = std::move(allItems);
    source->idOf = std::move(idSelector);
    source->parentIdOf = std::move(parentIdSelector);
    source->maxDepth = maxDepth;
    return detail::BuildLevel<T, Key>(
        std::shared_ptr<const detail::HierarchySource<T, Key>>(std::move(source)), parentItem, rootId, depth);
}

} // namespace LinqToObjectsExtensionMethods

} // namespace vellora

#pragma once

#include <QtGlobal>

#include <concepts>
#include <utility>

namespace vellora::LinqExtensions {

// The position of the first element for which the predicate holds, or -1 (also when that element
// is a null pointer).
template <typename List, typename Predicate>
qsizetype FindIndex(const List& list, Predicate predicate)
{
    qsizetype index = 0;
    for (const auto& element : list) {
        if (predicate(element)) {
            if constexpr (requires { element == nullptr; }) {
                if (element == nullptr) {
                    return -1;
                }
            }
            return index;
        }
        ++index;
    }
    return -1;
}

namespace detail {

// A comparer object with a Compare member (like NaturalSortComparer) or a plain three-way callable.
template <typename Comparer, typename A, typename B>
int CompareWith(Comparer& comparer, const A& a, const B& b)
{
    if constexpr (requires { comparer.Compare(a, b); }) {
        return comparer.Compare(a, b);
    } else {
        return comparer(a, b);
    }
}

} // namespace detail

// Inserts the element at the place it takes when the collection plus the element is sorted by the
// comparer (negative, 0 or positive, as for a three-way comparison), behind the elements that
// compare equal to it; the other elements do not move, so an observing view sees one insertion.
// The collection offers iteration, size() and insert(position, element), like QList or a list
// model wrapper.
//
// Counting the elements that do not sort after the element gives the position it has in a sorted
// copy without sorting one, and stays in bounds with a comparer that is not a strict order (natural
// order compares digit runs past 32 bits as text, which is not transitive with numbers).
template <typename Collection, typename Comparer, typename Element>
requires requires(Collection& c, Element e)
{
    c.insert(qsizetype{0}, e);
}
void InsertSorted(Collection& collection, Comparer&& comparer, Element element)
{
    qsizetype position = 0;
    for (const auto& existing : std::as_const(collection)) {
        if (detail::CompareWith(comparer, existing, element) <= 0) {
            ++position;
        }
    }
    collection.insert(position, std::move(element));
}

} // namespace vellora::LinqExtensions

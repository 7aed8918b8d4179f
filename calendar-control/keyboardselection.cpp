/*
 * Finds the selected item's position in the display order, moves it by the step and returns the
 * item index there.
 */
#include "keyboardselection.h"

#include <algorithm>

namespace vellora {

int KeyboardSelection::Next(const std::vector<int>& itemIndexesInOrder, int selectedIndex, int step)
{
    const int count = static_cast<int>(itemIndexesInOrder.size());
    if (count == 0) {
        return -1;
    }
    const auto found = std::find(itemIndexesInOrder.begin(), itemIndexesInOrder.end(), selectedIndex);
    const int current =
        found == itemIndexesInOrder.end() ? -1 : static_cast<int>(found - itemIndexesInOrder.begin());
    // An unlisted selection counts as position -1, so step 1 gives 0, while step -1 gives -2 and
    // wraps to the last.
    int next = current + step;
    if (next < 0) {
        next = count - 1;
    } else if (next >= count) {
        next = 0;
    }
    return itemIndexesInOrder[static_cast<std::size_t>(next)];
}

} // namespace vellora

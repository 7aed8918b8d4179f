#pragma once

#include <vector>

namespace vellora {

// Arrow keys walk the shown items in reading order (day, group, column, time) and wrap around.
class KeyboardSelection
{
public:
    // The item index to select after one step from the selected one; -1 when nothing is shown. With
    // nothing selected, a step forward selects the first item and a step back the last.
    static int Next(const std::vector<int>& itemIndexesInOrder, int selectedIndex, int step);
};

} // namespace vellora

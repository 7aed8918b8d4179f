/*
 * Forwards the pane's next and previous commands to the master list that made it, and does nothing
 * without one.
 */
#include "viewmodels/common/detailviewmodel.h"

#include "viewmodels/common/command.h"
#include "viewmodels/common/lazycommand.h"

namespace vellora {

DetailViewModel::DetailViewModel(QObject* parent)
    : QObject(parent)
{}

Command* DetailViewModel::SelectNextItemCommand()
{
    return LazyCommand(m_next, this, [this] {
        // Read at each run, so a master set after the command was made still counts.
        if (m_master != nullptr) {
            m_master->SelectNextItem();
        }
    });
}

Command* DetailViewModel::SelectPreviousItemCommand()
{
    return LazyCommand(m_previous, this, [this] {
        if (m_master != nullptr) {
            m_master->SelectPreviousItem();
        }
    });
}

} // namespace vellora

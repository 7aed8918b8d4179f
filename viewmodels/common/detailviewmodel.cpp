#include "viewmodels/common/detailviewmodel.h"

#include "viewmodels/common/command.h"

namespace vellora {

DetailViewModel::DetailViewModel(QObject* parent)
    : QObject(parent)
{}

Command* DetailViewModel::SelectNextItemCommand()
{
    if (m_next == nullptr) {
        m_next = new Command(
            [this] {
                if (m_master != nullptr) {
                    m_master->SelectNextItem();
                }
            },
            {}, this);
    }
    return m_next;
}

Command* DetailViewModel::SelectPreviousItemCommand()
{
    if (m_previous == nullptr) {
        m_previous = new Command(
            [this] {
                if (m_master != nullptr) {
                    m_master->SelectPreviousItem();
                }
            },
            {}, this);
    }
    return m_previous;
}

} // namespace vellora

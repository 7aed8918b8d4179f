#pragma once

#include <QObject>

namespace vellora {

class Command;

// The detail pane's contract: refresh from its item.
class IDetail
{
public:
    virtual ~IDetail() = default;
    virtual void Update() = 0;
};

// What a detail pane needs of the master list that made it.
class IMasterDetail
{
public:
    virtual ~IMasterDetail() = default;
    // Moves the selection within the filtered list; nothing at its ends.
    virtual void SelectNextItem() = 0;
    virtual void SelectPreviousItem() = 0;
};

// The base of the detail panes of the master-detail pages: steps to the next or previous item of
// the master's list without the list having the focus.
class DetailViewModel : public QObject, public IDetail
{
    Q_OBJECT
    Q_PROPERTY(vellora::Command* selectNextItemCommand READ SelectNextItemCommand CONSTANT)
    Q_PROPERTY(vellora::Command* selectPreviousItemCommand READ SelectPreviousItemCommand CONSTANT)

public:
    explicit DetailViewModel(QObject* parent = nullptr);

    void Update() override {}

    IMasterDetail* Master() const { return m_master; }
    // Set once by the master when it makes the pane.
    void SetMaster(IMasterDetail* master) { m_master = master; }

    Command* SelectNextItemCommand();
    Command* SelectPreviousItemCommand();

private:
    IMasterDetail* m_master = nullptr;
    Command* m_next = nullptr;
    Command* m_previous = nullptr;
};

} // namespace vellora

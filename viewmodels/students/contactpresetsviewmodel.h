#pragma once

#include <QObject>
#include <QStringList>

namespace vellora {

// The names offered for a student's contact ("Parents", "Student", ...), in the language of the
// moment the program made the list; one list for the whole program.
class ContactPresetsViewModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QStringList items READ Items CONSTANT)

public:
    explicit ContactPresetsViewModel(QObject* parent = nullptr);

    QStringList Items() const { return m_items; }

private:
    QStringList m_items;
};

} // namespace vellora

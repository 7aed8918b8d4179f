#pragma once

#include <QObject>
#include <QtQmlIntegration>

namespace vellora {

// Space on the four sides of a box. A C++ type so that the week's item slots read it in C++ and
// bindings on its members compile ahead of time.
class Thickness : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qreal left MEMBER m_left NOTIFY changed FINAL)
    Q_PROPERTY(qreal top MEMBER m_top NOTIFY changed FINAL)
    Q_PROPERTY(qreal right MEMBER m_right NOTIFY changed FINAL)
    Q_PROPERTY(qreal bottom MEMBER m_bottom NOTIFY changed FINAL)

public:
    explicit Thickness(QObject* parent = nullptr)
        : QObject(parent)
    {}

    qreal Left() const { return m_left; }
    qreal Top() const { return m_top; }
    qreal Right() const { return m_right; }
    qreal Bottom() const { return m_bottom; }

signals:
    void changed();

private:
    qreal m_left = 0;
    qreal m_top = 0;
    qreal m_right = 0;
    qreal m_bottom = 0;
};

} // namespace vellora

#include "linesclearof.h"

#include <QMetaObject>
#include <QQmlInfo>

#include <algorithm>

namespace vellora {

// The receiver of the text's lineLaidOut signal: the signal hands over a line of a type that Qt
// keeps to itself, so no slot can name it; the line arrives here as the object it is.
class LinesClearOf::Lines final : public QObject
{
public:
    explicit Lines(LinesClearOf* owner)
        : QObject(owner)
        , m_owner(owner)
    {}

    // The one method of this receiver, past those of QObject.
    static int Method() { return QObject::staticMetaObject.methodCount(); }

    int qt_metacall(QMetaObject::Call call, int id, void** arguments) override
    {
        id = QObject::qt_metacall(call, id, arguments);
        if (id < 0 || call != QMetaObject::InvokeMetaMethod) {
            return id;
        }
        if (id == 0) {
            m_owner->EndLine(*static_cast<QObject**>(arguments[1]));
        }
        return id - 1;
    }

private:
    LinesClearOf* m_owner;
};

LinesClearOf::LinesClearOf(QObject* parent)
    : QObject(parent)
{}

void LinesClearOf::SetCorner(QQuickItem* corner)
{
    if (corner == m_corner) {
        return;
    }
    m_corner = corner;
    emit cornerChanged();
}

// Before the text's first layout, which waits for the end of its making.
void LinesClearOf::classBegin()
{
    Follow();
}

void LinesClearOf::componentComplete()
{
    Follow();
    if (m_text == nullptr) {
        qmlWarning(this) << "stands in no Text";
    }
}

void LinesClearOf::Follow()
{
    auto* text = qobject_cast<QQuickItem*>(parent());
    if (m_lines != nullptr || text == nullptr) {
        return;
    }
    const int signal = text->metaObject()->indexOfSignal("lineLaidOut(QQuickTextLine*)");
    if (signal < 0) {
        return;
    }
    m_text = text;
    m_lines = new Lines(this);
    QMetaObject::connect(text, signal, m_lines, Lines::Method(), Qt::DirectConnection);
}

namespace {

// The index of a line's member of type qreal, -1 where it has none.
int RealMember(const QMetaObject& type, const char* name)
{
    const int index = type.indexOfProperty(name);
    return index >= 0 && type.property(index).metaType() == QMetaType::fromType<qreal>() ? index : -1;
}

} // namespace

void LinesClearOf::EndLine(QObject* line)
{
    if (line == nullptr || m_text == nullptr || m_corner == nullptr || !m_corner->isVisible()) {
        return;
    }
    QQuickItem* area = m_corner->parentItem();
    if (area == nullptr) {
        return;
    }
    if (!m_lineMembersKnown) {
        m_lineMembersKnown = true;
        const QMetaObject& type = *line->metaObject();
        m_lineY = RealMember(type, "y");
        m_lineHeight = RealMember(type, "height");
        m_lineWidth = RealMember(type, "width");
        if (m_lineY < 0 || m_lineHeight < 0 || m_lineWidth < 0) {
            qmlWarning(this) << "the text's lines have no width, height and y to end them by";
        }
    }
    if (m_lineY < 0 || m_lineHeight < 0 || m_lineWidth < 0) {
        return;
    }
    // The text's place in the area, from the places of the items between them: the corner's
    // parent holds the text, and mapping through the scene cost more than the rest of the line.
    QPointF textInArea;
    const QQuickItem* up = m_text;
    for (; up != nullptr && up != area; up = up->parentItem()) {
        textInArea += up->position();
    }
    if (up == nullptr) {
        textInArea = m_text->mapToItem(area, QPointF());
    }
    // The corner's top left, in the text's coordinates: the corner stands at the area's lower
    // right edge, whatever of its own placing is not yet done.
    const qreal cornerLeft = area->width() - m_corner->width() - textInArea.x();
    const qreal cornerTop = area->height() - m_corner->height() - textInArea.y();
    const auto read = [line](int member) {
        qreal value = 0;
        void* arguments[] = {&value, nullptr};
        QMetaObject::metacall(line, QMetaObject::ReadProperty, member, arguments);
        return value;
    };
    if (read(m_lineY) + read(m_lineHeight) > cornerTop) {
        qreal width = std::max(0.0, std::min(m_text->width(), cornerLeft));
        int status = -1;
        int flags = 0;
        void* arguments[] = {&width, nullptr, &status, &flags};
        QMetaObject::metacall(line, QMetaObject::WriteProperty, m_lineWidth, arguments);
    }
}

} // namespace vellora

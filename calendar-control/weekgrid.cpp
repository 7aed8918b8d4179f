#include "weekgrid.h"

#include <QQuickWindow>
#include <QSGRectangleNode>

#include <cmath>

namespace vellora {

namespace {

// Rounds halves up, as the placing of the week's items does.
double Round(double value)
{
    return std::floor(value + 0.5);
}

constexpr int HoursPerDay = 24;

} // namespace

WeekGrid::WeekGrid(QQuickItem* parent)
    : QQuickItem(parent)
{
    setFlag(ItemHasContents);
}

void WeekGrid::setDays(const QVariantList& days)
{
    std::vector<int> states;
    states.reserve(static_cast<std::size_t>(days.size()));
    for (const QVariant& day : days) {
        states.push_back(day.toMap().value(QStringLiteral("state")).toInt());
    }
    m_days = days;
    if (states != m_states) {
        m_states = std::move(states);
        update();
    }
    emit daysChanged();
}

void WeekGrid::setLineColor(const QColor& color)
{
    if (color == m_lineColor) {
        return;
    }
    m_lineColor = color;
    update();
    emit lineColorChanged();
}

void WeekGrid::setShadeColor(const QColor& color)
{
    if (color == m_shadeColor) {
        return;
    }
    m_shadeColor = color;
    update();
    emit shadeColorChanged();
}

void WeekGrid::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size()) {
        update();
    }
}

std::vector<WeekGrid::Part> WeekGrid::Parts(const std::vector<int>& dayStates, double width, double height)
{
    std::vector<Part> parts;
    if (dayStates.empty()) {
        return parts;
    }
    const double dayWidth = width / static_cast<double>(dayStates.size());
    // Each cell is one pixel wider and higher than its share, so that its right and bottom borders
    // lie on the next cell's left and top ones.
    const double cellWidth = Round(dayWidth) + 1;
    const double bottom = Round(height);
    parts.reserve(dayStates.size() * (HoursPerDay + 4));
    for (std::size_t day = 0; day < dayStates.size(); ++day) {
        const double x = Round(static_cast<double>(day) * dayWidth);
        if (dayStates[day] == 1 || dayStates[day] == 2) {
            // The pixels whose centres the day's share covers: a backend that smooths edges would
            // blend a fractional edge.
            const double top = dayStates[day] == 2 ? height / 2 : 0;
            parts.push_back({QRectF(QPointF(std::ceil(x - 0.5), std::ceil(top - 0.5)),
                                    QPointF(std::ceil(x + dayWidth - 0.5), std::ceil(height - 0.5))),
                             true});
        }
        parts.push_back({QRectF(x, 0, 1, bottom + 1), false});
        parts.push_back({QRectF(x + cellWidth - 1, 0, 1, bottom + 1), false});
        for (int hour = 0; hour <= HoursPerDay; ++hour) {
            const double y = Round(hour * height / HoursPerDay);
            parts.push_back({QRectF(x, y, cellWidth, 1), false});
        }
    }
    return parts;
}

QSGNode* WeekGrid::updatePaintNode(QSGNode* old, UpdatePaintNodeData*)
{
    const std::vector<Part> parts = Parts(m_states, width(), height());
    if (parts.empty()) {
        delete old;
        return nullptr;
    }
    // Rectangle nodes draw alike in every scene graph backend, the software one included.
    QSGNode* node = old != nullptr ? old : new QSGNode;
    int count = node->childCount();
    while (count > static_cast<int>(parts.size())) {
        QSGNode* last = node->lastChild();
        node->removeChildNode(last);
        delete last;
        --count;
    }
    while (count < static_cast<int>(parts.size())) {
        node->appendChildNode(window()->createRectangleNode());
        ++count;
    }
    QSGNode* child = node->firstChild();
    for (const Part& part : parts) {
        auto* rectangle = static_cast<QSGRectangleNode*>(child);
        rectangle->setRect(part.Rect);
        rectangle->setColor(part.Shade ? m_shadeColor : m_lineColor);
        child = child->nextSibling();
    }
    return node;
}

} // namespace vellora

#pragma once

#include <QColor>
#include <QQuickItem>
#include <QRectF>
#include <QVariantList>
#include <QtQmlIntegration>

#include <vector>

namespace vellora {

// The week's background in one item: per day column the shading of a weekend day (or of the
// afternoon of a half day) and the borders of its 24 hour cells. Drawn as one node: a week of
// hundreds of bordered rectangles took as long to make as its lessons.
class WeekGrid : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    // The shown days as the calendar lists them: maps with the day's "state" (0 work day, 1
    // weekend day, 2 half day).
    Q_PROPERTY(QVariantList days READ days WRITE setDays NOTIFY daysChanged)
    Q_PROPERTY(QColor lineColor READ lineColor WRITE setLineColor NOTIFY lineColorChanged)
    Q_PROPERTY(QColor shadeColor READ shadeColor WRITE setShadeColor NOTIFY shadeColorChanged)

public:
    // A filled rectangle of the grid, in the order they are drawn.
    struct Part
    {
        QRectF Rect;
        bool Shade = false;
        friend bool operator==(const Part&, const Part&) = default;
    };

    explicit WeekGrid(QQuickItem* parent = nullptr);

    QVariantList days() const { return m_days; }
    void setDays(const QVariantList& days);
    QColor lineColor() const { return m_lineColor; }
    void setLineColor(const QColor& color);
    QColor shadeColor() const { return m_shadeColor; }
    void setShadeColor(const QColor& color);

    // The parts of a grid of the given size over days of these states. Every column begins at a
    // whole pixel and each hour cell's border lies on whole pixels, one pixel wide, shared with
    // its neighbours; a column's shade lies below its own lines and above the column before.
    static std::vector<Part> Parts(const std::vector<int>& dayStates, double width, double height);

signals:
    void daysChanged();
    void lineColorChanged();
    void shadeColorChanged();

protected:
    QSGNode* updatePaintNode(QSGNode* old, UpdatePaintNodeData* data) override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;

private:
    QVariantList m_days;
    std::vector<int> m_states;
    QColor m_lineColor = QColor(0xd3, 0xd3, 0xd3);
    QColor m_shadeColor = QColor(0, 0, 0, 0x19);
};

} // namespace vellora

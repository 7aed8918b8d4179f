#pragma once

#include <QPointer>
#include <QQuickItem>
#include <QtQmlIntegration>

namespace vellora {

// The base of the week calendar's item controls: a content item placed inside the padding and
// sized with the control. A week makes a control for each of its hundred items and more, and a
// styled control looked up its font, locale, palette and hover through its parents for each of
// them, none of which an item's look reads.
class CalendarItemControl : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickItem* contentItem READ contentItem WRITE setContentItem NOTIFY contentItemChanged)
    Q_PROPERTY(qreal padding READ padding WRITE setPadding NOTIFY paddingChanged)
    // The size left to the content inside the padding.
    Q_PROPERTY(qreal availableWidth READ availableWidth NOTIFY availableWidthChanged)
    Q_PROPERTY(qreal availableHeight READ availableHeight NOTIFY availableHeightChanged)

public:
    explicit CalendarItemControl(QQuickItem* parent = nullptr);

    QQuickItem* contentItem() const { return m_contentItem; }
    void setContentItem(QQuickItem* item);
    qreal padding() const { return m_padding; }
    void setPadding(qreal padding);
    qreal availableWidth() const;
    qreal availableHeight() const;

signals:
    void contentItemChanged();
    void paddingChanged();
    void availableWidthChanged();
    void availableHeightChanged();

protected:
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;

private:
    void PlaceContent();

    QPointer<QQuickItem> m_contentItem;
    qreal m_padding = 0;
};

} // namespace vellora

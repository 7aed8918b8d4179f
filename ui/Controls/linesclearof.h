#pragma once

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QQuickItem>
#include <QtQmlIntegration>

namespace vellora {

// Ends the lines of the text it stands in (its parent, a Text) that reach down beside an item in the
// bottom right corner of that item's parent (the "…" button of a week's item) before the item, so
// that no line runs on under it; while the item is hidden the lines keep the text's width. The text
// lays its lines out with it, as with a handler of its lineLaidOut signal in script: a week of the
// schedule lays out the lines of a plan in each of its hundred lessons and more, and a handler in
// script cost some sixteen thousand instructions a line.
class LinesClearOf : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    // The item the lines end before, anchored in its parent's bottom right corner.
    Q_PROPERTY(QQuickItem* corner READ Corner WRITE SetCorner NOTIFY cornerChanged FINAL)

public:
    explicit LinesClearOf(QObject* parent = nullptr);

    QQuickItem* Corner() const { return m_corner; }
    void SetCorner(QQuickItem* corner);

    void classBegin() override;
    void componentComplete() override;

signals:
    void cornerChanged();

private:
    class Lines;

    // Takes the lines of the parent text from now on, once.
    void Follow();
    // One line as the text laid it out (a QQuickTextLine), in the text's coordinates.
    void EndLine(QObject* line);

    QPointer<QQuickItem> m_corner;
    QPointer<QQuickItem> m_text;
    Lines* m_lines = nullptr;
    // The members of the text's lines (numbers), looked up at the first line: read and written
    // through the line's meta-object without a variant around each value.
    bool m_lineMembersKnown = false;
    int m_lineY = -1;
    int m_lineHeight = -1;
    int m_lineWidth = -1;
};

} // namespace vellora

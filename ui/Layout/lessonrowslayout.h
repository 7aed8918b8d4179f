#pragma once

#include "common/queuedstep.h"
#include "common/stepbudget.h"
#include "viewmodels/studentpages/studentdetailviewmodel.h"

#include <QAbstractListModel>
#include <QFont>
#include <QHash>
#include <QList>
#include <QMetaObject>
#include <QPointer>
#include <QQuickItem>
#include <QSizeF>
#include <QtQml/qqmlregistration.h>

#include <limits>
#include <optional>

namespace vellora {

// The rows of a lesson column that lie in or near the part of the column shown: each row's
// lesson, its place among all rows and its top. Rows that stay shown while the column scrolls stay
// rows of the model, so their delegates are kept; only those that come into reach or leave it are
// added or removed.
class ShownLessonRows : public QAbstractListModel
{
    Q_OBJECT
    QML_ANONYMOUS

public:
    enum Role
    {
        LessonRole = Qt::UserRole + 1,
        RowIndexRole,
        TopRole,
    };
    Q_ENUM(Role)

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

    // Shows the rows [first, last) of the lessons at their tops; other lessons or tops replace every
    // row.
    void Show(const QList<QPointer<QObject>>& lessons, const QList<qreal>& tops, int first, int last);

private:
    QList<QPointer<QObject>> m_lessons;
    QList<qreal> m_tops;
    int m_first = 0;
    int m_last = 0;
};

// A term's noteworthy lessons as a column of rows placed by hand, of which only the rows in or near
// the part a scroller shows are made. A term lists dozens of lessons and the pane shows a handful:
// making every row took most of a step to the next student. Each row's height is worked out here
// from the texts it shows, measured with text items set up as the row's own (a single line, a
// wrapping text, a glyph), by the row's own arithmetic; so the column is as tall as with every row
// made, and a row made later, when the pane scrolls to it, lands where it would have been.
class LessonRowsLayout : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    // The term's lessons, earliest first.
    Q_PROPERTY(
        vellora::StudentDetailLessonsViewModel* lessons READ Lessons WRITE SetLessons NOTIFY lessonsChanged)
    // Texts set up as the row's: a line of the day or the time, a wrapping topic or remark, and a
    // reusable remark's glyph. They are only measured, never shown.
    Q_PROPERTY(QQuickItem* lineText READ LineText WRITE SetLineText NOTIFY measuresChanged)
    Q_PROPERTY(QQuickItem* wrappingText READ WrappingText WRITE SetWrappingText NOTIFY measuresChanged)
    Q_PROPERTY(QQuickItem* glyphText READ GlyphText WRITE SetGlyphText NOTIFY measuresChanged)
    // The row's measures: between the texts and the time column, inside it, and an attendance
    // mark's side.
    Q_PROPERTY(qreal spacing MEMBER m_spacing NOTIFY measuresChanged)
    Q_PROPERTY(qreal narrowSpacing MEMBER m_narrowSpacing NOTIFY measuresChanged)
    Q_PROPERTY(qreal tinySpacing MEMBER m_tinySpacing NOTIFY measuresChanged)
    Q_PROPERTY(qreal markSize MEMBER m_markSize NOTIFY measuresChanged)
    // The part of the column shown, in the column's coordinates. The rows up to an eighth of its
    // height beyond it are made as well, so that a short scroll finds them made.
    Q_PROPERTY(qreal shownTop READ ShownTop WRITE SetShownTop NOTIFY shownChanged)
    Q_PROPERTY(qreal shownBottom READ ShownBottom WRITE SetShownBottom NOTIFY shownChanged)
    Q_PROPERTY(vellora::ShownLessonRows* shownRows READ ShownRows CONSTANT)

public:
    explicit LessonRowsLayout(QQuickItem* parent = nullptr);

    StudentDetailLessonsViewModel* Lessons() const { return m_lessonsModel; }
    void SetLessons(StudentDetailLessonsViewModel* lessons);
    QQuickItem* LineText() const { return m_lineText; }
    void SetLineText(QQuickItem* text);
    QQuickItem* WrappingText() const { return m_wrappingText; }
    void SetWrappingText(QQuickItem* text);
    QQuickItem* GlyphText() const { return m_glyphText; }
    void SetGlyphText(QQuickItem* text);
    qreal ShownTop() const { return m_shownTop; }
    void SetShownTop(qreal top);
    qreal ShownBottom() const { return m_shownBottom; }
    void SetShownBottom(qreal bottom);
    ShownLessonRows* ShownRows() const { return m_shown; }

Q_SIGNALS:
    void lessonsChanged();
    void measuresChanged();
    void shownChanged();

protected:
    void componentComplete() override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
    void updatePolish() override;

private:
    // Takes the rows of the lessons anew.
    void ReadLessons();
    // The rows are measured again before the next frame.
    Q_SLOT void Remeasure();
    // The font of a measuring text follows the user's text size.
    void WatchFont(QQuickItem* text);
    void Measure();
    qreal RowHeight(const StudentDetailLessonViewModel& lesson);
    QSizeF LineSize(const QString& text);
    QSizeF GlyphSize(const QString& glyph);
    qreal WrappedHeight(const QString& text, qreal width);
    // The implicit size of the item showing the text in its property, wrapped at the width if one
    // is given; the measures are kept.
    QSizeF MeasuredSize(QQuickItem* item, const char* property, const QFont& font, std::optional<qreal> width,
                        const QString& text);
    void ShowReachedRows();
    // Makes the rows in reach, or leaves them to a step of their own in the next pass of the event
    // loop when this one spent much already.
    void ShowRowsStep();

    QPointer<StudentDetailLessonsViewModel> m_lessonsModel;
    QList<QPointer<StudentDetailLessonViewModel>> m_lessons;
    QList<QMetaObject::Connection> m_statusConnections;
    QPointer<QQuickItem> m_lineText;
    QPointer<QQuickItem> m_wrappingText;
    QPointer<QQuickItem> m_glyphText;
    qreal m_spacing = 0;
    qreal m_narrowSpacing = 0;
    qreal m_tinySpacing = 0;
    qreal m_markSize = 0;
    qreal m_shownTop = 0;
    qreal m_shownBottom = std::numeric_limits<qreal>::infinity();
    QList<qreal> m_tops;
    QList<qreal> m_heights;
    // The measuring texts' fonts while the rows are measured.
    QFont m_lineFont;
    QFont m_wrappingFont;
    QFont m_glyphFont;
    bool m_measured = false;
    ShownLessonRows* m_shown;
    // A polish that comes in a pass of the event loop that spent this much before the rows (the
    // pane's term cards are made in the pass whose frame lays them out) leaves the rows to a step in
    // the next pass, a few passes at most.
    static constexpr qint64 RowsAfterNs = 5'000'000;
    static constexpr int MaxWaits = 3;
    BusyPassWait m_busyPass{RowsAfterNs, MaxWaits};
    QueuedStep<LessonRowsLayout> m_rowsStep{this, &LessonRowsLayout::ShowRowsStep};
};

} // namespace vellora

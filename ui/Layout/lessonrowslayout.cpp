#include "lessonrowslayout.h"

#include "viewmodels/studentpages/studentdetailviewmodel.h"
#include "viewmodels/students/reusableremarksviewmodel.h"

#include <QFont>

#include <algorithm>
#include <cmath>

namespace vellora {

namespace {

// A text as a text item measured it: in its font, wrapped at a width or on one line.
struct MeasuredText
{
    QFont font;
    std::optional<qreal> width;
    QString text;

    bool operator==(const MeasuredText& other) const = default;
};

size_t qHash(const MeasuredText& key, size_t seed = 0)
{
    return qHashMulti(seed, key.font, key.width.value_or(-1), key.width.has_value(), key.text);
}

// The texts measured, shared by every lesson column: the students of a course share their lessons,
// so the next student's rows are mostly texts measured already. The font is part of what is
// measured, so the user's text size measures anew.
QHash<MeasuredText, QSizeF>& MeasuredTexts()
{
    static QHash<MeasuredText, QSizeF> measured;
    return measured;
}

// The lessons of many courses at a few widths; past it the measures start afresh.
constexpr qsizetype MostMeasuredTexts = 20000;

} // namespace

int ShownLessonRows::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_last - m_first;
}

QVariant ShownLessonRows::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) {
        return {};
    }
    const int row = m_first + index.row();
    switch (role) {
    case LessonRole:
        return QVariant::fromValue(m_lessons.at(row).data());
    case RowIndexRole:
        return row;
    case TopRole:
        return m_tops.at(row);
    default:
        return {};
    }
}

QHash<int, QByteArray> ShownLessonRows::roleNames() const
{
    return {{LessonRole, "lesson"}, {RowIndexRole, "rowIndex"}, {TopRole, "rowTop"}};
}

void ShownLessonRows::Show(const QList<QPointer<QObject>>& lessons, const QList<qreal>& tops, int first,
                           int last)
{
    if (lessons != m_lessons || tops != m_tops || last <= m_first || first >= m_last) {
        // Other lessons, rows measured anew, or no row in common with those shown: every row anew.
        beginResetModel();
        m_lessons = lessons;
        m_tops = tops;
        m_first = first;
        m_last = last;
        endResetModel();
        return;
    }
    // The rows that went out of reach go, those that came into reach join at either end; the rows
    // in between keep their delegates.
    if (first > m_first) {
        beginRemoveRows({}, 0, first - m_first - 1);
        m_first = first;
        endRemoveRows();
    }
    if (last < m_last) {
        beginRemoveRows({}, last - m_first, m_last - m_first - 1);
        m_last = last;
        endRemoveRows();
    }
    if (first < m_first) {
        beginInsertRows({}, 0, m_first - first - 1);
        m_first = first;
        endInsertRows();
    }
    if (last > m_last) {
        beginInsertRows({}, m_last - m_first, last - m_first - 1);
        m_last = last;
        endInsertRows();
    }
}

LessonRowsLayout::LessonRowsLayout(QQuickItem* parent)
    : QQuickItem(parent)
    , m_shown(new ShownLessonRows(this))
{
    connect(this, &LessonRowsLayout::measuresChanged, this, &LessonRowsLayout::Remeasure);
    connect(this, &LessonRowsLayout::shownChanged, this, [this] { polish(); });
}

void LessonRowsLayout::SetLessons(StudentDetailLessonsViewModel* lessons)
{
    if (lessons == m_lessonsModel) {
        return;
    }
    if (m_lessonsModel != nullptr) {
        disconnect(m_lessonsModel, nullptr, this, nullptr);
    }
    m_lessonsModel = lessons;
    if (lessons != nullptr) {
        connect(lessons, &StudentDetailLessonsViewModel::lessonsChanged, this,
                &LessonRowsLayout::ReadLessons);
        // Rows that outlive their lessons show none.
        connect(lessons, &QObject::destroyed, this, [this] {
            m_lessonsModel = nullptr;
            ReadLessons();
        });
    }
    Q_EMIT lessonsChanged();
    ReadLessons();
}

void LessonRowsLayout::ReadLessons()
{
    m_lessons.clear();
    for (const QMetaObject::Connection& connection : std::as_const(m_statusConnections)) {
        disconnect(connection);
    }
    m_statusConnections.clear();
    if (m_lessonsModel != nullptr) {
        for (StudentDetailLessonViewModel* lesson : m_lessonsModel->Lessons()) {
            m_lessons << lesson;
            // A reusable remark renamed or given another icon changes what its row shows.
            for (StudentDetailRemarkStatusViewModel* status : lesson->RemarkStatuus()) {
                m_statusConnections << connect(status,
                                               &StudentDetailRemarkStatusViewModel::remarkStatusChanged, this,
                                               &LessonRowsLayout::Remeasure);
            }
        }
    }
    Remeasure();
}

void LessonRowsLayout::SetLineText(QQuickItem* text)
{
    if (text != m_lineText) {
        m_lineText = text;
        WatchFont(text);
        Q_EMIT measuresChanged();
    }
}

void LessonRowsLayout::SetWrappingText(QQuickItem* text)
{
    if (text != m_wrappingText) {
        m_wrappingText = text;
        WatchFont(text);
        Q_EMIT measuresChanged();
    }
}

void LessonRowsLayout::SetGlyphText(QQuickItem* text)
{
    if (text != m_glyphText) {
        m_glyphText = text;
        WatchFont(text);
        Q_EMIT measuresChanged();
    }
}

void LessonRowsLayout::WatchFont(QQuickItem* text)
{
    // The font follows the user's text size.
    if (text != nullptr) {
        connect(text, SIGNAL(fontChanged(QFont)), this, SLOT(Remeasure()));
    }
}

void LessonRowsLayout::SetShownTop(qreal top)
{
    if (top != m_shownTop) {
        m_shownTop = top;
        Q_EMIT shownChanged();
    }
}

void LessonRowsLayout::SetShownBottom(qreal bottom)
{
    if (bottom != m_shownBottom) {
        m_shownBottom = bottom;
        Q_EMIT shownChanged();
    }
}

void LessonRowsLayout::componentComplete()
{
    QQuickItem::componentComplete();
    Remeasure();
}

void LessonRowsLayout::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    // The texts wrap at the width.
    if (newGeometry.width() != oldGeometry.width()) {
        Remeasure();
    }
}

void LessonRowsLayout::Remeasure()
{
    m_measured = false;
    polish();
}

void LessonRowsLayout::updatePolish()
{
    // A column is given its width by the layout it lies in, which may lay it out after its first
    // polish: the rows are measured and made at a width only.
    if (width() <= 0) {
        return;
    }
    if (!m_measured) {
        Measure();
    }
    // Measured, the column has its height, and the frame lays the page out as with the rows made.
    ShowRowsStep();
}

void LessonRowsLayout::ShowRowsStep()
{
    if (width() <= 0 || !m_measured) {
        return;
    }
    if (m_busyPass.Waits()) {
        m_rowsStep.Queue();
        return;
    }
    ShowReachedRows();
}

void LessonRowsLayout::Measure()
{
    m_measured = true;
    const auto fontOf = [](const QQuickItem* text) {
        return text != nullptr ? text->property("font").value<QFont>() : QFont();
    };
    m_lineFont = fontOf(m_lineText);
    m_wrappingFont = fontOf(m_wrappingText);
    m_glyphFont = fontOf(m_glyphText);
    QList<qreal> heights;
    QList<qreal> tops;
    heights.reserve(m_lessons.size());
    tops.reserve(m_lessons.size());
    qreal top = 0;
    for (const QPointer<StudentDetailLessonViewModel>& lesson : std::as_const(m_lessons)) {
        const qreal height = lesson ? RowHeight(*lesson) : 0;
        tops << top;
        heights << height;
        top += height;
    }
    m_heights = heights;
    m_tops = tops;
    setImplicitHeight(top);
}

// The row's own arithmetic, on the sizes its texts take: the day over the topic and the remark at the
// left; at the right the time over the marks, that column as wide as the wider of the two. The row
// of StudentDetailLessonsView.qml lays itself out by the same arithmetic, and a change to one is a
// change to the other: the pane's window test finds rows that do not lie where the column put them.
qreal LessonRowsLayout::RowHeight(const StudentDetailLessonViewModel& lesson)
{
    const QSizeF date = LineSize(lesson.DisplayDate());
    const QSizeF time = LineSize(lesson.DisplayTime());
    // The marks in a row: the attendance marks, then the reusable remarks' icons; as a row places
    // them, one without size takes no place.
    qreal marksWidth = 0;
    qreal marksHeight = 0;
    const auto place = [&](const QSizeF& size) {
        if (size.width() == 0 || size.height() == 0) {
            return;
        }
        marksWidth += size.width();
        marksWidth += m_narrowSpacing;
        marksHeight = std::max(marksHeight, size.height());
    };
    for (qsizetype i = 0, marks = lesson.AttendanceMarks().size(); i < marks; ++i) {
        place(QSizeF(m_markSize, m_markSize));
    }
    for (const StudentDetailRemarkStatusViewModel* status : lesson.RemarkStatuus()) {
        if (status->HasIcon()) {
            place(GlyphSize(status->Icon()));
        }
    }
    if (marksWidth != 0) {
        marksWidth -= m_narrowSpacing;
    }
    const qreal sideWidth = std::ceil(std::max(time.width(), marksWidth));
    const qreal textWidth = width() - sideWidth - m_spacing;
    const qreal titleTop = m_narrowSpacing + std::max(date.height(), time.height()) + m_tinySpacing;
    const qreal texts = WrappedHeight(lesson.DisplayTitle(), textWidth) + m_tinySpacing +
                        (lesson.HasRemark() ? WrappedHeight(lesson.Remark(), textWidth) : 0);
    return titleTop + std::max(texts, marksHeight) + m_narrowSpacing + 1;
}

QSizeF LessonRowsLayout::LineSize(const QString& text)
{
    return MeasuredSize(m_lineText, "text", m_lineFont, std::nullopt, text);
}

QSizeF LessonRowsLayout::GlyphSize(const QString& glyph)
{
    return MeasuredSize(m_glyphText, "glyph", m_glyphFont, std::nullopt, glyph);
}

qreal LessonRowsLayout::WrappedHeight(const QString& text, qreal width)
{
    return MeasuredSize(m_wrappingText, "text", m_wrappingFont, width, text).height();
}

QSizeF LessonRowsLayout::MeasuredSize(QQuickItem* item, const char* property, const QFont& font,
                                      std::optional<qreal> width, const QString& text)
{
    if (item == nullptr) {
        return {};
    }
    QHash<MeasuredText, QSizeF>& measured = MeasuredTexts();
    const MeasuredText key{font, width, text};
    if (const auto found = measured.constFind(key); found != measured.constEnd()) {
        return *found;
    }
    if (measured.size() >= MostMeasuredTexts) {
        measured.clear();
    }
    if (width) {
        item->setWidth(*width);
    }
    item->setProperty(property, text);
    return *measured.insert(key, QSizeF(item->implicitWidth(), item->implicitHeight()));
}

void LessonRowsLayout::ShowReachedRows()
{
    QList<QPointer<QObject>> lessons;
    lessons.reserve(m_lessons.size());
    for (const QPointer<StudentDetailLessonViewModel>& lesson : std::as_const(m_lessons)) {
        lessons << lesson.data();
    }
    // The first row whose bottom lies below the reach's top, and the first whose top lies below
    // its bottom.
    const qreal reach = (m_shownBottom - m_shownTop) / 8;
    const qreal from = m_shownTop - reach;
    const qreal to = m_shownBottom + reach;
    int first = 0;
    while (first < m_tops.size() && m_tops.at(first) + m_heights.at(first) <= from) {
        ++first;
    }
    const auto end = std::lower_bound(m_tops.cbegin() + first, m_tops.cend(), to);
    const int last = std::max(first, static_cast<int>(end - m_tops.cbegin()));
    m_shown->Show(lessons, m_tops, first, last);
}

} // namespace vellora

#include "calendaritemslot.h"

#include "calendaritemgrid.h"
#include "common/stepbudget.h"

#include <QHash>
#include <QList>
#include <QMouseEvent>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlInfo>
#include <QSet>
#include <QSignalBlocker>

#include <algorithm>
#include <utility>
#include <vector>

namespace vellora {

namespace {

// The controls of new slots, made in steps of their own: a week hands over a hundred items and
// more at once, and making all their controls in the step that brought them kept the window from
// drawing or answering for some 50 ms. Each step makes controls for ten milliseconds, those in
// sight first, and leaves the rest to the next turn of the event loop, so the week fills in over
// a few frames instead of after one long step. A slot is looked at once, in the first step after
// it came: placing each waiting slot in the window again at every step, and its clipping view
// with it, took a sixth of the steps' time.
class PendingControls final : public QObject
{
public:
    static PendingControls& OfThread()
    {
        static thread_local PendingControls* pending = new PendingControls;
        return *pending;
    }

    void Add(CalendarItemSlot* slot)
    {
        m_new.append(slot);
        if (!m_queued) {
            m_queued = true;
            QMetaObject::invokeMethod(this, &PendingControls::MakeSome, Qt::QueuedConnection);
        }
    }

private:
    // Most of a frame's time, and well within it.
    static constexpr qint64 BudgetNs = 10'000'000;

    using Waiting = QList<QPointer<CalendarItemSlot>>;

    void MakeSome()
    {
        m_queued = false;
        SortNew();
        const StepBudget step(BudgetNs);
        bool made = false;
        // At least one control a step, so that the week always moves on.
        for (Waiting* waiting : {&m_inSight, &m_outOfSight}) {
            qsizetype taken = 0;
            while (taken < waiting->size() && (!made || !step.Spent())) {
                if (CalendarItemSlot* slot = waiting->at(taken)) {
                    slot->MakePendingItem();
                    made = true;
                }
                ++taken;
            }
            waiting->remove(0, taken);
        }
        if (!m_inSight.isEmpty() || !m_outOfSight.isEmpty() || !m_new.isEmpty()) {
            m_queued = true;
            QMetaObject::invokeMethod(this, &PendingControls::MakeSome, Qt::QueuedConnection);
        }
    }

    // The slots that came since the last step, behind the waiting ones in sight or out of it.
    void SortNew()
    {
        Waiting arrived;
        arrived.swap(m_new);
        // The clipping views of this step, placed in the window once: a week's slots share one.
        QHash<const QQuickItem*, QRectF> views;
        for (const QPointer<CalendarItemSlot>& slot : std::as_const(arrived)) {
            if (slot != nullptr) {
                (InSight(*slot, views) ? m_inSight : m_outOfSight).append(slot);
            }
        }
    }

    // Whether the slot shows inside the view that clips it (the calendar's scrolled area).
    static bool InSight(const CalendarItemSlot& slot, QHash<const QQuickItem*, QRectF>& views)
    {
        if (!slot.isVisible() || slot.window() == nullptr) {
            return false;
        }
        for (const QQuickItem* item = slot.parentItem(); item != nullptr; item = item->parentItem()) {
            if (item->clip()) {
                auto view = views.find(item);
                if (view == views.end()) {
                    view = views.insert(item, item->mapRectToScene(item->clipRect()));
                }
                return view->intersects(slot.mapRectToScene(QRectF(0, 0, slot.width(), slot.height())));
            }
        }
        return true;
    }

    Waiting m_new;
    Waiting m_inSight;
    Waiting m_outOfSight;
    bool m_queued = false;
};

// The controls of slots that went (the page of a week that the teacher left, items taken away),
// freed in steps of their own after their slots: freeing a week's hundred controls and more with
// the page held the window for up to 20 ms in one step. A slot hands its control over detached
// from it, its bindings quiet, together with the context the control's bindings run in; each step
// frees controls for a few milliseconds and leaves the rest to the next turn of the event loop.
// Controls still waiting when their engine goes are freed as its root context goes, while the
// engine can still take them apart.
class LeftControls final : public QObject
{
public:
    static LeftControls& OfThread()
    {
        static thread_local LeftControls* left = new LeftControls;
        return *left;
    }

    void Add(QQuickItem* item, QQmlContext* context, QQmlEngine* engine)
    {
        m_left.append({item, context, engine});
        if (!m_watched.contains(engine)) {
            m_watched.insert(engine);
            connect(engine->rootContext(), &QObject::destroyed, this, [this, engine] { FreeAllOf(engine); });
        }
        if (!m_queued) {
            m_queued = true;
            QMetaObject::invokeMethod(this, &LeftControls::FreeSome, Qt::QueuedConnection);
        }
    }

private:
    struct Left
    {
        QPointer<QQuickItem> item;
        QPointer<QQmlContext> context;
        QQmlEngine* engine = nullptr;
    };

    static constexpr qint64 BudgetNs = 8'000'000;

    static void Free(const Left& left)
    {
        // The control before the context its bindings run in.
        delete left.item;
        delete left.context;
    }

    void FreeSome()
    {
        m_queued = false;
        const StepBudget step(BudgetNs);
        qsizetype freed = 0;
        // At least one control a step, so that the freeing always moves on.
        while (freed < m_left.size() && (freed == 0 || !step.Spent())) {
            Free(m_left.at(freed));
            ++freed;
        }
        m_left.remove(0, freed);
        if (!m_left.isEmpty()) {
            m_queued = true;
            QMetaObject::invokeMethod(this, &LeftControls::FreeSome, Qt::QueuedConnection);
        }
    }

    void FreeAllOf(QQmlEngine* engine)
    {
        m_watched.remove(engine);
        const QList<Left> all = std::exchange(m_left, {});
        for (const Left& left : all) {
            if (left.engine == engine) {
                Free(left);
            } else {
                m_left.append(left);
            }
        }
    }

    QList<Left> m_left;
    QSet<QQmlEngine*> m_watched;
    bool m_queued = false;
};

} // namespace

CalendarItemSlot::CalendarItemSlot(QQuickItem* parent)
    : QQuickItem(parent)
{
    // The slot takes its clicks itself rather than through a mouse area of its own: a week makes a
    // slot for each of its hundred items and more, and every further object costs at each visit.
    setAcceptedMouseButtons(Qt::LeftButton);
    connect(this, &CalendarItemSlot::placingChanged, this, &CalendarItemSlot::Place);
}

CalendarItemSlot::~CalendarItemSlot()
{
    QQuickItem* item = m_item;
    if (item == nullptr || m_engine == nullptr) {
        // The control before the context its bindings run in.
        delete item;
        delete m_itemContext;
        return;
    }
    {
        // The control follows its slot no more: nothing of it runs for a slot that goes.
        const QSignalBlocker quiet(item);
        item->setParentItem(nullptr);
    }
    item->setParent(nullptr);
    if (m_itemContext != nullptr) {
        m_itemContext->setParent(nullptr);
    }
    LeftControls::OfThread().Add(item, m_itemContext, m_engine);
}

void CalendarItemSlot::SetRowState(const QVariant& state)
{
    m_rowState = state;
    const auto [row, selected] = state.value<CalendarItemModel::RowState>();
    // Each value is stored before any of them is told, so that what a notification runs reads
    // the whole row; each tells only of a change, as a member of its own did.
    std::vector<void (CalendarItemSlot::*)()> changed;
    const auto take = [&changed](auto& member, const auto& value, void (CalendarItemSlot::*signal)()) {
        if (member != value) {
            member = value;
            if (std::find(changed.begin(), changed.end(), signal) == changed.end()) {
                changed.push_back(signal);
            }
        }
    };
    take(m_modelData, row.Item, &CalendarItemSlot::modelDataChanged);
    take(m_itemIndex, row.Placed.ItemIndex, &CalendarItemSlot::itemIndexChanged);
    take(m_selected, selected, &CalendarItemSlot::selectedChanged);
    take(m_begin, row.Begin, &CalendarItemSlot::beginChanged);
    take(m_end, row.End, &CalendarItemSlot::endChanged);
    take(m_beginText, row.BeginText, &CalendarItemSlot::beginTextChanged);
    take(m_text, row.Text, &CalendarItemSlot::textChanged);
    take(m_color, row.Color, &CalendarItemSlot::colorChanged);
    take(m_day, row.Placed.Day, &CalendarItemSlot::placingChanged);
    take(m_itemTop, row.Placed.Top, &CalendarItemSlot::placingChanged);
    take(m_itemHeight, row.Placed.Height, &CalendarItemSlot::placingChanged);
    take(m_groupTop, row.GroupTop, &CalendarItemSlot::placingChanged);
    take(m_groupHeight, row.GroupHeight, &CalendarItemSlot::placingChanged);
    take(m_column, row.Placed.Column, &CalendarItemSlot::placingChanged);
    take(m_columnCount, row.Placed.ColumnCount, &CalendarItemSlot::placingChanged);
    emit rowStateChanged();
    for (void (CalendarItemSlot::*signal)() : changed) {
        (this->*signal)();
    }
}

void CalendarItemSlot::SetTheme(QObject* theme)
{
    if (theme == m_theme) {
        return;
    }
    m_theme = theme;
    emit themeChanged();
}

void CalendarItemSlot::SetGroupMargin(Thickness* margin)
{
    SetMargin(m_groupMargin, margin);
}

void CalendarItemSlot::SetItemMargin(Thickness* margin)
{
    SetMargin(m_itemMargin, margin);
}

void CalendarItemSlot::SetMargin(QPointer<Thickness>& member, Thickness* margin)
{
    if (margin == member) {
        return;
    }
    if (member != nullptr) {
        disconnect(member, &Thickness::changed, this, &CalendarItemSlot::placingChanged);
    }
    member = margin;
    if (margin != nullptr) {
        connect(margin, &Thickness::changed, this, &CalendarItemSlot::placingChanged);
    }
    emit placingChanged();
}

void CalendarItemSlot::SetItemTemplate(QQmlComponent* itemTemplate)
{
    if (itemTemplate == m_itemTemplate) {
        return;
    }
    m_itemTemplate = itemTemplate;
    if (isComponentComplete()) {
        m_makePending = false;
        DropItem();
        MakeItem();
    }
    emit itemTemplateChanged();
}

void CalendarItemSlot::itemChange(ItemChange change, const ItemChangeData& value)
{
    QQuickItem::itemChange(change, value);
    if (change == ItemParentHasChanged) {
        FollowGrid(qobject_cast<CalendarItemGrid*>(value.item));
    }
}

void CalendarItemSlot::FollowGrid(CalendarItemGrid* grid)
{
    QQuickItem* const item = grid;
    if (item == m_grid) {
        return;
    }
    if (m_grid != nullptr) {
        disconnect(m_grid, nullptr, this, nullptr);
    }
    m_grid = item;
    if (grid == nullptr) {
        return;
    }
    // The grid tells of its margins' changes itself: the slot follows only the grid.
    for (const QPointer<Thickness>* margin : {&m_groupMargin, &m_itemMargin}) {
        if (*margin != nullptr) {
            disconnect(*margin, &Thickness::changed, this, &CalendarItemSlot::placingChanged);
        }
    }
    connect(grid, &CalendarItemGrid::placingChanged, this, &CalendarItemSlot::TakeGridPlacing);
    connect(grid, &CalendarItemGrid::themeChanged, this, &CalendarItemSlot::TakeGridTheme);
    connect(grid, &CalendarItemGrid::itemTemplateChanged, this, &CalendarItemSlot::TakeGridTemplate);
    TakeGridPlacing();
    TakeGridTheme();
    TakeGridTemplate();
}

CalendarItemGrid* CalendarItemSlot::Grid() const
{
    return static_cast<CalendarItemGrid*>(m_grid.data());
}

void CalendarItemSlot::TakeGridPlacing()
{
    m_groupMargin = Grid()->GroupMargin();
    m_itemMargin = Grid()->ItemMargin();
    m_dayWidth = Grid()->DayWidth();
    m_gridHeight = Grid()->GridHeight();
    emit placingChanged();
}

void CalendarItemSlot::TakeGridTheme()
{
    SetTheme(Grid()->Theme());
}

void CalendarItemSlot::TakeGridTemplate()
{
    SetItemTemplate(Grid()->ItemTemplate());
}

void CalendarItemSlot::componentComplete()
{
    QQuickItem::componentComplete();
    Place();
    if (m_itemTemplate != nullptr) {
        m_makePending = true;
        PendingControls::OfThread().Add(this);
    }
}

void CalendarItemSlot::MakePendingItem()
{
    if (!m_makePending) {
        return;
    }
    m_makePending = false;
    MakeItem();
}

void CalendarItemSlot::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (m_item != nullptr && newGeometry.size() != oldGeometry.size()) {
        m_item->setSize(newGeometry.size());
    }
}

void CalendarItemSlot::mousePressEvent(QMouseEvent* event)
{
    m_pressed = event->button() == Qt::LeftButton;
    event->setAccepted(m_pressed);
}

void CalendarItemSlot::mouseReleaseEvent(QMouseEvent* event)
{
    const bool click = m_pressed && event->button() == Qt::LeftButton && contains(event->position());
    m_pressed = false;
    event->accept();
    if (click) {
        emit clicked();
        if (m_grid != nullptr) {
            emit Grid()->itemClicked(this);
        }
    }
}

// A drag that the scrolled week took over is no click.
void CalendarItemSlot::mouseUngrabEvent()
{
    m_pressed = false;
}

// The same arithmetic, in the same order, as the week's layout has always been drawn with, so that
// every item stands on the same pixels.
void CalendarItemSlot::Place()
{
    if (!isComponentComplete()) {
        return;
    }
    const auto side = [](const QPointer<Thickness>& margin, qreal (Thickness::*member)() const) {
        return margin != nullptr ? (margin->*member)() : 0.0;
    };
    const qreal groupLeft = side(m_groupMargin, &Thickness::Left);
    const qreal groupTop = side(m_groupMargin, &Thickness::Top);
    const qreal groupRight = side(m_groupMargin, &Thickness::Right);
    const qreal groupBottom = side(m_groupMargin, &Thickness::Bottom);
    const qreal itemLeft = side(m_itemMargin, &Thickness::Left);
    const qreal itemTop = side(m_itemMargin, &Thickness::Top);
    const qreal itemRight = side(m_itemMargin, &Thickness::Right);
    const qreal itemBottom = side(m_itemMargin, &Thickness::Bottom);

    const qreal groupWidth = std::max(0.0, m_dayWidth - groupLeft - groupRight);
    const qreal groupPixels = std::max(0.0, m_groupHeight * m_gridHeight - groupTop - groupBottom);
    const qreal x = m_day * m_dayWidth + groupLeft + m_column * groupWidth / m_columnCount + itemLeft;
    const qreal y = m_groupTop * m_gridHeight + groupTop +
                    (m_itemTop - m_groupTop) / m_groupHeight * groupPixels + itemTop;
    const qreal width = std::max(0.0, groupWidth / m_columnCount - itemLeft - itemRight);
    const qreal height = std::max(0.0, m_itemHeight / m_groupHeight * groupPixels - itemTop - itemBottom);
    setPosition(QPointF(x, y));
    setSize(QSizeF(width, height));
}

void CalendarItemSlot::MakeItem()
{
    if (m_itemTemplate == nullptr) {
        return;
    }
    // As a Loader does: the control's context is a child of the template's, with the slot as its
    // context object.
    QQmlContext* creationContext = m_itemTemplate->creationContext();
    if (creationContext == nullptr) {
        creationContext = qmlContext(this);
    }
    auto* context = new QQmlContext(creationContext, this);
    context->setContextObject(this);
    QObject* object = m_itemTemplate->beginCreate(context);
    auto* item = qobject_cast<QQuickItem*>(object);
    if (item == nullptr) {
        if (object != nullptr) {
            m_itemTemplate->completeCreate();
            delete object;
            qmlWarning(this) << "the item template does not make an Item";
        }
        delete context;
        return;
    }
    QQmlEngine::setObjectOwnership(item, QQmlEngine::CppOwnership);
    item->setParent(this);
    // The control's bindings find their slot as its parent as they first run.
    item->setParentItem(this);
    item->setSize(size());
    m_itemTemplate->completeCreate();
    m_item = item;
    m_itemContext = context;
    m_engine = qmlEngine(item);
    emit itemChanged();
}

void CalendarItemSlot::DropItem()
{
    if (m_item == nullptr) {
        return;
    }
    QQuickItem* item = m_item;
    m_item = nullptr;
    item->setParentItem(nullptr);
    item->setVisible(false);
    item->deleteLater();
    if (m_itemContext != nullptr) {
        m_itemContext->deleteLater();
        m_itemContext = nullptr;
    }
    emit itemChanged();
}

} // namespace vellora

/*
 * Hands a view the rows of a list or an item model a few at a time, so that making delegates is
 * spread over passes of the event loop. The rows [0, m_shown) of the source are the rows of this
 * model. SetSource starts again at zero and queues a step; ShowSome adds rows until its time
 * budget is spent, then queues another. Once the rows reach past the view, the rest are added
 * together. Connect passes on a source model's changes, cut down to the rows shown.
 */
#include "rowsinsteps.h"

#include "common/stepbudget.h"

#include <QJSValue>

#include <algorithm>

namespace vellora {

namespace {

// Serves list sources only; an item model is asked with its own roles, even where one has this
// number.
constexpr int ModelDataRole = Qt::UserRole + 1;

} // namespace

RowsInSteps::RowsInSteps(QObject* parent)
    : QAbstractListModel(parent)
{}

int RowsInSteps::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_shown;
}

QVariant RowsInSteps::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) {
        return {};
    }
    if (m_model != nullptr) {
        // The rows shown are the first rows of the source, so row numbers are the same in both and
        // need no mapping.
        return m_model->data(m_model->index(index.row(), 0), role);
    }
    if (role == ModelDataRole && index.row() < m_list.size()) {
        return m_list.at(index.row());
    }
    return {};
}

QHash<int, QByteArray> RowsInSteps::roleNames() const
{
    // The names depend on the kind of source, so a change of source has to come with a model reset
    // for views to read them again.
    if (m_model != nullptr) {
        return m_model->roleNames();
    }
    return {{ModelDataRole, "modelData"}};
}

int RowsInSteps::SourceCount() const
{
    if (m_model != nullptr) {
        return m_model->rowCount();
    }
    return static_cast<int>(m_list.size());
}

void RowsInSteps::SetSource(const QVariant& source)
{
    QVariant value = source;
    // An array written in QML can arrive wrapped in a QJSValue, which has to be unpacked before it
    // can be told apart as a model or a list.
    if (value.metaType() == QMetaType::fromType<QJSValue>()) {
        value = value.value<QJSValue>().toVariant();
    }
    auto* model = qobject_cast<QAbstractItemModel*>(value.value<QObject*>());
    QVariantList list;
    // A plain string, like any value that is neither model nor list, leaves the list empty and
    // gives no rows.
    if (model == nullptr && value.canConvert<QVariantList>() &&
        value.metaType() != QMetaType::fromType<QString>()) {
        list = value.toList();
    }
    // A binding that gives the same rows again changes nothing: their delegates stay.
    if (model == m_model && (model != nullptr || list == m_list)) {
        return;
    }
    beginResetModel();
    // Handlers left on the former model would go on changing m_shown for rows that are no longer
    // the source.
    for (const QMetaObject::Connection& connection : std::as_const(m_connections)) {
        disconnect(connection);
    }
    m_connections.clear();
    m_source = source;
    m_model = model;
    m_list = std::move(list);
    m_shown = 0;
    endResetModel();
    Connect();
    Q_EMIT sourceChanged();
    Q_EMIT completeChanged();
    m_nextStep.Queue();
}

void RowsInSteps::SetView(QQuickItem* view)
{
    if (view == m_view) {
        return;
    }
    if (m_view != nullptr) {
        disconnect(m_view, nullptr, this, nullptr);
    }
    m_view = view;
    if (m_view != nullptr) {
        // A view not laid out yet has no height: its rows wait for it.
        connect(m_view, &QQuickItem::heightChanged, this, [this] {
            // ShowSome returns without queueing itself while the view has no height, so this
            // signal has to start the steps again.
            if (!Complete()) {
                m_nextStep.Queue();
            }
        });
    }
    Q_EMIT viewChanged();
    // Also needed when the view is cleared: without one, ShowSome shows all remaining rows at
    // once.
    m_nextStep.Queue();
}

void RowsInSteps::Connect()
{
    QAbstractItemModel* model = m_model;
    if (model == nullptr) {
        return;
    }
    // Changes within the rows shown pass through as they are; rows past them wait for the steps.
    m_connections << connect(model, &QAbstractItemModel::rowsAboutToBeInserted, this,
                             [this](const QModelIndex& parent, int first, int last) {
                                 // With 5 of 20 rows shown, an insertion at 3 passes through,
                                 // while one at 5 waits for the steps. When all rows are shown,
                                 // one at the very end passes through too.
                                 if (parent.isValid() ||
                                     (first > m_shown || (first == m_shown && !Complete()))) {
                                     return;
                                 }
                                 // The range is kept until the source has finished its change; -1
                                 // means that no change is being passed on.
                                 m_pendingFirst = first;
                                 m_pendingLast = last;
                                 beginInsertRows(QModelIndex(), first, last);
                             });
    m_connections << connect(model, &QAbstractItemModel::rowsInserted, this,
                             [this](const QModelIndex& parent) {
                                 if (parent.isValid()) {
                                     return;
                                 }
                                 // The new rows lie past those shown: nothing changes for the view
                                 // yet, but the source now has more to show.
                                 if (m_pendingFirst < 0) {
                                     m_nextStep.Queue();
                                     Q_EMIT completeChanged();
                                     return;
                                 }
                                 // Rows 3 to 4 add 4 - 3 + 1 = 2. The count has to be right before
                                 // endInsertRows, when views read it.
                                 m_shown += m_pendingLast - m_pendingFirst + 1;
                                 m_pendingFirst = m_pendingLast = -1;
                                 endInsertRows();
                             });
    m_connections << connect(model, &QAbstractItemModel::rowsAboutToBeRemoved, this,
                             [this](const QModelIndex& parent, int first, int last) {
                                 if (parent.isValid() || first >= m_shown) {
                                     return;
                                 }
                                 m_pendingFirst = first;
                                 // The source may remove more than is shown: with 5 rows shown,
                                 // removing 3 to 9 is passed on as 3 to 4 and leaves 3.
                                 m_pendingLast = std::min(last, m_shown - 1);
                                 beginRemoveRows(QModelIndex(), m_pendingFirst, m_pendingLast);
                             });
    m_connections << connect(model, &QAbstractItemModel::rowsRemoved, this,
                             [this](const QModelIndex& parent) {
                                 if (parent.isValid()) {
                                     return;
                                 }
                                 if (m_pendingFirst >= 0) {
                                     m_shown -= m_pendingLast - m_pendingFirst + 1;
                                     m_pendingFirst = m_pendingLast = -1;
                                     endRemoveRows();
                                 }
                                 // Emitted even if no shown row went, since removing the waiting
                                 // rows can leave just those already shown.
                                 Q_EMIT completeChanged();
                             });
    m_connections << connect(
        model, &QAbstractItemModel::dataChanged, this,
        [this](const QModelIndex& topLeft, const QModelIndex& bottomRight, const QList<int>& roles) {
            if (topLeft.parent().isValid() || topLeft.row() >= m_shown) {
                return;
            }
            Q_EMIT dataChanged(index(topLeft.row()), index(std::min(bottomRight.row(), m_shown - 1)), roles);
        });
    // A reset, a new order or moved rows: the rows come anew, in steps.
    const auto before = [this] { beginResetModel(); };
    // Restart ends the reset that `before` began, so the two must stay connected to matching pairs
    // of signals.
    const auto after = [this] { Restart(); };
    m_connections << connect(model, &QAbstractItemModel::modelAboutToBeReset, this, before);
    m_connections << connect(model, &QAbstractItemModel::modelReset, this, after);
    m_connections << connect(model, &QAbstractItemModel::layoutAboutToBeChanged, this, before);
    m_connections << connect(model, &QAbstractItemModel::layoutChanged, this, after);
    m_connections << connect(model, &QAbstractItemModel::rowsAboutToBeMoved, this, before);
    m_connections << connect(model, &QAbstractItemModel::rowsMoved, this, after);
    // By the time destroyed is emitted the model's own class is already torn down, so it must not
    // be asked for anything. The list is empty beside a model, so the source then counts no rows.
    m_connections << connect(model, &QObject::destroyed, this, [this] {
        beginResetModel();
        m_model = nullptr;
        m_shown = 0;
        endResetModel();
        Q_EMIT completeChanged();
    });
}

// Ends the reset the source began.
void RowsInSteps::Restart()
{
    m_shown = 0;
    endResetModel();
    Q_EMIT completeChanged();
    m_nextStep.Queue();
}

void RowsInSteps::SetShown(int shown)
{
    // Rows are only added here; an equal or smaller count would give beginInsertRows an invalid
    // range. Going from 5 to 8 inserts rows 5 to 7.
    if (shown <= m_shown) {
        return;
    }
    beginInsertRows(QModelIndex(), m_shown, shown - 1);
    m_shown = shown;
    endInsertRows();
}

// Whether the rows shown already fill the view: the last one made ends below the view's bottom, or
// was not made at all, lying past it. A row of no height (one the list hides) fills nothing.
bool RowsInSteps::ReachesPastView() const
{
    if (m_shown == 0) {
        return false;
    }
    QQuickItem* last = nullptr;
    // Called by name, so the view must offer itemAtIndex. If the call fails, `last` stays null and
    // the view counts as filled.
    QMetaObject::invokeMethod(m_view, "itemAtIndex", Q_RETURN_ARG(QQuickItem*, last),
                              Q_ARG(int, m_shown - 1));
    // The row's bottom edge is mapped into the view's coordinates, so scrolling is taken into
    // account. In a view 400 high, a bottom at exactly 400 fills it.
    return last == nullptr || last->mapToItem(m_view, QPointF(0, last->height())).y() >= m_view->height();
}

void RowsInSteps::ShowSome()
{
    const int total = SourceCount();
    if (m_shown >= total) {
        return;
    }
    if (m_view == nullptr) {
        SetShown(total);
        Q_EMIT completeChanged();
        return;
    }
    if (m_view->height() <= 0) {
        return;
    }
    if (m_yieldsToABusyPass && m_busyPass.Waits()) {
        m_nextStep.Queue();
        return;
    }
    const StepBudget step(StepNs);
    // At least one row a step, so that the rows always come.
    do {
        // Adding the rest together is cheap for a list view, which makes delegates only for rows
        // in or near its visible part.
        if (ReachesPastView()) {
            SetShown(total);
            break;
        }
        SetShown(m_shown + 1);
        // A view otherwise lays out later, and itemAtIndex would find no item for the new row,
        // which ReachesPastView takes as a filled view. It also puts the cost of making the
        // delegate inside this step's budget.
        QMetaObject::invokeMethod(m_view, "forceLayout");
    } while (m_shown < total && !step.Spent());
    if (m_shown < total) {
        m_nextStep.Queue();
    } else {
        Q_EMIT completeChanged();
    }
}

} // namespace vellora

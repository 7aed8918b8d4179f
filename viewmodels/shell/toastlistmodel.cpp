/*
 * Keeps the toasts in the order they were added and drops them on timeout, close or click. All
 * three ways end in RemoveById, because rows shift when a toast leaves while its id stays the
 * same.
 */
#include "viewmodels/shell/toastlistmodel.h"

#include <QTimer>

#include <algorithm>
#include <chrono>

using namespace Qt::StringLiterals;

namespace vellora {

ToastListModel::ToastListModel(QObject* parent)
    : QAbstractListModel(parent)
{}

ToastListModel::~ToastListModel() = default;

int ToastListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_toasts.size());
}

QVariant ToastListModel::data(const QModelIndex& index, int role) const
{
    // Checked only in builds with assertions; elsewhere at() throws for a row outside the list.
    Q_ASSERT(checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid));
    const Toast& toast = m_toasts.at(static_cast<std::size_t>(index.row()));
    switch (role) {
    case TitleRole:
        return toast.title;
    case MessageRole:
        return toast.message;
    default:
        return {};
    }
}

QHash<int, QByteArray> ToastListModel::roleNames() const
{
    return {{TitleRole, "title"}, {MessageRole, "message"}};
}

void ToastListModel::Add(const QString& title, const QString& message, ToastDuration duration,
                         std::function<void()> onClick)
{
    Toast toast{m_nextId++, title, message, std::move(onClick), nullptr};
    const auto milliseconds =
        static_cast<qint64>(ToastDurationExtensions::ToTimeSpan(duration).TotalMilliseconds());
    // Without a positive time no timer is made, and the toast stays until it is closed or clicked.
    if (milliseconds > 0) {
        toast.timer = new QTimer(this);
        toast.timer->setSingleShot(true);
        // The timer remembers the id, not the row: once the first of three toasts closes, the
        // third moves from row 2 to row 1.
        const quint64 id = toast.id;
        connect(toast.timer, &QTimer::timeout, this, [this, id] { RemoveById(id); });
        toast.timer->start(std::chrono::milliseconds(milliseconds));
    }
    const int row = static_cast<int>(m_toasts.size());
    beginInsertRows(QModelIndex(), row, row);
    m_toasts.push_back(std::move(toast));
    endInsertRows();
}

void ToastListModel::activate(int row)
{
    if (row < 0 || row >= rowCount()) {
        return;
    }
    // Copied because close destroys the toast and its function. The action runs last, so it finds
    // the list settled and may add or close toasts itself.
    const std::function<void()> onClick = m_toasts.at(static_cast<std::size_t>(row)).onClick;
    close(row);
    if (onClick) {
        onClick();
    }
}

void ToastListModel::close(int row)
{
    if (row < 0 || row >= rowCount()) {
        return;
    }
    RemoveById(m_toasts.at(static_cast<std::size_t>(row)).id);
}

void ToastListModel::RemoveById(quint64 id)
{
    const auto found =
        std::find_if(m_toasts.begin(), m_toasts.end(), [id](const Toast& toast) { return toast.id == id; });
    // A timeout can still arrive for a toast already removed; it then finds nothing.
    if (found == m_toasts.end()) {
        return;
    }
    const int row = static_cast<int>(found - m_toasts.begin());
    beginRemoveRows(QModelIndex(), row, row);
    // Taken before erase, which invalidates the iterator.
    QTimer* timer = found->timer;
    m_toasts.erase(found);
    endRemoveRows();
    if (timer != nullptr) {
        // Not deleted at once, since this call may come from the timer's own timeout signal.
        timer->deleteLater();
    }
}

} // namespace vellora

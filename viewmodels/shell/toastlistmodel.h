#pragma once

#include "contracts/toastduration.h"

#include <QAbstractListModel>
#include <QString>

#include <functional>
#include <vector>

class QTimer;

namespace vellora {

// The toasts on screen, newest last. A toast leaves after its display time (5 seconds short,
// 9 long, never for any other duration), when closed, or when clicked after running its action.
class ToastListModel : public QAbstractListModel
{
    Q_OBJECT

public:
    enum Roles
    {
        TitleRole = Qt::UserRole + 1,
        MessageRole,
    };

    explicit ToastListModel(QObject* parent = nullptr);
    ~ToastListModel() override;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // Must be called on the model's thread.
    void Add(const QString& title, const QString& message, ToastDuration duration,
             std::function<void()> onClick);

    // Runs the toast's click action and removes it.
    Q_INVOKABLE void activate(int row);
    Q_INVOKABLE void close(int row);

private:
    struct Toast
    {
        quint64 id = 0;
        QString title;
        QString message;
        std::function<void()> onClick;
        QTimer* timer = nullptr;
    };

    void RemoveById(quint64 id);

    std::vector<Toast> m_toasts;
    quint64 m_nextId = 1;
};

} // namespace vellora

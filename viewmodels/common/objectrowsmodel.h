#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QPointer>
#include <QVariantList>

namespace vellora {

// A list of objects as the rows of a view, one role `object`. A new list changes the rows in
// place: a row whose position is in both lists is changed (dataChanged), rows beyond the shorter
// list are inserted or removed, nothing is reset. A view over it therefore keeps its row items
// and only rebinds them when a list of new objects replaces one of about the same length, as
// when a page steps to the next student.
class ObjectRowsModel : public QAbstractListModel
{
    Q_OBJECT
    Q_PROPERTY(QVariantList objects READ Objects WRITE SetObjects NOTIFY objectsChanged)

public:
    enum Roles
    {
        ObjectRole = Qt::UserRole + 1,
    };

    explicit ObjectRowsModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    QVariantList Objects() const;
    // Entries that hold no object become rows without one.
    void SetObjects(const QVariantList& objects);

Q_SIGNALS:
    void objectsChanged();

private:
    // Guarded: a row reads nothing rather than a freed object when its object goes first.
    QList<QPointer<QObject>> m_objects;
};

} // namespace vellora

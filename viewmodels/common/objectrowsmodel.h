#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QPointer>
#include <QVariant>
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
    // The objects once they are read, or null while they are being read: the rows then keep their
    // items (reading no object once their former objects go), and the list that comes takes them in
    // place instead of a view making every row again. One binding gives both, so that no order of
    // updates can empty the rows first.
    Q_PROPERTY(QVariant loadedObjects READ LoadedObjects WRITE SetLoadedObjects NOTIFY objectsChanged)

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
    QVariant LoadedObjects() const;
    // Null (or nothing) leaves the rows as they are; a list is taken as SetObjects takes it.
    void SetLoadedObjects(const QVariant& objects);

Q_SIGNALS:
    void objectsChanged();

private:
    // Guarded: a row reads nothing rather than a freed object when its object goes first.
    QList<QPointer<QObject>> m_objects;
};

} // namespace vellora

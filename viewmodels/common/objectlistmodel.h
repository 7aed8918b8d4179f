#pragma once

#include <QAbstractListModel>
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QVariant>

#include <functional>
#include <span>

namespace vellora {

// One role of a list whose rows are objects: its number, the name a view reads it by, and how a
// row gives its value. A role without a name answers data() but is not offered to views (as
// Qt::DisplayRole for what a plain view or a test reads).
template <typename T>
struct ObjectListRole
{
    int role;
    const char* name;
    QVariant (*value)(T* row);
};

// The values a role table names most: the row object itself, and what one of its getters returns.
inline constexpr auto RowObject = [](auto* row) { return QVariant::fromValue(row); };
template <auto Getter>
inline constexpr auto ValueOf = [](auto* row) { return QVariant::fromValue(std::invoke(Getter, row)); };

// A list model whose rows are objects of one kind, held in m_rows, with its roles in one table
// that both roleNames() and data() read, so that no role can be named without a value or answer
// under another name. The subclass keeps its rows' order and ownership and announces its own
// changes (insert, remove, dataChanged); this only reads them.
template <typename T>
class ObjectListModel : public QAbstractListModel
{
public:
    using Role = ObjectListRole<T>;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
    }

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override
    {
        if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) {
            return {};
        }
        for (const Role& entry : m_roles) {
            if (entry.role == role) {
                return entry.value(m_rows.at(index.row()));
            }
        }
        return {};
    }

    QHash<int, QByteArray> roleNames() const override
    {
        QHash<int, QByteArray> names;
        for (const Role& entry : m_roles) {
            if (entry.name != nullptr) {
                names.insert(entry.role, entry.name);
            }
        }
        return names;
    }

protected:
    // The table must outlive the model: a static array of the subclass.
    explicit ObjectListModel(std::span<const Role> roles, QObject* parent = nullptr)
        : QAbstractListModel(parent)
        , m_roles(roles)
    {}
    // A list of one role, under which a view reads each row (the row object itself by default).
    ObjectListModel(int role, const char* name, QVariant (*value)(T* row) = RowObject,
                    QObject* parent = nullptr)
        : QAbstractListModel(parent)
        , m_onlyRole{role, name, value}
        , m_roles(&m_onlyRole, 1)
    {}

    QList<T*> m_rows;

private:
    Role m_onlyRole{};
    std::span<const Role> m_roles;
};

} // namespace vellora

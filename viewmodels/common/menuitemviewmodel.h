#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

#include <functional>

namespace vellora {

class Command;

// One entry of a menu (the add menu of a page, the navigation bar's menu). Its members are set
// once by the code that builds the menu; the entry owns its sub-entries.
class MenuItemViewModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString header READ Header CONSTANT)
    Q_PROPERTY(QObject* command READ CommandObject CONSTANT)
    Q_PROPERTY(QVariant commandParameter READ CommandParameter CONSTANT)
    Q_PROPERTY(QList<QObject*> items READ ItemObjects CONSTANT)
    Q_PROPERTY(bool hasItems READ HasItems CONSTANT)
    Q_PROPERTY(bool isEnabled READ IsEnabled NOTIFY isEnabledChanged)
    Q_PROPERTY(bool isSeparator READ IsSeparator CONSTANT)

public:
    // Longer stored headers are cut to this many characters and "...".
    static constexpr int MaxHeaderLength = 60;

    explicit MenuItemViewModel(QString header = QString(), Command* command = nullptr,
                               QVariant commandParameter = QVariant(), QObject* parent = nullptr);

    // The text of HeaderFunc when set, else the stored text, shortened.
    QString Header() const;
    void SetHeader(const QString& header) { m_header = header; }
    // Computes the header on every read, for entries whose text follows other state.
    void SetHeaderFunc(std::function<QString()> headerFunc) { m_headerFunc = std::move(headerFunc); }

    Command* GetCommand() const { return m_command; }
    void SetCommand(Command* command);
    QVariant CommandParameter() const { return m_commandParameter; }
    void SetCommandParameter(const QVariant& parameter) { m_commandParameter = parameter; }

    const QList<MenuItemViewModel*>& Items() const { return m_items; }
    // Takes the entry over as a sub-entry.
    void AddItem(MenuItemViewModel* item);

    bool HasItems() const { return !m_items.isEmpty(); }
    virtual bool IsEnabled() const;
    virtual bool IsSeparator() const { return false; }

    // Runs the command with the parameter when the entry is enabled.
    Q_INVOKABLE void trigger();

Q_SIGNALS:
    void isEnabledChanged();

private:
    QObject* CommandObject() const;
    QList<QObject*> ItemObjects() const;

    QString m_header;
    std::function<QString()> m_headerFunc;
    QPointer<Command> m_command;
    QVariant m_commandParameter;
    QList<MenuItemViewModel*> m_items;
    QMetaObject::Connection m_commandConnection;
};

// A title line inside a menu; never chosen.
class MenuItemHeaderViewModel : public MenuItemViewModel
{
    Q_OBJECT
public:
    explicit MenuItemHeaderViewModel(QString header, QObject* parent = nullptr);
    bool IsEnabled() const override { return false; }
};

// A separator line between groups of entries.
class MenuItemSeparatorViewModel : public MenuItemViewModel
{
    Q_OBJECT
public:
    explicit MenuItemSeparatorViewModel(QObject* parent = nullptr);
    bool IsSeparator() const override { return true; }
};

// A page view model that offers a menu to the navigation bar. The menu entries are parented to
// the given owner.
class IHasMenuItems
{
public:
    virtual ~IHasMenuItems() = default;
    virtual QList<MenuItemViewModel*> GetMenuItems(QObject* owner)
    {
        Q_UNUSED(owner);
        return {};
    }
};

} // namespace vellora

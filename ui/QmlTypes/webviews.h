#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace vellora {

// Web pages in a view. The web engine is loaded only when a view first shows a page, and it must
// know the program's schemes before its first page: a view makes its web view only once `ready`,
// after asking for it with `prepare()`.
class WebViews : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool ready READ IsReady NOTIFY readyChanged)
    // Why the web engine cannot be loaded; empty while it loads or once it is.
    Q_PROPERTY(QString failure READ Failure NOTIFY readyChanged)

public:
    explicit WebViews(QObject* parent = nullptr);

    bool IsReady() const;
    QString Failure() const { return m_failure; }

    // Loads the web engine on a worker unless it is loaded or loading; `ready` follows.
    Q_INVOKABLE void prepare();

Q_SIGNALS:
    void readyChanged();

private:
    bool m_loading = false;
    QString m_failure;
};

} // namespace vellora

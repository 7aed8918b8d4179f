#pragma once

#include <QList>
#include <QMutex>
#include <QString>
#include <QStringList>
#include <QtGlobal>

class QQmlEngine;

namespace vellora::test {

// Records every QML warning while it lives, so a test that loads QML can fail on any of them:
// the engine's own warnings (binding errors, type errors, missing properties) of each attached
// engine, and messages logged by QML code or by the QML and Quick categories (console.warn,
// binding loops). Each one is still printed. One recorder at a time.
//
//     vellora::test::QmlWarnings warnings;
//     warnings.attach(engine);
//     ... load and drive the QML ...
//     EXPECT_TRUE(warnings.isEmpty()) << warnings.text();
class QmlWarnings
{
public:
    QmlWarnings();
    ~QmlWarnings();
    QmlWarnings(const QmlWarnings&) = delete;
    QmlWarnings& operator=(const QmlWarnings&) = delete;

    // Takes over the warnings of the engine (they are printed here instead). Also puts the
    // recorder back in front of any message handler installed since it was created (the test
    // runner's), handing messages on to it.
    void attach(QQmlEngine& engine);

    QStringList messages() const;
    bool isEmpty() const;
    // All messages, one a line, for a failure report.
    QString text() const;
    void clear();

private:
    static void handler(QtMsgType type, const QMessageLogContext& context, const QString& message);
    void record(const QString& message);

    mutable QMutex m_mutex;
    QStringList m_messages;
    QtMessageHandler m_original = nullptr;
    QtMessageHandler m_previous = nullptr;
};

} // namespace vellora::test

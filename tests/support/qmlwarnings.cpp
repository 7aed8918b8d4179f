/*
 * Collects QML warnings over two routes that both end in record(): a process-wide Qt message
 * handler, and the warnings signal of each engine passed to attach(). The handler passes every
 * message on, recorded or not. The list is guarded by a mutex, since Qt may call the handler from
 * any thread.
 */
#include "qmlwarnings.h"

#include <QMutexLocker>
#include <QQmlEngine>
#include <QQmlError>

#include <atomic>
#include <cstdio>

namespace vellora::test {

namespace {

// A Qt message handler is a plain function without user data, so the static handler finds its
// recorder here.
std::atomic<QmlWarnings*> current{nullptr};

// Messages that come from QML: logged by QML code, by the engine or by Qt Quick, or naming a
// QML file as their origin.
bool isQmlMessage(const QMessageLogContext& context, const QString& message)
{
    // The category may be null, and so may the file below, which Qt leaves out of release builds
    // by default.
    const QLatin1StringView category(context.category ? context.category : "");
    if (category == QLatin1StringView("qml") || category == QLatin1StringView("js") ||
        category.startsWith(QLatin1StringView("qt.qml")) ||
        category.startsWith(QLatin1StringView("qt.quick")))
        return true;
    const QLatin1StringView file(context.file ? context.file : "");
    if (file.endsWith(QLatin1StringView(".qml")))
        return true;
    // Warnings that the QML and Quick classes log themselves ("QQmlComponent: …", "QML Image: …").
    return message.contains(QLatin1StringView(".qml:")) || message.startsWith(QLatin1StringView("QQml")) ||
           message.startsWith(QLatin1StringView("QQuick")) || message.startsWith(QLatin1StringView("QML ")) ||
           // The engine of the Qt Quick layouts: two items of a GridLayout in one cell.
           message.startsWith(QLatin1StringView("QGridLayoutEngine"));
}

} // namespace

QmlWarnings::QmlWarnings()
{
    QmlWarnings* expected = nullptr;
    // Succeeds only while no recorder is set, so a second one aborts before it touches the
    // handler.
    if (!current.compare_exchange_strong(expected, this))
        qFatal("Only one QmlWarnings recorder may be active at a time");
    m_original = qInstallMessageHandler(&QmlWarnings::handler);
    m_previous = m_original;
}

QmlWarnings::~QmlWarnings()
{
    qInstallMessageHandler(m_original);
    current = nullptr;
}

void QmlWarnings::attach(QQmlEngine& engine)
{
    const QtMessageHandler installed = qInstallMessageHandler(&QmlWarnings::handler);
    // If this handler was still in front, it gets itself back; storing that would make it call
    // itself without end.
    if (installed != &QmlWarnings::handler)
        m_previous = installed;
    // Otherwise the engine would also log each warning through the handler, and it would be
    // recorded twice.
    engine.setOutputWarningsToStandardError(false);
    // The connection ends with the engine, so the recorder must still exist whenever the engine
    // warns.
    QObject::connect(&engine, &QQmlEngine::warnings, &engine, [this](const QList<QQmlError>& warnings) {
        for (const QQmlError& warning : warnings) {
            std::fprintf(stderr, "QML warning: %s\n", qPrintable(warning.toString()));
            record(warning.toString());
        }
    });
}

void QmlWarnings::handler(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    QmlWarnings* self = current.load();
    // Debug and info messages are left out: console.log is passed on but not recorded,
    // console.warn is both.
    if (self && type != QtDebugMsg && type != QtInfoMsg && isQmlMessage(context, message))
        self->record(message);
    if (self && self->m_previous)
        self->m_previous(type, context, message);
    else
        std::fprintf(stderr, "%s\n", qPrintable(message));
}

void QmlWarnings::record(const QString& message)
{
    QMutexLocker lock(&m_mutex);
    m_messages.append(message);
}

QStringList QmlWarnings::messages() const
{
    QMutexLocker lock(&m_mutex);
    return m_messages;
}

bool QmlWarnings::isEmpty() const
{
    QMutexLocker lock(&m_mutex);
    return m_messages.isEmpty();
}

QString QmlWarnings::text() const
{
    QMutexLocker lock(&m_mutex);
    return m_messages.join(QLatin1Char('\n'));
}

void QmlWarnings::clear()
{
    QMutexLocker lock(&m_mutex);
    m_messages.clear();
}

} // namespace vellora::test

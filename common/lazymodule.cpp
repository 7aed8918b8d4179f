/*
 * Finds a plugin file, loads its library on a worker thread and then creates the plugin's root
 * object in the calling coroutine. The object pointer is stored as the last step, so it doubles as
 * the sign that loading has succeeded. A lock held across the waits makes concurrent callers take
 * turns.
 */
#include "lazymodule.h"

#include "common/error.h"
#include "common/runonworker.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <QPluginLoader>
#include <QThread>

using namespace Qt::StringLiterals;

namespace vellora {

LazyModule::LazyModule(QString fileName)
    : m_fileName(std::move(fileName))
{}

// The installed folder wins over the build folder; the result is empty when neither holds the
// file.
QString LazyModule::Path() const
{
    const QStringList folders{
        QCoreApplication::applicationDirPath() + u"/../"_s + QStringLiteral(VELLORA_INSTALL_MODULE_DIR),
        QStringLiteral(VELLORA_BUILD_MODULE_DIR),
    };
    for (const QString& folder : folders) {
        const QFileInfo file(QDir(folder).filePath(m_fileName));
        if (file.isFile()) {
            return file.absoluteFilePath();
        }
    }
    return {};
}

// The coroutine uses members after each wait, so this LazyModule must outlive the task.
QCoro::Task<QObject*> LazyModule::LoadAsync()
{
    Q_ASSERT(QThread::currentThread() == QCoreApplication::instance()->thread());
    if (m_instance) {
        co_return m_instance;
    }
    const QString path = Path();
    if (path.isEmpty()) {
        throw InvalidOperationError(u"The module %1 is not installed."_s.arg(m_fileName));
    }
    QCoro::Task<AsyncLock::Holder> acquiring = m_reading.Acquire();
    const AsyncLock::Holder holder = co_await std::move(acquiring);
    // Another caller may have finished loading while this one waited for the lock.
    if (m_instance) {
        co_return m_instance;
    }
    // Reading the libraries and resolving their symbols is the slow part; it blocks nothing.
    QCoro::Task<QString> reading = RunOnWorker([path]() -> QString {
        // The error text is fetched here because the QLibrary lives only inside this function; an
        // empty string means success.
        QLibrary library(path);
        library.setLoadHints(QLibrary::PreventUnloadHint);
        return library.load() ? QString() : library.errorString();
    });
    const QString failure = co_await std::move(reading);
    if (!failure.isEmpty()) {
        throw InvalidOperationError(u"The module %1 cannot be loaded: %2"_s.arg(m_fileName, failure));
    }
    QPluginLoader loader(path);
    QObject* instance = loader.instance();
    if (!instance) {
        throw InvalidOperationError(
            u"The module %1 cannot be loaded: %2"_s.arg(m_fileName, loader.errorString()));
    }
    // Every failure above throws before this line, leaving the pointer null and releasing the
    // lock, so a later call starts afresh.
    m_instance = instance;
    co_return m_instance;
}

} // namespace vellora

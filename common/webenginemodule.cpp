#include "webenginemodule.h"

#include "common/error.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFuture>
#include <QLibrary>
#include <QPluginLoader>
#include <QThread>
#include <QtConcurrent>

#include <qcoro/qcorofuture.h>

using namespace Qt::StringLiterals;

namespace vellora::WebEngineModule {

namespace {

// The module's file: beside an installed program in its library folder, else where the build put
// it.
QString FindModule()
{
    const QString name = QStringLiteral(VELLORA_WEBENGINE_MODULE_NAME);
    const QStringList folders{
        QCoreApplication::applicationDirPath() + u"/../"_s + QStringLiteral(VELLORA_INSTALL_LIBDIR) +
            u"/vellora"_s,
        QStringLiteral(VELLORA_BUILD_MODULE_DIR),
    };
    for (const QString& folder : folders) {
        const QFileInfo file(QDir(folder).filePath(name));
        if (file.isFile()) {
            return file.absoluteFilePath();
        }
    }
    return {};
}

struct State
{
    IWebEngineSupport* support = nullptr;
    // The read of the libraries while it runs; every caller waits for the same one.
    std::optional<QFuture<QString>> reading;
};

State& TheState()
{
    static State state;
    return state;
}

} // namespace

IWebEngineSupport* Loaded()
{
    return TheState().support;
}

QCoro::Task<IWebEngineSupport*> LoadAsync()
{
    Q_ASSERT(QThread::currentThread() == QCoreApplication::instance()->thread());
    State& state = TheState();
    if (state.support) {
        co_return state.support;
    }
    if (!state.reading) {
        // Reading the libraries and resolving their symbols is the slow part; it blocks nothing.
        state.reading = QtConcurrent::run([]() -> QString {
            const QString path = FindModule();
            if (path.isEmpty()) {
                return u"The web engine module %1 is not installed."_s.arg(
                    QStringLiteral(VELLORA_WEBENGINE_MODULE_NAME));
            }
            QLibrary library(path);
            library.setLoadHints(QLibrary::PreventUnloadHint);
            if (!library.load()) {
                return library.errorString();
            }
            return {};
        });
    }
    QFuture<QString> reading = *state.reading;
    const QString failure = co_await reading;
    if (state.support) {
        co_return state.support;
    }
    if (!failure.isEmpty()) {
        // A later use tries again: the module may have been installed meanwhile.
        state.reading.reset();
        throw InvalidOperationError(u"Web pages cannot be shown: %1"_s.arg(failure));
    }
    // The module's object is made on this thread; making it registers the schemes.
    QPluginLoader loader(FindModule());
    auto* support = qobject_cast<IWebEngineSupport*>(loader.instance());
    if (!support) {
        state.reading.reset();
        throw InvalidOperationError(u"Web pages cannot be shown: %1"_s.arg(loader.errorString()));
    }
    state.support = support;
    co_return support;
}

} // namespace vellora::WebEngineModule

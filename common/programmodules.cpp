/*
 * Hands out two separately loaded shared libraries as typed interfaces. Each library has one
 * LazyModule, built at its first use and kept until the program ends. Both LoadAsync functions go
 * through the same template, which checks the loaded object's type, while Loaded only looks and
 * starts no load.
 */
#include "programmodules.h"

#include "common/error.h"
#include "common/lazymodule.h"

using namespace Qt::StringLiterals;

namespace vellora {

namespace {

template <class Interface>
QCoro::Task<Interface*> LoadModule(LazyModule& module)
{
    QCoro::Task<QObject*> loading = module.LoadAsync();
    QObject* instance = co_await std::move(loading);
    // qobject_cast yields null for a null instance too, so that also ends in the exception.
    auto* support = qobject_cast<Interface*>(instance);
    if (!support) {
        throw InvalidOperationError(u"A module of the program is of another version."_s);
    }
    co_return support;
}

LazyModule& WebEngine()
{
    static LazyModule module(u"libvellora_webengine.so"_s);
    return module;
}

LazyModule& Camera()
{
    static LazyModule module(u"libvellora_camera.so"_s);
    return module;
}

} // namespace

QCoro::Task<IWebEngineSupport*> WebEngineModule::LoadAsync()
{
    return LoadModule<IWebEngineSupport>(WebEngine());
}

IWebEngineSupport* WebEngineModule::Loaded()
{
    return qobject_cast<IWebEngineSupport*>(WebEngine().Loaded());
}

QCoro::Task<ICameraSupport*> CameraModule::LoadAsync()
{
    return LoadModule<ICameraSupport>(Camera());
}

} // namespace vellora

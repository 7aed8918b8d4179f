#pragma once

#include "common/asynclock.h"

#include <QObject>
#include <QString>

#include <qcoro/qcorotask.h>

namespace vellora {

// A part of the program built as a module of its own and read only at its first use, so that a
// start that never needs it never reads the libraries it brings (the web engine, the camera).
class LazyModule
{
public:
    // The module's file name, looked for beside an installed program in its library folder, else
    // where the build put it.
    explicit LazyModule(QString fileName);

    // The module's object. The libraries are read on a worker, the object is made on this thread,
    // once; every caller waits for the same read. Raises InvalidOperationError when the module is
    // missing or cannot be loaded; a later call tries again. GUI thread only.
    QCoro::Task<QObject*> LoadAsync();

    // The module's object, or none before LoadAsync has finished.
    QObject* Loaded() const { return m_instance; }

private:
    QString Path() const;

    QString m_fileName;
    QObject* m_instance = nullptr;
    // One read at a time: a caller that waited for it finds the object the first one made.
    AsyncLock m_reading;
};

} // namespace vellora

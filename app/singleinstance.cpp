#include "singleinstance.h"

#include <QDir>
#include <QFile>

using namespace Qt::StringLiterals;

namespace vellora {

SingleInstance::SingleInstance(QString folder)
    : m_folder(std::move(folder))
{}

QString SingleInstance::SocketPath() const
{
    return m_folder + u"/vellora-f6da2464-ce5f-4024-b669-e5dcc6760ea4"_s;
}

QString SingleInstance::LockPath() const
{
    return m_folder + u"/vellora-861986e6-4d76-4b25-a230-ba7d3348b493.lock"_s;
}

bool SingleInstance::TryLock()
{
    if (m_lock && m_lock->isLocked()) {
        return true;
    }
    if (!QDir().mkpath(m_folder)) {
        return false;
    }
    QFile::setPermissions(m_folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    m_lock = std::make_unique<QLockFile>(LockPath());
    // A running instance keeps its lock as long as it lives; only a dead owner's lock is stale.
    m_lock->setStaleLockTime(0);
    return m_lock->tryLock(0);
}

void SingleInstance::Unlock()
{
    if (m_lock) {
        m_lock->unlock();
        m_lock.reset();
    }
}

} // namespace vellora

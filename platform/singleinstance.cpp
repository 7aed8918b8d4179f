#include "singleinstance.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <unistd.h>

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
    m_heldByAnother = false;
    if (m_lock && m_lock->isLocked()) {
        return true;
    }
    if (m_folder.isEmpty() || !QDir().mkpath(m_folder)) {
        return false;
    }
    QFile::setPermissions(m_folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // Another user's folder (or a link to one) would let that user hold the lock or answer on the
    // socket in our place.
    const QFileInfo folder(m_folder);
    constexpr QFile::Permissions Others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                          QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
    if (!folder.isDir() || folder.isSymLink() || folder.ownerId() != ::geteuid() ||
        (folder.permissions() & Others) != QFile::Permissions()) {
        return false;
    }
    m_lock = std::make_unique<QLockFile>(LockPath());
    // A running instance keeps its lock as long as it lives; only a dead owner's lock is stale.
    m_lock->setStaleLockTime(0);
    if (m_lock->tryLock(0)) {
        return true;
    }
    m_heldByAnother = m_lock->error() == QLockFile::LockFailedError;
    return false;
}

void SingleInstance::Unlock()
{
    if (m_lock) {
        m_lock->unlock();
        m_lock.reset();
    }
}

} // namespace vellora

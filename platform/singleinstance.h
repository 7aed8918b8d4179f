#pragma once

#include <QLockFile>
#include <QString>
#include <QStringList>

#include <memory>

namespace vellora {

// One running program per user: a lock file and the hand-over socket in the user's own runtime
// folder, so that no other user can take either name. A later start finds the lock held and sends
// its arguments to the socket of the running instance.
class SingleInstance
{
public:
    // The lock and the socket lie in the folder (created with mode 0700 when missing).
    explicit SingleInstance(QString folder);

    // True when this process now holds the lock; a lock left by a crashed run is taken over. False
    // either because a running instance holds it (HeldByAnother) or because the folder is not this
    // user's private folder or the lock cannot be written: then no other instance is known to run.
    bool TryLock();
    bool HeldByAnother() const { return m_heldByAnother; }
    void Unlock();

    QString Folder() const { return m_folder; }
    QString SocketPath() const;
    QString LockPath() const;

private:
    QString m_folder;
    std::unique_ptr<QLockFile> m_lock;
    bool m_heldByAnother = false;
};

} // namespace vellora

/*
 * Keeps a list of handlers for each pair of message type and token, and calls them on the sending
 * thread. The header's templates wrap a typed handler into one that takes an untyped pointer, so
 * that one map, guarded by one mutex, holds them all. A send copies the list under the lock and
 * works through the copy after releasing it.
 */
#include "viewmodels/common/messenger.h"

#include "common/error.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace vellora {

namespace {

template <typename Entries>
void DropDestroyed(Entries& entries)
{
    // The weak pointer turns null once its object is destroyed, so a dead entry stays until the
    // next registration or send for its key.
    std::erase_if(entries, [](const auto& entry) { return entry.recipient.isNull(); });
}

} // namespace

void Messenger::RegisterErased(Key key, QObject* recipient, std::function<void(const void*)> handler)
{
    if (recipient == nullptr) {
        throw ArgumentError(u"A message recipient is required."_s);
    }
    const std::scoped_lock lock(m_mutex);
    auto& entries = m_entries[key];
    DropDestroyed(entries);
    // Recipients are compared by address. Dead entries have to go first, since a new object can
    // get the address of a destroyed one and would be refused as known.
    const bool known = std::any_of(entries.begin(), entries.end(),
                                   [recipient](const Entry& entry) { return entry.identity == recipient; });
    if (known) {
        throw InvalidOperationError(u"The recipient is already registered for this message."_s);
    }
    // The handler is shared, so a copy taken by a send keeps it alive even when it unregisters
    // itself while running.
    entries.push_back(Entry{recipient, recipient,
                            std::make_shared<const std::function<void(const void*)>>(std::move(handler))});
}

void Messenger::UnregisterErased(const Key& key, const QObject* recipient)
{
    const std::scoped_lock lock(m_mutex);
    const auto found = m_entries.find(key);
    if (found == m_entries.end()) {
        return;
    }
    std::erase_if(found->second, [recipient](const Entry& entry) { return entry.identity == recipient; });
}

void Messenger::UnregisterAll(QObject* recipient)
{
    const std::scoped_lock lock(m_mutex);
    for (auto& [key, entries] : m_entries) {
        std::erase_if(entries, [recipient](const Entry& entry) { return entry.identity == recipient; });
    }
}

bool Messenger::IsRegisteredErased(const Key& key, const QObject* recipient) const
{
    const std::scoped_lock lock(m_mutex);
    const auto found = m_entries.find(key);
    if (found == m_entries.end()) {
        return false;
    }
    return std::any_of(found->second.begin(), found->second.end(), [recipient](const Entry& entry) {
        return entry.identity == recipient && !entry.recipient.isNull();
    });
}

void Messenger::SendErased(const Key& key, const void* message)
{
    // Handlers run outside the lock, so that they may send, register or unregister themselves.
    std::vector<Entry> receivers;
    {
        const std::scoped_lock lock(m_mutex);
        const auto found = m_entries.find(key);
        if (found == m_entries.end()) {
            return;
        }
        DropDestroyed(found->second);
        receivers = found->second;
    }
    for (const Entry& entry : receivers) {
        // An earlier handler of this round may have destroyed or unregistered this recipient. The
        // check locks the non-recursive mutex, so it must stay outside the block above.
        if (entry.recipient.isNull() || !IsRegisteredErased(key, entry.identity)) {
            continue;
        }
        (*entry.handler)(message);
    }
}

} // namespace vellora

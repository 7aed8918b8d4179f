#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <typeindex>
#include <utility>
#include <vector>

namespace vellora {

// Messages between view models and services that do not know each other. Recipients register per
// message type (and optionally per token, a named channel of that type) and are held weakly: a
// destroyed recipient is dropped and never called. A message is delivered on the sending thread,
// in the order of registration; a handler that touches the UI hands over through the dispatcher.
class Messenger
{
public:
    template <typename Message>
    using Handler = std::function<void(const Message&)>;

    // Raises InvalidOperationError when the recipient is already registered for the type and token.
    template <typename Message>
    void Register(QObject* recipient, Handler<Message> handler, const QString& token = QString())
    {
        RegisterErased(Key{std::type_index(typeid(Message)), token}, recipient,
                       [handler = std::move(handler)](const void* message) {
                           handler(*static_cast<const Message*>(message));
                       });
    }

    template <typename Message>
    void Unregister(QObject* recipient, const QString& token = QString())
    {
        UnregisterErased(Key{std::type_index(typeid(Message)), token}, recipient);
    }

    // Every registration of the recipient, of every type and token.
    void UnregisterAll(QObject* recipient);

    template <typename Message>
    bool IsRegistered(QObject* recipient, const QString& token = QString()) const
    {
        return IsRegisteredErased(Key{std::type_index(typeid(Message)), token}, recipient);
    }

    template <typename Message>
    void Send(const Message& message, const QString& token = QString())
    {
        SendErased(Key{std::type_index(typeid(Message)), token}, &message);
    }

private:
    struct Key
    {
        std::type_index type;
        QString token;
        bool operator<(const Key& other) const
        {
            return type != other.type ? type < other.type : token < other.token;
        }
    };
    struct Entry
    {
        QPointer<QObject> recipient;
        const QObject* identity = nullptr;
        std::shared_ptr<const std::function<void(const void*)>> handler;
    };

    void RegisterErased(Key key, QObject* recipient, std::function<void(const void*)> handler);
    void UnregisterErased(const Key& key, const QObject* recipient);
    bool IsRegisteredErased(const Key& key, const QObject* recipient) const;
    void SendErased(const Key& key, const void* message);

    mutable std::mutex m_mutex;
    std::map<Key, std::vector<Entry>> m_entries;
};

} // namespace vellora

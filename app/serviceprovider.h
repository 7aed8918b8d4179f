#pragma once

#include "common/error.h"

#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <typeindex>
#include <vector>

namespace vellora {

enum class Lifetime
{
    // Made on the first resolution and shared.
    Singleton,
    // Resolved only from the root, so shared as a singleton is.
    Scoped,
    // Made anew on every resolution; the caller owns it.
    Transient,
};

// The program's services by contract type. A later registration of a contract replaces the
// earlier one. Resolution is safe from several threads; a shared service is made once.
class ServiceProvider
{
public:
    template <typename T>
    using Factory = std::function<std::unique_ptr<T>(ServiceProvider&)>;

    ServiceProvider() = default;
    ServiceProvider(const ServiceProvider&) = delete;
    ServiceProvider& operator=(const ServiceProvider&) = delete;
    ~ServiceProvider();

    template <typename Contract>
    void Add(Lifetime lifetime, Factory<Contract> factory)
    {
        const std::scoped_lock lock(m_mutex);
        Entry entry;
        entry.lifetime = lifetime;
        entry.make = [factory = std::move(factory)](ServiceProvider& provider) -> std::shared_ptr<void> {
            return std::shared_ptr<Contract>(factory(provider));
        };
        m_entries.insert_or_assign(std::type_index(typeid(Contract)), std::move(entry));
    }

    // A service made elsewhere, shared as a singleton.
    template <typename Contract>
    void AddInstance(std::shared_ptr<Contract> instance)
    {
        const std::scoped_lock lock(m_mutex);
        Entry entry;
        entry.lifetime = Lifetime::Singleton;
        entry.instance = std::move(instance);
        entry.make = [](ServiceProvider&) -> std::shared_ptr<void> { return nullptr; };
        m_entries.insert_or_assign(std::type_index(typeid(Contract)), std::move(entry));
    }

    // The contract is served by the service registered as Implementation (one object for both).
    template <typename Contract, typename Implementation>
    void AddForward(Lifetime lifetime)
    {
        Add<Contract>(lifetime, nullptr);
        const std::scoped_lock lock(m_mutex);
        m_entries.at(std::type_index(typeid(Contract))).make =
            [](ServiceProvider& provider) -> std::shared_ptr<void> {
            return std::shared_ptr<Contract>(provider.GetService<Implementation>());
        };
    }

    // A shared service, or the caller's own copy of a transient one; null when not registered.
    template <typename Contract>
    std::shared_ptr<Contract> GetService()
    {
        return std::static_pointer_cast<Contract>(Resolve(std::type_index(typeid(Contract))));
    }

    // As GetService, raising InvalidOperationError when the contract is not registered.
    template <typename Contract>
    Contract& GetRequiredService()
    {
        std::shared_ptr<Contract> service = GetService<Contract>();
        if (!service) {
            throw InvalidOperationError(QStringLiteral("No service is registered for %1.")
                                            .arg(QString::fromLatin1(typeid(Contract).name())));
        }
        if (LifetimeOf<Contract>() == Lifetime::Transient) {
            throw InvalidOperationError(QStringLiteral("A transient service is resolved with GetService."));
        }
        return *service;
    }

    template <typename Contract>
    bool IsRegistered() const
    {
        const std::scoped_lock lock(m_mutex);
        return m_entries.contains(std::type_index(typeid(Contract)));
    }

    template <typename Contract>
    Lifetime LifetimeOf() const
    {
        const std::scoped_lock lock(m_mutex);
        return m_entries.at(std::type_index(typeid(Contract))).lifetime;
    }

private:
    struct Entry
    {
        Lifetime lifetime = Lifetime::Singleton;
        std::function<std::shared_ptr<void>(ServiceProvider&)> make;
        std::shared_ptr<void> instance;
    };

    std::shared_ptr<void> Resolve(std::type_index type);

    // Recursive: a factory resolves the services it needs while its own is being made.
    mutable std::recursive_mutex m_mutex;
    std::map<std::type_index, Entry> m_entries;
    // Shared services in the order they were made; dropped in reverse.
    std::vector<std::shared_ptr<void>> m_made;
};

} // namespace vellora

#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

class ServiceNotRegistered : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

namespace service_registry_detail {
std::string readableTypeName(const std::type_info& type);
}

// One instance per class, looked up by class. Permanent instances live until the process ends;
// lazy ones are bound to a scope (a route) and created at their first lookup, then disposed when
// the scope closes. A start hook runs when an instance is registered (permanent) or first created
// (lazy); a close hook runs when a lazy instance is disposed.
class ServiceRegistry {
public:
    static ServiceRegistry& instance();

    template <class T>
    using Hook = std::function<void(T&)>;

    template <class T>
    void putPermanent(std::shared_ptr<T> service, Hook<T> onStart = {}) {
        Entry& entry = entries_[typeid(T)];
        entry = Entry{};
        entry.instance = service;
        if (onStart) {
            onStart(*service);
        }
    }

    template <class T>
    void putLazy(QString scope, std::function<std::shared_ptr<T>()> factory, Hook<T> onStart = {},
                 Hook<T> onClose = {}) {
        Entry& entry = entries_[typeid(T)];
        entry = Entry{};
        entry.scope = std::move(scope);
        entry.factory = [factory = std::move(factory)]() -> std::shared_ptr<void> { return factory(); };
        if (onStart) {
            entry.onStart = [onStart](void* p) { onStart(*static_cast<T*>(p)); };
        }
        if (onClose) {
            entry.onClose = [onClose](void* p) { onClose(*static_cast<T*>(p)); };
        }
    }

    // The instance of T; creates a lazy one at its first lookup. Throws ServiceNotRegistered.
    template <class T>
    T& find() {
        return *static_cast<T*>(lookup(typeid(T)));
    }

    template <class T>
    bool isRegistered() const {
        return entries_.contains(typeid(T));
    }

    // Disposes every lazy instance bound to `scope` (running its close hook) and forgets its factory.
    void closeScope(const QString& scope);
    // Forgets everything; for tests.
    void clear();

private:
    struct Entry {
        std::shared_ptr<void> instance;
        std::function<std::shared_ptr<void>()> factory;
        std::function<void(void*)> onStart;
        std::function<void(void*)> onClose;
        QString scope;
    };

    void* lookup(const std::type_info& type);

    std::unordered_map<std::type_index, Entry> entries_;
};

/*
 * Keeps one entry per class: permanent entries hold an instance from the start, while lazy ones
 * hold a factory that the first lookup runs. The presence of a factory is what tells the two kinds
 * apart when a scope closes.
 */
#include "core/services/service_registry.h"

#if __has_include(<cxxabi.h>)
#include <cxxabi.h>
#endif
#include <cstdlib>

namespace service_registry_detail {

std::string readableTypeName(const std::type_info& type) {
#if __has_include(<cxxabi.h>)
    int status = 0;
    // The demangler allocates the returned buffer with malloc, so it is copied into a string and
    // released with free.
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    if (status == 0 && demangled) {
        std::string name(demangled);
        std::free(demangled);
        return name;
    }
#endif
    return type.name();
}

}  // namespace service_registry_detail

ServiceRegistry& ServiceRegistry::instance() {
    static ServiceRegistry registry;
    return registry;
}

void* ServiceRegistry::lookup(const std::type_info& type) {
    const auto it = entries_.find(type);
    if (it == entries_.end()) {
        throw ServiceNotRegistered(service_registry_detail::readableTypeName(type) + " is not registered");
    }
    Entry& entry = it->second;
    if (!entry.instance && entry.factory) {
        // Stored before the start hook runs, so a hook that looks up its own class gets this
        // instance instead of running the factory again.
        entry.instance = entry.factory();
        if (entry.onStart) {
            entry.onStart(entry.instance.get());
        }
    }
    return entry.instance.get();
}

void ServiceRegistry::closeScope(const QString& scope) {
    // Collected first: a close hook may look up other services.
    std::vector<Entry> closing;
    for (auto it = entries_.begin(); it != entries_.end();) {
        // Permanent entries have no factory, so they stay even when the scope given is empty like
        // theirs.
        if (it->second.factory && it->second.scope == scope) {
            closing.push_back(std::move(it->second));
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
    for (Entry& entry : closing) {
        // A lazy entry that was never looked up has no instance and is dropped without its hook.
        // Instances are released only after the last hook, when the vector goes out of scope.
        if (entry.instance && entry.onClose) {
            entry.onClose(entry.instance.get());
        }
    }
}

void ServiceRegistry::clear() {
    // Close hooks do not run here.
    entries_.clear();
}

/*
 * Keeps the issued keys in a map behind a mutex and, when a state file is set, mirrors the whole
 * map to it as JSON. Load before the first add: reading an existing file replaces whatever the map
 * held.
 */
#include "key_store.h"

#include <nlohmann/json.hpp>

#include "state_file.h"

namespace demo {

bool KeyStore::load(std::string& error) {
    if (!stateFile_) {
        return true;
    }
    std::optional<std::string> content;
    if (!readFileIfExists(*stateFile_, content, error)) {
        return false;
    }
    // A file that does not exist yet is no error; the map stays as it is.
    if (!content) {
        return true;
    }
    try {
        const nlohmann::json doc = nlohmann::json::parse(*content);
        // Filled aside and moved in only after the last entry has parsed, so a bad entry halfway
        // leaves keys_ untouched. Only "api_key" is required; the other members default to an
        // empty string.
        std::unordered_map<std::string, IssuedKey> keys;
        for (const auto& entry : doc.at("keys")) {
            IssuedKey key{entry.at("api_key").get<std::string>(), entry.value("employee_id", ""),
                          entry.value("employee_name", ""), entry.value("issued_at", "")};
            if (key.apiKey.empty()) {
                throw std::runtime_error("empty api_key");
            }
            keys.emplace(key.apiKey, key);
        }
        std::lock_guard lock(mutex_);
        keys_ = std::move(keys);
    } catch (const std::exception& e) {
        error = "state file " + stateFile_->string() + " is not a valid state (" + e.what() +
                "); move it away or choose another with --state-file";
        return false;
    }
    return true;
}

// Takes no lock itself: add() calls it while holding mutex_, which is not recursive.
std::string KeyStore::serialize() const {
    nlohmann::json keys = nlohmann::json::array();
    for (const auto& [apiKey, key] : keys_) {
        keys.push_back({{"api_key", key.apiKey},
                        {"employee_id", key.employeeId},
                        {"employee_name", key.employeeName},
                        {"issued_at", key.issuedAt}});
    }
    return nlohmann::json{{"version", 1}, {"keys", keys}}.dump(2) + "\n";
}

bool KeyStore::add(const IssuedKey& key, std::string& error) {
    std::lock_guard lock(mutex_);
    auto [it, inserted] = keys_.emplace(key.apiKey, key);
    if (!inserted) {
        error = "duplicate key";
        return false;
    }
    // Written under the lock, so that two adds cannot store their snapshots in the wrong order. If
    // the write fails, the new entry is taken out again.
    if (stateFile_ && !writeFileAtomically(*stateFile_, serialize(), error)) {
        keys_.erase(it);
        return false;
    }
    return true;
}

bool KeyStore::contains(std::string_view apiKey) const {
    std::lock_guard lock(mutex_);
    return keys_.find(std::string(apiKey)) != keys_.end();
}

size_t KeyStore::size() const {
    std::lock_guard lock(mutex_);
    return keys_.size();
}

}  // namespace demo

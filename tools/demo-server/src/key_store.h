#pragma once

#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace demo {

struct IssuedKey {
    std::string apiKey;
    std::string employeeId;
    std::string employeeName;
    std::string issuedAt;
};

// The API keys handed out by claims. With a state file they survive a restart, so the app stays
// paired; without one they live as long as the process.
class KeyStore {
public:
    explicit KeyStore(std::optional<std::filesystem::path> stateFile) : stateFile_(std::move(stateFile)) {}

    // Reads the state file, if any. A file that exists but cannot be read is an error: starting
    // empty would overwrite it at the next claim and unpair every installation.
    bool load(std::string& error);
    // Stores the key, and persists all keys before returning. On failure the key is not issued.
    bool add(const IssuedKey& key, std::string& error);
    bool contains(std::string_view apiKey) const;
    size_t size() const;
    const std::optional<std::filesystem::path>& stateFile() const { return stateFile_; }

private:
    std::string serialize() const;

    const std::optional<std::filesystem::path> stateFile_;
    mutable std::mutex mutex_;
    std::unordered_map<std::string, IssuedKey> keys_;
};

}  // namespace demo

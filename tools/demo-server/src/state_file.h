#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace demo {

// The default place for the server's state: $XDG_STATE_HOME/pellmore-demo-server/state.json, or
// ~/.local/state/… when XDG_STATE_HOME is not set. Empty when neither can be found.
std::optional<std::filesystem::path> defaultStateFile();

// Replaces the file's content atomically: a reader (or a crash) sees the old file or the new one,
// never half of it. The file is private to its owner (0600); a missing parent directory is created
// private (0700). Returns false with a message on failure.
bool writeFileAtomically(const std::filesystem::path& path, const std::string& content, std::string& error);

// The file's content, an empty optional when it does not exist, or an error.
bool readFileIfExists(const std::filesystem::path& path, std::optional<std::string>& content,
                      std::string& error);

}  // namespace demo

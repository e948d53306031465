/*
 * Locates, replaces and reads the state file through POSIX calls and streams. A write fills a
 * temporary sibling, flushes it and renames it over the target, and that order matters: renaming
 * before the flush could expose incomplete content after a crash. Failures detected here come back
 * as false with a message in error.
 */
#include "state_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

namespace demo {

namespace fs = std::filesystem;

std::optional<fs::path> defaultStateFile() {
    const char* xdg = std::getenv("XDG_STATE_HOME");
    // A relative or empty value is ignored and falls through to HOME.
    if (xdg && *xdg == '/') {
        return fs::path(xdg) / "pellmore-demo-server" / "state.json";
    }
    const char* home = std::getenv("HOME");
    if (home && *home) {
        return fs::path(home) / ".local" / "state" / "pellmore-demo-server" / "state.json";
    }
    return std::nullopt;
}

namespace {

std::string describe(const std::string& what, const fs::path& path, int err) {
    return what + " " + path.string() + ": " + std::strerror(err);
}

// Recurses up to the nearest existing ancestor and creates directories on the way back: with only
// /a present, /a/b/c makes /a/b first. An empty path, the parent of a bare file name, ends the
// recursion.
bool createPrivateDirectories(const fs::path& dir, std::string& error) {
    if (dir.empty() || fs::is_directory(dir)) {
        return true;
    }
    if (!createPrivateDirectories(dir.parent_path(), error)) {
        return false;
    }
    // EEXIST is accepted because another process may have created the directory since the check
    // above.
    if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) {
        error = describe("cannot create directory", dir, errno);
        return false;
    }
    return true;
}

}  // namespace

bool writeFileAtomically(const fs::path& path, const std::string& content, std::string& error) {
    if (!createPrivateDirectories(path.parent_path(), error)) {
        return false;
    }
    fs::path temp = path;
    // Staying in the target's directory keeps the rename within one file system, which rename
    // requires.
    temp += ".tmp." + std::to_string(::getpid());
    // O_EXCL: never write through a file or link that someone else placed there.
    ::unlink(temp.c_str());
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        error = describe("cannot create", temp, errno);
        return false;
    }
    // write may take fewer bytes than asked, so each round resumes at the offset: if 4 of 10 bytes
    // go out, the next call offers the remaining 6.
    size_t written = 0;
    while (written < content.size()) {
        const ssize_t n = ::write(fd, content.data() + written, content.size() - written);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            // The message is built before the clean-up, since close and unlink can overwrite
            // errno.
            error = describe("cannot write", temp, errno);
            ::close(fd);
            ::unlink(temp.c_str());
            return false;
        }
        written += static_cast<size_t>(n);
    }
    if (::fsync(fd) != 0 || ::close(fd) != 0) {
        error = describe("cannot flush", temp, errno);
        ::unlink(temp.c_str());
        return false;
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        error = describe("cannot replace", path, errno);
        ::unlink(temp.c_str());
        return false;
    }
    // Make the rename itself durable.
    const int dirFd =
        ::open(path.parent_path().empty() ? "." : path.parent_path().c_str(), O_RDONLY | O_DIRECTORY);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return true;
}

bool readFileIfExists(const fs::path& path, std::optional<std::string>& content, std::string& error) {
    std::error_code ec;
    // If the check itself fails, ec is set and the open below decides the outcome.
    if (!fs::exists(path, ec) && !ec) {
        content.reset();
        return true;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read " + path.string();
        return false;
    }
    std::ostringstream buffer;
    buffer << in.rdbuf();
    // An existing but empty file gives an empty string, distinct from the empty optional for an
    // absent one.
    content = buffer.str();
    return true;
}

}  // namespace demo

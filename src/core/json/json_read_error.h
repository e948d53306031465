#pragma once

#include <stdexcept>
#include <string>

// A JSON document that could not be read into records: malformed JSON text, a top-level value of the
// wrong kind, a missing required key or a value of the wrong JSON type. what() names where the read
// stopped, for example "items[2].weeks[0].week: expected an integer, got 2.0", so that an error card
// can say something useful.
class JsonReadError : public std::runtime_error {
public:
    // path: dotted keys and [index] steps from the top-level value, empty for the value itself.
    JsonReadError(std::string path, std::string reason)
        : std::runtime_error((path.empty() ? std::string("(top level)") : path) + ": " + reason),
          path_(std::move(path)),
          reason_(std::move(reason)) {}

    const std::string& path() const { return path_; }
    const std::string& reason() const { return reason_; }

private:
    std::string path_;
    std::string reason_;
};

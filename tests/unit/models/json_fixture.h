#pragma once

#include <fstream>
#include <sstream>
#include <string>

// The text of a file under tests/fixtures.
inline std::string readFixture(const std::string& relativePath) {
    std::ifstream file(std::string(PELLMORE_SOURCE_DIR) + "/tests/fixtures/" + relativePath,
                       std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

#pragma once

#include <stdexcept>

// A response body that is not valid text in the character set it declares (or implies).
class BodyDecodeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace demo {

// A streaming writer of compact JSON. Reals are always written with a fraction or an exponent
// (1500.0, never 1500) because the app's readers tell integers and reals apart.
class JsonWriter {
public:
    explicit JsonWriter(std::string& out) : out_(out) {}

    JsonWriter& beginObject();
    JsonWriter& endObject();
    JsonWriter& beginArray();
    JsonWriter& endArray();
    JsonWriter& key(std::string_view name);

    JsonWriter& string(std::string_view value);
    JsonWriter& integer(int64_t value);
    JsonWriter& real(double value);
    JsonWriter& null();
    JsonWriter& boolean(bool value);

    // Shorthands for one member of an object.
    JsonWriter& field(std::string_view name, std::string_view value) { return key(name).string(value); }
    JsonWriter& field(std::string_view name, const char* value) { return key(name).string(value); }
    JsonWriter& field(std::string_view name, int64_t value) { return key(name).integer(value); }
    JsonWriter& field(std::string_view name, int value) { return key(name).integer(value); }
    JsonWriter& field(std::string_view name, double value) { return key(name).real(value); }

private:
    void beforeValue();

    std::string& out_;
    // One entry per open container: whether it already holds a member.
    std::vector<bool> hasMember_;
    bool afterKey_ = false;
};

void appendJsonString(std::string& out, std::string_view value);
void appendJsonReal(std::string& out, double value);

}  // namespace demo

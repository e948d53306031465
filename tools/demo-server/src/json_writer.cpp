/*
 * Appends compact JSON to a string owned by the caller. Commas follow from a little state: one
 * flag per open container and a mark that a key was just written, both consulted before each
 * value, key or opening bracket. Callers must pair every begin with its end and write a key before
 * each value inside an object.
 */
#include "json_writer.h"

#include <charconv>
#include <cmath>
#include <stdexcept>

namespace demo {

void appendJsonString(std::string& out, std::string_view value) {
    static constexpr char kHex[] = "0123456789abcdef";
    out.push_back('"');
    size_t run = 0;  // start of the pending run of characters that need no escape
    for (size_t i = 0; i < value.size(); ++i) {
        const auto u = static_cast<unsigned char>(value[i]);
        // UTF-8 goes out as it is: the names carry accents and emoji.
        if (u >= 0x20 && u != '"' && u != '\\') {
            continue;
        }
        // Flush the plain characters gathered so far, then start the next run behind the one being
        // escaped.
        out.append(value.data() + run, i - run);
        run = i + 1;
        switch (u) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                out += "\\u00";
                out.push_back(kHex[u >> 4]);
                out.push_back(kHex[u & 0xF]);
        }
    }
    out.append(value.data() + run, value.size() - run);
    out.push_back('"');
}

void appendJsonReal(std::string& out, double value) {
    if (!std::isfinite(value)) {
        throw std::invalid_argument("JSON has no form for a non-finite number");
    }
    char buf[40];
    // Gives the shortest text that reads back as the same double. 1500.0 comes out as "1500" and
    // gets ".0" below, while 1e30 comes out as "1e+30" and stays as it is.
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    std::string_view text(buf, static_cast<size_t>(end - buf));
    out += text;
    if (text.find_first_of(".eE") == std::string_view::npos) {
        out += ".0";
    }
}

void JsonWriter::beforeValue() {
    // The comma, if one was due, went out before the key, so the value only clears the mark.
    if (afterKey_) {
        afterKey_ = false;
        return;
    }
    if (!hasMember_.empty()) {
        if (hasMember_.back()) {
            out_.push_back(',');
        }
        hasMember_.back() = true;
    }
}

JsonWriter& JsonWriter::beginObject() {
    beforeValue();
    out_.push_back('{');
    hasMember_.push_back(false);
    return *this;
}

JsonWriter& JsonWriter::endObject() {
    // No separator logic here: the matching begin already marked this container as a member of its
    // parent, so the next sibling gets its comma.
    out_.push_back('}');
    hasMember_.pop_back();
    return *this;
}

JsonWriter& JsonWriter::beginArray() {
    beforeValue();
    out_.push_back('[');
    hasMember_.push_back(false);
    return *this;
}

JsonWriter& JsonWriter::endArray() {
    out_.push_back(']');
    hasMember_.pop_back();
    return *this;
}

JsonWriter& JsonWriter::key(std::string_view name) {
    beforeValue();
    // Member names are this program's own identifiers: nothing to escape.
    out_.push_back('"');
    out_.append(name);
    out_ += "\":";
    afterKey_ = true;
    return *this;
}

JsonWriter& JsonWriter::string(std::string_view value) {
    beforeValue();
    appendJsonString(out_, value);
    return *this;
}

JsonWriter& JsonWriter::integer(int64_t value) {
    beforeValue();
    char buf[24];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    out_.append(buf, end);
    return *this;
}

JsonWriter& JsonWriter::real(double value) {
    beforeValue();
    appendJsonReal(out_, value);
    return *this;
}

JsonWriter& JsonWriter::null() {
    beforeValue();
    out_ += "null";
    return *this;
}

JsonWriter& JsonWriter::boolean(bool value) {
    beforeValue();
    out_ += value ? "true" : "false";
    return *this;
}

}  // namespace demo

#pragma once

// Strict reading of JSON documents straight into records, on simdjson's DOM parser.
//
// The parser checks the whole text first (syntax, UTF-8, escapes, numbers, nothing after the top-level
// value), so malformed JSON fails before any record is built, wherever it sits, including inside
// values that no record keeps. The records are then filled from simdjson's tape, where integers
// written without fraction or exponent are kept apart from reals. Failures throw JsonReadError naming
// the path to the offending value.
//
// Include only from .cpp files: it brings in simdjson, which the App library links privately.

#include <simdjson.h>

#include <QString>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/json/json_read_error.h"
#include "core/json/json_text.h"

namespace json {

using Value = simdjson::dom::element;
using Object = simdjson::dom::object;
using ElementType = simdjson::dom::element_type;

// Key comparison that compiles to a length test and a few word compares.
template <std::size_t N>
inline bool keyIs(std::string_view key, const char (&name)[N]) {
    return key.size() == N - 1 && std::memcmp(key.data(), name, N - 1) == 0;
}

// Shares the QString of texts that recur within one document. Lives as long as the document's reader;
// its keys point into the parser's string buffer.
class TextCache {
public:
    QString get(std::string_view utf8);

private:
    struct Slot {
        std::string_view key;
        QString text;
        std::size_t hash = 0;
        bool used = false;
    };
    void grow();

    std::vector<Slot> slots_;
    std::size_t used_ = 0;
};

class Reader {
public:
    using Object = json::Object;

    Reader() = default;
    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;

    // --- failures -------------------------------------------------------------------------------
    // `key` names the value inside the current path (empty for the current value itself).
    [[noreturn]] void fail(std::string_view key, std::string reason) const;
    [[noreturn]] void failType(std::string_view key, std::string_view expected, const Value& value) const;
    [[noreturn]] void failMissing(std::string_view key) const { fail(key, "required key missing"); }
    // The reason failType would give.
    static std::string typeMismatch(std::string_view expected, const Value& value);

    // --- scalars --------------------------------------------------------------------------------
    // The try* forms return false on a value of another JSON type.
    static bool tryInteger(const Value& value, std::int64_t& out) {
        if (value.type() == ElementType::INT64) [[likely]] {
            out = value.get_int64().value_unsafe();
            return true;
        }
        return false;
    }
    static bool tryNumber(const Value& value, double& out) {
        switch (value.type()) {
            case ElementType::DOUBLE:
                out = value.get_double().value_unsafe();
                return true;
            case ElementType::INT64:
                out = static_cast<double>(value.get_int64().value_unsafe());
                return true;
            case ElementType::UINT64:
                out = static_cast<double>(value.get_uint64().value_unsafe());
                return true;
            default:
                return false;
        }
    }
    // The view stays valid until the document is gone.
    static bool tryString(const Value& value, std::string_view& out) {
        if (value.type() == ElementType::STRING) [[likely]] {
            out = value.get_string().value_unsafe();
            return true;
        }
        return false;
    }
    static bool isNull(const Value& value) { return value.type() == ElementType::NULL_VALUE; }

    std::int64_t integer(const Value& value, std::string_view key) const {
        std::int64_t out = 0;
        if (!tryInteger(value, out)) [[unlikely]] {
            failInteger(key, value);
        }
        return out;
    }
    double number(const Value& value, std::string_view key) const {
        double out = 0.0;
        if (!tryNumber(value, out)) [[unlikely]] {
            failType(key, "a number", value);
        }
        return out;
    }
    std::string_view stringView(const Value& value, std::string_view key) const {
        std::string_view out;
        if (!tryString(value, out)) [[unlikely]] {
            failType(key, "a string", value);
        }
        return out;
    }
    QString string(const Value& value, std::string_view key) const {
        return toQString(stringView(value, key));
    }
    // For texts that recur across the document (ingredients, machine types, clients, sites,
    // operators): one shared QString per distinct text, which saves both time and memory.
    QString sharedString(const Value& value, std::string_view key) const {
        return text(stringView(value, key));
    }

    // Optional keys: null reads as the default, as an absent key does.
    std::int64_t integerOr(const Value& value, std::string_view key, std::int64_t fallback) const {
        std::int64_t out = 0;
        if (tryInteger(value, out)) [[likely]] {
            return out;
        }
        if (!isNull(value)) {
            failInteger(key, value);
        }
        return fallback;
    }
    double numberOr(const Value& value, std::string_view key, double fallback) const {
        double out = 0.0;
        if (tryNumber(value, out)) [[likely]] {
            return out;
        }
        if (!isNull(value)) {
            failType(key, "a number", value);
        }
        return fallback;
    }
    std::optional<std::string_view> optionalStringView(const Value& value, std::string_view key) const {
        std::string_view out;
        if (tryString(value, out)) [[likely]] {
            return out;
        }
        if (!isNull(value)) {
            failType(key, "a string", value);
        }
        return std::nullopt;
    }
    QString stringOr(const Value& value, std::string_view key, const QString& fallback) const {
        const auto found = optionalStringView(value, key);
        return found ? toQString(*found) : fallback;
    }
    QString sharedStringOr(const Value& value, std::string_view key, const QString& fallback) const {
        const auto found = optionalStringView(value, key);
        return found ? text(*found) : fallback;
    }
    // A unit: absent when null. The usual units share one text each.
    std::optional<QString> unit(const Value& value, std::string_view key) const {
        const auto found = optionalStringView(value, key);
        if (!found) {
            return std::nullopt;
        }
        return internedUnit(*found);
    }
    // A status level: "normal" when null. The recognised levels share one text each.
    QString status(const Value& value, std::string_view key) const {
        const auto found = optionalStringView(value, key);
        return internedStatus(found ? *found : std::string_view("normal"));
    }
    // Any JSON scalar as text (a string unchanged, a number in decimal, true/false); absent for null.
    std::optional<QString> scalarText(const Value& value, std::string_view key) const;

    // A value that no record keeps. The parser has already checked that it is well-formed JSON, and
    // its type does not matter; spelled out so that every key of a reader is accounted for.
    static void skip(const Value&, std::string_view) {}

    // --- containers -----------------------------------------------------------------------------
    // The object held by `value`; fails on any other JSON type.
    Object object(const Value& value, std::string_view key) const {
        if (value.type() != ElementType::OBJECT) [[unlikely]] {
            failType(key, "an object", value);
        }
        return value.get_object().value_unsafe();
    }

    // Calls onField(key, value) for every member, in document order (a repeated key is seen twice;
    // the readers let the last one win).
    template <typename OnField>
    static void forEachField(const Object& object, OnField&& onField) {
        for (const simdjson::dom::key_value_pair field : object) {
            onField(field.key, field.value);
        }
    }

    // Calls onElement(value) for every element of the array held by `value`; null counts as an empty
    // array. Fails on any other JSON type.
    template <typename OnElement>
    void forEachElement(const Value& value, std::string_view key, OnElement&& onElement) {
        if (value.type() != ElementType::ARRAY) [[unlikely]] {
            if (isNull(value)) {
                return;
            }
            failType(key, "an array", value);
        }
        forEachElementOf(value.get_array().value_unsafe(), key, std::forward<OnElement>(onElement));
    }
    template <typename OnElement>
    void forEachElementOf(const simdjson::dom::array& array, std::string_view key, OnElement&& onElement) {
        const Scope scope(*this, key, true);
        std::size_t index = 0;
        for (const Value element : array) {
            setIndex(index);
            onElement(element);
            ++index;
        }
    }

    // An array of objects (null: an empty list), each element read by readObject(reader, object).
    template <typename Record, typename ReadObject>
    std::vector<Record> objectList(const Value& value, std::string_view key, ReadObject&& readObject) {
        std::vector<Record> records;
        if (value.type() == ElementType::ARRAY) [[likely]] {
            records.reserve(value.get_array().value_unsafe().size());
        }
        forEachElement(value, key, [&](const Value& element) {
            const Object item = object(element, {});
            records.push_back(readObject(*this, item));
        });
        return records;
    }

    // The object held by `value` under `key`, read by readObject(reader, object).
    template <typename ReadObject>
    auto nestedObject(const Value& value, std::string_view key, ReadObject&& readObject) {
        const Object item = object(value, key);
        const Scope scope(*this, key);
        return readObject(*this, item);
    }

    // For a document that holds one element of a larger document's array (the array under `key` in the
    // top-level object, at `index`): runs read() with failures naming their path from the larger
    // document's top.
    template <typename Read>
    auto asElementOf(std::string_view key, std::size_t index, Read&& read) {
        const Scope scope(*this, key, true);
        setIndex(index);
        return read();
    }

    static QString toQString(std::string_view utf8) {
        return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
    }
    QString text(std::string_view utf8) const { return texts_.get(utf8); }

private:
    struct Segment {
        std::string_view key;  // empty for an array element
        std::size_t index = 0;
    };
    // Adds path steps for the lifetime of a scope: the key (when not empty) and, for an array, an
    // element step whose index setIndex() updates. Only the first kMaxPath steps are kept.
    class Scope {
    public:
        Scope(Reader& reader, std::string_view key, bool array = false)
            : reader_(reader), steps_((key.empty() ? 0 : 1) + (array ? 1 : 0)) {
            if (!key.empty()) {
                reader_.push({key, 0});
            }
            if (array) {
                reader_.push({{}, 0});
            }
        }
        ~Scope() { reader_.depth_ -= steps_; }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        Reader& reader_;
        std::size_t steps_;
    };

    void push(Segment segment) {
        if (depth_ < kMaxPath) {
            path_[depth_] = segment;
        }
        ++depth_;
    }
    void setIndex(std::size_t index) {
        if (depth_ <= kMaxPath) {
            path_[depth_ - 1].index = index;
        }
    }

    [[noreturn]] void failInteger(std::string_view key, const Value& value) const {
        failType(key, value.type() == ElementType::UINT64 ? "an integer within 64 bits" : "an integer",
                 value);
    }
    std::string pathTo(std::string_view key) const;
    static QString internedUnit(std::string_view text);
    static QString internedStatus(std::string_view text);

    static constexpr std::size_t kMaxPath = 64;
    Segment path_[kMaxPath];
    std::size_t depth_ = 0;
    mutable TextCache texts_;
};

// Parses a document into simdjson's tape. The text is parsed where it lies when enough allocated bytes
// follow it, from a padded copy otherwise. The parser and copy buffer are the thread's: see
// reading_buffers.h for how long they are kept.
class Document {
public:
    // Fails with JsonReadError on malformed JSON.
    explicit Document(Text utf8Json);
    ~Document();
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;

    Reader& reader() { return reader_; }
    const Value& root() const { return root_; }
    // The top-level value must be an object.
    Object object() const;

private:
    bool large_ = false;
    Value root_;
    Reader reader_;
};

// Reads a document whose top-level value is an object with readObject(reader, object).
template <typename ReadObject>
auto readObjectDocument(Text utf8Json, ReadObject&& readObject) {
    Document document(std::move(utf8Json));
    return readObject(document.reader(), document.object());
}

// Reads a document whose top-level value is an array of objects (or null, an empty list), each
// element through readElement(reader, object).
template <typename Record, typename ReadElement>
std::vector<Record> readListDocument(Text utf8Json, ReadElement&& readElement) {
    Document document(std::move(utf8Json));
    const Value& root = document.root();
    if (root.type() != ElementType::ARRAY && root.type() != ElementType::NULL_VALUE) {
        document.reader().fail({}, Reader::typeMismatch("an array or null", root));
    }
    return document.reader().objectList<Record>(root, {}, readElement);
}

}  // namespace json

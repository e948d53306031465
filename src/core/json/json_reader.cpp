#include "core/json/json_reader.h"

#include "core/json/reading_buffers.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QThread>
#include <QTimer>
#include <atomic>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <charconv>
#include <memory>

namespace json {

namespace {

constexpr std::size_t kMaxShownValue = 40;

// The value as JSON text, shortened without cutting a UTF-8 sequence.
std::string describe(const Value& value) {
    switch (value.type()) {
        case ElementType::ARRAY:
            return "an array";
        case ElementType::OBJECT:
            return "an object";
        default:
            break;
    }
    std::string text = simdjson::to_string(value);
    if (text.size() <= kMaxShownValue) {
        return text;
    }
    std::size_t end = kMaxShownValue;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) {
        --end;
    }
    return text.substr(0, end) + "…";
}

}  // namespace

// --- TextCache --------------------------------------------------------------------------------------

QString TextCache::get(std::string_view utf8) {
    // Long texts rarely recur; hashing them would cost more than it saves.
    constexpr std::size_t kLongest = 64;
    if (utf8.size() > kLongest) {
        return Reader::toQString(utf8);
    }
    if ((used_ + 1) * 2 > slots_.size()) {
        grow();
    }
    // FNV-1a: the texts are short.
    std::size_t hash = 14695981039346656037ULL;
    for (const char c : utf8) {
        hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ULL;
    }
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
        Slot& slot = slots_[i];
        if (!slot.used) {
            slot = {utf8, Reader::toQString(utf8), hash, true};
            ++used_;
            return slot.text;
        }
        if (slot.hash == hash && slot.key == utf8) {
            return slot.text;
        }
    }
}

void TextCache::grow() {
    std::vector<Slot> old = std::move(slots_);
    slots_.assign(old.empty() ? 1024 : old.size() * 2, Slot{});
    const std::size_t mask = slots_.size() - 1;
    for (Slot& slot : old) {
        if (slot.used) {
            std::size_t i = slot.hash & mask;
            while (slots_[i].used) {
                i = (i + 1) & mask;
            }
            slots_[i] = std::move(slot);
        }
    }
}

// --- Reader ---------------------------------------------------------------------------------------

std::string Reader::pathTo(std::string_view key) const {
    std::string path;
    const auto appendKey = [&path](std::string_view name) {
        if (!path.empty()) {
            path += '.';
        }
        path.append(name);
    };
    for (std::size_t i = 0; i < depth_ && i < kMaxPath; ++i) {
        const Segment& segment = path_[i];
        if (segment.key.empty()) {
            path += '[';
            path += std::to_string(segment.index);
            path += ']';
        } else {
            appendKey(segment.key);
        }
    }
    if (depth_ > kMaxPath) {
        appendKey("…");
    }
    if (!key.empty()) {
        appendKey(key);
    }
    return path;
}

void Reader::fail(std::string_view key, std::string reason) const {
    throw JsonReadError(pathTo(key), std::move(reason));
}

std::string Reader::typeMismatch(std::string_view expected, const Value& value) {
    return "expected " + std::string(expected) + ", got " + describe(value);
}

void Reader::failType(std::string_view key, std::string_view expected, const Value& value) const {
    fail(key, typeMismatch(expected, value));
}

std::optional<QString> Reader::scalarText(const Value& value, std::string_view key) const {
    switch (value.type()) {
        case ElementType::STRING:
            return sharedString(value, key);  // operators recur in every week
        case ElementType::NULL_VALUE:
            return std::nullopt;
        case ElementType::BOOL:
            return value.get_bool().value_unsafe() ? QStringLiteral("true") : QStringLiteral("false");
        case ElementType::INT64:
            return QString::number(value.get_int64().value_unsafe());
        case ElementType::UINT64:
            return QString::number(value.get_uint64().value_unsafe());
        case ElementType::DOUBLE: {
            // The shortest text that reads back as the same double, always with a fraction or an
            // exponent so that it stays recognisable as a real (3.0 gives "3.0").
            char buffer[64];
            const auto result =
                std::to_chars(buffer, buffer + sizeof buffer, value.get_double().value_unsafe());
            std::string text(buffer, result.ptr);
            if (text.find_first_of(".e") == std::string::npos) {
                text += ".0";
            }
            return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
        }
        default:
            failType(key, "a string or a number", value);
    }
}

QString Reader::internedUnit(std::string_view text) {
    // Static texts: copies share them without touching a reference count.
    if (text == "g") {
        return QStringLiteral("g");
    }
    if (text == "kg") {
        return QStringLiteral("kg");
    }
    return toQString(text);
}

QString Reader::internedStatus(std::string_view text) {
    if (text == "normal") {
        return QStringLiteral("normal");
    }
    if (text == "elevated") {
        return QStringLiteral("elevated");
    }
    if (text == "critical") {
        return QStringLiteral("critical");
    }
    return toQString(text);
}

// --- Document ---------------------------------------------------------------------------------------

namespace {

// One parser and one padded copy of the text per thread, kept between reads of documents up to
// kKeptReadingCapacity. Reads never nest.
struct ThreadState {
    simdjson::dom::parser parser;
    std::unique_ptr<char[]> buffer;
    std::size_t capacity = 0;
    // For documents above kKeptReadingCapacity.
    std::unique_ptr<simdjson::dom::parser> largeParser;
    std::unique_ptr<char[]> largeBuffer;
    std::size_t largeCapacity = 0;
    // Counts large reads, so that a release scheduled after one is skipped when another followed.
    std::uint64_t largeReads = 0;
};

std::atomic<int> largeBuffersIdleReleaseMs{kLargeBuffersIdleReleaseMs};

ThreadState& threadState() {
    thread_local ThreadState state;
    return state;
}

void releaseLargeBuffers(ThreadState& state) {
    state.largeParser.reset();
    state.largeBuffer.reset();
    state.largeCapacity = 0;
#ifdef __GLIBC__
    // The month's records, freed by now, were many small blocks that the heap keeps unless asked.
    malloc_trim(0);
#endif
}

// The large buffers go once the thread has read no large document for a while, or at once where no
// event loop would ever run the release.
void scheduleLargeBuffersRelease() {
    ThreadState& state = threadState();
    const std::uint64_t read = ++state.largeReads;
    QThread* thread = QThread::currentThread();
    if (!QCoreApplication::instance() || !thread->eventDispatcher()) {
        releaseLargeBuffers(state);
        return;
    }
    QTimer::singleShot(largeBuffersIdleReleaseMs.load(), thread->eventDispatcher(), [read] {
        ThreadState& current = threadState();
        if (current.largeReads == read) {
            releaseLargeBuffers(current);
        }
    });
}

}  // namespace

ReadingBuffers heldReadingBuffers() {
    const ThreadState& state = threadState();
    return {state.capacity, state.parser.capacity(), state.largeCapacity,
            state.largeParser ? state.largeParser->capacity() : 0};
}

void largeDocumentRead() {
    scheduleLargeBuffersRelease();
}

void setLargeBuffersIdleRelease(int milliseconds) {
    largeBuffersIdleReleaseMs = milliseconds;
}

Document::Document(Text text) {
    const std::string_view utf8 = text.utf8();
    const bool kept = utf8.size() <= kKeptReadingCapacity;
    ThreadState& state = threadState();
    const char* input = utf8.data();
    if (text.readableAfter() < simdjson::SIMDJSON_PADDING) {
        const std::size_t needed = utf8.size() + simdjson::SIMDJSON_PADDING;
        char* copy = nullptr;
        std::unique_ptr<char[]>& buffer = kept ? state.buffer : state.largeBuffer;
        std::size_t& capacity = kept ? state.capacity : state.largeCapacity;
        if (capacity < needed) {
            buffer.reset();  // before allocating the next: never both at once
            buffer.reset(new char[needed]);
            capacity = needed;
        }
        copy = buffer.get();
        if (!utf8.empty()) {
            std::memcpy(copy, utf8.data(), utf8.size());
        }
        std::memset(copy + utf8.size(), 0, simdjson::SIMDJSON_PADDING);
        input = copy;
    }
    simdjson::dom::parser* parser = &state.parser;
    if (!kept) {
        large_ = true;
        if (!state.largeParser) {
            state.largeParser = std::make_unique<simdjson::dom::parser>();
        }
        parser = state.largeParser.get();
    }
    if (auto error = parser->parse(input, utf8.size(), false).get(root_)) {
        if (large_) {
            scheduleLargeBuffersRelease();  // no destructor runs for a constructor that throws
        }
        reader_.fail({}, std::string("malformed JSON (") + simdjson::error_message(error) + ")");
    }
}

Document::~Document() {
    if (large_) {
        scheduleLargeBuffersRelease();
    }
}

Object Document::object() const {
    if (root_.type() != ElementType::OBJECT) {
        reader_.fail({}, Reader::typeMismatch("an object", root_));
    }
    return root_.get_object().value_unsafe();
}

}  // namespace json

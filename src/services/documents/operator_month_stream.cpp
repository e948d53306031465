/*
 * Text goes into a splitter that cuts each ingredient out of "items"; each piece is parsed by
 * itself, turned into a record and passed to the consumer. Failures met on the way are stored, not
 * thrown, because a later piece may still hold one that takes precedence. finish() raises stored
 * malformed text first, then reads what the splitter left over and throws the stored misfit when
 * it reaches that ingredient's place. Calls to append() come first, in text order, then finish().
 */
#include "services/documents/operator_month_stream.h"

#include "core/json/document_splitter.h"
#include "core/json/reading_buffers.h"
#include "services/documents/operator_breakdown_json.h"

#include <optional>

namespace {

constexpr std::string_view kItemsKey = "items";

}  // namespace

struct OperatorMonthStream::State {
    // An ingredient that is well-formed JSON but does not fit its record.
    struct Misfit {
        // Counted from 1: itemsStart() raises the count before the first ingredient under its key
        // arrives, and finish() counts the same way.
        int occurrence = 0;  // of the "items" key it was under
        std::size_t index = 0;
        JsonReadError error;
    };

    // The splitter's callbacks hold `this`, so a State must keep its address; the stream owns it
    // through a unique_ptr.
    State(Consumer consumer, Machines machines)
        : consumer(std::move(consumer)),
          machines(machines),
          splitter(std::string(kItemsKey),
                   {[this] { itemsStart(); },
                    [this](std::size_t index, QByteArray text) { item(index, std::move(text)); }}) {}

    void itemsStart() {
        ++occurrences;
        if (consumer.restart) {
            consumer.restart();
        }
    }

    void item(std::size_t index, QByteArray text) {
        if (malformed) {
            return;
        }
        try {
            // Parsed before the misfit test and outside the inner try, so that a syntax failure
            // lands in `malformed` even after a misfit was found.
            json::Document document(std::move(text));
            if (misfit) {
                return;  // past the first misfit only malformed text can still change the outcome
            }
            try {
                json::Reader& r = document.reader();
                ItemOperatorBreakdown read = r.asElementOf(kItemsKey, index, [&] {
                    const json::Object object = r.object(document.root(), {});
                    return machines == Machines::Kept ? OperatorBreakdownJson::item<true>(r, object)
                                                      : OperatorBreakdownJson::item<false>(r, object);
                });
                if (consumer.item) {
                    consumer.item(std::move(read));
                }
            } catch (const JsonReadError& error) {
                misfit = Misfit{occurrences, index, error};
            }
        } catch (const JsonReadError& error) {
            malformed = error;
        }
    }

    void finish() {
        if (malformed) {
            throw *malformed;
        }
        // Each piece is within the parser's nesting limit, the whole may not be.
        if (splitter.deepest() > static_cast<int>(simdjson::DEFAULT_MAX_DEPTH)) {
            throw JsonReadError(
                {}, std::string("malformed JSON (") + simdjson::error_message(simdjson::DEPTH_ERROR) + ")");
        }
        json::Document document(splitter.rest());
        json::Reader& r = document.reader();
        int occurrence = 0;
        // Each ingredient handed over stands as `{}` in what remains, where its failure, if any, is
        // raised in the order the whole read would meet it.
        OperatorBreakdownJson::monthFields(
            r, document.object(), [&](const json::Value& field, std::string_view key) {
                ++occurrence;
                std::size_t index = 0;
                r.forEachElement(field, key, [&](const json::Value& element) {
                    r.object(element, {});
                    // A misfit at occurrence 2, index 1 lets the whole first array pass and is
                    // thrown at the second element of the second one; a failure met earlier in the
                    // remainder is thrown instead of it.
                    if (misfit && misfit->occurrence == occurrence && misfit->index == index) {
                        throw misfit->error;
                    }
                    ++index;
                });
            });
    }

    Consumer consumer;
    Machines machines;
    json::DocumentSplitter splitter;
    int occurrences = 0;
    std::size_t bytes = 0;
    std::optional<JsonReadError> malformed;
    std::optional<Misfit> misfit;
};

OperatorMonthStream::OperatorMonthStream(Consumer consumer, Machines machines)
    : state_(std::make_unique<State>(std::move(consumer), machines)) {}

OperatorMonthStream::~OperatorMonthStream() = default;

void OperatorMonthStream::append(std::string_view utf8) {
    state_->bytes += utf8.size();
    state_->splitter.append(utf8);
}

void OperatorMonthStream::finish() {
    // Measured on the whole text, not on the smaller remainder, and reported before the reading
    // that may throw.
    if (state_->bytes > json::kKeptReadingCapacity) {
        json::largeDocumentRead();
    }
    state_->finish();
}

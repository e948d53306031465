#include "services/documents/operator_month_stream.h"

#include "core/async/reading_helpers.h"
#include "core/json/document_splitter.h"
#include "core/json/reading_buffers.h"
#include "services/documents/operator_breakdown_json.h"

#include <algorithm>
#include <chrono>
#include <deque>
#include <future>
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

    // What an ingredient's text read into, on whichever thread read it.
    struct Parsed {
        std::optional<ItemOperatorBreakdown> item;
        std::optional<JsonReadError> malformed;  // the text is not JSON
        std::optional<JsonReadError> misfit;     // JSON, but not the record
    };

    // What the splitter met, in its order: a start of the "items" key, or an ingredient being read.
    struct Pending {
        bool restart = false;
        int occurrence = 0;
        std::size_t index = 0;
        std::future<Parsed> parsed;
    };

    // The splitter's callbacks hold `this`, so a State must keep its address; the stream owns it
    // through a unique_ptr.
    State(Consumer consumer, Machines machines)
        : consumer(std::move(consumer)),
          machines(machines),
          splitter(std::string(kItemsKey),
                   {[this] { itemsStart(); },
                    [this](std::size_t index, QByteArray text) { item(index, std::move(text)); }}) {}

    static Parsed parse(QByteArray text, std::size_t index, Machines machines) {
        Parsed parsed;
        try {
            json::Document document(std::move(text));
            try {
                json::Reader& r = document.reader();
                parsed.item = r.asElementOf(kItemsKey, index, [&] {
                    const json::Object object = r.object(document.root(), {});
                    return machines == Machines::Kept ? OperatorBreakdownJson::item<true>(r, object)
                                                      : OperatorBreakdownJson::item<false>(r, object);
                });
            } catch (const JsonReadError& error) {
                parsed.misfit = error;
            }
        } catch (const JsonReadError& error) {
            parsed.malformed = error;
        }
        return parsed;
    }

    void itemsStart() {
        ++occurrences;
        pending.push_back({true, occurrences, 0, {}});
    }

    void item(std::size_t index, QByteArray text) {
        if (malformed) {
            return;
        }
        auto read = [text = std::move(text), index, machines = machines]() mutable {
            return parse(std::move(text), index, machines);
        };
        pending.push_back({false, occurrences, index, ReadingHelpers::run(std::move(read))});
        // The texts cut but not yet read are held: a month that is cut faster than it is read waits
        // here rather than in memory.
        while (pending.size() > kMostPending) {
            deliverOldest();
        }
    }

    // Hands over, in the text's order, what has been read so far.
    void deliverReady() {
        while (!pending.empty() &&
               (pending.front().restart ||
                pending.front().parsed.wait_for(std::chrono::seconds(0)) == std::future_status::ready)) {
            deliverOldest();
        }
    }

    void deliverAll() {
        while (!pending.empty()) {
            deliverOldest();
        }
    }

    // As a reading one ingredient after the other would: past a malformed text nothing counts, past
    // the first misfit only a malformed text can still change the outcome.
    void deliverOldest() {
        Pending oldest = std::move(pending.front());
        pending.pop_front();
        if (oldest.restart) {
            if (consumer.restart) {
                consumer.restart();
            }
            return;
        }
        Parsed parsed = oldest.parsed.get();
        if (malformed) {
            return;
        }
        if (parsed.malformed) {
            malformed = std::move(parsed.malformed);
            return;
        }
        if (misfit) {
            return;
        }
        if (parsed.misfit) {
            misfit = Misfit{oldest.occurrence, oldest.index, std::move(*parsed.misfit)};
            return;
        }
        if (consumer.item) {
            consumer.item(std::move(*parsed.item));
        }
    }

    void finish() {
        deliverAll();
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
                    if (misfit && misfit->occurrence == occurrence && misfit->index == index) {
                        throw misfit->error;
                    }
                    ++index;
                });
            });
    }

    // Enough that every helper has an ingredient to read while the next ones are cut.
    const std::size_t kMostPending = static_cast<std::size_t>(ReadingHelpers::count() + 1);

    Consumer consumer;
    Machines machines;
    std::deque<Pending> pending;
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
    state_->deliverReady();
}

void OperatorMonthStream::finish() {
    // Measured on the whole text, not on the smaller remainder, and reported before the reading
    // that may throw.
    if (state_->bytes > json::kKeptReadingCapacity) {
        json::largeDocumentRead();
    }
    state_->finish();
}

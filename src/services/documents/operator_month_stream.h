#pragma once

#include <functional>
#include <memory>
#include <string_view>

class ItemOperatorBreakdown;

// A month by operator read as its text arrives, one ingredient at a time: each ingredient is read
// strictly into its record as soon as its text is complete, so that the text of a month of tens of
// megabytes is never in memory whole, nor its parse: only the records the consumer keeps and the few
// ingredients being read. Those are read at once on the reading helpers while the text goes on being
// cut, and handed over in the text's order, on the caller's thread, by a later append() or by finish().
//
// A text fails as MonthlyOperatorBreakdown::fromJson fails on it, with the same JsonReadError, thrown by
// finish(): a malformed text before anything of the wrong type, then the first value that does not fit
// in document order. (Where a text is malformed in several places, the malformation named may be
// another one than the whole read names.) Ingredients handed over before a failure do not count.
class OperatorMonthStream {
public:
    struct Consumer {
        // Each time the month's "items" key starts: the last one is the one that counts, so what was
        // handed over before it does not.
        std::function<void()> restart;
        std::function<void(ItemOperatorBreakdown&&)> item;
    };

    // Whether the ingredients handed over carry their operators' machines, or only the operators'
    // figures (the machines are checked all the same, and one at a time).
    enum class Machines { Kept, Dropped };

    explicit OperatorMonthStream(Consumer consumer, Machines machines = Machines::Kept);
    ~OperatorMonthStream();
    OperatorMonthStream(const OperatorMonthStream&) = delete;
    OperatorMonthStream& operator=(const OperatorMonthStream&) = delete;

    // The next bytes of the UTF-8 text, cut anywhere.
    void append(std::string_view utf8);
    // Once the text is whole: reads what remains and throws the text's failure, if it has one.
    void finish();

private:
    struct State;
    std::unique_ptr<State> state_;
};

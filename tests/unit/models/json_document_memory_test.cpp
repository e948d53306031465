// Where the reader takes a document's text from (in place or from a padded copy) and what it keeps
// between documents. Each case runs on a thread of its own, whose reading buffers start empty.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>
#include <QTest>
#include <string>
#include <thread>
#include <vector>

#include "core/json/json_read_error.h"
#include "core/json/json_text.h"
#include "core/json/reading_buffers.h"
#include "json_fixture.h"
#include "services/documents/operator_breakdown.h"

namespace {

// The parser's own minimum: what the reader needs allocated after a text it reads in place.
constexpr qsizetype kPadding = 64;

// The result is created before the thread and assigned inside it, so its type must be
// default-constructible. Joining before the return makes the value complete for the caller. An
// exception that escapes `run` would end the whole process.
template <typename Run>
auto onFreshThread(Run run) {
    decltype(run()) result;
    std::thread thread([&] { result = run(); });
    thread.join();
    return result;
}

// `text` in an array with `spare` bytes allocated past its end, filled with bytes that would change
// the outcome if they were taken for text: they continue a number, close a string, close containers.
QByteArray withSpare(const std::string& text, qsizetype spare) {
    QByteArray bytes;
    // Reserving first gives one allocation of the full length. The final truncate only moves the
    // end back and keeps that allocation, so the spare bytes remain part of it.
    bytes.reserve(static_cast<qsizetype>(text.size()) + spare);
    bytes.append(text.data(), static_cast<qsizetype>(text.size()));
    for (qsizetype i = 0; i < spare; ++i) {
        bytes.append("7\"}]"[i % 4]);
    }
    bytes.truncate(static_cast<qsizetype>(text.size()));
    return bytes;
}

// std::to_string writes six decimals: 1234.5 with unit g gives "1234.500000 g", and an absent unit
// gives "1234.500000 -", which keeps it apart from an empty one.
std::string quantityText(double quantity, const std::optional<QString>& unit) {
    return std::to_string(quantity) + (unit ? " " + unit->toStdString() : std::string(" -"));
}

// Every value that the records keep, one line per record.
std::string describe(const MonthlyOperatorBreakdown& month) {
    // Two reads are compared by this text alone, so a getter left out here goes unchecked in every
    // test that compares outcomes. The growing indent shows which parent a line belongs to.
    std::string text;
    for (const ItemOperatorBreakdown& item : month.items()) {
        text += "item " + item.item_name().toStdString() + " " + quantityText(item.quantity(), item.unit()) +
                " " + std::to_string(item.visit_count()) + " " + item.status().toStdString() + "\n";
        for (const WeekOperatorBreakdown& week : item.weeks()) {
            text += " week " + std::to_string(week.week()) + " " + quantityText(week.quantity(), week.unit());
            // Absent stats add nothing to the line, so they differ from stats whose thresholds are
            // both zero.
            if (week.stats()) {
                text += " stats " + std::to_string(week.stats()->threshold_elevated()) + " " +
                        std::to_string(week.stats()->threshold_critical());
            }
            text += "\n";
            for (const OperatorComparison& person : week.operators()) {
                text += "  operator " + person.operator_id().toStdString() + " " +
                        person.operator_name().toStdString() + " " +
                        quantityText(person.quantity(), person.unit()) + " " +
                        std::to_string(person.visit_count()) + " " +
                        std::to_string(person.quantity_per_visit()) + " " + person.status().toStdString() +
                        "\n";
                for (const OperatorMachineDetail& machine : person.machines()) {
                    text +=
                        "   machine " + machine.machine_type().toStdString() + " " +
                        machine.serial_number().toStdString() + " " + machine.client_name().toStdString() +
                        " " + machine.location_name().toStdString() + " " +
                        quantityText(machine.quantity(), machine.unit()) + " " +
                        std::to_string(machine.visit_count()) + " " + machine.status().toStdString() + "\n";
                }
            }
        }
    }
    return text;
}

// The records as text, or the failure.
std::string outcome(json::Text text) {
    // Turning a failure into text lets a good and a failed read be compared in the same way,
    // message included. Only JsonReadError is turned into text; another exception passes through.
    try {
        return describe(MonthlyOperatorBreakdown::fromJson(text));
    } catch (const JsonReadError& error) {
        return std::string("error: ") + error.what();
    }
}

bool failed(const std::string& outcome) {
    // Searching backwards from position 0 can match only at the start. Described records begin
    // with "item ", and a month without items gives the empty text, so neither is taken for a
    // failure.
    return outcome.rfind("error: ", 0) == 0;
}

// A month whose text is exactly `bytes` long, made up by a value that no record keeps.
std::string monthOfSize(std::size_t bytes) {
    // `bytes` must be at least head plus tail, or the unsigned subtraction wraps to a huge count.
    // The head has 67 characters and the tail 2, so a size of 200 is filled with 131 times 'x'.
    const std::string head = R"({"year": 2025, "month": 3, "items": [{"item_name": "a"}], "note": ")";
    const std::string tail = "\"}";
    return head + std::string(bytes - head.size() - tail.size(), 'x') + tail;
}

TEST(JsonInPlaceReading, GivesTheRecordsAndFailuresOfTheCopy) {
    struct Row {
        const char* name;
        std::string text;
        bool fails;
    };
    // The closing brace is left off so that each row can choose its own ending, or none.
    const std::string month = R"({"year": 2025, "month": 3)";
    // Many failing rows stop just where more bytes could complete them. UnclosedObject lacks only
    // a brace, and the spare bytes hold some, so a read running past the end could give records in
    // place and an error from the copy.
    const Row rows[] = {
        {"Fixture", readFixture("models/operator_breakdown.json"), false},
        {"Minimal", month + "}", false},
        {"TrailingSpace", month + "}  \n", false},
        {"NumberLast", month + ", \"n\": 12}", false},
        {"Empty", "", true},
        {"OnlySpace", "   ", true},
        {"TopLevelNumber", "12", true},
        {"TopLevelString", R"("x")", true},
        {"TopLevelTrue", "true", true},
        {"CutAtomAtEnd", "tru", true},
        {"CutNull", "nul", true},
        {"UnclosedObject", month, true},
        {"UnclosedAfterNumber", month + ", \"n\": 12", true},
        {"UnclosedString", month + ", \"note\": \"abc", true},
        {"EscapeAtEnd", month + ", \"note\": \"abc\\", true},
        {"UnclosedArray", month + ", \"items\": [", true},
        {"CutNumberExponent", month + ", \"n\": 1e", true},
        {"CutKey", month + ", \"no", true},
        {"SomethingAfterTheValue", month + "} x", true},
        {"SecondValue", month + "} {}", true},
        {"BadUtf8AtEnd", month + ", \"note\": \"\xC3\"}", true},
        {"CutUtf8AtEnd", month + "}\xC3", true},
        {"WrongTypeNearEnd", month + ", \"items\": [{\"item_name\": 1}]}", true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const QByteArray bytes = withSpare(row.text, kPadding);
        // Checks the setup: with less room than this, the in-place read would become a copied one
        // and the comparison below would say nothing.
        ASSERT_GE(json::Text(bytes).readableAfter(), static_cast<std::size_t>(kPadding));
        struct Outcomes {
            std::string inPlace;
            std::size_t copyBytes = 0;
            std::string copied;
        };
        // The order matters: the in-place read comes first and the buffers are looked at before
        // the second read, which makes a copy and would raise copyBytes.
        const Outcomes outcomes = onFreshThread([&] {
            Outcomes result;
            result.inPlace = outcome(bytes);
            result.copyBytes = json::heldReadingBuffers().copyBytes;
            result.copied = outcome(std::string_view(row.text));
            return result;
        });
        EXPECT_EQ(outcomes.copyBytes, 0u) << "the text was copied";
        EXPECT_EQ(outcomes.inPlace, outcomes.copied);
        // Equal outcomes are not enough, since both reads could be wrong in the same way. This
        // also fixes whether the row fails at all.
        EXPECT_EQ(failed(outcomes.copied), row.fails) << outcomes.copied;
    }
}

TEST(JsonInPlaceReading, OnlyEnoughSpareCapacityAtTheEndAvoidsTheCopy) {
    const std::string text = readFixture("models/operator_breakdown.json");
    const std::string expected = outcome(std::string_view(text));
    // readFixture gives an empty text for a file it cannot open. That would make the expected
    // outcome an error, so the test stops here instead of comparing errors with each other.
    ASSERT_FALSE(failed(expected)) << expected;
    struct Row {
        const char* name;
        QByteArray bytes;
        bool inPlace;
    };
    // Spare room at the front of an allocation is not room after the text: here capacity() - size()
    // is larger than the padding, but only part of it lies after the end.
    QByteArray frontRemoved;
    // With 128 bytes reserved beyond the text, 65 spaces in front leave 63 after it, one short of
    // the padding. Removing the spaces frees room at the front only, so capacity() - size() is 128
    // while the end still has 63.
    frontRemoved.reserve(static_cast<qsizetype>(text.size()) + 2 * kPadding);
    frontRemoved.append(QByteArray(kPadding + 1, ' '));
    frontRemoved.append(text.data(), static_cast<qsizetype>(text.size()));
    frontRemoved.remove(0, kPadding + 1);
    ASSERT_GE(frontRemoved.capacity() - frontRemoved.size(), kPadding);
    const QByteArray spare = withSpare(text, kPadding);
    const QByteArray shared = spare;  // sharing the allocation changes nothing about it
    // The rows lie on both sides of the limit: 64 spare bytes are enough and 63 are not. RawData
    // borrows the bytes of `text` without owning them, so `text` must outlive the rows.
    const Row rows[] = {
        {"PaddingToSpare", spare, true},
        {"SharedWithPaddingToSpare", shared, true},
        {"MoreThanThePadding", withSpare(text, 4096), true},
        {"OneByteShort", withSpare(text, kPadding - 1), false},
        {"ExactSize", QByteArray(text.data(), static_cast<qsizetype>(text.size())), false},
        {"RawData", QByteArray::fromRawData(text.data(), static_cast<qsizetype>(text.size())), false},
        {"SpareOnlyAtTheFront", frontRemoved, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // All rows hold the same text, so a difference below can only come from how its memory is
        // laid out.
        ASSERT_EQ(row.bytes.toStdString(), text);
        const auto [result, held] = onFreshThread([&] {
            // The read is a statement of its own because the order in which function arguments are
            // evaluated is not fixed: inside the pair, the buffers could be looked at before the
            // read. Both happen on the new thread, whose buffers are the ones asked about.
            std::string read = outcome(row.bytes);
            return std::pair(read, json::heldReadingBuffers());
        });
        EXPECT_EQ(result, expected);
        if (row.inPlace) {
            EXPECT_EQ(held.copyBytes, 0u);
        } else {
            EXPECT_GE(held.copyBytes, text.size() + kPadding);
        }
        // Holds in both cases: reading in place saves the copy, not the parser's own buffer.
        EXPECT_GE(held.parserCapacity, text.size());
    }
}

TEST(JsonReadingBuffers, DocumentsUpToTheKeptSizeLeaveTheirBuffersForTheNext) {
    // The last size is the limit itself, which still counts as kept; the next test starts one byte
    // above it.
    for (const std::size_t size : {std::size_t{4096}, std::size_t{1} << 20, json::kKeptReadingCapacity}) {
        SCOPED_TRACE(size);
        const std::string large = monthOfSize(size);
        const std::string small = monthOfSize(200);
        const json::ReadingBuffers held = onFreshThread([&] {
            EXPECT_FALSE(failed(outcome(std::string_view(large))));
            // The small document comes second to show that it reuses the large one's buffers and
            // does not shrink them.
            EXPECT_FALSE(failed(outcome(std::string_view(small))));
            return json::heldReadingBuffers();
        });
        EXPECT_GE(held.copyBytes, size + kPadding);
        EXPECT_GE(held.parserCapacity, size);
    }
}

TEST(JsonReadingBuffers, WithoutAnEventLoopLargerDocumentsLeaveThemAsTheSmallOnesLeftThem) {
    const std::string small = monthOfSize(4096);
    const std::string large = monthOfSize(json::kKeptReadingCapacity + 1);
    // Built one byte longer than `large` and cut to its length, this text lacks only the closing
    // brace. The failure therefore comes at the very end, after the large buffers were needed, and
    // shows that they are released after a failed read too.
    const std::string malformed = monthOfSize(json::kKeptReadingCapacity + 2).substr(0, large.size());
    struct Row {
        const char* name;
        json::Text text;
        bool fails;
    };
    const QByteArray largeWithSpare = withSpare(large, kPadding);
    const Row rows[] = {
        {"Copied", std::string_view(large), false},
        {"InPlace", largeWithSpare, false},
        {"Malformed", std::string_view(malformed), true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        struct Held {
            json::ReadingBuffers beforeLarge, afterLarge, afterSmall;
        };
        // The first small read gives the thread ordinary buffers, the snapshot after it is the
        // reference, and the last small read shows that the large document left nothing behind for
        // later ones. This thread runs no event loop.
        const Held held = onFreshThread([&] {
            Held result;
            EXPECT_FALSE(failed(outcome(std::string_view(small))));
            result.beforeLarge = json::heldReadingBuffers();
            EXPECT_EQ(failed(outcome(row.text)), row.fails);
            result.afterLarge = json::heldReadingBuffers();
            EXPECT_FALSE(failed(outcome(std::string_view(small))));
            result.afterSmall = json::heldReadingBuffers();
            return result;
        });
        EXPECT_GE(held.beforeLarge.copyBytes, small.size() + kPadding);
        // The reference must lie below the limit. Otherwise the equalities below would also hold
        // if the large document had simply reused these buffers.
        EXPECT_LT(held.beforeLarge.copyBytes, json::kKeptReadingCapacity);
        EXPECT_LT(held.beforeLarge.parserCapacity, json::kKeptReadingCapacity);
        for (const json::ReadingBuffers& after : {held.afterLarge, held.afterSmall}) {
            EXPECT_EQ(after.copyBytes, held.beforeLarge.copyBytes);
            EXPECT_EQ(after.parserCapacity, held.beforeLarge.parserCapacity);
            // Without an event loop nothing is held for the next large document, so both large
            // sizes are back to zero right after the read.
            EXPECT_EQ(after.largeCopyBytes, 0u);
            EXPECT_EQ(after.largeParserCapacity, 0u);
        }
    }
}

// The main thread runs an event loop: the large buffers stay for the next large document, and go
// once none has come for the idle delay, while the small ones stay as they were.
TEST(JsonReadingBuffers, WithAnEventLoopLargeBuffersStayForTheNextAndGoWhenIdle) {
    // A short delay in milliseconds keeps the test quick. The checks are EXPECT, not ASSERT, so
    // the reset in the last line is reached even after one of them fails.
    json::setLargeBuffersIdleRelease(200);
    const std::string large = monthOfSize(json::kKeptReadingCapacity + 1);
    const std::string small = monthOfSize(4096);

    EXPECT_FALSE(failed(outcome(std::string_view(large))));
    // A small read after the large one must use the ordinary buffers and leave the large ones in
    // place.
    EXPECT_FALSE(failed(outcome(std::string_view(small))));
    const json::ReadingBuffers held = json::heldReadingBuffers();
    EXPECT_GE(held.largeParserCapacity, large.size());
    EXPECT_GE(held.largeCopyBytes, large.size() + kPadding);
    EXPECT_LT(held.parserCapacity, json::kKeptReadingCapacity + 1);

    // qWaitFor processes events while it polls, which a plain sleep would not do. The 5000 ms are
    // only an upper bound, far above the delay of 200; the wait ends as soon as the large buffer
    // is gone.
    EXPECT_TRUE(QTest::qWaitFor([] { return json::heldReadingBuffers().largeParserCapacity == 0; }, 5000));
    const json::ReadingBuffers idle = json::heldReadingBuffers();
    EXPECT_EQ(idle.largeCopyBytes, 0u);
    EXPECT_EQ(idle.parserCapacity, held.parserCapacity) << "the small buffers are kept";
    EXPECT_EQ(idle.copyBytes, held.copyBytes);
    // The setting outlives this test, so the default is put back for those that run after it in
    // the same process.
    json::setLargeBuffersIdleRelease(json::kLargeBuffersIdleReleaseMs);
}

}  // namespace

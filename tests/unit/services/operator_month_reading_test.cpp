#include "services/operator_month_reading.h"

#include "core/async/reading_thread.h"
#include "core/http/transport_error.h"
#include "services/documents/operator_breakdown.h"
#include "support/run_task.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <semaphore>
#include <stop_token>
#include <vector>

namespace {

// A month of three ingredients, each complete in its own piece.
const std::vector<QByteArray> kPieces = {
    R"({"year": 2026, "month": 11, "items": [{"item_name": "Café", "quantity": 1, "visit_count": 1, "weeks": []},)",
    R"({"item_name": "Thé", "quantity": 2, "visit_count": 1, "weeks": []},)",
    R"({"item_name": "Lait", "quantity": 3, "visit_count": 1, "weeks": []}]})",
};

// The pieces go to the reading thread as the sink sends them, in order. The last two wait there behind
// a job that holds the thread, as pieces wait for a reader still busy with an earlier one, while the
// stop (if any) comes. A piece the reading took is handed to its copy (a month kept as it is read);
// its ingredients may still be on their way to the consumer, read by the helpers.
TEST(OperatorMonthReading, PiecesStillWaitingWhenTheReadingIsStoppedAreDroppedUnread) {
    for (const bool stopped : {false, true}) {
        SCOPED_TRACE(stopped ? "stopped" : "read to its end");
        std::stop_source stop;
        auto read = std::make_shared<std::atomic<int>>(0);
        auto taken = std::make_shared<std::atomic<int>>(0);
        auto reading = std::make_shared<OperatorMonthReading>(
            OperatorMonthStream::Consumer{[] {}, [read](ItemOperatorBreakdown&&) { ++*read; }},
            OperatorMonthStream::Machines::Kept, stop.get_token(), [taken](QByteArrayView) { ++*taken; });
        const auto send = [reading](const QByteArray& piece) {
            ReadingThread::post([reading, piece] { reading->append(piece); });
        };

        send(kPieces[0]);
        std::binary_semaphore holding{0};
        std::binary_semaphore held{0};
        ReadingThread::post([&] {
            holding.release();
            held.acquire();
        });
        holding.acquire();
        EXPECT_EQ(*taken, 1) << "the first piece was read before the thread was held";
        send(kPieces[1]);
        send(kPieces[2]);
        if (stopped) {
            stop.request_stop();
        }
        held.release();

        QCoro::Task<int> finishing = ReadingThread::run([reading] {
            reading->finish();
            return 0;
        });
        if (stopped) {
            try {
                runTask(std::move(finishing));
                ADD_FAILURE() << "a stopped reading finished";
            } catch (const TransportError& error) {
                EXPECT_EQ(error.kind(), TransportError::Kind::cancelled);
            }
            EXPECT_EQ(*taken, 1) << "the pieces that waited were not read";
            EXPECT_EQ(*read, 0) << "nothing of a stopped reading is handed over at its end";
        } else {
            EXPECT_EQ(runTask(std::move(finishing)), 0);
            EXPECT_EQ(*taken, 3);
            EXPECT_EQ(*read, 3);
        }
    }
}

}  // namespace

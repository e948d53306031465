#include "core/async/reading_thread.h"

#include "core/json/json_read_error.h"
#include "features/consumption/states/view_load.h"
#include "services/documents/operator_breakdown.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <atomic>
#include <memory>
#include <optional>
#include <semaphore>
#include <string>

namespace {

// Work for the reading thread that holds there until the test lets it go, so that the test can act
// while records are being built.
class HeldWork {
public:
    // The records of one operator month named `item`, built on the reading thread once released.
    QCoro::Task<MonthlyOperatorBreakdown> records(std::string item) {
        return ReadingThread::run([this, item = std::move(item)] {
            ranOn_ = QThread::currentThread();
            started_.release();
            released_.acquire();
            return MonthlyOperatorBreakdown::fromJson(R"({"year":2026,"month":11,"items":[{"item_name":")" +
                                                      item +
                                                      R"(","quantity":1.5,"visit_count":2,"weeks":[]}]})");
        });
    }
    // Returns once the work runs on the reading thread.
    void waitUntilStarted() { started_.acquire(); }
    void release() { released_.release(); }
    QThread* ranOn() const { return ranOn_; }

private:
    std::binary_semaphore started_{0};
    std::binary_semaphore released_{0};
    std::atomic<QThread*> ranOn_{nullptr};
};

// Turns the GUI thread's event loop until `done` holds (or a generous time-out).
template <typename Done>
bool spinUntil(Done done) {
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < 10000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return done();
}

// Returns once every work given before has finished and its answer has come back: a later work has
// been delivered, and the reading thread takes work in order.
void waitForEarlierWork() {
    bool after = false;
    [](bool& after) -> QCoro::Task<> {
        co_await ReadingThread::run([] { return 0; });
        after = true;
    }(after);
    ASSERT_TRUE(spinUntil([&] { return after; }));
    QCoreApplication::processEvents();
}

// A view's state reduced to what a load writes: the ingredient shown, and the thread it was written on.
struct View {
    ViewLoad load;
    std::optional<QString> shown;
    QThread* appliedOn = nullptr;

    void start(QCoro::Task<MonthlyOperatorBreakdown> request) {
        load.run([request = std::move(request)](std::stop_token) mutable { return std::move(request); },
                 [this](MonthlyOperatorBreakdown month) {
                     appliedOn = QThread::currentThread();
                     shown = month.items().at(0).item_name();
                 });
    }
};

TEST(ReadingThread, RecordsAreBuiltOnTheReadingThreadAndShownOnTheViewsThread) {
    View view;
    HeldWork work;
    view.start(work.records("Café"));
    work.waitUntilStarted();
    EXPECT_TRUE(view.load.isLoading());
    work.release();
    ASSERT_TRUE(spinUntil([&] { return !view.load.isLoading(); }));

    EXPECT_EQ(view.shown, QStringLiteral("Café")) << view.load.errorText().toStdString();
    EXPECT_NE(work.ranOn(), nullptr);
    EXPECT_NE(work.ranOn(), QThread::currentThread());
    EXPECT_EQ(work.ranOn(), ReadingThread::thread());
    EXPECT_EQ(view.appliedOn, QThread::currentThread());
}

TEST(ReadingThread, ALoadSupersededWhileItsRecordsAreBuiltIsDropped) {
    View view;
    HeldWork march, april;
    view.start(march.records("March"));
    march.waitUntilStarted();
    // The month changes while March's records are being built.
    view.start(april.records("April"));
    march.release();
    april.waitUntilStarted();
    // March is finished and has come back by now; it must not show, and the load still runs.
    QCoreApplication::processEvents();
    EXPECT_EQ(view.shown, std::nullopt);
    EXPECT_TRUE(view.load.isLoading());

    april.release();
    ASSERT_TRUE(spinUntil([&] { return !view.load.isLoading(); }));
    EXPECT_EQ(view.shown, QStringLiteral("April"));
    EXPECT_EQ(view.load.errorKind(), LoadError::Kind::None);
}

TEST(ReadingThread, AViewClosedWhileItsRecordsAreBuiltIsLeftAlone) {
    struct Case {
        const char* name;
        bool destroyed;  // the view is gone, rather than closed while it still exists
    };
    for (const Case c : {Case{"destroyed", true}, Case{"closed", false}}) {
        SCOPED_TRACE(c.name);
        auto view = std::make_unique<View>();
        int loadingChanges = 0;
        QObject::connect(&view->load, &ViewLoad::isLoadingChanged, [&] { ++loadingChanges; });
        HeldWork work;
        view->start(work.records("Thé"));
        work.waitUntilStarted();
        const int loadingChangesBefore = loadingChanges;
        if (c.destroyed) {
            view.reset();
        } else {
            view->load.close();
        }
        work.release();
        waitForEarlierWork();

        EXPECT_EQ(loadingChanges, loadingChangesBefore);
        if (view) {
            EXPECT_EQ(view->shown, std::nullopt);
            EXPECT_TRUE(view->load.isLoading()) << "a closed view's load is left as it was";
        }
    }
}

TEST(ReadingThread, AFailureOnTheReadingThreadReachesTheViewAsItsFailure) {
    struct Case {
        const char* name;
        std::string json;
        const char* text;
    };
    const Case cases[] = {
        {"malformed JSON", R"({"items":[)", "malformed JSON"},
        {"a record that does not fit",
         R"({"year":2026,"month":11,"items":[{"item_name":"Lait","quantity":"much"}]})", "items[0].quantity"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        View view;
        QThread* threwOn = nullptr;
        view.start(ReadingThread::run([&threwOn, json = c.json] {
            threwOn = QThread::currentThread();
            return MonthlyOperatorBreakdown::fromJson(json);
        }));
        ASSERT_TRUE(spinUntil([&] { return !view.load.isLoading(); }));
        EXPECT_NE(threwOn, QThread::currentThread());
        EXPECT_EQ(view.shown, std::nullopt);
        EXPECT_EQ(view.load.errorKind(), LoadError::Kind::Other);
        EXPECT_TRUE(view.load.errorText().contains(QString::fromUtf8(c.text)))
            << view.load.errorText().toStdString();
    }
}

TEST(ReadingThread, TheExceptionComesBackUnchanged) {
    std::optional<JsonReadError> caught;
    bool done = false;
    [](std::optional<JsonReadError>& caught, bool& done) -> QCoro::Task<> {
        try {
            co_await ReadingThread::run([] { return MonthlyOperatorBreakdown::fromJson("[]"); });
        } catch (const JsonReadError& error) {
            caught = error;
        }
        done = true;
    }(caught, done);
    ASSERT_TRUE(spinUntil([&] { return done; }));
    ASSERT_TRUE(caught.has_value());
    EXPECT_EQ(caught->path(), "");
    EXPECT_EQ(std::string(caught->what()), "(top level): expected an object, got an array");
}

// As a request whose client is gone: whatever follows the await may use the owner.
TEST(ReadingThread, ACallerWhoseOwnerIsGoneIsNotResumed) {
    for (const bool ownerGone : {false, true}) {
        SCOPED_TRACE(ownerGone ? "owner gone" : "owner still there");
        auto owner = std::make_unique<QObject>();
        HeldWork work;
        bool resumed = false;
        [](HeldWork& work, QObject* owner, bool& resumed) -> QCoro::Task<> {
            co_await ReadingThread::run([&work] { return work.ranOn(); }, owner);
            resumed = true;
        }(work, owner.get(), resumed);
        if (ownerGone) {
            owner.reset();
        }
        waitForEarlierWork();
        EXPECT_EQ(resumed, !ownerGone);
    }
}

TEST(ReadingThread, DisposedValuesAreDestroyedOnTheReadingThread) {
    struct Witness {
        std::shared_ptr<std::atomic<QThread*>> destroyedOn = std::make_shared<std::atomic<QThread*>>(nullptr);
        Witness() = default;
        Witness(Witness&& other) noexcept : destroyedOn(std::move(other.destroyedOn)) {}
        ~Witness() {
            if (destroyedOn) {
                *destroyedOn = QThread::currentThread();
            }
        }
    };
    Witness witness;
    const auto destroyedOn = witness.destroyedOn;
    ReadingThread::dispose(std::move(witness));
    ASSERT_TRUE(spinUntil([&] { return destroyedOn->load() != nullptr; }));
    EXPECT_EQ(destroyedOn->load(), ReadingThread::thread());
}

}  // namespace

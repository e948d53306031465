/*
 * Checks how ViewLoad runs a view's request and what it leaves behind: the value shown, the
 * loading flag and the error, including when a newer load starts or the view goes away mid-flight.
 * PendingAnswer stands in for the network: ViewLoad starts its request, and the test later settles
 * it with a value or an exception. Settling resumes the waiting coroutine on the spot, so results
 * can be checked on the next line without turning an event loop. The last tests check how
 * LoadError sorts exceptions into kinds and causes and words them.
 */
#include "features/consumption/states/view_load.h"

#include "core/http/body_decode_error.h"
#include "core/http/transport_error.h"
#include "core/json/json_read_error.h"
#include "services/api_exception.h"

#include "l10n/language_manager.h"

#include <gtest/gtest.h>

#include <QNetworkReply>
#include <coroutine>
#include <memory>
#include <optional>
#include <stdexcept>
#include <stop_token>

namespace {

// An answer the test gives when it chooses: a value, or a failure. Whoever awaits it resumes at once,
// inside resolve() or fail(), as a reply's handler resumes a request.
class PendingAnswer {
public:
    // The request as a load starts it: it keeps the stop token it is given.
    auto request() {
        // The returned function captures this object's address, so the PendingAnswer has to
        // outlive any load that may still call it or wait on its answer.
        return [this](std::stop_token stop) {
            stop_ = std::move(stop);
            return answer();
        };
    }
    // Before request()'s function has been called, the token is a default one with no stop state,
    // and this returns false.
    bool stopRequested() const { return stop_.stop_requested(); }

    // Suspends until settle() has run, then either throws the stored exception into the awaiting
    // load or returns the value. The exception is looked at first, so value_ matters only when
    // error_ is null.
    QCoro::Task<int> answer() {
        co_await Settled{*this};
        if (error_) {
            std::rethrow_exception(error_);
        }
        co_return value_;
    }
    void resolve(int value) {
        value_ = value;
        settle();
    }
    void fail(std::exception_ptr error) {
        error_ = std::move(error);
        settle();
    }

private:
    // Awaiter with room for one waiting coroutine: a second await before settling would overwrite
    // the first handle, which would then never resume. Once the answer is settled, an await does
    // not suspend at all.
    struct Settled {
        PendingAnswer& answer;
        bool await_ready() const noexcept { return answer.settled_; }
        void await_suspend(std::coroutine_handle<> waiter) noexcept { answer.waiter_ = waiter; }
        void await_resume() const noexcept {}
    };
    // The flag is set before resuming, so an answer settled before anyone awaits it is still
    // delivered to a later await.
    void settle() {
        settled_ = true;
        if (waiter_) {
            // The handle is taken out of waiter_ before it is resumed, so a second settle() cannot
            // resume a coroutine that has already moved on or finished.
            std::exchange(waiter_, {}).resume();
        }
    }

    bool settled_ = false;
    int value_ = 0;
    std::exception_ptr error_;
    std::coroutine_handle<> waiter_;
    std::stop_token stop_;
};

// A view's state reduced to what a load writes: the value shown.
struct View {
    ViewLoad load;
    std::optional<int> shown;

    void start(PendingAnswer& pending) {
        // The callback writes through the view's address, so it must not run once the view has
        // been destroyed; the closing test below covers that case.
        load.run(pending.request(), [this](int value) { shown = value; });
    }
};

TEST(ViewLoad, OnlyTheLatestLoadIsShownWhateverOrderTheAnswersComeIn) {
    struct Case {
        const char* name;
        bool newerAnswersFirst;
    };
    // March is started first and April second, so only April's 4 may ever show. In reverse order 4
    // is shown and loading ends, then March's late 3 must not replace it. In order, 3 comes first
    // and is dropped while April is still pending.
    for (const Case c : {Case{"in order", false}, Case{"reverse order", true}}) {
        SCOPED_TRACE(c.name);
        View view;
        PendingAnswer march, april;
        view.start(march);
        view.start(april);
        EXPECT_TRUE(view.load.isLoading());

        if (c.newerAnswersFirst) {
            april.resolve(4);
            EXPECT_FALSE(view.load.isLoading());
            march.resolve(3);
        } else {
            march.resolve(3);
            EXPECT_EQ(view.shown, std::nullopt) << "a superseded answer is dropped";
            EXPECT_TRUE(view.load.isLoading()) << "the newer load still runs";
            april.resolve(4);
        }
        EXPECT_EQ(view.shown, 4);
        EXPECT_FALSE(view.load.isLoading());
        EXPECT_EQ(view.load.errorKind(), LoadError::Kind::None);
    }
}

TEST(ViewLoad, ALoadWhoseViewClosedMidFlightChangesNothing) {
    struct Case {
        const char* name;
        bool destroyed;  // the view is gone, rather than closed while it still exists
        bool fails;
    };
    for (const Case c : {Case{"destroyed, answer", true, false}, Case{"destroyed, failure", true, true},
                         Case{"closed, answer", false, false}, Case{"closed, failure", false, true}}) {
        SCOPED_TRACE(c.name);
        // Declared before the view and outside it, so that it can still answer after the view has
        // been destroyed.
        PendingAnswer pending;
        auto view = std::make_unique<View>();
        int loadingChanges = 0;
        int errorChanges = 0;
        QObject::connect(&view->load, &ViewLoad::isLoadingChanged, [&] { ++loadingChanges; });
        QObject::connect(&view->load, &ViewLoad::errorChanged, [&] { ++errorChanges; });
        view->start(pending);
        // Starting the load may itself emit these signals, so the counts are taken after start();
        // only changes caused by closing or by the late answer would make a difference.
        const int loadingChangesBefore = loadingChanges;
        const int errorChangesBefore = errorChanges;
        if (c.destroyed) {
            view.reset();
        } else {
            view->load.close();
        }
        if (c.fails) {
            pending.fail(std::make_exception_ptr(ApiException(500, QStringLiteral("boom"))));
        } else {
            pending.resolve(7);
        }
        EXPECT_EQ(loadingChanges, loadingChangesBefore);
        EXPECT_EQ(errorChanges, errorChangesBefore);
        // With the view destroyed there is no state left to read, and the signal counts above are
        // the only check; a closed view must also show neither value nor error.
        if (view) {
            EXPECT_EQ(view->shown, std::nullopt);
            EXPECT_EQ(view->load.errorKind(), LoadError::Kind::None);
        }
    }
}

TEST(ViewLoad, ARequestNobodyWaitsForIsAskedToStopAtOnce) {
    struct Case {
        const char* name;
        // The second argument is used only by the row that starts a newer load; the other two
        // leave that answer unstarted.
        std::function<void(std::unique_ptr<View>&, PendingAnswer&)> leave;
    };
    const Case cases[] = {
        {"a newer load began", [](std::unique_ptr<View>& view, PendingAnswer& next) { view->start(next); }},
        {"the view closed", [](std::unique_ptr<View>& view, PendingAnswer&) { view->load.close(); }},
        {"the view is gone", [](std::unique_ptr<View>& view, PendingAnswer&) { view.reset(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto view = std::make_unique<View>();
        PendingAnswer first, next;
        view->start(first);
        EXPECT_FALSE(first.stopRequested()) << "the latest load's request goes on";
        c.leave(view, next);
        // Checked before the first request has answered: the stop must be asked for by the act of
        // leaving, not when the outdated answer arrives.
        EXPECT_TRUE(first.stopRequested());
        // In the first row this proves that the stop reaches only the replaced request and not its
        // successor. In the others the request never began, so its token cannot report a stop.
        EXPECT_FALSE(next.stopRequested());
        // The request gives up as a cancelled one does; nothing is written.
        first.fail(std::make_exception_ptr(TransportError::cancelled()));
        // In the first row the view still has a live load at this point, and the cancellation of
        // the older request must not appear as that load's error.
        if (view) {
            EXPECT_EQ(view->shown, std::nullopt);
            EXPECT_EQ(view->load.errorKind(), LoadError::Kind::None);
        }
    }
}

TEST(ViewLoad, EveryEndingClearsIsLoadingAndKeepsTheFailure) {
    struct Case {
        const char* name;
        std::function<void(PendingAnswer&)> settle;
        // Separate from settle because showing the answer can fail too: one row resolves normally
        // and then throws from here, and the exception must end up as the load's error rather than
        // escape.
        std::function<void(int)> apply;
        LoadError::Kind kind;
        const char* text;
    };
    const auto show = [](int) {};
    const Case cases[] = {
        {"success", [](PendingAnswer& p) { p.resolve(1); }, show, LoadError::Kind::None, ""},
        {"back-office failure",
         [](PendingAnswer& p) { p.fail(std::make_exception_ptr(ApiException(500, QStringLiteral("Oops")))); },
         show, LoadError::Kind::Other, "ApiException: 500 - Oops"},
        {"a month without data",
         [](PendingAnswer& p) {
             // The same exception type as in the row above, but status 404 ends as NotFound where
             // 500 ends as Other.
             p.fail(std::make_exception_ptr(ApiException(404, QStringLiteral("Not found"))));
         },
         show, LoadError::Kind::NotFound, "ApiException: 404 - Not found"},
        {"exception while showing the answer", [](PendingAnswer& p) { p.resolve(1); },
         [](int) { throw std::runtime_error("items[0].quantity: expected a number"); },
         LoadError::Kind::Other, "items[0].quantity: expected a number"},
        {"an exception of no standard type", [](PendingAnswer& p) { p.fail(std::make_exception_ptr(42)); },
         show, LoadError::Kind::Other, "Unknown error"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A bare ViewLoad is used instead of View, because each row supplies its own callback for
        // showing the value.
        ViewLoad load;
        PendingAnswer pending;
        load.run(pending.request(), c.apply);
        EXPECT_TRUE(load.isLoading());
        c.settle(pending);
        // Holds for failures as well as for success: a flag left set after an exception would keep
        // the view loading for good.
        EXPECT_FALSE(load.isLoading());
        EXPECT_EQ(load.errorKind(), c.kind);
        EXPECT_EQ(load.errorText(), QString::fromUtf8(c.text));
    }
}

TEST(ViewLoad, ALoadStartedAfterAFailureClearsTheOldError) {
    ViewLoad load;
    PendingAnswer failing, next;
    load.run(failing.request(), [](int) {});
    failing.fail(std::make_exception_ptr(ApiException(500, QStringLiteral("Oops"))));
    // Makes sure there is an old error to clear; otherwise the checks after the second run() would
    // prove nothing.
    ASSERT_EQ(load.errorKind(), LoadError::Kind::Other);

    load.run(next.request(), [](int) {});
    EXPECT_EQ(load.errorKind(), LoadError::Kind::None) << "cleared as soon as the new load starts";
    // Qt treats a null and an empty QString as equal, so this accepts either form of no text.
    EXPECT_EQ(load.errorText(), QString());
    EXPECT_TRUE(load.isLoading());
    next.resolve(2);
    EXPECT_EQ(load.errorKind(), LoadError::Kind::None);
}

TEST(LoadError, FailuresCallForTheirPageAndNameTheirCause) {
    using Cause = LoadError::Cause;
    struct Case {
        const char* name;
        // An exception_ptr lets one table hold unrelated exception types, and a null one stands
        // for no failure, which must give Kind::None and Cause::None.
        std::exception_ptr error;
        LoadError::Kind kind;
        // Tells something only for Kind::Connection; the rows of other kinds all expect
        // ServerUnavailable, so it must not be read without looking at the kind.
        ConnectionErrorType type;
        // Only ApiException carries an HTTP status; failures without one are expected to give 0.
        int status;
        // Finer than the kind: 503, 401 and a malformed document are all Kind::Other, yet their
        // causes are ServerError, RefusedKey and MalformedAnswer.
        Cause cause;
    };
    const Case cases[] = {
        {"refused",
         std::make_exception_ptr(TransportError::fromReply(QNetworkReply::ConnectionRefusedError,
                                                           QStringLiteral("Connection refused"))),
         LoadError::Kind::Connection, ConnectionErrorType::ServerUnavailable, 0, Cause::Unreachable},
        {"no network",
         std::make_exception_ptr(TransportError::fromReply(QNetworkReply::HostNotFoundError,
                                                           QStringLiteral("Host nowhere not found"))),
         LoadError::Kind::Connection, ConnectionErrorType::NoNetwork, 0, Cause::NoNetwork},
        {"server error", std::make_exception_ptr(ApiException(503, QStringLiteral("down"))),
         LoadError::Kind::Other, ConnectionErrorType::ServerUnavailable, 503, Cause::ServerError},
        {"404 is no data, even with a socket phrase in its message",
         std::make_exception_ptr(ApiException(404, QStringLiteral("Connection refused"))),
         LoadError::Kind::NotFound, ConnectionErrorType::ServerUnavailable, 404, Cause::NoData},
        {"a refused key", std::make_exception_ptr(ApiException(401, QStringLiteral("Invalid API key"))),
         LoadError::Kind::Other, ConnectionErrorType::ServerUnavailable, 401, Cause::RefusedKey},
        {"a forbidden key", std::make_exception_ptr(ApiException(403, QStringLiteral("Forbidden"))),
         LoadError::Kind::Other, ConnectionErrorType::ServerUnavailable, 403, Cause::RefusedKey},
        {"a document that does not fit",
         std::make_exception_ptr(JsonReadError("items[0].quantity", "expected a number")),
         LoadError::Kind::Other, ConnectionErrorType::ServerUnavailable, 0, Cause::MalformedAnswer},
        {"a body that is not text", std::make_exception_ptr(BodyDecodeError("invalid UTF-8")),
         LoadError::Kind::Other, ConnectionErrorType::ServerUnavailable, 0, Cause::MalformedAnswer},
        {"anything else", std::make_exception_ptr(std::runtime_error("odd")), LoadError::Kind::Other,
         ConnectionErrorType::ServerUnavailable, 0, Cause::Other},
        {"none", std::exception_ptr(), LoadError::Kind::None, ConnectionErrorType::ServerUnavailable, 0,
         Cause::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const LoadError error = LoadError::from(c.error);
        EXPECT_EQ(error.kind, c.kind);
        EXPECT_EQ(error.connectionType, c.type);
        EXPECT_EQ(error.statusCode, c.status);
        EXPECT_EQ(error.cause, c.cause);
    }
}

// The screen reader hears the failure in words in the active language; the raw text stays the detail.
TEST(LoadError, DescribesTheFailureInWordsInTheActiveLanguage) {
    const std::exception_ptr serverError = std::make_exception_ptr(ApiException(503, QStringLiteral("down")));
    struct Case {
        const char* language;
        const char* serverError;
        const char* noNetwork;
    };
    for (const Case& c : {Case{"en", "The back office answered with an error (503)",
                               "No network: the back office cannot be reached"},
                          Case{"fr", "Le back-office a répondu par une erreur (503)",
                               "Pas de réseau : le back-office est injoignable"}}) {
        SCOPED_TRACE(c.language);
        // Set before description() is called, since the same 503 must read in English in the first
        // pass and in French in the second, with the status number kept in both sentences.
        LanguageManager::instance().setPreferredLanguages({QString::fromUtf8(c.language)});
        const LoadError error = LoadError::from(serverError);
        EXPECT_EQ(error.description(), QString::fromUtf8(c.serverError));
        EXPECT_EQ(error.text, QStringLiteral("ApiException: 503 - down")) << "the detail is untranslated";
        EXPECT_EQ(LoadError::from(std::make_exception_ptr(TransportError::fromReply(
                                      QNetworkReply::HostNotFoundError, QStringLiteral("Host x not found"))))
                      .description(),
                  QString::fromUtf8(c.noNetwork));
    }
    // The language manager is process-wide and the loop ends in French, so English is set again
    // for the tests that follow. The EXPECT checks above do not leave the function when they fail,
    // so this line is still reached.
    LanguageManager::instance().setPreferredLanguages({QStringLiteral("en")});
    EXPECT_EQ(LoadError::from(std::exception_ptr()).description(), QString());
}

}  // namespace

#pragma once

#include "core/async/load_guard.h"
#include "core/async/reading_thread.h"
#include "features/consumption/states/load_error.h"

#include <QtQml/qqmlregistration.h>
#include <QCoroTask>
#include <QObject>
#include <exception>
#include <stop_token>
#include <type_traits>
#include <utility>

// The loading side of a view's state: whether a load runs, and what the last one failed with. Only
// the latest load of a still-living view writes anything; `isLoading` is cleared on every path.
class ViewLoad : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by a view's state")
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY isLoadingChanged)
    Q_PROPERTY(LoadError::Kind errorKind READ errorKind NOTIFY errorChanged)
    Q_PROPERTY(ConnectionError::Type connectionErrorType READ connectionErrorType NOTIFY errorChanged)
    Q_PROPERTY(QString errorText READ errorText NOTIFY errorChanged)
    // The failure in words, in the active language (errorText is its detail).
    Q_PROPERTY(QString errorDescription READ errorDescription NOTIFY errorChanged)

public:
    explicit ViewLoad(QObject* parent = nullptr) : QObject(parent) {}

    bool isLoading() const { return isLoading_; }
    const LoadError& error() const { return error_; }
    LoadError::Kind errorKind() const { return error_.kind; }
    ConnectionError::Type connectionErrorType() const { return error_.connectionType; }
    const QString& errorText() const { return error_.text; }
    QString errorDescription() const { return error_.description(); }

    // Starts `request` (given a std::stop_token) and hands its value to `apply`, unless a newer load
    // began or the view closed meanwhile. A failure of either becomes `error`. Stop is requested as
    // soon as the load is superseded or the view closes: nobody waits for the request any more, and it
    // gives up (its reply aborted, its reading stopped) rather than bringing back a month for nobody.
    // `request` and `apply` are parameters rather than captures on purpose: they live in this
    // coroutine's frame, whereas a temporary lambda's captures die at its first suspension.
    template <typename Request, typename Apply>
    QCoro::Task<> run(Request request, Apply apply) {
        using T = typename std::invoke_result_t<Request&, std::stop_token>::value_type;
        const LoadGuard::Ticket ticket = begin();
        std::exception_ptr failure;
        try {
            QCoro::Task<T> requested = request(ticket.stopToken());
            T value = co_await std::move(requested);
            if (!ticket.current()) {
                // A superseded month can be as large as the one shown: it is freed off this thread.
                ReadingThread::dispose(std::move(value));
                co_return;
            }
            apply(std::move(value));
        } catch (...) {
            failure = std::current_exception();
        }
        if (ticket.current()) {
            finish(failure);
        }
    }

    // The view is closing: loads still on their way change nothing.
    void close() { guard_.invalidate(); }

signals:
    void isLoadingChanged();
    void errorChanged();

private:
    LoadGuard::Ticket begin();
    void finish(const std::exception_ptr& failure);
    void setLoading(bool loading);
    void setError(LoadError error);

    LoadGuard guard_;
    bool isLoading_ = false;
    LoadError error_;
};

#pragma once

#include <QCoroTask>

// Runs a task to its end on a local event loop and returns its result (or rethrows its error).
template <typename T>
T runTask(QCoro::Task<T>&& task) {
    return QCoro::waitFor(std::move(task));
}

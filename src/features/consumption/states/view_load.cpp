/*
 * Moves a view's load between running and settled: begin() takes the ticket, clears the old error
 * and raises the flag; finish() stores the outcome first, then lowers it.
 */
#include "features/consumption/states/view_load.h"

LoadGuard::Ticket ViewLoad::begin() {
    LoadGuard::Ticket ticket = guard_.begin();
    setError(LoadError{});
    setLoading(true);
    return ticket;
}

void ViewLoad::finish(const std::exception_ptr& failure) {
    setError(LoadError::from(failure));
    setLoading(false);
}

void ViewLoad::setLoading(bool loading) {
    if (isLoading_ != loading) {
        isLoading_ = loading;
        emit isLoadingChanged();
    }
}

void ViewLoad::setError(LoadError error) {
    // Compared before the move below, since `error` may be emptied by it.
    const bool changes = error.kind != error_.kind || error.text != error_.text ||
                         error.statusCode != error_.statusCode ||
                         error.connectionType != error_.connectionType;
    error_ = std::move(error);
    if (changes) {
        emit errorChanged();
    }
}

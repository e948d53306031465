/*
 * Feeds each piece of a body through the UTF-8 check, the document stream and the optional copy in
 * turn, and holds the outcome back until the end.
 */
#include "services/operator_month_reading.h"

#include "core/http/transport_error.h"

#include <string_view>

OperatorMonthReading::OperatorMonthReading(OperatorMonthStream::Consumer consumer,
                                           OperatorMonthStream::Machines machines, std::stop_token stop,
                                           PieceCopy copy)
    : stop_(std::move(stop)), copy_(std::move(copy)), stream_(std::move(consumer), machines) {}

void OperatorMonthReading::append(QByteArrayView bytes) noexcept {
    if (failure_ || bytes.isEmpty() || stop_.stop_requested()) {
        return;
    }
    empty_ = false;
    try {
        const std::string_view text(bytes.constData(), static_cast<std::size_t>(bytes.size()));
        // If this throws, the piece reaches neither the stream nor the copy.
        utf8_.append(text);
        stream_.append(text);
        if (copy_) {
            copy_(bytes);
        }
    } catch (...) {
        // A throw from the copy lands here too, and fails the whole reading.
        failure_ = std::current_exception();
    }
}

void OperatorMonthReading::finish() {
    // Tested before the kept failure, so a cancelled reading reports cancellation even if a piece
    // failed earlier.
    if (stop_.stop_requested()) {
        throw TransportError::cancelled();
    }
    if (failure_) {
        std::rethrow_exception(failure_);
    }
    utf8_.finish();
    if (empty_) {
        stream_.append("{}");  // an empty success body reads as an empty object, as a whole one does
    }
    stream_.finish();
}

#pragma once

#include "core/http/body_decoding.h"
#include "services/documents/operator_month_stream.h"

#include <QByteArray>
#include <QByteArrayView>
#include <exception>
#include <functional>
#include <stop_token>

// A month by operator read on the reading thread as the back office's answer comes in: each piece of
// the body is checked as UTF-8, as a whole body would be, and read at once. Lives on the reading thread
// from its first piece on; its pieces and its end reach it there, in order.
//
// Once `stop` is requested (nobody waits for the month any more), the pieces still to come are dropped
// unread, those already waiting for the reading thread included, and finish() throws
// TransportError::cancelled().
class OperatorMonthReading {
public:
    // Handed every piece read, on the reading thread, after the reading took it: a copy of the body
    // (a month kept on disk as it arrives).
    using PieceCopy = std::function<void(QByteArrayView)>;

    OperatorMonthReading(OperatorMonthStream::Consumer consumer, OperatorMonthStream::Machines machines,
                         std::stop_token stop = {}, PieceCopy copy = {});

    // The next piece of the body. A failure is kept for finish(): a piece that comes through a posted
    // job has nobody to throw to.
    void append(QByteArrayView bytes) noexcept;
    // Once the body is whole: throws its failure (the text's, else the document's), if it has one.
    void finish();

private:
    std::stop_token stop_;
    PieceCopy copy_;
    Utf8BodyCheck utf8_;
    OperatorMonthStream stream_;
    std::exception_ptr failure_;
    bool empty_ = true;
};

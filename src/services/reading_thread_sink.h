#pragma once

#include "core/http/http_client.h"
#include "services/operator_month_reading.h"

#include <functional>
#include <memory>

// Hands a success body in UTF-8 to a month read on the reading thread as it arrives, piece by piece;
// any other answer stays whole, for the usual handling (took() tells which). What waits for the reading
// thread, over every answer read this way at once, is kept to a few megabytes: enough that the thread
// always has its next piece, little enough that a month arriving faster than it is read waits in the
// connections (the server held back) rather than in memory.
class ReadingThreadSink final : public BodySink {
public:
    explicit ReadingThreadSink(std::shared_ptr<OperatorMonthReading> reading);
    ~ReadingThreadSink() override;

    bool wants(const HttpResponse& head) override;
    void take(QByteArray bytes) override;
    bool ready() override;
    void setResume(std::function<void()> resume) override;
    bool took() const { return took_; }

    struct Waiter;

private:
    std::shared_ptr<OperatorMonthReading> reading_;
    std::shared_ptr<Waiter> waiter_;
    bool took_ = false;
};

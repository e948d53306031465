#pragma once

#include "services/month_source.h"

#include <QDateTime>
#include <exception>
#include <optional>
#include <stop_token>

// What a view that reads several months for the one it shows (its history) keeps while they come in:
// how many are in, the shown month's own failure, which is the view's and stops the other reads, and
// whether the shown month is the copy kept on this computer. GUI thread only.
struct MonthsReading {
    // What an answer is for the month it was asked for.
    enum class Taken {
        value,
        // The back office has no such month.
        absent,
        failed,
        // Nobody waits for it any more: it does not count.
        skipped,
    };

    int done = 0;
    std::exception_ptr monthFailure;
    // The shown month is the kept copy fetched then: the back office could not be reached.
    std::optional<QDateTime> offlineSince;
    // Requested once nobody waits for the reads under way: the load is superseded or the view closed,
    // or the shown month failed and its error shows without waiting for the others.
    std::stop_source stop;

    template <typename T>
    Taken take(const MonthSource::Answer<T>& answer, bool shownMonth) {
        if (answer.outcome == MonthSource::Outcome::skipped) {
            return Taken::skipped;
        }
        ++done;
        if (answer.outcome == MonthSource::Outcome::value) {
            if (shownMonth && answer.offline) {
                offlineSince = answer.keptAt;
            }
            return Taken::value;
        }
        if (shownMonth) {
            monthFailure = answer.failure;
            stop.request_stop();
        }
        return answer.outcome == MonthSource::Outcome::notFound ? Taken::absent : Taken::failed;
    }
};

#pragma once

#include <QString>

// How far a view that reads several months for the one it shows has got: which load it counts for (the
// reads of a superseded load say nothing), how many months that load reads and how many are in.
class MonthsProgress {
public:
    // A new load of `toRead` months, nothing in yet: its number, which its reads report with.
    int restart(int toRead) {
        ++generation_;
        toRead_ = toRead;
        done_ = 0;
        return generation_;
    }
    // The load reads `toRead` months after all (known once it began).
    void setToRead(int toRead) { toRead_ = toRead; }
    // A read of load `generation` brought the count to `done`: true when that moved the progress.
    bool reached(int generation, int done) {
        if (generation != generation_ || done == done_) {
            return false;
        }
        done_ = done;
        return true;
    }

    int generation() const { return generation_; }
    double fraction() const { return toRead_ > 0 ? static_cast<double>(done_) / toRead_ : 0.0; }
    // "Reading month 3 of 7": the month being read, in the active language.
    QString text() const;

private:
    int generation_ = 0;
    int toRead_ = 0;
    int done_ = 0;
};

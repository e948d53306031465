/*
 * Holds the month that the views follow, and cuts a choice past the clock's current month back to
 * that month. Choices and steps end in setPeriod, which stores year and month together before it
 * signals, so a listener sees no half-made date. Creation by QML is the exception: the two are
 * written singly, and componentComplete brings the result into range.
 */
#include "features/consumption/states/month_choice.h"

#include "l10n/language_manager.h"

namespace {
constexpr int kClockWatchMs = 60 * 1000;

QString labelOf(Period p) {
    return LanguageManager::instance().monthLabel(p.year, p.month);
}
}  // namespace

// clock_ is declared before period_, so it is already set when period_ calls it.
MonthChoice::MonthChoice(QObject* parent)
    : QObject(parent), clock_([] { return QDate::currentDate(); }), period_(period::containing(clock_())) {
    clockWatch_.setInterval(kClockWatchMs);
    connect(&clockWatch_, &QTimer::timeout, this, &MonthChoice::refreshCanGoForward);
    clockWatch_.start();
    connect(&LanguageManager::instance(), &LanguageManager::languageChanged, this,
            &MonthChoice::labelChanged);
}

void MonthChoice::setClock(Clock clock) {
    clock_ = std::move(clock);
    setPeriod(period::containing(clock_()));
}

bool MonthChoice::canGoForward() const {
    return !period::isCurrentOrLater(period_, clock_());
}

QString MonthChoice::label() const {
    return labelOf(period_);
}

QString MonthChoice::previousLabel() const {
    return labelOf(period::previous(period_));
}

QString MonthChoice::nextLabel() const {
    // Worked out without the clock, unlike next(): 12/2025 gives 1/2026.
    return labelOf(period_.month == 12 ? Period{period_.year + 1, 1}
                                       : Period{period_.year, period_.month + 1});
}

void MonthChoice::choose(Period chosen) {
    const QDate today = clock_();
    setPeriod(period::isCurrentOrLater(chosen, today) ? period::containing(today) : chosen);
}

void MonthChoice::choose(int year, int month) {
    if (month >= 1 && month <= 12) {
        choose(Period{year, month});
    }
}

void MonthChoice::setYear(int year) {
    setGiven(&Period::year, year);
}

void MonthChoice::setMonth(int month) {
    setGiven(&Period::month, month);
}

void MonthChoice::setGiven(int Period::*field, int value) {
    if (!creating_) {
        qWarning("A choice of month is written as it is created: later, choose the year and month together");
        return;
    }
    period_.*field = value;
    emit changed();
    emit labelChanged();
}

void MonthChoice::componentComplete() {
    // choose() refreshes the forward button even when the month stays the same, which the single
    // writes did not do.
    creating_ = false;
    // What was given may lie past the current month or outside the year.
    choose(period_.month >= 1 && period_.month <= 12 ? period_ : period::containing(clock_()));
}

void MonthChoice::previous() {
    setPeriod(period::previous(period_));
}

void MonthChoice::next() {
    setPeriod(period::next(period_, clock_()));
}

void MonthChoice::setPeriod(Period p) {
    if (!(p == period_)) {
        period_ = p;
        emit changed();
        emit labelChanged();
    }
    // Outside the test above, because setClock can move today while the month stays.
    refreshCanGoForward();
}

void MonthChoice::refreshCanGoForward() {
    const bool can = canGoForward();
    if (can != canGoForward_) {
        canGoForward_ = can;
        emit canGoForwardChanged();
    }
}

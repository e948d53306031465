#include "features/dashboard/states/dashboard_state.h"

#include "l10n/language_manager.h"

namespace {
constexpr int kClockWatchMs = 60 * 1000;
}

DashboardState::DashboardState(QObject* parent)
    : QObject(parent), clock_([] { return QDate::currentDate(); }), period_(period::containing(clock_())) {
    clockWatch_.setInterval(kClockWatchMs);
    connect(&clockWatch_, &QTimer::timeout, this, &DashboardState::refreshCanGoForward);
    clockWatch_.start();
    connect(&LanguageManager::instance(), &LanguageManager::languageChanged, this,
            &DashboardState::monthLabelChanged);
}

void DashboardState::setClock(Clock clock) {
    clock_ = std::move(clock);
    setPeriod(period::containing(clock_()));
}

DashboardState::View DashboardState::contentView() const {
    switch (selectedView_) {
        case View::Home:
        case View::Consumption:
        case View::ByMachineType:
        case View::ByOperator:
        case View::UnusualRefills:
        case View::About:
            return selectedView_;
    }
    // QML hands over any integer.
    return View::Home;
}

namespace {
QString labelOf(Period p) {
    return LanguageManager::instance().monthLabel(p.year, p.month);
}
}  // namespace

QString DashboardState::monthLabel() const {
    return labelOf(period_);
}

QString DashboardState::previousMonthLabel() const {
    return labelOf(period::previous(period_));
}

QString DashboardState::nextMonthLabel() const {
    return labelOf(period_.month == 12 ? Period{period_.year + 1, 1}
                                       : Period{period_.year, period_.month + 1});
}

bool DashboardState::canGoForward() const {
    return !period::isCurrentOrLater(period_, clock_());
}

void DashboardState::selectView(View view) {
    if (selectedView_ != view) {
        selectedView_ = view;
        emit selectedViewChanged();
    }
}

void DashboardState::previousMonth() {
    setPeriod(period::previous(period_));
}

void DashboardState::nextMonth() {
    setPeriod(period::next(period_, clock_()));
}

void DashboardState::selectMonth(int year, int month) {
    if (month < 1 || month > 12) {
        return;
    }
    const QDate today = clock_();
    const Period chosen{year, month};
    setPeriod(period::isCurrentOrLater(chosen, today) ? period::containing(today) : chosen);
}

void DashboardState::toggleSidebar() {
    sidebarVisible_ = !sidebarVisible_;
    emit sidebarVisibleChanged();
}

void DashboardState::hideSidebar() {
    if (sidebarVisible_) {
        sidebarVisible_ = false;
        emit sidebarVisibleChanged();
    }
}

void DashboardState::setPeriod(Period p) {
    if (!(p == period_)) {
        period_ = p;
        emit periodChanged();
        emit monthLabelChanged();
    }
    refreshCanGoForward();
}

void DashboardState::refreshCanGoForward() {
    const bool can = canGoForward();
    if (can != canGoForward_) {
        canGoForward_ = can;
        emit canGoForwardChanged();
    }
}

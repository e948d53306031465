#pragma once

#include "features/dashboard/states/period.h"

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QTimer>
#include <functional>

// The dashboard's state: which view fills the content area, whether the sidebar shows, and the
// selected period, which never moves past the current month of the local clock.
class DashboardState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(View selectedView READ selectedView WRITE selectView NOTIFY selectedViewChanged)
    // The view actually shown: a value without a view shows home.
    Q_PROPERTY(View contentView READ contentView NOTIFY selectedViewChanged)
    Q_PROPERTY(bool sidebarVisible READ sidebarVisible NOTIFY sidebarVisibleChanged)
    Q_PROPERTY(int selectedYear READ selectedYear NOTIFY periodChanged)
    Q_PROPERTY(int selectedMonth READ selectedMonth NOTIFY periodChanged)
    Q_PROPERTY(bool canGoForward READ canGoForward NOTIFY canGoForwardChanged)
    // "March 2025", "Mars 2025": follows the period and the active language.
    Q_PROPERTY(QString monthLabel READ monthLabel NOTIFY monthLabelChanged)
    // The months that the back and forward buttons lead to, labelled alike (forward names the
    // calendar's next month even while it cannot be reached).
    Q_PROPERTY(QString previousMonthLabel READ previousMonthLabel NOTIFY monthLabelChanged)
    Q_PROPERTY(QString nextMonthLabel READ nextMonthLabel NOTIFY monthLabelChanged)

public:
    enum class View { Home, Consumption, ByMachineType, ByOperator, UnusualRefills, About };
    Q_ENUM(View)

    using Clock = std::function<QDate()>;

    explicit DashboardState(QObject* parent = nullptr);
    // For tests: a clock other than the local one. The period restarts at its current month.
    void setClock(Clock clock);

    View selectedView() const { return selectedView_; }
    View contentView() const;
    bool sidebarVisible() const { return sidebarVisible_; }
    int selectedYear() const { return period_.year; }
    int selectedMonth() const { return period_.month; }
    bool canGoForward() const;
    QString monthLabel() const;
    QString previousMonthLabel() const;
    QString nextMonthLabel() const;

    Q_INVOKABLE void selectView(DashboardState::View view);
    Q_INVOKABLE void previousMonth();
    Q_INVOKABLE void nextMonth();
    // A month picked elsewhere (a bar of a view's chart); a month past the current one selects the
    // current one, a month outside 1 to 12 nothing.
    Q_INVOKABLE void selectMonth(int year, int month);
    Q_INVOKABLE void toggleSidebar();
    Q_INVOKABLE void hideSidebar();

signals:
    void selectedViewChanged();
    void sidebarVisibleChanged();
    void periodChanged();
    void canGoForwardChanged();
    void monthLabelChanged();

private:
    void setPeriod(Period p);
    void refreshCanGoForward();

    Clock clock_;
    View selectedView_ = View::Home;
    bool sidebarVisible_ = true;
    Period period_;
    bool canGoForward_ = false;
    // The month can turn while the window stays open: the forward button must notice.
    QTimer clockWatch_;
};

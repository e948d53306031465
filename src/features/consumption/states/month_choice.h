#pragma once

#include "core/utils/period.h"

#include <QtQml/qqmlregistration.h>
#include <QDate>
#include <QObject>
#include <QQmlParserStatus>
#include <QTimer>
#include <functional>

// The month the views show: one value, chosen by the dashboard's month buttons or a bar of a chart,
// never past the current month of the clock. The views are given the choice itself, and follow it:
// a change is one step, December to January included, and reaches them without passing through QML.
// A choice made without a dashboard (a view shown on its own) starts, and stays, at the current month.
class MonthChoice : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    // Written only as QML creates the choice (a month other than the current one to start at); later
    // choices go through choose(), one step for both.
    Q_PROPERTY(int year READ year WRITE setYear NOTIFY changed)
    Q_PROPERTY(int month READ month WRITE setMonth NOTIFY changed)
    Q_PROPERTY(bool canGoForward READ canGoForward NOTIFY canGoForwardChanged)
    // "March 2025", "Mars 2025": follows the month and the active language.
    Q_PROPERTY(QString label READ label NOTIFY labelChanged)
    // The months that the back and forward buttons lead to, labelled alike (forward names the
    // calendar's next month even while it cannot be reached).
    Q_PROPERTY(QString previousLabel READ previousLabel NOTIFY labelChanged)
    Q_PROPERTY(QString nextLabel READ nextLabel NOTIFY labelChanged)

public:
    using Clock = std::function<QDate()>;

    explicit MonthChoice(QObject* parent = nullptr);
    // For tests: a clock other than the local one. The choice restarts at its current month.
    void setClock(Clock clock);

    Period period() const { return period_; }
    int year() const { return period_.year; }
    int month() const { return period_.month; }
    bool canGoForward() const;
    QString label() const;
    QString previousLabel() const;
    QString nextLabel() const;

    // A month past the current one chooses the current one.
    void choose(Period period);
    // The same for QML; a month outside 1 to 12 chooses nothing.
    Q_INVOKABLE void choose(int year, int month);
    Q_INVOKABLE void previous();
    Q_INVOKABLE void next();

    void setYear(int year);
    void setMonth(int month);
    void classBegin() override { creating_ = true; }
    void componentComplete() override;

signals:
    void changed();
    void canGoForwardChanged();
    void labelChanged();

private:
    void setPeriod(Period p);
    // The year or the month written as QML creates the choice.
    void setGiven(int Period::*field, int value);
    void refreshCanGoForward();

    Clock clock_;
    Period period_;
    // While QML creates the choice, before any view follows it, the year and the month are written
    // one at a time.
    bool creating_ = false;
    bool canGoForward_ = false;
    // The month can turn while the window stays open: the forward button must notice.
    QTimer clockWatch_;
};

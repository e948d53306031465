#pragma once

#include "features/consumption/states/month_choice.h"

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QString>

// The dashboard's state: which view fills the content area, whether the sidebar shows, and the month
// chosen for the views, which never moves past the current month of the local clock.
class DashboardState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // A view of the list of views, by its name.
    Q_PROPERTY(QString selectedView READ selectedView WRITE selectView NOTIFY selectedViewChanged)
    // The view actually shown: a name without a view shows home.
    Q_PROPERTY(QString contentView READ contentView NOTIFY selectedViewChanged)
    Q_PROPERTY(bool sidebarVisible READ sidebarVisible NOTIFY sidebarVisibleChanged)
    // Given to every view as it is created.
    Q_PROPERTY(MonthChoice* chosenMonth READ chosenMonth CONSTANT)

public:
    explicit DashboardState(QObject* parent = nullptr);

    const QString& selectedView() const { return selectedView_; }
    QString contentView() const;
    bool sidebarVisible() const { return sidebarVisible_; }
    MonthChoice* chosenMonth() { return &chosenMonth_; }

    Q_INVOKABLE void selectView(const QString& name);
    Q_INVOKABLE void toggleSidebar();
    Q_INVOKABLE void hideSidebar();

signals:
    void selectedViewChanged();
    void sidebarVisibleChanged();

private:
    QString selectedView_;
    bool sidebarVisible_ = true;
    MonthChoice chosenMonth_;
};

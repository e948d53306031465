#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>

class ApiService;
class MonthFiguresCache;
class MonthTotalsCache;
class QJSEngine;
class QQmlEngine;
class SaveFileDialog;

// What a view of a month needs from the application: the back office's client, the month totals that
// the views' charts share, the months reduced for the unusual refills, and the save dialog (none on
// the command line). A view is given them as it
// is created and never looks them up itself.
class AnalysisServices : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    AnalysisServices(ApiService& api, MonthTotalsCache& monthTotals, MonthFiguresCache& monthFigures,
                     SaveFileDialog* saveDialog, QObject* parent = nullptr);
    // QML's instance, built from the services the application registered at start-up.
    static AnalysisServices* create(QQmlEngine*, QJSEngine*);

    ApiService& api() const { return api_; }
    MonthTotalsCache& monthTotals() const { return monthTotals_; }
    MonthFiguresCache& monthFigures() const { return monthFigures_; }
    SaveFileDialog* saveDialog() const { return saveDialog_; }

private:
    ApiService& api_;
    MonthTotalsCache& monthTotals_;
    MonthFiguresCache& monthFigures_;
    SaveFileDialog* saveDialog_;
};

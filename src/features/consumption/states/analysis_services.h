#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>

class ApiService;
class MonthSource;
class QJSEngine;
class QQmlEngine;
class SaveFileDialog;

// What a view of a month needs from the application: the back office's client (reference data), the
// source of every month (documents, the charts' totals, the unusual refills' figures), and the save
// dialog (none on the command line). A view is given them as it is created and never looks them up
// itself.
class AnalysisServices : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    AnalysisServices(ApiService& api, MonthSource& months, SaveFileDialog* saveDialog,
                     QObject* parent = nullptr);
    // QML's instance, built from the services the application registered at start-up.
    static AnalysisServices* create(QQmlEngine*, QJSEngine*);

    ApiService& api() const { return api_; }
    MonthSource& months() const { return months_; }
    SaveFileDialog* saveDialog() const { return saveDialog_; }

private:
    ApiService& api_;
    MonthSource& months_;
    SaveFileDialog* saveDialog_;
};

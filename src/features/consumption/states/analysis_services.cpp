/*
 * Hands the month views the services they work with, either given directly or, for QML's
 * singleton, looked up in the registry.
 */
#include "features/consumption/states/analysis_services.h"

#include "core/platform/save_file_dialog.h"
#include "core/services/service_registry.h"
#include "services/api_service.h"
#include "services/month_source.h"

AnalysisServices::AnalysisServices(ApiService& api, MonthSource& months, SaveFileDialog* saveDialog,
                                   QObject* parent)
    : QObject(parent), api_(api), months_(months), saveDialog_(saveDialog) {}

// Made without a parent, since the QML engine takes ownership of the singleton. The dialog is
// looked up as a reference, so here its pointer is never null.
AnalysisServices* AnalysisServices::create(QQmlEngine*, QJSEngine*) {
    ServiceRegistry& registry = ServiceRegistry::instance();
    return new AnalysisServices(registry.find<ApiService>(), registry.find<MonthSource>(),
                                &registry.find<SaveFileDialog>());
}

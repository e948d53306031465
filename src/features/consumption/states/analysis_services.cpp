#include "features/consumption/states/analysis_services.h"

#include "core/platform/save_file_dialog.h"
#include "core/services/service_registry.h"
#include "services/api_service.h"
#include "services/month_totals_cache.h"

AnalysisServices::AnalysisServices(ApiService& api, MonthTotalsCache& monthTotals, SaveFileDialog* saveDialog,
                                   QObject* parent)
    : QObject(parent), api_(api), monthTotals_(monthTotals), saveDialog_(saveDialog) {}

AnalysisServices* AnalysisServices::create(QQmlEngine*, QJSEngine*) {
    ServiceRegistry& registry = ServiceRegistry::instance();
    return new AnalysisServices(registry.find<ApiService>(), registry.find<MonthTotalsCache>(),
                                &registry.find<SaveFileDialog>());
}

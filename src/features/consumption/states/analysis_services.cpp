#include "features/consumption/states/analysis_services.h"

#include "core/platform/save_file_dialog.h"
#include "core/services/service_registry.h"
#include "features/consumption/unusual/month_figures_cache.h"
#include "services/api_service.h"
#include "services/month_totals_cache.h"

AnalysisServices::AnalysisServices(ApiService& api, MonthTotalsCache& monthTotals,
                                   MonthFiguresCache& monthFigures, SaveFileDialog* saveDialog,
                                   QObject* parent)
    : QObject(parent),
      api_(api),
      monthTotals_(monthTotals),
      monthFigures_(monthFigures),
      saveDialog_(saveDialog) {}

AnalysisServices* AnalysisServices::create(QQmlEngine*, QJSEngine*) {
    ServiceRegistry& registry = ServiceRegistry::instance();
    return new AnalysisServices(registry.find<ApiService>(), registry.find<MonthTotalsCache>(),
                                registry.find<MonthFiguresCache>(), &registry.find<SaveFileDialog>());
}

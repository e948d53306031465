#pragma once

#include "core/utils/period.h"
#include "features/consumption/states/analysis_services.h"
#include "features/consumption/states/month_choice.h"

#include <memory>

// A view of a month made as QML makes it: its services and a choice of month of its own (its child)
// given before it is complete, so that its first load starts at once.
template <typename State>
std::unique_ptr<State> openMonthView(AnalysisServices& services, Period period) {
    auto view = std::make_unique<State>();
    view->setServices(&services);
    auto* chosenMonth = new MonthChoice(view.get());
    chosenMonth->choose(period);
    view->setChosenMonth(chosenMonth);
    view->componentComplete();
    return view;
}

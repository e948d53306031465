/*
 * Joins two month source answers into one all-or-nothing result, which the view's loader stores
 * before it calls back.
 */
#include "features/consumption/states/reference_data.h"

#include "features/consumption/states/analysis_services.h"
#include "features/consumption/states/month_view_state.h"
#include "services/month_source.h"

#include <QPointer>

QCoro::Task<std::optional<ReferenceData>> fetchReferenceData(MonthSource& months) {
    // Both requests are under way before either is awaited.
    QCoro::Task<MonthSource::Answer<std::vector<ItemWithCategory>>> items = months.items();
    QCoro::Task<MonthSource::Answer<std::vector<Category>>> categories = months.categories();
    const MonthSource::Answer<std::vector<ItemWithCategory>> itemList = co_await std::move(items);
    const MonthSource::Answer<std::vector<Category>> categoryList = co_await std::move(categories);
    // One missing list discards the other too, so a caller never gets items without categories.
    if (!itemList.value || !categoryList.value) {
        co_return std::nullopt;
    }
    co_return ReferenceData{indexItemsByName(*itemList.value), *categoryList.value};
}

QCoro::Task<> loadReferenceData(MonthViewState& view, ReferenceData& reference,
                                std::function<void()> received) {
    if (!view.services()) {
        co_return;
    }
    // The view can be destroyed during the await: the pointer is then null, and neither
    // `reference` nor `received` is touched.
    const QPointer<MonthViewState> self(&view);
    std::optional<ReferenceData> read = co_await fetchReferenceData(view.services()->months());
    if (!self || !read) {
        co_return;
    }
    // Filled before the callback runs, so `received` already finds the new lists in place.
    reference = std::move(*read);
    received();
}

#include "features/consumption/states/reference_data.h"

#include "services/api_service.h"

QCoro::Task<std::optional<ReferenceData>> fetchReferenceData(ApiService& api) {
    try {
        // Both requests are under way before either is awaited.
        QCoro::Task<std::vector<ItemWithCategory>> items = api.getItems();
        QCoro::Task<std::vector<Category>> categories = api.getCategories();
        std::vector<ItemWithCategory> itemList = co_await std::move(items);
        std::vector<Category> categoryList = co_await std::move(categories);
        co_return ReferenceData{indexItemsByName(itemList), std::move(categoryList)};
    } catch (...) {
        co_return std::nullopt;
    }
}

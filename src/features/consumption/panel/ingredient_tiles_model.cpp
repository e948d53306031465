#include "features/consumption/panel/ingredient_tiles_model.h"

#include "features/consumption/grids/status_presentation.h"
#include "features/consumption/panel/ingredient_panel_model.h"

IngredientTilesModel::IngredientTilesModel(const IngredientPanelModel& panel, int section, QObject* parent)
    : QAbstractListModel(parent), panel_(panel), section_(section) {}

int IngredientTilesModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : count_;
}

QHash<int, QByteArray> IngredientTilesModel::roleNames() const {
    return {{ItemNameRole, "itemName"},
            {QuantityRole, "quantity"},
            {DetailsRole, "details"},
            {StatusDotsRole, "statusDots"},
            {StatusColorRole, "statusColor"},
            {StatusTextRole, "statusText"},
            {AccessibleNameRole, "accessibleName"},
            {SelectedRole, "selected"}};
}

QVariant IngredientTilesModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) {
        return {};
    }
    const IngredientEntry& entry = panel_.shownEntry(section_, index.row());
    switch (role) {
        case ItemNameRole:
            return entry.item_name;
        case QuantityRole: {
            const FormattedQuantity quantity = formatQuantityWithUnit(entry.unit, entry.quantity);
            return quantity.number + u' ' + quantity.unit;
        }
        case DetailsRole:
            return IngredientPanelModel::details(entry);
        case StatusDotsRole:
            return buildStatusDots(entry.status).count;
        case StatusColorRole:
            return buildStatusDots(entry.status).color;
        case StatusTextRole:
            return statusLevelWord(statusLevelOf(buildStatusDots(entry.status)));
        case AccessibleNameRole:
            return IngredientPanelModel::spokenName(entry);
        case SelectedRole:
            return entry.item_name == panel_.selectedItem();
        default:
            return {};
    }
}

void IngredientTilesModel::resize(int count) {
    const int common = std::min(count_, count);
    if (count < count_) {
        beginRemoveRows({}, common, count_ - 1);
        count_ = common;
        endRemoveRows();
    }
    if (common > 0) {
        emit dataChanged(index(0), index(common - 1));
    }
    if (count > count_) {
        beginInsertRows({}, count_, count - 1);
        count_ = count;
        endInsertRows();
    }
}

void IngredientTilesModel::refresh() {
    if (count_ > 0) {
        emit dataChanged(index(0), index(count_ - 1));
    }
}

void IngredientTilesModel::refreshSelection(int tile) {
    emit dataChanged(index(tile), index(tile), {SelectedRole});
}

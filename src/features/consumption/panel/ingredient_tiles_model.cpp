/*
 * Gives QML a list that knows only its number of tiles and asks the callback received at
 * construction for each value. Changes of count_ are made between the begin and end calls that
 * announce them, so views stay in step.
 */
#include "features/consumption/panel/ingredient_tiles_model.h"

IngredientTilesModel::IngredientTilesModel(TileData tileData, QObject* parent)
    : QAbstractListModel(parent), tileData_(std::move(tileData)) {}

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
    return tileData_(index.row(), role);
}

// From 5 tiles to 3, tiles 3 and 4 leave and 0 to 2 are reread; from 3 to 5, 0 to 2 are reread and
// 3 and 4 inserted.
void IngredientTilesModel::resize(int count) {
    const int common = std::min(count_, count);
    takeFrom(count);
    if (common > 0) {
        emit dataChanged(index(0), index(common - 1));
    }
    if (count > count_) {
        beginInsertRows({}, count_, count - 1);
        count_ = count;
        endInsertRows();
    }
}

void IngredientTilesModel::takeFrom(int count) {
    if (count < count_) {
        beginRemoveRows({}, count, count_ - 1);
        count_ = count;
        endRemoveRows();
    }
}

void IngredientTilesModel::refresh() {
    if (count_ > 0) {
        emit dataChanged(index(0), index(count_ - 1));
    }
}

// Naming the role spares views from rereading the tile's texts; `tile` must be below count_.
void IngredientTilesModel::refreshSelection(int tile) {
    emit dataChanged(index(tile), index(tile), {SelectedRole});
}

#include "features/consumption/panel/ingredient_panel_model.h"

#include "features/consumption/grids/status_presentation.h"
#include "l10n/language_manager.h"

#include <QCoreApplication>
#include <QVariantMap>

IngredientPanelModel::IngredientPanelModel(QObject* parent) : QAbstractListModel(parent) {
    // The tiles' texts are in the active language.
    connect(&LanguageManager::instance(), &LanguageManager::languageChanged, this,
            &IngredientPanelModel::refreshTiles);
}

int IngredientPanelModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(sections_.size());
}

QHash<int, QByteArray> IngredientPanelModel::roleNames() const {
    return {{CategoryNameRole, "categoryName"},
            {CategoryIconRole, "categoryIcon"},
            {ItemCountRole, "itemCount"},
            {TotalRole, "total"},
            {TilesRole, "tiles"}};
}

QString IngredientPanelModel::details(const IngredientEntry& entry) {
    const FormattedQuantity average = formatAvgPerVisit(entry.visit_count, entry.unit, entry.quantity);
    return QString::number(entry.visit_count) + u' ' +
           QCoreApplication::translate("IngredientPanel", "Visits").toLower() + QStringLiteral(" · ") +
           QCoreApplication::translate("IngredientPanel", "avg/vis") + u' ' + average.number + u' ' +
           average.unit + entry.suffix;
}

QVariant IngredientPanelModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) {
        return {};
    }
    const CategorySection& section = sections_[static_cast<std::size_t>(index.row())];
    switch (role) {
        case CategoryNameRole:
            return section.category_name;
        case CategoryIconRole:
            return section.category_icon;
        case ItemCountRole:
            return section.itemCount();
        case TotalRole:
            return section.total.number + u' ' + section.total.unit;
        case TilesRole: {
            QVariantList tiles;
            tiles.reserve(section.itemCount());
            for (const IngredientEntry& entry : section.items) {
                const StatusDots dots = buildStatusDots(entry.status);
                const FormattedQuantity quantity = formatQuantityWithUnit(entry.unit, entry.quantity);
                tiles.append(QVariantMap{{QStringLiteral("itemName"), entry.item_name},
                                         {QStringLiteral("quantity"), quantity.number + u' ' + quantity.unit},
                                         {QStringLiteral("details"), details(entry)},
                                         {QStringLiteral("statusDots"), dots.count},
                                         {QStringLiteral("statusColor"), dots.color},
                                         {QStringLiteral("selected"), entry.item_name == selectedItem_}});
            }
            return tiles;
        }
        default:
            return {};
    }
}

void IngredientPanelModel::setSections(std::vector<CategorySection> sections) {
    const int before = rowCount();
    beginResetModel();
    sections_ = std::move(sections);
    endResetModel();
    if (rowCount() != before) {
        emit countChanged();
    }
}

void IngredientPanelModel::setSelectedItem(const QString& name) {
    if (selectedItem_ == name) {
        return;
    }
    selectedItem_ = name;
    emit selectedItemChanged();
    refreshTiles();
}

void IngredientPanelModel::refreshTiles() {
    if (!sections_.empty()) {
        emit dataChanged(index(0), index(rowCount() - 1), {TilesRole});
    }
}

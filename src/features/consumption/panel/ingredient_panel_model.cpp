/*
 * Turns ingredient sections into the rows and nested tile models that QML lists, narrowed by a
 * filter and marked with a selection. A new month and a new filter text both pass through
 * filtered(), which picks indexes, and show(), which updates the rows. shown_ holds only indexes
 * into sections_, so the two must change together, and tiles_ keeps one model per row shown. Those
 * models store no content: they call back into tileData(), which follows the indexes when read.
 */
#include "features/consumption/panel/ingredient_panel_model.h"

#include "core/utils/search_text.h"
#include "features/consumption/grids/status_presentation.h"
#include "l10n/language_manager.h"

#include <QCoreApplication>
#include <QQmlEngine>
#include <algorithm>
#include <iterator>
#include <utility>

IngredientPanelModel::IngredientPanelModel(QObject* parent) : QAbstractListModel(parent) {
    // The tiles' texts are in the active language.
    connect(&LanguageManager::instance(), &LanguageManager::languageChanged, this,
            &IngredientPanelModel::refreshTiles);
}

IngredientPanelModel::~IngredientPanelModel() {
    // Nothing reads them once the panel is gone: no need to wait.
    for (auto& tiles : tiles_) {
        // release() empties the pointer first; otherwise LaterDeleter would run on the same object
        // when tiles_ is destroyed.
        delete tiles.release();
    }
}

QVariant IngredientPanelModel::tileData(std::size_t row, int tile, int role) const {
    // A section that left the list may still read its tiles before they are deleted.
    if (row >= shown_.size() || static_cast<std::size_t>(tile) >= shown_[row].items.size()) {
        return {};
    }
    // Two steps lead to the entry: if shown_[0] is section 2 with items {1, 4}, tile 1 of row 0 is
    // sections_[2].items[4].
    const ShownSection& shown = shown_[row];
    const IngredientEntry& entry =
        sections_[shown.section].items[shown.items[static_cast<std::size_t>(tile)]];
    switch (role) {
        case IngredientTilesModel::ItemNameRole:
            return entry.item_name;
        case IngredientTilesModel::QuantityRole: {
            const FormattedQuantity quantity = formatQuantityWithUnit(entry.unit, entry.quantity);
            return quantity.number + u' ' + quantity.unit;
        }
        case IngredientTilesModel::DetailsRole:
            return details(entry);
        case IngredientTilesModel::StatusDotsRole:
            return buildStatusDots(entry.status).count;
        case IngredientTilesModel::StatusColorRole:
            return buildStatusDots(entry.status).color;
        case IngredientTilesModel::StatusTextRole:
            return statusLevelWord(statusLevelOf(buildStatusDots(entry.status)));
        case IngredientTilesModel::AccessibleNameRole:
            return spokenName(entry);
        // With nothing selected the optional is empty and equals no name, not even an empty one.
        case IngredientTilesModel::SelectedRole:
            return entry.item_name == selectedItem_;
        default:
            return {};
    }
}

// `row` must be a shown row, as it indexes tiles_ directly; the panel keeps ownership of the
// model.
IngredientTilesModel* IngredientPanelModel::tiles(int row) const {
    return tiles_[static_cast<std::size_t>(row)].get();
}

int IngredientPanelModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(shown_.size());
}

QHash<int, QByteArray> IngredientPanelModel::roleNames() const {
    return {{CategoryNameRole, "categoryName"},
            {CategoryIconRole, "categoryIcon"},
            {ItemCountRole, "itemCount"},
            {TotalRole, "total"},
            {TilesRole, "tiles"}};
}

// Translated at each call, so a reread after a language change gives the new texts. The suffix is
// appended as it is and has to bring its own separator.
QString IngredientPanelModel::details(const IngredientEntry& entry) {
    const FormattedQuantity average = formatAvgPerVisit(entry.visit_count, entry.unit, entry.quantity);
    return QString::number(entry.visit_count) + u' ' +
           QCoreApplication::translate("IngredientPanel", "Visits").toLower() + QStringLiteral(" · ") +
           QCoreApplication::translate("IngredientPanel", "avg/vis") + u' ' + average.number + u' ' +
           average.unit + entry.suffix;
}

QString IngredientPanelModel::spokenName(const IngredientEntry& entry) {
    const FormattedQuantity quantity = formatQuantityWithUnit(entry.unit, entry.quantity);
    QStringList parts{entry.item_name, quantity.number + u' ' + quantity.unit};
    const QString status = statusLevelWord(statusLevelOf(entry.status));
    if (!status.isEmpty()) {
        parts << status;
    }
    return parts.join(QStringLiteral(", "));
}

QVariant IngredientPanelModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) {
        return {};
    }
    const ShownSection& shown = shown_[static_cast<std::size_t>(index.row())];
    const CategorySection& section = sections_[shown.section];
    switch (role) {
        case CategoryNameRole:
            return section.category_name;
        case CategoryIconRole:
            return section.category_icon;
        case ItemCountRole:
            return section.itemCount();
        case TotalRole:
            return section.total.number + u' ' + section.total.unit;
        case TilesRole:
            return QVariant::fromValue(tiles(index.row()));
        default:
            return {};
    }
}

// Folds and filters the new names while the old sections are still in place; show() swaps both
// members in once the rows and tiles that leave are gone. The selection is not touched.
void IngredientPanelModel::setSections(std::vector<CategorySection> sections) {
    std::vector<std::vector<QString>> foldedNames;
    foldedNames.reserve(sections.size());
    for (const CategorySection& section : sections) {
        std::vector<QString>& names = foldedNames.emplace_back();
        names.reserve(section.items.size());
        for (const IngredientEntry& entry : section.items) {
            names.push_back(foldForSearch(entry.item_name));
        }
    }
    std::vector<ShownSection> shown = filtered(foldedNames);
    show(std::move(shown), [&] {
        sections_ = std::move(sections);
        foldedNames_ = std::move(foldedNames);
    });
}

void IngredientPanelModel::setFilterText(const QString& text) {
    if (filterText_ == text) {
        return;
    }
    filterText_ = text;
    foldedFilter_ = foldForSearch(text);
    // Emitted before the rows change, so a directly connected handler still finds the rows of the
    // earlier filter.
    emit filterTextChanged();
    show(filtered(foldedNames_));
}

// An empty filter is contained in every name, but a section without items is left out even then.
// For sections {milk, sugar} and {tea}, the filter "su" gives one entry: section 0, items {1}.
std::vector<IngredientPanelModel::ShownSection> IngredientPanelModel::filtered(
    const std::vector<std::vector<QString>>& foldedNames) const {
    std::vector<ShownSection> shown;
    for (std::size_t section = 0; section < foldedNames.size(); ++section) {
        ShownSection kept{section, {}};
        for (std::size_t item = 0; item < foldedNames[section].size(); ++item) {
            if (foldedNames[section][item].contains(foldedFilter_)) {
                kept.items.push_back(item);
            }
        }
        if (!kept.items.empty()) {
            shown.push_back(std::move(kept));
        }
    }
    return shown;
}

// Surplus rows go first, then surplus tiles, then the sections are replaced, kept rows rewritten
// and new rows added. Going from 5 rows to 3 removes rows 3 and 4 and rewrites 0 to 2; from 3 to
// 5, it rewrites 0 to 2 and inserts 3 and 4.
void IngredientPanelModel::show(std::vector<ShownSection> shown,
                                const std::function<void()>& replaceSections) {
    const int before = rowCount();
    const bool noMatchBefore = noMatch();
    // Rewritten in place, rows taken or added at the end: the list keeps the sections it created,
    // and their tiles, rather than creating them all again for each month or keystroke.
    const std::size_t common = std::min(shown_.size(), shown.size());
    if (shown.size() < shown_.size()) {
        beginRemoveRows({}, static_cast<int>(common), static_cast<int>(shown_.size()) - 1);
        shown_.resize(common);
        endRemoveRows();
        // After the rows that showed them are gone.
        tiles_.resize(common);
    }
    // shown_[row] still holds the old indexes here, so a tile read while leaving finds its entry;
    // against the new sections those indexes could point past the end.
    for (std::size_t row = 0; row < common; ++row) {
        tiles_[row]->takeFrom(static_cast<int>(shown[row].items.size()));
    }
    if (replaceSections) {
        replaceSections();
    }
    // A row's indexes are put in before its resize(), whose signals make views read the tiles
    // through them.
    for (std::size_t row = 0; row < common; ++row) {
        shown_[row] = std::move(shown[row]);
        tiles_[row]->resize(static_cast<int>(shown_[row].items.size()));
    }
    if (common > 0) {
        emit dataChanged(index(0), index(static_cast<int>(common) - 1));
    }
    if (shown.size() > common) {
        beginInsertRows({}, static_cast<int>(common), static_cast<int>(shown.size()) - 1);
        std::move(shown.begin() + static_cast<std::ptrdiff_t>(common), shown.end(),
                  std::back_inserter(shown_));
        // The callback remembers its row number, which stays right because rows come and go only
        // at the end. shown_ and tiles_ must both be filled before endInsertRows(), when views
        // read the new rows.
        for (std::size_t row = common; row < shown_.size(); ++row) {
            auto* tiles = new IngredientTilesModel(
                [this, row](int tile, int role) { return tileData(row, tile, role); });
            // Handed to QML as a role's value: the panel keeps it, whatever QML does with it.
            QQmlEngine::setObjectOwnership(tiles, QQmlEngine::CppOwnership);
            tiles->resize(static_cast<int>(shown_[row].items.size()));
            tiles_.emplace_back(tiles);
        }
        endInsertRows();
    }
    // The row count alone is not enough: when the first sections arrive under a filter that
    // matches none, it stays 0 while noMatch() turns true.
    if (rowCount() != before || noMatch() != noMatchBefore) {
        emit countChanged();
    }
}

bool IngredientPanelModel::isShown(const QString& itemName) const {
    for (const ShownSection& shown : shown_) {
        for (const std::size_t item : shown.items) {
            if (sections_[shown.section].items[item].item_name == itemName) {
                return true;
            }
        }
    }
    return false;
}

void IngredientPanelModel::setSelectedItem(const std::optional<QString>& name) {
    if (selectedItem_ == name) {
        return;
    }
    // Replaced before the signals go out, since views read SelectedRole on receiving them; the old
    // name is kept to find the tiles to unmark.
    const std::optional<QString> before = std::exchange(selectedItem_, name);
    // Only the tiles selected before or now.
    for (std::size_t row = 0; row < shown_.size(); ++row) {
        const CategorySection& section = sections_[shown_[row].section];
        for (std::size_t tile = 0; tile < shown_[row].items.size(); ++tile) {
            const QString& itemName = section.items[shown_[row].items[tile]].item_name;
            if (itemName == before || itemName == name) {
                tiles_[row]->refreshSelection(static_cast<int>(tile));
            }
        }
    }
}

// A signal to reread is enough, since tileData() makes the texts at each read.
void IngredientPanelModel::refreshTiles() {
    for (const auto& tiles : tiles_) {
        tiles->refresh();
    }
}

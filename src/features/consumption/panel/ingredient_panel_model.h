#pragma once

#include "features/consumption/panel/ingredient_panel.h"
#include "features/consumption/panel/ingredient_tiles_model.h"

#include <QtQml/qqmlregistration.h>
#include <QAbstractListModel>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

// The ingredient panel for QML: one row per category section, each holding its tiles. The list
// creates sections as they scroll into view; a section's tiles are texts ready to show. A filter hides
// tiles and the sections it leaves empty; the sections' counts and totals stay the whole section's.
class IngredientPanelModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by a view's state")
    // The sections shown: those with an ingredient that the filter lets through.
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)
    // Narrows the tiles to names containing the text, ignoring case and accents; empty for all.
    Q_PROPERTY(QString filterText READ filterText WRITE setFilterText NOTIFY filterTextChanged)
    // A filter is set and no ingredient of the month matches it.
    Q_PROPERTY(bool noMatch READ noMatch NOTIFY countChanged)

public:
    enum Role {
        CategoryNameRole = Qt::UserRole + 1,
        CategoryIconRole,
        ItemCountRole,
        TotalRole,
        // The section's tiles shown, an IngredientTilesModel.
        TilesRole,
    };

    explicit IngredientPanelModel(QObject* parent = nullptr);
    ~IngredientPanelModel() override;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void setSections(std::vector<CategorySection> sections);
    // All sections, whatever the filter.
    const std::vector<CategorySection>& sections() const { return sections_; }

    const QString& filterText() const { return filterText_; }
    void setFilterText(const QString& text);
    bool noMatch() const { return !filterText_.isEmpty() && !sections_.empty() && shown_.empty(); }
    // Whether the ingredient's tile is shown under the filter.
    bool isShown(const QString& itemName) const;
    // The tiles of the section shown at row `row`.
    IngredientTilesModel* tiles(int row) const;

    // None, or a name (which may be empty: the back office allows it). Only the tiles change.
    const std::optional<QString>& selectedItem() const { return selectedItem_; }
    void setSelectedItem(const std::optional<QString>& name);

    // The tile's second line: "12 visits · avg/vis 1.5 kg" and the entry's suffix, in the active
    // language.
    static QString details(const IngredientEntry& entry);
    // What assistive technology says for a tile: "Milk, 12.5 kg, elevated" (no status word when
    // normal), in the active language.
    static QString spokenName(const IngredientEntry& entry);

signals:
    void countChanged();
    void filterTextChanged();

private:
    // A section that the filter leaves something of, with the indexes of its tiles shown.
    struct ShownSection {
        std::size_t section = 0;
        std::vector<std::size_t> items;
    };
    void refreshTiles();
    // What the tile `tile` of the section shown at row `row` shows for an IngredientTilesModel role.
    QVariant tileData(std::size_t row, int tile, int role) const;
    // The sections the filter leaves something of, from the folded names of each section's items.
    std::vector<ShownSection> filtered(const std::vector<std::vector<QString>>& foldedNames) const;
    // Shows `shown`. A row going away is read as it goes, so the sections it shows stay until it is gone:
    // `replaceSections`, when given, puts in the sections that `shown` indexes only then.
    void show(std::vector<ShownSection> shown, const std::function<void()>& replaceSections = {});

    std::vector<CategorySection> sections_;
    // The items' names folded for the filter, section by section.
    std::vector<std::vector<QString>> foldedNames_;
    std::vector<ShownSection> shown_;
    // One per row shown, kept as the rows are rewritten in place. One that goes is deleted later: a
    // section leaving the list may still read it as it goes.
    struct LaterDeleter {
        void operator()(IngredientTilesModel* tiles) const { tiles->deleteLater(); }
    };
    std::vector<std::unique_ptr<IngredientTilesModel, LaterDeleter>> tiles_;
    QString filterText_;
    QString foldedFilter_;
    std::optional<QString> selectedItem_;
};

#pragma once

#include "features/consumption/panel/ingredient_panel.h"

#include <QtQml/qqmlregistration.h>
#include <QAbstractListModel>
#include <vector>

// The ingredient panel for QML: one row per category section, each holding its tiles. The list
// creates sections as they scroll into view; a section's tiles are texts ready to show.
class IngredientPanelModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by a view's state")
    Q_PROPERTY(QString selectedItem READ selectedItem NOTIFY selectedItemChanged)
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)

public:
    enum Role {
        CategoryNameRole = Qt::UserRole + 1,
        CategoryIconRole,
        ItemCountRole,
        TotalRole,
        // A list of tiles: itemName, quantity, details (the second line), statusDots, statusColor,
        // selected.
        TilesRole,
    };

    explicit IngredientPanelModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void setSections(std::vector<CategorySection> sections);
    const std::vector<CategorySection>& sections() const { return sections_; }

    const QString& selectedItem() const { return selectedItem_; }
    // Empty for none. Only the tiles change.
    void setSelectedItem(const QString& name);

    // The tile's second line: "12 visits · avg/vis 1.5 kg" and the entry's suffix, in the active
    // language.
    static QString details(const IngredientEntry& entry);

signals:
    void selectedItemChanged();
    void countChanged();

private:
    void refreshTiles();

    std::vector<CategorySection> sections_;
    QString selectedItem_;
};

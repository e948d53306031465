#pragma once

#include <QtQml/qqmlregistration.h>
#include <QAbstractListModel>
#include <functional>

// The tiles of one section of the ingredient panel, as the filter shows them: what each tile shows is
// asked of the panel when QML reads it, in the active language. Owned by the panel, one per section
// shown, and kept from one month or keystroke to the next so that the section's tiles change in place.
class IngredientTilesModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the ingredient panel")

public:
    enum Role {
        ItemNameRole = Qt::UserRole + 1,
        QuantityRole,
        // The second line: "12 visits · avg/vis 1.5 kg" and the view's suffix.
        DetailsRole,
        StatusDotsRole,
        StatusColorRole,
        // The status in words; empty when normal.
        StatusTextRole,
        AccessibleNameRole,
        SelectedRole,
    };
    Q_ENUM(Role)

    // What a tile shows for a role of this model.
    using TileData = std::function<QVariant(int tile, int role)>;

    explicit IngredientTilesModel(TileData tileData, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // The panel's section shown at this model's row now holds `count` tiles: those already created
    // are rewritten in place, the rest taken or added at the end.
    void resize(int count);
    // Takes the tiles from `count` on, while the section they show is still in place: a tile going
    // away is read as it goes.
    void takeFrom(int count);
    // Every tile's texts changed (the language), or only whether it is selected.
    void refresh();
    void refreshSelection(int tile);

private:
    TileData tileData_;
    int count_ = 0;
};

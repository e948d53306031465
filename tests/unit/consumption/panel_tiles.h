#pragma once

#include "features/consumption/panel/ingredient_panel_model.h"
#include "features/consumption/panel/ingredient_tiles_model.h"

#include <QVariantList>
#include <QVariantMap>

// The tiles of the panel's section at `row`, each as its roles by name, as QML reads them.
inline QVariantList panelTiles(const IngredientPanelModel& panel, int row) {
    const auto* tiles =
        panel.data(panel.index(row), IngredientPanelModel::TilesRole).value<IngredientTilesModel*>();
    QVariantList list;
    if (!tiles) {
        return list;
    }
    const QHash<int, QByteArray> roles = tiles->roleNames();
    for (int tile = 0; tile < tiles->rowCount(); ++tile) {
        QVariantMap map;
        for (auto role = roles.begin(); role != roles.end(); ++role) {
            map.insert(QString::fromUtf8(role.value()), tiles->data(tiles->index(tile), role.key()));
        }
        list.append(map);
    }
    return list;
}

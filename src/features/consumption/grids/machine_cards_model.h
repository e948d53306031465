#pragma once

#include "features/consumption/grids/machines_drill_down.h"

#include <QtQml/qqmlregistration.h>
#include <QAbstractListModel>

// The machine cards of a drill-down, for a list that creates them as they scroll into view.
class MachineCardsModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by a view's state")

public:
    enum Role {
        TitleRole = Qt::UserRole + 1,
        PlaceRole,
        QuantityRole,
        VisitsRole,
        MarkerCountRole,
        MarkerColorRole,
        // The machine's status in words ("elevated", "critical"), empty when normal.
        StatusTextRole
    };

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void setCards(std::vector<MachineCard> cards);

private:
    std::vector<MachineCard> cards_;
};

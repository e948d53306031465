/*
 * Serves a flat list of ready-made cards to a QML view: `setCards` swaps in the whole list, and
 * `data` hands out one field of one card for the role the view asks for.
 */
#include "features/consumption/grids/machine_cards_model.h"

int MachineCardsModel::rowCount(const QModelIndex& parent) const {
    // A list's items have no children, so a valid parent gets 0.
    return parent.isValid() ? 0 : static_cast<int>(cards_.size());
}

QHash<int, QByteArray> MachineCardsModel::roleNames() const {
    return {{TitleRole, "title"},
            {PlaceRole, "place"},
            {QuantityRole, "quantity"},
            {VisitsRole, "visits"},
            {MarkerCountRole, "markerCount"},
            {MarkerColorRole, "markerColor"},
            {StatusTextRole, "statusText"}};
}

QVariant MachineCardsModel::data(const QModelIndex& index, int role) const {
    // Past this check the row lies within `cards_`, so the lookup below needs no test of its own.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) {
        return {};
    }
    const MachineCard& card = cards_[static_cast<std::size_t>(index.row())];
    switch (role) {
        case TitleRole:
            return card.title;
        case PlaceRole:
            return card.place;
        case QuantityRole:
            return card.quantity;
        case VisitsRole:
            return card.visits;
        case MarkerCountRole:
            return card.marker.count;
        case MarkerColorRole:
            return card.marker.color;
        case StatusTextRole:
            return statusLevelWord(statusLevelOf(card.marker));
        default:
            return {};
    }
}

void MachineCardsModel::setCards(std::vector<MachineCard> cards) {
    // The swap must stay between the two reset calls, or a view could read rows that are gone.
    beginResetModel();
    cards_ = std::move(cards);
    endResetModel();
}

/*
 * Offers the threshold chips to QML as list rows, elevated first. setChips builds the next list,
 * compares it with the held one and resets the model only when they differ; rowCount and data
 * answer from the held list.
 */
#include "features/consumption/grids/threshold_chips_model.h"

ThresholdChipsModel::ThresholdChipsModel(QObject* parent) : QAbstractListModel(parent) {}

int ThresholdChipsModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(chips_.size());
}

QVariant ThresholdChipsModel::data(const QModelIndex& index, int role) const {
    // Rejects rows past the end as well, so the subscript below stays in range even while there
    // are no chips.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) {
        return {};
    }
    const ThresholdChip& chip = chips_[static_cast<std::size_t>(index.row())];
    switch (role) {
        case TextRole:
            return chip.text;
        case LevelColorRole:
            return chip.color;
        case BackgroundRole:
            return chip.background;
        default:
            return {};
    }
}

QHash<int, QByteArray> ThresholdChipsModel::roleNames() const {
    return {{TextRole, "text"}, {LevelColorRole, "levelColor"}, {BackgroundRole, "background"}};
}

void ThresholdChipsModel::setChips(const std::optional<ThresholdChips>& chips) {
    std::vector<ThresholdChip> next;
    if (chips) {
        next = {chips->elevated, chips->critical};
    }
    const auto same = [](const ThresholdChip& a, const ThresholdChip& b) {
        return a.text == b.text && a.color == b.color && a.background == b.background;
    };
    // The form with four iterators compares lengths too, so going from no chips to two counts as a
    // change.
    if (std::equal(next.begin(), next.end(), chips_.begin(), chips_.end(), same)) {
        return;
    }
    beginResetModel();
    chips_ = std::move(next);
    endResetModel();
}

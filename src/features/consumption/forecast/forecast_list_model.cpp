/*
 * Serves the forecast rows to QML through a filter that copies nothing: rows_ keeps every row and
 * shown_ the indexes of those that pass. New rows or a new filter text rebuild shown_ within a
 * model reset, while a change of selection signals just the rows it touches. The selection is held
 * by ingredient name, not by row, so it outlasts both filtering and new rows. Row numbers taken or
 * returned by the methods count shown rows, not positions in rows_.
 */
#include "features/consumption/forecast/forecast_list_model.h"

#include "core/utils/search_text.h"

#include <QCoreApplication>

namespace {

struct Words {
    Q_DECLARE_TR_FUNCTIONS(Forecast)
};

// Builds one sentence from the parts there are: an absent month is left out rather than read as a
// blank. Without a forecast the sentence ends there, even if last month's figure is known.
QString accessibleText(const IngredientForecast& ingredient) {
    if (!ingredient.forecast) {
        return Words::tr("%1: no forecast").arg(ingredient.itemName);
    }
    // One arg() call fills all three places in a single pass, so a "%2" within an ingredient's
    // name is not taken for a placeholder.
    QString text = Words::tr("%1: expected %2, 80 % interval %3")
                       .arg(ingredient.itemName, forecast_text::expected(ingredient),
                            forecast_text::interval(ingredient));
    if (ingredient.lastMonth) {
        text += QStringLiteral(", ") +
                Words::tr("last month %1").arg(forecast_text::quantity(ingredient.lastMonth));
    }
    if (ingredient.sameMonthLastYear) {
        text +=
            QStringLiteral(", ") +
            Words::tr("same month last year %1").arg(forecast_text::quantity(ingredient.sameMonthLastYear));
    }
    if (ingredient.actual) {
        text += QStringLiteral(", ") + Words::tr("actual %1").arg(forecast_text::quantity(ingredient.actual));
    }
    return text;
}

}  // namespace

ForecastListModel::ForecastListModel(QObject* parent) : QAbstractListModel(parent) {}

int ForecastListModel::rowCount(const QModelIndex& parent) const {
    // A flat list: no row has children.
    return parent.isValid() ? 0 : static_cast<int>(shown_.size());
}

QVariant ForecastListModel::data(const QModelIndex& index, int role) const {
    // An invalid index has row -1, for which shownRow gives null.
    const ForecastRow* row = shownRow(index.row());
    if (!row || index.parent().isValid()) {
        return {};
    }
    const IngredientForecast& ingredient = row->ingredient;
    switch (role) {
        case ItemNameRole:
            return ingredient.itemName;
        case CategoryRole:
            return row->category;
        case CategoryIconRole:
            return row->categoryIcon;
        case ExpectedRole:
            return forecast_text::expected(ingredient);
        case IntervalRole:
            return forecast_text::interval(ingredient);
        case LastMonthRole:
            return forecast_text::quantity(ingredient.lastMonth);
        case SameMonthLastYearRole:
            return forecast_text::quantity(ingredient.sameMonthLastYear);
        case ActualRole:
            return forecast_text::quantity(ingredient.actual);
        case SelectedRole:
            // With nothing selected the optional is empty and equals no name, not even an empty
            // one.
            return selected_ == ingredient.itemName;
        case AccessibleTextRole:
            return accessibleText(ingredient);
        case FirstOfCategoryRole:
            // Compared with the shown row above, not the one in rows_, so when the filter hides a
            // category's first row the next one kept heads it. Row 0 is settled first, so the row
            // above exists here.
            return index.row() == 0 || shownRow(index.row() - 1)->category != row->category;
        default:
            return {};
    }
}

QHash<int, QByteArray> ForecastListModel::roleNames() const {
    return {{ItemNameRole, "itemName"},
            {CategoryRole, "category"},
            {CategoryIconRole, "categoryIcon"},
            {ExpectedRole, "expected"},
            {IntervalRole, "interval"},
            {LastMonthRole, "lastMonth"},
            {SameMonthLastYearRole, "sameMonthLastYear"},
            {ActualRole, "actual"},
            {SelectedRole, "selected"},
            {AccessibleTextRole, "accessibleText"},
            {FirstOfCategoryRole, "firstOfCategory"}};
}

// The filter text and the selection stay as they are and apply to the new rows.
void ForecastListModel::setRows(std::vector<ForecastRow> rows) {
    rows_ = std::move(rows);
    rebuild();
}

void ForecastListModel::setFilterText(const QString& text) {
    if (text != filterText_) {
        filterText_ = text;
        rebuild();
    }
}

void ForecastListModel::setSelectedItem(const std::optional<QString>& itemName) {
    if (itemName == selected_) {
        return;
    }
    // -1 stands for no selection or for a selected ingredient the filter hides; neither has a row
    // to signal. The selection itself is still stored and shows once the filter lets the
    // ingredient through.
    const int before = selected_ ? rowOf(*selected_) : -1;
    selected_ = itemName;
    const int after = selected_ ? rowOf(*selected_) : -1;
    for (const int row : {before, after}) {
        if (row >= 0) {
            emit dataChanged(index(row), index(row), {SelectedRole});
        }
    }
}

int ForecastListModel::rowOf(const QString& itemName) const {
    for (std::size_t row = 0; row < shown_.size(); ++row) {
        if (rows_[shown_[row]].ingredient.itemName == itemName) {
            return static_cast<int>(row);
        }
    }
    return -1;
}

// The pointer leads into rows_, so it must not be kept past the next setRows().
const ForecastRow* ForecastListModel::shownRow(int row) const {
    return row >= 0 && row < static_cast<int>(shown_.size()) ? &rows_[shown_[static_cast<std::size_t>(row)]]
                                                             : nullptr;
}

void ForecastListModel::refreshTexts() {
    // An empty list has no first or last index to signal. Without a list of roles, dataChanged
    // covers them all, so views read each text again.
    if (!shown_.empty()) {
        emit dataChanged(index(0), index(static_cast<int>(shown_.size()) - 1));
    }
}

// With five rows of which the filter keeps the first and fourth, shown_ becomes {0, 3}, and shown
// row 1 is rows_[3].
void ForecastListModel::rebuild() {
    const int before = static_cast<int>(shown_.size());
    beginResetModel();
    shown_.clear();
    // Folded like the names it is sought in; a text that folds to nothing keeps every row.
    const QString needle = foldForSearch(filterText_);
    for (std::size_t index = 0; index < rows_.size(); ++index) {
        if (needle.isEmpty() || foldForSearch(rows_[index].ingredient.itemName).contains(needle)) {
            shown_.push_back(index);
        }
    }
    endResetModel();
    // Signalled after the reset, so that listeners read the new count, and only when the number
    // differs: other rows in equal number are announced by the reset alone.
    if (static_cast<int>(shown_.size()) != before) {
        emit countChanged();
    }
}

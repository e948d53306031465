/*
 * Keeps the ranked refills and offers the filtered ones as list rows. The full ranking stays in
 * refills_, while shown_ holds the positions that pass the filter, so a changed filter needs no
 * new data. New refills and a new filter text both end in rebuild(), which renews the positions
 * inside a model reset. Texts are not stored: data() formats them on each request, which is why a
 * language change only has to be announced through refreshTexts().
 */
#include "features/consumption/unusual/unusual_refills_model.h"

#include "core/utils/quantity_formatter.h"
#include "core/utils/search_text.h"
#include "l10n/language_manager.h"

#include <QCoreApplication>
#include <QLocale>
#include <QVariantList>
#include <algorithm>

UnusualRefillsModel::UnusualRefillsModel(QObject* parent) : QAbstractListModel(parent) {}

int UnusualRefillsModel::rowCount(const QModelIndex& parent) const {
    // A flat list: a valid parent is a row, and rows have no children.
    return parent.isValid() ? 0 : static_cast<int>(shown_.size());
}

namespace {

// The view's texts, in one translation context: written as Words::tr("…") calls, which lupdate
// reads, so that the translations test knows every one of them.
struct Words {
    Q_DECLARE_TR_FUNCTIONS(UnusualRefills)
};

// Scales the line to its own highest month, which takes a first pass to find: figures of 10, none
// and 20 become 0.5, -1 and 1. Lines of different refills therefore share no scale.
QVariantList lineOf(const unusual_refills::UnusualRefill& refill) {
    double highest = 0.0;
    for (const std::optional<double>& value : refill.perVisitByMonth) {
        highest = std::max(highest, value.value_or(0.0));
    }
    QVariantList line;
    for (const std::optional<double>& value : refill.perVisitByMonth) {
        // The test on highest avoids dividing zero by zero: if every figure is 0, all points
        // become -1, while a 0 beside larger figures stays 0.
        line.append(value && highest > 0 ? *value / highest : -1.0);
    }
    return line;
}

QString changeText(const unusual_refills::UnusualRefill& refill) {
    // The language is asked for on each call, so the decimal mark follows a switch at the next
    // read.
    return formatSignedPercent(refill.changePercent, QLocale(LanguageManager::instance().language()));
}

}  // namespace

QVariant UnusualRefillsModel::data(const QModelIndex& index, int role) const {
    const unusual_refills::UnusualRefill* refill = shownRefill(index.row());
    if (!refill || index.column() != 0) {
        return {};
    }
    const bool over = refill->direction == unusual_refills::Direction::over;
    switch (role) {
        case Qt::DisplayRole:
        case OperatorNameRole:
            return refill->pair.operatorName;
        case ItemNameRole:
            return refill->pair.itemName;
        case PerVisitRole:
            return formatQuantityString(refill->pair.shownUnit(), refill->perVisit);
        case UsualPerVisitRole:
            return formatQuantityString(refill->pair.shownUnit(), refill->usualPerVisit);
        case ChangeRole:
            return changeText(*refill);
        case VisitsRole:
            return QVariant::fromValue(refill->pair.visits);
        case OverRole:
            return over;
        case DirectionRole:
            return over ? Words::tr("over") : Words::tr("under");
        case ComparedWithOthersRole:
            return refill->comparedWith == unusual_refills::ComparedWith::otherOperators;
        case LineRole:
            return lineOf(*refill);
        // Both sentences take the same seven arguments in the same order, so a change to one has
        // to be made in the other and in the list below.
        case AccessibleTextRole:
            // One substitution for all: a name holding "%1" stays as it is.
            return (refill->comparedWith == unusual_refills::ComparedWith::otherOperators
                        ? Words::tr(
                              "%1, %2: %3 per visit, usually %4 compared with other operators, %5 (%6), "
                              "%7 visits")
                        : Words::tr("%1, %2: %3 per visit, usually %4, %5 (%6), %7 visits"))
                .arg(refill->pair.operatorName, refill->pair.itemName,
                     formatQuantityString(refill->pair.shownUnit(), refill->perVisit),
                     formatQuantityString(refill->pair.shownUnit(), refill->usualPerVisit),
                     over ? Words::tr("over") : Words::tr("under"), changeText(*refill),
                     QString::number(refill->pair.visits));
        default:
            return {};
    }
}

// Replaces the base class's names, so the delegate reaches only these roles; the display role
// still answers with the operator's name for callers that use it from C++.
QHash<int, QByteArray> UnusualRefillsModel::roleNames() const {
    return {{OperatorNameRole, "operatorName"},
            {ItemNameRole, "itemName"},
            {PerVisitRole, "perVisit"},
            {UsualPerVisitRole, "usualPerVisit"},
            {ChangeRole, "change"},
            {VisitsRole, "visits"},
            {OverRole, "over"},
            {DirectionRole, "direction"},
            {ComparedWithOthersRole, "comparedWithOthers"},
            {LineRole, "line"},
            {AccessibleTextRole, "accessibleText"}};
}

void UnusualRefillsModel::setRefills(std::vector<unusual_refills::UnusualRefill> refills) {
    // The positions in shown_ belong to the old vector until rebuild() has run, so the two steps
    // stay together.
    refills_ = std::move(refills);
    rebuild();
}

void UnusualRefillsModel::setFilterText(const QString& text) {
    // An unchanged text causes no reset, which would make attached views drop their current state.
    if (text != filterText_) {
        filterText_ = text;
        rebuild();
    }
}

// Maps a shown row to its place in the full ranking. The pointer leads into refills_ and holds
// only until the next setRefills().
const unusual_refills::UnusualRefill* UnusualRefillsModel::shownRefill(int row) const {
    return row >= 0 && row < static_cast<int>(shown_.size())
               ? &refills_[shown_[static_cast<std::size_t>(row)]]
               : nullptr;
}

void UnusualRefillsModel::refreshTexts() {
    if (!shown_.empty()) {
        // No roles are named, which tells views to read all of them again.
        emit dataChanged(index(0), index(static_cast<int>(shown_.size()) - 1));
    }
}

void UnusualRefillsModel::rebuild() {
    // Taken before shown_ is cleared, to tell below whether the count changed: three rows replaced
    // by three others reset the model without countChanged().
    const int before = rowCount();
    beginResetModel();
    shown_.clear();
    const QString needle = foldForSearch(filterText_);
    for (std::size_t i = 0; i < refills_.size(); ++i) {
        const auto& pair = refills_[i].pair;
        if (needle.isEmpty() || foldForSearch(pair.operatorName).contains(needle) ||
            foldForSearch(pair.itemName).contains(needle)) {
            // Positions are added in ascending order, so the filtered rows keep the ranking.
            shown_.push_back(i);
        }
    }
    // The reset ends before countChanged() is emitted, so listeners already see the new rows.
    endResetModel();
    if (rowCount() != before) {
        emit countChanged();
    }
}

/*
 * Lays the ranked refills out twice: as a typed table of fixed English identifiers and plain
 * numbers for data exports, and as a grid of translated texts for the printed list. Both functions
 * walk the vector in the order given, so the ranking made by find() carries over unchanged. They
 * share no state; a row depends on its own refill alone, plus the active language and the locale
 * in the printed list.
 */
#include "features/consumption/unusual/unusual_refills_export.h"

#include "core/services/csv_export_service.h"
#include "core/utils/quantity_formatter.h"

#include <QCoreApplication>

using unusual_refills::ComparedWith;
using unusual_refills::Direction;
using unusual_refills::UnusualRefill;

namespace {

// The view's texts, in one translation context: written as Words::tr("…") calls, which lupdate
// reads, so that the translations test knows every one of them.
struct Words {
    Q_DECLARE_TR_FUNCTIONS(UnusualRefills)
};

constexpr int kSemiBold = 600;

}  // namespace

TypedTable unusualRefillsTable(const std::vector<UnusualRefill>& refills) {
    using enum ColumnType;
    // Header, row cells and the column types at the end are matched by position, eleven of each: a
    // column added or moved has to change in all three places.
    CsvTable rows{{QStringLiteral("operator_id"), QStringLiteral("operator_name"),
                   QStringLiteral("item_name"), QStringLiteral("unit"), QStringLiteral("visits"),
                   QStringLiteral("per_visit"), QStringLiteral("usual_per_visit"),
                   QStringLiteral("change_percent"), QStringLiteral("score"), QStringLiteral("direction"),
                   QStringLiteral("compared_with")}};
    for (const UnusualRefill& refill : refills) {
        rows.push_back(
            {refill.pair.operatorId, refill.pair.operatorName, refill.pair.itemName, refill.pair.unit,
             refill.pair.visits, CsvExportService::round2(refill.perVisit),
             CsvExportService::round2(refill.usualPerVisit), CsvExportService::round2(refill.changePercent),
             CsvExportService::round2(refill.score),
             refill.direction == Direction::over ? QStringLiteral("over") : QStringLiteral("under"),
             refill.comparedWith == ComparedWith::ownHistory ? QStringLiteral("own_history")
                                                             : QStringLiteral("other_operators")});
    }
    // Four texts, five numbers from visits to score, then two texts, in the header's order.
    return {std::move(rows), {text, text, text, text, number, number, number, number, number, text, text}};
}

GridTable unusualRefillsReportTable(const std::vector<UnusualRefill>& refills, const QLocale& locale) {
    GridTable table;
    // Returns before the header row is added, so that no refills give a table without rows rather
    // than a lone heading.
    if (refills.empty()) {
        return table;
    }
    table.rows.push_back(
        {{labelCell(Words::tr("Operator"), kSemiBold), labelCell(Words::tr("Ingredient"), kSemiBold),
          figureCell(Words::tr("Per visit"), kSemiBold), figureCell(Words::tr("Usual"), kSemiBold),
          figureCell(Words::tr("Change"), kSemiBold), figureCell(Words::tr("Visits"), kSemiBold)},
         GridStyle::RowShade::Header,
         false,
         {}});
    for (const UnusualRefill& refill : refills) {
        // The note marks only the rows judged against other operators; an ingredient "Milk" then
        // reads "Milk · vs other operators" in English.
        const QString ingredient = refill.comparedWith == ComparedWith::ownHistory
                                       ? refill.pair.itemName
                                       : Words::tr("%1 · vs other operators").arg(refill.pair.itemName);
        // Six cells in the order of the header row. Both quantities are formatted with the same
        // shown unit, which keeps them comparable within the row.
        table.rows.push_back(
            {{labelCell(refill.pair.operatorName), labelCell(ingredient),
              figureCell(formatQuantityString(refill.pair.shownUnit(), refill.perVisit)),
              figureCell(formatQuantityString(refill.pair.shownUnit(), refill.usualPerVisit)),
              figureCell(formatSignedPercent(refill.changePercent, locale)),
              figureCell(QString::number(refill.pair.visits))},
             GridStyle::RowShade::None,
             false,
             {}});
    }
    return table;
}

/*
 * Maps a status level to what the analysis views show for it: colour, sign, word, dots, figure
 * style and threshold chips. The switches handle elevated and critical and let normal break out to
 * a plain result at the end, so a level added to the enum looks normal until it gets its own
 * cases. Status texts are turned into a level by statusLevelOf before anything is chosen.
 */
#include "features/consumption/grids/status_presentation.h"

#include "core/theme/app_theme.h"
#include "core/utils/quantity_formatter.h"

#include <QCoreApplication>

namespace {

QColor atTenPercent(QRgb rgb) {
    QColor color = QColor::fromRgba(rgb);
    // Replaces whatever alpha the colour came with, so the background has the hue of the chip's
    // text at a tenth of full opacity.
    color.setAlphaF(0.1f);
    return color;
}

ThresholdChip chip(StatusLevel level, QRgb rgb, double threshold, const std::optional<QString>& unit) {
    const FormattedQuantity formatted = formatQuantityWithUnit(unit, threshold);
    return {statusLevelSigns(level) + QStringLiteral(" ≥ ") + formatted.number + QLatin1Char(' ') +
                formatted.unit + QStringLiteral("/vis"),
            QColor::fromRgba(rgb), atTenPercent(rgb)};
}

}  // namespace

std::optional<QColor> statusLevelColor(StatusLevel level) {
    switch (level) {
        case StatusLevel::elevated:
            return QColor::fromRgba(AppTheme::kElevatedColor);
        case StatusLevel::critical:
            return QColor::fromRgba(AppTheme::kCriticalColor);
        case StatusLevel::normal:
            break;
    }
    return std::nullopt;
}

QString statusLevelSigns(StatusLevel level) {
    switch (level) {
        case StatusLevel::elevated:
            return QStringLiteral("●");
        case StatusLevel::critical:
            return QStringLiteral("●●");
        case StatusLevel::normal:
            break;
    }
    return {};
}

StatusDots buildStatusDots(QStringView status) {
    return buildStatusDots(statusLevelOf(status));
}

StatusDots buildStatusDots(StatusLevel level) {
    switch (level) {
        case StatusLevel::critical:
            // By StatusDots::width() this marker takes 2 * 6 + 1 * 1 = 13 pixels, against 6 for a
            // single dot.
            return {2, QColor::fromRgba(AppTheme::kCriticalColor)};
        case StatusLevel::elevated:
            return {1, QColor::fromRgba(AppTheme::kElevatedColor)};
        case StatusLevel::normal:
            break;
    }
    return {};
}

FigureStyle figureStyle(QStringView status, bool selected) {
    // Tested before the status, so a selected critical figure is drawn in the primary colour at
    // weight 700, not in the critical colour at 600.
    if (selected) {
        return {GridStyle::FigureColor::Primary, 700, 13};
    }
    switch (statusLevelOf(status)) {
        case StatusLevel::critical:
            return {GridStyle::FigureColor::Critical, 600, 13};
        case StatusLevel::elevated:
            return {GridStyle::FigureColor::Elevated, 600, 13};
        case StatusLevel::normal:
            break;
    }
    return {GridStyle::FigureColor::DefaultText, 400, 13};
}

std::optional<ThresholdChips> buildThresholdChips(double threshold_elevated, double threshold_critical,
                                                  const std::optional<QString>& unit) {
    // Written as a negation so that NaN, which fails every ordering comparison, gives no chips
    // either, just like 0 and negative thresholds.
    if (!(threshold_elevated > 0)) {
        return std::nullopt;
    }
    return ThresholdChips{chip(StatusLevel::elevated, AppTheme::kElevatedColor, threshold_elevated, unit),
                          chip(StatusLevel::critical, AppTheme::kCriticalColor, threshold_critical, unit)};
}

QString statusLevelWord(StatusLevel level) {
    switch (level) {
        case StatusLevel::elevated:
            // Translated at each call, so a caller that keeps the word has to ask again after a
            // language change.
            return QCoreApplication::translate("StatusLevel", "elevated");
        case StatusLevel::critical:
            return QCoreApplication::translate("StatusLevel", "critical");
        case StatusLevel::normal:
            break;
    }
    return {};
}

StatusLevel statusLevelOf(const StatusDots& dots) {
    // Goes by the count alone and ignores the colour, which undoes buildStatusDots: 2 gives
    // critical, 1 elevated, 0 normal.
    return dots.count >= 2   ? StatusLevel::critical
           : dots.count == 1 ? StatusLevel::elevated
                             : StatusLevel::normal;
}

#include "core/utils/status_level.h"

#include "core/utils/quantity_formatter.h"

namespace {

QColor atTenPercent(QRgb rgb) {
    QColor color = QColor::fromRgba(rgb);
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

bool isElevated(QStringView status) {
    return status == QLatin1String("elevated");
}

bool isCritical(QStringView status) {
    return status == QLatin1String("critical");
}

bool hasAnomaly(QStringView status) {
    return isElevated(status) || isCritical(status);
}

StatusLevel statusLevelOf(QStringView status) {
    if (isCritical(status)) {
        return StatusLevel::critical;
    }
    if (isElevated(status)) {
        return StatusLevel::elevated;
    }
    return StatusLevel::normal;
}

std::optional<QColor> statusLevelColor(StatusLevel level) {
    switch (level) {
        case StatusLevel::elevated:
            return QColor::fromRgba(kElevatedColor);
        case StatusLevel::critical:
            return QColor::fromRgba(kCriticalColor);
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
    switch (statusLevelOf(status)) {
        case StatusLevel::critical:
            return {2, QColor::fromRgba(kCriticalColor)};
        case StatusLevel::elevated:
            return {1, QColor::fromRgba(kElevatedColor)};
        case StatusLevel::normal:
            break;
    }
    return {};
}

FigureStyle figureStyle(QStringView status, bool selected) {
    if (selected) {
        return {FigureColorRole::primary, 700, 13};
    }
    switch (statusLevelOf(status)) {
        case StatusLevel::critical:
            return {FigureColorRole::critical, 600, 13};
        case StatusLevel::elevated:
            return {FigureColorRole::elevated, 600, 13};
        case StatusLevel::normal:
            break;
    }
    return {FigureColorRole::defaultText, 400, 13};
}

std::optional<ThresholdChips> buildThresholdChips(double threshold_elevated, double threshold_critical,
                                                  const std::optional<QString>& unit) {
    if (!(threshold_elevated > 0)) {
        return std::nullopt;
    }
    return ThresholdChips{chip(StatusLevel::elevated, kElevatedColor, threshold_elevated, unit),
                          chip(StatusLevel::critical, kCriticalColor, threshold_critical, unit)};
}

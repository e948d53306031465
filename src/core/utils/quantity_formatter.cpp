#include "core/utils/quantity_formatter.h"

#include <charconv>
#include <cmath>
#include <string>

namespace {

QString dashOr(const std::optional<QString>& unit) {
    return unit ? *unit : QStringLiteral("-");
}

// |value| * 10 rounded to an integer, exact halves away from zero, decided on the exact binary value
// (0.05 is stored a little above 0.05 and rounds up; 0.15 a little below and rounds down).
// Precondition: |value| is finite, below 2^53 and not whole.
std::uint64_t roundedTenths(double magnitude) {
    int exponent = 0;
    const double fraction = std::frexp(magnitude, &exponent);  // magnitude = fraction * 2^exponent
    // magnitude = mantissa * 2^-shift, mantissa a 53-bit integer; shift >= 1 as magnitude is not whole.
    const auto mantissa = static_cast<std::uint64_t>(std::ldexp(fraction, 53));
    const int shift = 53 - exponent;
    const std::uint64_t tenfold = mantissa * 10;  // below 2^57
    if (shift >= 64) {
        return 0;  // tenfold < 2^57 <= half of 2^shift
    }
    std::uint64_t tenths = tenfold >> shift;
    const std::uint64_t remainder = tenfold & ((std::uint64_t{1} << shift) - 1);
    if (remainder >= (std::uint64_t{1} << (shift - 1))) {
        ++tenths;
    }
    return tenths;
}

QString wholeNumberText(double value) {
    if (value == 0.0) {
        return QStringLiteral("0");  // also for -0.0: nothing negative to show
    }
    if (std::fabs(value) < 9.0e18) {
        return QString::number(static_cast<qint64>(value));
    }
    // Exact digits of a large whole double, never an exponent.
    char buffer[400];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 0);
    return QString::fromLatin1(buffer, static_cast<qsizetype>(result.ptr - buffer));
}

}  // namespace

QString formatNumberText(double value) {
    if (std::isnan(value)) {
        return QStringLiteral("NaN");
    }
    if (std::isinf(value)) {
        return value > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
    }
    if (value == std::round(value)) {
        return wholeNumberText(value);
    }
    const std::uint64_t tenths = roundedTenths(std::fabs(value));
    QString text;
    if (value < 0) {
        text += QLatin1Char('-');
    }
    text += QString::number(tenths / 10);
    text += QLatin1Char('.');
    text += QLatin1Char(static_cast<char>('0' + tenths % 10));
    return text;
}

FormattedQuantity formatQuantityWithUnit(const std::optional<QString>& unit, double quantity) {
    if (unit && unit->toLower() == QLatin1String("g") && quantity >= 1000) {
        return {formatNumberText(quantity / 1000), QStringLiteral("kg")};
    }
    return {formatNumberText(quantity), dashOr(unit)};
}

QString formatQuantityString(const std::optional<QString>& unit, double quantity) {
    const FormattedQuantity formatted = formatQuantityWithUnit(unit, quantity);
    return formatted.number + QLatin1Char(' ') + formatted.unit;
}

FormattedQuantity formatAvgPerVisit(std::int64_t visit_count, const std::optional<QString>& unit,
                                    double quantity) {
    if (visit_count < 1) {
        return {QStringLiteral("0"), dashOr(unit)};
    }
    // The average of the total as displayed, so that it reads consistently next to it.
    const FormattedQuantity total = formatQuantityWithUnit(unit, quantity);
    const std::string digits = total.number.toStdString();
    double shown = 0.0;
    const auto result = std::from_chars(digits.data(), digits.data() + digits.size(), shown);
    if (result.ec != std::errc() || result.ptr != digits.data() + digits.size()) {
        shown = 0.0;
    }
    return {formatNumberText(shown / static_cast<double>(visit_count)), total.unit};
}

QString formatSignedPercent(double percent, const QLocale& locale) {
    QString number = formatNumberText(std::fabs(percent));
    number.replace(u'.', locale.decimalPoint());
    const QString sign = percent > 0 ? QStringLiteral("+") : percent < 0 ? QStringLiteral("-") : QString();
    return sign + number + QStringLiteral(" %");
}

/*
 * Measures how well two colours separate by comparing their luminances. Alpha is ignored there, so
 * a translucent colour must go through over() first.
 */
#include "core/theme/contrast.h"

#include <algorithm>
#include <cmath>

namespace colour {

double relativeLuminance(QColor colour) {
    auto linear = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) +
           0.0722 * linear(colour.blueF());
}

double contrastRatio(QColor a, QColor b) {
    // The offset keeps the divisor above zero; white on black gives 1.05 / 0.05 = 21.
    const double la = relativeLuminance(a) + 0.05;
    const double lb = relativeLuminance(b) + 0.05;
    return std::max(la, lb) / std::min(la, lb);
}

QColor over(QColor top, QColor bottom) {
    const double a = top.alphaF();
    // Blends the encoded channels without linearising them; the result is opaque.
    auto mix = [a](double t, double b) { return t * a + b * (1.0 - a); };
    return QColor::fromRgbF(float(mix(top.redF(), bottom.redF())), float(mix(top.greenF(), bottom.greenF())),
                            float(mix(top.blueF(), bottom.blueF())));
}

}  // namespace colour

/*
 * Converts colours between sRGB and LCh by way of linear RGB, XYZ and Lab, and uses this to give
 * one hue at any tone. A palette stores only hue and chroma; tone() supplies the lightness and
 * lowers the chroma where sRGB cannot show it.
 */
#include "core/theme/tonal_palette.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace colour {
namespace {

// D65 reference white.
constexpr double kXn = 0.95047;
constexpr double kYn = 1.0;
constexpr double kZn = 1.08883;

double toLinear(double c) {
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double fromLinear(double c) {
    return c <= 0.0031308 ? 12.92 * c : 1.055 * std::pow(c, 1.0 / 2.4) - 0.055;
}

// Cube root with a straight line near zero, where the root would be too steep. Both branches meet
// at t = (6/29)^3 with the value 6/29, which is the threshold labFInverse tests.
double labF(double t) {
    constexpr double d = 6.0 / 29.0;
    return t > d * d * d ? std::cbrt(t) : t / (3 * d * d) + 4.0 / 29.0;
}

double labFInverse(double t) {
    constexpr double d = 6.0 / 29.0;
    return t > d ? t * t * t : 3 * d * d * (t - 4.0 / 29.0);
}

}  // namespace

Lch toLch(QColor colour) {
    const double r = toLinear(colour.redF());
    const double g = toLinear(colour.greenF());
    const double b = toLinear(colour.blueF());
    const double x = 0.4124564 * r + 0.3575761 * g + 0.1804375 * b;
    const double y = 0.2126729 * r + 0.7151522 * g + 0.0721750 * b;
    const double z = 0.0193339 * r + 0.1191920 * g + 0.9503041 * b;
    const double fx = labF(x / kXn);
    const double fy = labF(y / kYn);
    const double fz = labF(z / kZn);
    const double l = 116 * fy - 16;
    const double a = 500 * (fx - fy);
    const double bb = 200 * (fy - fz);
    double h = std::atan2(bb, a) * 180.0 / std::numbers::pi;
    // atan2 yields -180 to 180 degrees; -30 becomes 330.
    if (h < 0) {
        h += 360;
    }
    return {l, std::hypot(a, bb), h};
}

QColor fromLch(Lch lch, bool* inGamut) {
    const double radians = lch.h * std::numbers::pi / 180.0;
    const double a = lch.c * std::cos(radians);
    const double b = lch.c * std::sin(radians);
    const double fy = (lch.l + 16) / 116;
    const double x = kXn * labFInverse(fy + a / 500);
    const double y = kYn * labFInverse(fy);
    const double z = kZn * labFInverse(fy - b / 200);
    const double rgb[3] = {
        3.2404542 * x - 1.5371385 * y - 0.4985314 * z,
        -0.9692660 * x + 1.8760108 * y + 0.0415560 * z,
        0.0556434 * x - 0.2040259 * y + 1.0572252 * z,
    };
    // Absorbs rounding in the matrices, so that colours on the edge of sRGB, such as white, still
    // count as fitting.
    constexpr double kTolerance = 1e-4;
    bool fits = true;
    double channels[3];
    for (int i = 0; i < 3; ++i) {
        fits = fits && rgb[i] >= -kTolerance && rgb[i] <= 1 + kTolerance;
        // Clamping alone would distort the hue of a colour outside sRGB, which is why tone()
        // searches for a chroma that fits.
        channels[i] = std::clamp(fromLinear(std::clamp(rgb[i], 0.0, 1.0)), 0.0, 1.0);
    }
    if (inGamut) {
        *inGamut = fits;
    }
    // Whole 8-bit channels: the colour compares equal however it travels (QML, style, tests).
    return QColor(qRound(channels[0] * 255), qRound(channels[1] * 255), qRound(channels[2] * 255));
}

}  // namespace colour

TonalPalette::TonalPalette(double hueDegrees, double chroma) : hue_(hueDegrees), chroma_(chroma) {}

TonalPalette TonalPalette::fromSeed(QColor seed, double minimumChroma, double hueShift, double chromaScale) {
    const colour::Lch lch = colour::toLch(seed);
    // Adding 360 before the modulo keeps a small negative shift from giving a negative hue. Hue
    // 330 shifted by 60 gives 750, which wraps to 30.
    return TonalPalette(std::fmod(lch.h + hueShift + 360.0, 360.0),
                        std::max(lch.c * chromaScale, minimumChroma));
}

QColor TonalPalette::tone(double tone) const {
    bool fits = false;
    QColor colour = colour::fromLch({tone, chroma_, hue_}, &fits);
    if (fits) {
        return colour;
    }
    // Largest chroma that still fits, by bisection.
    double low = 0;
    double high = chroma_;
    // Low holds a chroma that fits and high one that does not; 24 halvings narrow the gap to far
    // less than an 8-bit step.
    for (int i = 0; i < 24; ++i) {
        const double mid = (low + high) / 2;
        colour::fromLch({tone, mid, hue_}, &fits);
        (fits ? low : high) = mid;
    }
    // Low is used, not the last midpoint, which may not have fitted.
    return colour::fromLch({tone, low, hue_});
}

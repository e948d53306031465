#pragma once

#include <QColor>

// Colours derived from one seed: a tone (0 black … 100 white, the CIE L* lightness) of a hue and
// chroma taken in CIE LCh(ab). Where the wanted chroma falls outside sRGB at that tone, chroma is
// reduced until the colour fits, so the hue stays the seed's.
class TonalPalette {
public:
    TonalPalette(double hueDegrees, double chroma);
    static TonalPalette fromSeed(QColor seed, double minimumChroma = 0.0, double hueShift = 0.0,
                                 double chromaScale = 1.0);

    double hue() const { return hue_; }
    double chroma() const { return chroma_; }
    QColor tone(double tone) const;

private:
    double hue_;
    double chroma_;
};

namespace colour {
struct Lch {
    double l;
    double c;
    double h;
};
Lch toLch(QColor colour);
// The colour, or nothing valid when it falls outside sRGB.
QColor fromLch(Lch lch, bool* inGamut = nullptr);
}  // namespace colour

#pragma once

#include <QColor>

namespace colour {
// The relative luminance of an sRGB colour (0 black … 1 white), as accessibility guidelines define it.
double relativeLuminance(QColor colour);
// How far apart two colours stand for the eye, from 1 (the same) to 21 (black on white). Text wants
// at least 4.5; focus rings and other non-text marks at least 3.
double contrastRatio(QColor a, QColor b);
// A translucent colour as it shows over an opaque one.
QColor over(QColor top, QColor bottom);
}  // namespace colour

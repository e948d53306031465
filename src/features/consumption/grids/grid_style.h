#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>

// How the cells of a grid are drawn, as the grid builders decide it and QML reads it
// (GridStyle.Header, GridStyle.Primary).
namespace GridStyle {
Q_NAMESPACE
QML_ELEMENT

// The background band of a row.
enum class RowShade { None, Header, Total };
Q_ENUM_NS(RowShade)

// The colour of a figure's text. Selection wins over the level.
enum class FigureColor { DefaultText, Primary, Elevated, Critical };
Q_ENUM_NS(FigureColor)

}  // namespace GridStyle

#pragma once

#include <QFont>

namespace vellantorium {

// Heights are cell heights (ascent plus descent) in pixels, as the table's
// layout counts them: a 12-pixel counter fills the lower edge of its cell
// exactly, a 14-pixel stake sits centred in its 22-pixel box.
inline constexpr int kCounterFontHeight = 12;
inline constexpr int kStakeFontHeight = 14;

// "Tahoma" or its nearest face, weight 500, without anti-aliasing.
QFont CounterFont();
// "Arial" or its nearest face, weight 500, anti-aliased.
QFont StakeFont();
// The 8-point dialog font of the templates ("MS Shell Dlg") at 96 dots per inch.
QFont DialogFont();

}  // namespace vellantorium

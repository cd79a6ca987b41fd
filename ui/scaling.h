// Scaling the window, laid out for 96 pixels per inch, to the screen.
#pragma once

class QWidget;

namespace zk::ui {

inline constexpr int kDesignDpi = 96;
inline constexpr int kDesignTextHeight = 13;

// a × b ÷ c rounded to the nearest whole number, halves away from zero.
//   MulDiv(13, 72, 120) == 8;  MulDiv(8, 17, 13) == 10
int MulDiv(int a, int b, int c);

// Scales `form` for a screen of `dpi` pixels per inch: the window font gets
// the height 11 × dpi ÷ 96; when the height t of "0" in it differs from 13,
// every control's edges are multiplied by t/13 and rounded, and every font of
// its own has its point size multiplied by t/13. The window's outer size and
// the grid's column widths and row height stay. Returns t (13: unscaled).
//   ScaleToScreen(form, 96) == 13, nothing changes
int ScaleToScreen(QWidget& form, int dpi);

}  // namespace zk::ui

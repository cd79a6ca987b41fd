// Text measurements as the classic controls make them.
#pragma once

#include <QFont>
#include <QString>
#include <QStringList>

namespace zk::ui {

// Height of one line of text in `font`, as the classic controls size their
// boxes: 16 for Arial of 13 pixels, 19 for 16, 22 for 19, 24 for 21, 37 for
// 32, 13 and 16 for the window font of 11 and 14 pixels (96 and 120 pixels
// per inch); other sizes follow the font's own metrics plus one pixel of
// leading.
int LineHeight(const QFont& font);

// Width of `text` drawn on one line in `font`.
int TextWidth(const QFont& font, const QString& text);

// Breaks `text` into lines at blanks so that each line fits `width` (a word
// longer than the width stands alone on its line).
//   WrapLines(f, "Hlorna potreba (mg/l):", 99) -> {"Hlorna potreba", "(mg/l):"}
QStringList WrapLines(const QFont& font, const QString& text, int width);

}  // namespace zk::ui

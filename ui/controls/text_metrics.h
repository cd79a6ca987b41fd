// Text measurements as the classic controls make them.
#pragma once

#include <QFont>
#include <QString>
#include <QStringList>

namespace zk::ui {

// Height of one line of text in `font`, as the classic controls size their
// boxes. For the Arial-compatible sans serif: 13 for 11 pixels, 16 for 13
// and 14, 19 for 16, 22 for 19, 24 for 21, 37 for 32; other sizes and faces
// follow the font's own metrics plus one pixel of leading.
int LineHeight(const QFont& font);

// Width of `text` drawn on one line in `font`.
int TextWidth(const QFont& font, const QString& text);

// Breaks `text` into lines at blanks so that each line fits `width` (a word
// longer than the width stands alone on its line).
//   WrapLines(f, "Hlorna potreba (mg/l):", 99) -> {"Hlorna potreba", "(mg/l):"}
QStringList WrapLines(const QFont& font, const QString& text, int width);

}  // namespace zk::ui

// Button glyphs: a bitmap holding `numGlyphs` square images side by side,
// normal image first. The colour of the bottom-left pixel is transparent.
#pragma once

#include <QPixmap>
#include <QString>

namespace zk::ui {

// The i-th image of a glyph bitmap (width ÷ numGlyphs pixels wide), with the
// bitmap's bottom-left colour masked out. A null pixmap for a missing file.
//   LoadGlyphImage(":/artwork/glyph_izracunaj.bmp", 2, 0) -> 16 x 16, olive transparent
QPixmap LoadGlyphImage(const QString& path, int numGlyphs, int index);

}  // namespace zk::ui

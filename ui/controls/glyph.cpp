/*
 * Cuts one image out of a sheet of equal-width glyphs and makes every pixel of the sheet's
 * bottom-left colour fully transparent.
 */
#include "ui/controls/glyph.h"

#include <QBitmap>
#include <QImage>

namespace zk::ui {

QPixmap LoadGlyphImage(const QString& path, int numGlyphs, int index) {
  const QImage sheet(path);
  if (sheet.isNull() || numGlyphs < 1) return {};
  // Uses integer division, so a 32-pixel sheet with 2 glyphs gives 16-pixel images, and index 1
  // starts at x 16.
  const int width = sheet.width() / numGlyphs;
  const QColor transparent = sheet.pixelColor(0, sheet.height() - 1);
  QImage image = sheet.copy(index * width, 0, width, sheet.height()).convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if (image.pixelColor(x, y) == transparent) image.setPixel(x, y, qRgba(0, 0, 0, 0));
    }
  }
  return QPixmap::fromImage(image);
}

}  // namespace zk::ui

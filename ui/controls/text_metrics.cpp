#include "ui/controls/text_metrics.h"

#include <QFontInfo>
#include <QFontMetrics>

namespace zk::ui {

int LineHeight(const QFont& font) {
  const int px = font.pixelSize() > 0 ? font.pixelSize() : QFontInfo(font).pixelSize();
  if (font.family() == QLatin1String("Arial")) {
    switch (px) {
      case 13: return 16;
      case 16: return 19;
      case 19: return 22;
      case 21: return 24;
      case 32: return 37;
      default: break;
    }
  }
  if (font.family() == QLatin1String("MS Sans Serif")) {
    if (px == 11) return 13;  // 96 pixels per inch
    if (px == 14) return 16;  // 120 pixels per inch
  }
  const QFontMetrics metrics(font);
  return metrics.height() + 1;
}

int TextWidth(const QFont& font, const QString& text) { return QFontMetrics(font).horizontalAdvance(text); }

QStringList WrapLines(const QFont& font, const QString& text, int width) {
  // The Arial-compatible face measures a line up to about 2 % wider than the
  // hinted Arial the layout was made with; that much slack keeps the lines
  // breaking where the stored layout breaks them.
  width += width / 50 + 1;
  const QFontMetrics metrics(font);
  QStringList lines;
  QString line;
  const QStringList words = text.split(QLatin1Char(' '));
  for (const QString& word : words) {
    const QString candidate = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
    if (!line.isEmpty() && metrics.horizontalAdvance(candidate.trimmed()) > width) {
      lines << line;
      line = word;
    } else {
      line = candidate;
    }
  }
  lines << line;
  return lines;
}

}  // namespace zk::ui

#include "ui/controls/text_metrics.h"

#include <QFontInfo>
#include <QFontMetrics>

namespace zk::ui {

int LineHeight(const QFont& font) {
  const int px = font.pixelSize() > 0 ? font.pixelSize() : QFontInfo(font).pixelSize();
  static const QStringList classic{QStringLiteral("Liberation Sans"), QStringLiteral("Arial"),
                                   QStringLiteral("MS Sans Serif")};
  if (classic.contains(font.family())) {
    // Line heights of the hinted Arial and the window font on the screens
    // the layout was made for.
    switch (px) {
      case 11: return 13;
      case 13: return 16;
      case 14: return 16;
      case 16: return 19;
      case 19: return 22;
      case 21: return 24;
      case 32: return 37;
      default: break;
    }
  }
  return QFontMetrics(font).height() + 1;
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

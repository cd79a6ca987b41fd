/*
 * Lays out and paints a label's lines: Lines wraps only when word wrap is on, NeededSize takes the
 * widest line and one LineHeight per line, and paintEvent draws each line in a strip of that
 * height.
 */
#include "ui/controls/tlabel.h"

#include <QPainter>

#include "ui/controls/text_metrics.h"

namespace zk::ui {

void TLabel::setLayoutBottom(bool bottom) {
  layoutBottom_ = bottom;
  update();
}

QStringList TLabel::Lines() const {
  if (!wordWrap()) return {text()};
  return WrapLines(font(), text(), width());
}

QSize TLabel::NeededSize() const {
  const QStringList lines = Lines();
  int widest = 0;
  for (const QString& line : lines) widest = std::max(widest, TextWidth(font(), line));
  return {widest, static_cast<int>(lines.size()) * LineHeight(font())};
}

void TLabel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setFont(font());
  painter.setPen(palette().color(QPalette::WindowText));
  const QStringList lines = Lines();
  const int lineHeight = LineHeight(font());
  // A bottom layout starts so that the last line ends at the box's bottom; 3 lines of 16 in a
  // 60-high box start at y 12.
  int y = layoutBottom_ ? height() - static_cast<int>(lines.size()) * lineHeight : 0;
  const Qt::Alignment horizontal = alignment() & Qt::AlignHorizontal_Mask;
  for (const QString& line : lines) {
    painter.drawText(QRect(0, y, width(), lineHeight), static_cast<int>(horizontal | Qt::AlignTop), line);
    y += lineHeight;
  }
}

}  // namespace zk::ui

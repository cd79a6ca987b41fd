#include "ui/controls/tlabel.h"

#include <QEvent>
#include <QPainter>

#include "ui/controls/text_metrics.h"

namespace zk::ui {

TLabel::TLabel(QWidget* parent) : QLabel(parent) { setAutoFillBackground(true); }

void TLabel::setText(const QString& text) {
  QLabel::setText(text);
  AutoSize();
}

void TLabel::setWordWrap(bool on) {
  QLabel::setWordWrap(on);
  AutoSize();
}

void TLabel::setLayoutBottom(bool bottom) {
  layoutBottom_ = bottom;
  update();
}

QStringList TLabel::Lines() const {
  if (!wordWrap()) return {text()};
  return WrapLines(font(), text(), width());
}

void TLabel::Loaded() {
  loaded_ = true;
  AutoSize();
}

void TLabel::AutoSize() {
  if (!loaded_) return;
  const QStringList lines = Lines();
  int widest = 0;
  for (const QString& line : lines) widest = std::max(widest, TextWidth(font(), line));
  const int lineHeight = LineHeight(font());
  resize(widest, static_cast<int>(lines.size()) * lineHeight);
  update();
  emit AutoSized();
}

void TLabel::changeEvent(QEvent* event) {
  QLabel::changeEvent(event);
  if (event->type() == QEvent::FontChange) AutoSize();
}

void TLabel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setFont(font());
  painter.setPen(palette().color(QPalette::WindowText));
  const QStringList lines = Lines();
  const int lineHeight = LineHeight(font());
  int y = layoutBottom_ ? height() - static_cast<int>(lines.size()) * lineHeight : 0;
  const Qt::Alignment horizontal = alignment() & Qt::AlignHorizontal_Mask;
  for (const QString& line : lines) {
    painter.drawText(QRect(0, y, width(), lineHeight), static_cast<int>(horizontal | Qt::AlignTop), line);
    y += lineHeight;
  }
}

}  // namespace zk::ui

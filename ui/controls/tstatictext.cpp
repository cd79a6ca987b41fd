/*
 * Supplies AutoSizedText with the size the text needs and paints the text, inside a sunken frame
 * when one is set. The accessible name is rebuilt on every textChanged and on SetValueLabel; while
 * the label is empty, it is left untouched.
 */
#include "ui/controls/tstatictext.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>

#include "ui/controls/text_metrics.h"

namespace zk::ui {

namespace {
constexpr int kBorderAllowance = 4;  // four one-pixel border widths
constexpr int kSunkenEdge = 2;
}  // namespace

TStaticText::TStaticText(QWidget* parent) : AutoSizedText(parent) {
  connect(this, &AutoSizedText::textChanged, this, &TStaticText::NameByValue);
}

void TStaticText::SetValueLabel(const QString& label) {
  valueLabel_ = label;
  NameByValue();
}

void TStaticText::NameByValue() {
  if (!valueLabel_.isEmpty()) setAccessibleName(valueLabel_ + QStringLiteral(": ") + text());
}

void TStaticText::setSunken(bool sunken) {
  sunken_ = sunken;
  update();
}

QSize TStaticText::NeededSize() const {
  // A text 50 wide with 14-pixel lines needs 54 by 18.
  return {TextWidth(font(), text()) + kBorderAllowance, LineHeight(font()) + kBorderAllowance};
}

void TStaticText::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  int inset = 0;
  if (sunken_) {
    QStyleOptionFrame frame;
    frame.initFrom(this);
    frame.rect = rect();
    frame.lineWidth = kSunkenEdge;
    frame.state |= QStyle::State_Sunken;
    style()->drawPrimitive(QStyle::PE_Frame, &frame, &painter, this);
    inset = kSunkenEdge;
  }
  painter.setFont(font());
  painter.setPen(palette().color(QPalette::WindowText));
  // When sunken, the text is inset by the frame's 2 pixels, so it never draws over the border.
  const QRect textRect = rect().adjusted(inset, inset, -inset, -inset);
  painter.setClipRect(textRect);
  painter.drawText(textRect, Qt::AlignLeft | Qt::AlignTop, text());
}

}  // namespace zk::ui

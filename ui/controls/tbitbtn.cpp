/*
 * Paints a push button in the classic way. The style draws only the bevel, with its text and icon
 * cleared so that it draws neither. DrawGlyphAndCaption then places the glyph and caption, and a
 * focus frame is drawn 4 pixels inside the edge. setGlyph keeps the first of the two images on the
 * sheet.
 */
#include "ui/controls/tbitbtn.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>

#include "ui/controls/glyph.h"
#include "ui/controls/text_metrics.h"

namespace zk::ui {

namespace {
constexpr int kSpacing = 4;
constexpr int kNumGlyphs = 2;
}  // namespace

void DrawGlyphAndCaption(QPainter& painter, const QRect& area, const QPixmap& glyph, const QString& caption, bool down,
                         int spacing) {
  const int textWidth = caption.isEmpty() ? 0 : TextWidth(painter.font(), caption);
  // No gap is left when either part is missing, so a lone glyph or a lone caption sits exactly
  // centred.
  const int gap = (glyph.isNull() || caption.isEmpty()) ? 0 : spacing;
  const int total = glyph.width() + gap + textWidth;
  const int shift = down ? 1 : 0;
  // Centres the glyph, gap and text as one group: an area 75 wide with a 16-pixel glyph, a gap of
  // 4 and text 35 wide gives a total of 55 and left 10, or 11 when pressed.
  const int left = area.left() + (area.width() - total) / 2 + shift;
  if (!glyph.isNull()) {
    painter.drawPixmap(left, area.top() + (area.height() - glyph.height()) / 2 + shift, glyph);
  }
  if (!caption.isEmpty()) {
    const QRect textRect(left + glyph.width() + gap, area.top() + shift, textWidth, area.height());
    painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter, caption);
  }
}

TBitBtn::TBitBtn(QWidget* parent) : QPushButton(parent) { setAutoDefault(false); }

void TBitBtn::setGlyph(const QString& path) {
  glyphPath_ = path;
  glyph_ = LoadGlyphImage(path, kNumGlyphs, 0);
  update();
}

void TBitBtn::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  QStyleOptionButton option;
  initStyleOption(&option);
  option.text.clear();
  option.icon = QIcon();
  style()->drawControl(QStyle::CE_PushButtonBevel, &option, &painter, this);
  painter.setFont(font());
  painter.setPen(palette().color(QPalette::ButtonText));
  DrawGlyphAndCaption(painter, rect(), glyph_, text(), isDown(), kSpacing);
  if (hasFocus()) {
    QStyleOptionFocusRect focus;
    focus.initFrom(this);
    focus.rect = rect().adjusted(4, 4, -4, -4);
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
  }
}

}  // namespace zk::ui
